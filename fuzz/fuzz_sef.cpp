// The file sequence list reader on arbitrary file contents: it answers entries or a reason; every
// entry is bounded, has no zero byte and no blank or control character at its end; the entries
// taken into the working list come back as they were, and nothing tracked is left behind.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_reset.h"
#include "core/memory.h"
#include "film/sequence_lists.h"
#include "film/state.h"
#include "platform/headless/test_api.h"

namespace {
void need(bool condition) {
    if (!condition) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (plat::headless::start(), app_state_reset(), std::atexit(mem_reset), true);
    (void)started;
    if (size == 0) return 0;
    std::FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!in) return 0;
    std::vector<std::string> entries;
    const std::string refused = sef_parse(in, entries);
    std::fclose(in);
    if (!refused.empty()) {
        need(entries.empty());
        return 0;
    }
    need(entries.size() <= size_t(kSequenceListMaxEntries));
    for (const std::string& e : entries) {
        need(!e.empty() && e.size() <= kSequenceListMaxPath);
        need(e.find('\0') == std::string::npos);
        need(uint8_t(e.back()) > 0x20 && uint8_t(e.back()) != 0x7F);
    }

    const int64_t blocks = memPlacesInUse;
    film.workingList = SequenceList{};
    need(seqlist_assign(entries) == 0);
    need(film.workingList.count == int32_t(entries.size()) && film.workingList.capacity > film.workingList.count);
    for (size_t i = 0; i < entries.size(); ++i) need(std::strcmp(film.workingList.entries[i], entries[i].c_str()) == 0);
    // An insertion into the loaded list keeps it in step.
    need(seqlist_insert_after(int32_t(entries.size() / 2), "<use previous file>") == 0);
    film.targetList = film.workingList;
    film.workingList = SequenceList{};
    seq_free_target_list();
    need(memPlacesInUse == blocks);
    return 0;
}
