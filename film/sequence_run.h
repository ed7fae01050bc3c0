// Apply To Sequence: the operation list run over the frames, each frame loaded from the lists,
// saved, put into the film strip and taken back unless changes accumulate.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Runs the operation list over the frames from beginFrame to finishFrame. Answers 0. A frame
// whose load, step or save failed, or that was cancelled, is neither saved nor put into the
// strip; only the undo entries the frame's own steps made are taken back.
int16_t seq_run();
// When Apply To Sequence waits for the next selection (applyMode 2): view becomes the sequence's
// target and the run starts; 1. Otherwise 0.
int16_t seq_take_selection(int32_t view);

// The loaders of 0-based frame f, called by the run: 0 loaded or nothing to load, 1 failed
// (after the reader's message, or message 48 / 47 for a list without an entry for the frame).
// An image the run loaded replaces the one it loaded before; any other stays open.
int16_t seq_load_target(int32_t f);
int16_t seq_load_source(int32_t slot, int32_t f);
// Read the frame's area selection file (operation settings file) of the slot; the file read last
// is read again when the list names none up to f.
int16_t seq_load_area_file(int32_t slot, int32_t f);
int16_t seq_load_op_settings(int32_t slot, int32_t f);
