// The operation dialogs' own buttons and boxes beyond the setting rows: presets, profiles, colour
// picking, the Balance and Histogram buttons, the Perspective preview, the size boxes.
#pragma once

#include <cstdint>

#include "platform/types.h"

// A command of the current operation's dialog that its setting rows do not take: every id but
// the rows' Trend buttons, including the rows' check boxes after their setting was stored (some
// do more). Ids the current operation does not know do nothing.
void op_dialog_command(plat::Hwnd dialog, uint32_t id, uint32_t notify);

// After the rows were filled (start-up and refresh): the Perspective view list, check boxes and
// preview, and the Enlarge and Reduce size boxes.
void fill_operation_extras(plat::Hwnd dialog);

// After a setting changed through its scroll bar (byScrollBar) or a typed number: the Enlarge and
// Reduce new sizes (scroll bars only) and the Histogram range markers.
void op_value_changed(plat::Hwnd dialog, bool byScrollBar);

// The focus left control id of the dialog after its typed number, if any, was stored: the
// Perspective outline follows its boxes, the Enlarge and Reduce size boxes are taken.
void op_box_left(plat::Hwnd dialog, uint32_t id);

// A vertical scroll message: the Perspective arrows step their setting by one, unclamped.
// Answers 0 (FALSE) in every case.
int64_t op_dialog_vscroll(plat::Hwnd dialog, uint32_t code, plat::Hwnd bar);

// The Histogram graph into r (dialog pixels): the bars of the three gathered histograms, with
// "Independent R,G,B" their three curves, and the range markers. Painted at once.
void paint_histogram_graph(plat::Hwnd window, const plat::Rect& r);
// Moves the exclusive-or range markers on the graph from the old levels to the new ones.
void paint_range_markers(plat::Hwnd window, const plat::Rect& r, int32_t oldLow, int32_t oldHigh, int32_t newLow,
                         int32_t newHigh);

// The Histogram colour maps made to equalize the gathered histograms. A histogram without counts
// (an empty selection) leaves its map as it was.
void histogram_equalize();
// The maps stretched so the marker range of input levels covers the whole map.
void histogram_apply();
