#include "film/sequence_lists.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/dialog_run.h"
#include "core/memory.h"
#include "film/state.h"

namespace {
constexpr int32_t kSpareSlots = 16;

// The nine arrays with their tracked names, in the order they are made.
struct SlotArray {
    void** pointer;
    const char* name;
    int64_t elementSize;
};
std::array<SlotArray, 9> slot_arrays() {
    return {{{reinterpret_cast<void**>(&film.seqs), "seqs", sizeof(char**)},
             {reinterpret_cast<void**>(&film.nseqs), "nseqs", sizeof(int32_t)},
             {reinterpret_cast<void**>(&film.maxseqs), "maxseqs", sizeof(int32_t)},
             {reinterpret_cast<void**>(&film.seqa), "seqa", sizeof(char**)},
             {reinterpret_cast<void**>(&film.nseqa), "nseqa", sizeof(int32_t)},
             {reinterpret_cast<void**>(&film.maxseqa), "maxseqa", sizeof(int32_t)},
             {reinterpret_cast<void**>(&film.seqo), "seqo", sizeof(char**)},
             {reinterpret_cast<void**>(&film.nseqo), "nseqo", sizeof(int32_t)},
             {reinterpret_cast<void**>(&film.maxseqo), "maxseqo", sizeof(int32_t)}}};
}

// Frees the strings of every slot of an entry array, then the array.
void release_entries(char**& entries, int32_t capacity) {
    if (!entries) return;
    for (int32_t i = 0; i < capacity; ++i)
        if (entries[i]) entries[i] = static_cast<char*>(mem_free_named(entries[i], "mots"));
    entries = static_cast<char**>(mem_free_named(entries, "moti"));
}

void release_slot_kind(char*** lists, int32_t* counts, int32_t* capacities) {
    if (!lists) return;
    for (int32_t slot = 0; slot < film.seqSlotCount; ++slot) {
        release_entries(lists[slot], capacities ? capacities[slot] : 0);
        if (counts) counts[slot] = 0;
        if (capacities) capacities[slot] = 0;
    }
}
}  // namespace

int16_t seq_alloc_slot_lists() {
    const int32_t count = film.maxOpsPerFrame + kSpareSlots;
    for (const SlotArray& a : slot_arrays()) {
        *a.pointer = mem_alloc(int64_t(count) * a.elementSize, a.name);
        if (*a.pointer) continue;
        for (const SlotArray& made : slot_arrays())
            if (*made.pointer) *made.pointer = mem_free_named(*made.pointer, made.name);
        film.seqSlotCount = 0;
        return 1;
    }
    film.seqSlotCount = count;
    return 0;
}

int16_t seq_resize_slot_lists(int32_t oldMax, int32_t newMax) {
    (void)oldMax;  // the arrays know their own size (seqSlotCount)
    const int32_t count = std::max(newMax, 1) + kSpareSlots;
    if (!film.seqs || film.seqSlotCount <= 0) {
        const int32_t before = film.maxOpsPerFrame;
        film.maxOpsPerFrame = std::max(newMax, 1);
        const int16_t failed = seq_alloc_slot_lists();
        film.maxOpsPerFrame = before;
        return failed;
    }
    // All nine new arrays first, so a shortage leaves the old lists untouched.
    std::array<void*, 9> made{};
    const std::array<SlotArray, 9> arrays = slot_arrays();
    for (size_t i = 0; i < arrays.size(); ++i) {
        made[i] = mem_alloc(int64_t(count) * arrays[i].elementSize, arrays[i].name);
        if (made[i]) continue;
        for (size_t k = 0; k < i; ++k) mem_free_named(made[k], arrays[k].name);
        return 1;
    }
    // Slots beyond the new arrays are never reached again: their lists are released.
    for (int32_t slot = count; slot < film.seqSlotCount; ++slot) {
        release_entries(film.seqs[slot], film.maxseqs[slot]);
        release_entries(film.seqa[slot], film.maxseqa[slot]);
        release_entries(film.seqo[slot], film.maxseqo[slot]);
    }
    const int32_t kept = std::min(count, film.seqSlotCount);
    for (size_t i = 0; i < arrays.size(); ++i) {
        std::memcpy(made[i], *arrays[i].pointer, size_t(kept) * size_t(arrays[i].elementSize));
        mem_free_named(*arrays[i].pointer, arrays[i].name);
        *arrays[i].pointer = made[i];
    }
    film.seqSlotCount = count;
    return 0;
}

int16_t seq_free_slot_lists() {
    release_slot_kind(film.seqs, film.nseqs, film.maxseqs);
    release_slot_kind(film.seqa, film.nseqa, film.maxseqa);
    release_slot_kind(film.seqo, film.nseqo, film.maxseqo);
    for (const SlotArray& a : slot_arrays())
        if (*a.pointer) *a.pointer = mem_free_named(*a.pointer, a.name);
    film.seqSlotCount = 0;
    return 0;
}

int16_t seq_free_target_list() {
    release_entries(film.targetList.entries, film.targetList.capacity);
    film.targetList.count = 0;
    film.targetList.capacity = 0;
    return 0;
}

int16_t motion_lists_free() {
    film.workingList = SequenceList{};
    return 0;
}

int64_t SMOTION(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam) {
    return plain_dialog_proc(dialog, message, wParam, lParam);
}
