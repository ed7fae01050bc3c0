// The area mouse engine: the mouse events of an image view become an area selection with the
// current tool (areas.AreaMode), drawn by exclusive-or while it is made; a finished selection
// goes on to area_selection_finished. It hands the box, curve and font tools their events; what
// every tool shares is in tool_shared.h, below them all.
#pragma once

#include <cstdint>

#include "areas/tool_shared.h"
#include "platform/types.h"

// One event at client point (x, y) of the view window of view index view. Does nothing while a
// task runs or is paused, for a tool code outside the tools, and for events a tool has no use for.
void area_handle_mouse(plat::Hwnd window, int16_t view, int16_t event, int32_t x, int32_t y);
