// The frame counters and the sequence controls.
#pragma once

#include <cstdint>

#include "platform/types.h"

// After totalFrames changed: the begin and finish frames span the new total, a current frame
// beyond it becomes half the total, and a shown film strip gets the new frame count. Answers 0.
int16_t apply_total_frames_change();

// The begin, finish and current frames (and the strip's current frame), kept so that a total
// the strip or the trends cannot follow gives them back.
struct FrameCounters {
    int32_t begin, finish, current, filmCurrent;
};
FrameCounters frame_counters();
void restore_frame_counters(const FrameCounters& counters);

// The file chooser of "Specify", starting from mpat, mnam, mext: 0 with the chosen path in
// core.full, 1 after a cancel.
int16_t seq_pick_output_file();

// The dialog procedures of "SeqBox" and "SeqMax".
int64_t SEQSET(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
int64_t SEQMAXPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
