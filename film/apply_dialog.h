// The Apply To Sequence dialog ("ApplyDlg"): the operation list of a sequence run, the target
// image, where targets, sources, settings and areas come from, and whether the run starts at
// once (applyMode 1) or at the next finished selection (applyMode 2).
#pragma once

#include <cstdint>

#include "platform/types.h"

// Makes room in sequenceOps: the first list has 50 entries; once the count reaches capacity - 10
// the list moves to (capacity + 8) x 2 entries. 0, or 1 after message 68 with the list unchanged.
int16_t oplist_reserve();
// The three edits answer 0, or 1 changing nothing when there is no room or the index lies
// outside its range.
// Stores id at index 0..count (index = count appends).
int16_t oplist_set(int32_t index, int16_t id);
// Moves entries index..count - 1 up by one and stores id at index 0..count.
int16_t oplist_insert(int32_t index, int16_t id);
// Removes entry index 0..count - 1.
int16_t oplist_delete(int32_t index);
// Releases the list at exit. Answers 0.
int16_t oplist_free();

int64_t APPLYPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
