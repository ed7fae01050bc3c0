// What the operation-controls window asks of the operation's dialog besides its procedure.
#pragma once

#include "platform/types.h"

// For an operation with colour swatches (or the Histogram graph), their rectangles from the
// dialog's size; for any other the rectangles are left as they are.
void place_operation_swatches(plat::Hwnd dialog);

// Paints the current operation's swatches at their rectangles (nothing before they are placed).
void paint_operation_swatches(plat::Hwnd dialog);
