// The sequential file lists of a sequence run: the target list (entry f for frame f) and, per
// operation slot, a source image list, an area selection file list and an operation settings
// file list, kept in nine parallel arrays of maxOpsPerFrame + 16 elements.
#pragma once

#include <cstdint>

#include "platform/types.h"

// One list of file names: each entry a 300-byte text (tracked "mots") or "<use previous file>",
// in an array of capacity slots (tracked "moti"), count of them in use.
struct SequenceList {
    char** entries = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};

// The nine arrays for maxOpsPerFrame slots: 0, or 1 when memory is short (nothing kept).
int16_t seq_alloc_slot_lists();
// New arrays for newMax slots keeping every list of the slots both sizes have; 1 when memory
// is short (the old arrays stay). Leaves maxOpsPerFrame to the caller.
int16_t seq_resize_slot_lists(int32_t oldMax, int32_t newMax);
// Release every list of every slot, then the arrays; the target list likewise. Answer 0.
int16_t seq_free_slot_lists();
int16_t seq_free_target_list();
// Forgets the working list; its entries belong to the list it was copied from. Answers 0.
int16_t motion_lists_free();

// The dialog procedure of "MotSList".
int64_t SMOTION(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);

