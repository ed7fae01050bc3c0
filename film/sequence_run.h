// Apply To Sequence: the operation list and the run over the frames.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Runs the operation list over the frames from beginFrame to finishFrame. Answers 0.
int16_t seq_run();
// When Apply To Sequence waits for the next selection (applyMode 2): view becomes the sequence's
// target and the run starts; 1. Otherwise 0.
int16_t seq_take_selection(int32_t view);

