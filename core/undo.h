// The undo history: one list of saved rectangles for all images, newest first (core.undo).
// An entry is an Image ("iund") holding the rectangle as it was before a change, with its owner
// as parent, the rectangle's top-left as origin, the owner's name and the operation's name (in
// path). Entries never outlive their owner: whoever frees an image calls undo_forget_image
// first. The levels are core.undoWant (0..20); with 0 the history keeps one entry, the engines'
// snapshot, which Undo never offers.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct Image;

// Saves x1..x2, y1..y2 (inclusive) of the locked owner as a new entry in slot 0 and publishes
// the snapshot for the engines; the entry comes back locked. 0, or 1 after message 38 (no
// levels) or 39 when there is no memory. A rectangle reaching outside the owner is cut to it; one
// wholly outside, or an owner that is not locked, saves nothing and answers 1.
int16_t undo_save(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Image* owner);
// Before a new change of the image: drops its undone entries (with no levels, slot 0 whatever
// it is). Answers 0.
int16_t undo_drop_redo(Image* image);
// After a cancelled or failed operation: when the newest entry is the image's, puts it back,
// with no levels too. Answers 0.
int16_t undo_if_last(Image* image);
// Undoes the image's newest applied entry within the levels: 0 (also when there is none), 1 when
// the swap failed. Views are not redrawn.
int16_t undo_latest(Image* image);
// Exchanges the entry's pixels with the image's under it: 0, or 1 after message 52.
int16_t undo_swap(Image* image, Image* entry, const char* title);
// The Undo and De-Undo commands, with their choosers: 0 done, 1 refused, cancelled or failed.
int16_t undo_choose();
int16_t de_undo_choose();
// Frees the entries beyond the levels (slots from max(undoWant, 1) on): after the levels were
// lowered, so none is left that the history no longer looks at. Answers 0.
int16_t undo_drop_past_levels();
// Frees every entry of an image about to be freed. Answers 0.
int16_t undo_forget_image(Image* image);
// A hold around one change that may not complete (a step of a sequence run): entries the change
// drops are kept until the hold ends. Ending it with restore gives back the history exactly as
// it was at the begin (the change's own entries freed); without, frees what was dropped. An
// entry whose image is forgotten meanwhile is freed at once and not given back.
void undo_hold_begin();
void undo_hold_end(bool restore);
// At exit: frees every entry and the history (ending any hold). Answers 0.
int16_t undo_free_all();

// The dialog procedures of "UndoChoose", "DeUndoChoose" and "UndoNum".
int64_t UNDOPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
int64_t DEUNDOPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
int64_t UNDOLEVPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
