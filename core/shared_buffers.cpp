/*
 * Start-up fills the buffer pointers in core with named blocks, and shut-down hands each one back
 * under the same name. The answer is 0 whether or not a block was obtained, so the pointers
 * themselves tell what exists. Allocation overwrites them without looking, so a second call must
 * come after a free.
 */
#include "core/shared_buffers.h"

#include "core/memory.h"
#include "core/state.h"

namespace {
constexpr int64_t kPaletteBytes = 400;
constexpr int kLevels = 256;

template <typename T>
void make(T*& buffer, int64_t bytes, const char* name) {
    buffer = static_cast<T*>(mem_alloc(bytes, name));
}

template <typename T>
void release(T*& buffer, const char* name) {
    // Skipping null lets shut-down run after a start-up in which some blocks were not obtained.
    if (buffer) buffer = static_cast<T*>(mem_free_named(buffer, name));
}

void clear_texts() {
    for (std::string* text : {&core.anam, &core.apat, &core.aext, &core.mnam, &core.mpat, &core.mext}) text->clear();
}
}  // namespace

int16_t app_alloc_shared_buffers() {
    make(core.palrr, kPaletteBytes, "palrr");
    make(core.palgg, kPaletteBytes, "palgg");
    make(core.palbb, kPaletteBytes, "palbb");
    // Four bytes a bin make 1024 bytes for each histogram; the maps below take two bytes a level,
    // 512 each.
    make(core.rhis, kLevels * sizeof(int32_t), "rhis");
    make(core.ghis, kLevels * sizeof(int32_t), "ghis");
    make(core.bhis, kLevels * sizeof(int32_t), "bhis");
    if (core.rhis && core.ghis && core.bhis)
        for (int i = 0; i < kLevels; ++i) core.rhis[i] = core.ghis[i] = core.bhis[i] = 25;
    make(core.rmap, kLevels * sizeof(int16_t), "rmap");
    make(core.gmap, kLevels * sizeof(int16_t), "gmap");
    make(core.bmap, kLevels * sizeof(int16_t), "bmap");
    if (core.rmap && core.gmap && core.bmap)
        for (int i = 0; i < kLevels; ++i) core.rmap[i] = core.gmap[i] = core.bmap[i] = int16_t(i);
    clear_texts();
    return 0;
}

void app_free_shared_buffers() {
    clear_texts();
    release(core.palrr, "palrr");
    release(core.palgg, "palgg");
    release(core.palbb, "palbb");
    release(core.rhis, "rhis");
    release(core.ghis, "ghis");
    release(core.bhis, "bhis");
    release(core.rmap, "rmap");
    release(core.gmap, "gmap");
    release(core.bmap, "bmap");
}
