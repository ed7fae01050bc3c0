// The progress window: nested progress levels of the long tasks, the operation bar, the frames
// bar of sequence runs and exports, Pause/Resume and CANCEL. Every update dispatches the pending
// messages, so the interface stays alive while a task runs.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/types.h"

// ---- State ----------------------------------------------------------------------------------------



// Button ids of the window.
constexpr int16_t kProgressCancelId = 2010;
constexpr int16_t kProgressPauseId = 2020;
// The frames bar makes the window this much taller than posProg.
constexpr int32_t kProgressFramesExtra = 50;

// ---- Levels ---------------------------------------------------------------------------------------

// Opens a level inside the current one; a total or step of 0 counts as 1. Answers 0.
int16_t progress_begin(const char* title, int32_t total, int32_t step);
// The same with the Pause/Resume and CANCEL buttons shown.
int16_t progress_begin_cancellable(const char* title, int32_t total, int32_t step);
// Shows current / total of the current level, dispatches the pending messages and waits while
// paused. Answers 1 once CANCEL was pressed, else 0.
int16_t progress_update(int32_t current);
int16_t progress_step();  // progress_update(current position + 1)
void progress_set_total(int32_t total);  // 0 counts as 1
// Ends the current level. A CANCEL is cleared by the end of the first cancellable level that
// ends after it, or when the last level ends; a plain level passes it on. While a frames bar is
// shown it lasts until the frames bar ends. Answers 0.
int16_t progress_end();

// ---- Frames bar -----------------------------------------------------------------------------------

// Shows the frames bar (frame count at least 1). Answers 0.
int16_t progress_sequence_begin(const char* title, int32_t frameCount);
// Shows frame / frame count; dispatches nothing. Answers progressCancelled.
int16_t progress_sequence_update(int32_t frame);
// Closes the window and forgets the frames bar and any CANCEL.
void progress_sequence_end();

// ---- Window ---------------------------------------------------------------------------------------

// Creates and shows the window unless it exists; 0, or 1 when it cannot be created.
int16_t progress_open_window();
void progress_paint();
void progress_paint_bar();
// Records the window's screen rectangle into posProg (without the frames bar's extra height).
void save_progress_window_rect();

int64_t PROGWNDPROC(plat::Hwnd h, uint32_t message, uint64_t wParam, int64_t lParam);
// Registers "progClass"; non-zero on success. The application does it at start-up.
uint32_t progress_register_class();

// Every level, the window and the flags back to the start (the window is destroyed).
void progress_reset();
