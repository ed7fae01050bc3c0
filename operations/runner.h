// The operation runner: every image operation goes through run_operation, which builds the mask
// of the finished selection, has the current operation's set-up check its settings, runs its
// driver with undo and cancel, and redraws what changed in every view of the image.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Runs core.currentOp on the image of view v (window is v's window): 0 done, 1 failed or
// cancelled, 2 refused (the settings change nothing, the operation cannot run here, or a run is
// already under way).
int16_t run_operation(plat::Hwnd window, int16_t view);

// One operation of a sequence frame on view operations.sequenceTargetView: the sequence-only
// steps are carried out here, any other operation runs through run_operation, and counts in
// opsThisFrame when it left an applied undo entry on the view's image. 1 when that run failed or
// was cancelled (the frame must not be kept), else 0.
int16_t run_sequence_step();
// The sequence run calls these as it begins and ends: the pictures holding unsaved changes at
// the start are the person's work, which "* Remove Other Images" never closes.
void sequence_steps_begin();
void sequence_steps_end();

// The drivers, called through the run's operations.opDriver: 0 done, 1 failed or cancelled.
int16_t drive_color_op(plat::Hwnd window, int16_t view);
int16_t drive_point_op(plat::Hwnd window, int16_t view);
int16_t drive_point_op_all(plat::Hwnd window, int16_t view);
int16_t drive_point_op_masked(plat::Hwnd window, int16_t view);
int16_t drive_area_op(plat::Hwnd window, int16_t view);
int16_t drive_read_op(plat::Hwnd window, int16_t view);
