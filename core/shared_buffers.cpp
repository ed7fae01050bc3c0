#include "core/shared_buffers.h"

#include "core/memory.h"

uint8_t* palrr = nullptr;
uint8_t* palgg = nullptr;
uint8_t* palbb = nullptr;
int32_t* rhis = nullptr;
int32_t* ghis = nullptr;
int32_t* bhis = nullptr;
int16_t* rmap = nullptr;
int16_t* gmap = nullptr;
int16_t* bmap = nullptr;
std::string anam, apat, aext;
std::string mnam, mpat, mext;

namespace {
constexpr int64_t kPaletteBytes = 400;
constexpr int kLevels = 256;

template <typename T>
void make(T*& buffer, int64_t bytes, const char* name) {
    buffer = static_cast<T*>(mem_alloc(bytes, name));
}

template <typename T>
void release(T*& buffer, const char* name) {
    if (buffer) buffer = static_cast<T*>(mem_free_named(buffer, name));
}

void clear_texts() {
    for (std::string* text : {&anam, &apat, &aext, &mnam, &mpat, &mext}) text->clear();
}
}  // namespace

int16_t app_alloc_shared_buffers() {
    make(palrr, kPaletteBytes, "palrr");
    make(palgg, kPaletteBytes, "palgg");
    make(palbb, kPaletteBytes, "palbb");
    make(rhis, kLevels * sizeof(int32_t), "rhis");
    make(ghis, kLevels * sizeof(int32_t), "ghis");
    make(bhis, kLevels * sizeof(int32_t), "bhis");
    if (rhis && ghis && bhis)
        for (int i = 0; i < kLevels; ++i) rhis[i] = ghis[i] = bhis[i] = 25;
    make(rmap, kLevels * sizeof(int16_t), "rmap");
    make(gmap, kLevels * sizeof(int16_t), "gmap");
    make(bmap, kLevels * sizeof(int16_t), "bmap");
    if (rmap && gmap && bmap)
        for (int i = 0; i < kLevels; ++i) rmap[i] = gmap[i] = bmap[i] = int16_t(i);
    clear_texts();
    return 0;
}

void app_free_shared_buffers() {
    clear_texts();
    release(palrr, "palrr");
    release(palgg, "palgg");
    release(palbb, "palbb");
    release(rhis, "rhis");
    release(ghis, "ghis");
    release(bhis, "bhis");
    release(rmap, "rmap");
    release(gmap, "gmap");
    release(bmap, "bmap");
}

void shared_buffers_reset() {
    palrr = palgg = palbb = nullptr;
    rhis = ghis = bhis = nullptr;
    rmap = gmap = bmap = nullptr;
    clear_texts();
}
