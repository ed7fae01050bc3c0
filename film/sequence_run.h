// Apply To Sequence: the operation list and the run over the frames.
#pragma once

#include <cstdint>

#include "platform/types.h"

extern int16_t applyMode;  // the outcome of "ApplyDlg": 0 cancelled, 1 run now, 2 at the next selection

// Runs the operation list over the frames from beginFrame to finishFrame. Answers 0.
int16_t seq_run();

// The dialog procedure of "ApplyDlg".
int64_t APPLYPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);

void sequence_run_reset();
