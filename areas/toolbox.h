// The area toolbox window ("areaClass"): a drawn button for every area tool and option with a
// caption strip naming the current tool; and the dialogs of the area tools, "ROUNDNESS" for the
// Round Rect corners and "NUMRECT" for the rectangle typed in image pixels.
#pragma once

#include <cstdint>

#include "platform/types.h"

int16_t toolbox_open();   // 0 made, 1 failed
int16_t toolbox_close();  // 0

// A button of the toolbox was chosen: a tool becomes current, an option changes, the I-shape
// file buttons and help run. Refused with the busy note while a task runs or is paused. Answers 0.
int16_t area_select_tool(plat::Hwnd window, int16_t id);
// Shows the tool's button pressed (1) or raised (0) and names it in the caption strip; nothing
// while the toolbox is closed or for a code outside the tools.
void area_toolbox_press_tool(int16_t tool, int16_t pressed);
// Names the tool in the caption strip (after the I-shape's name changed).
void area_toolbox_show_tool_name(int16_t tool);
// Draws the caption of a tool button in the strip: "[name]" for the I-shape with a name, else
// the tool's caption; none for Redo.
void area_toolbox_draw_caption(int16_t id);

// The window procedure of "areaClass".
int64_t AREAWNDPROC(plat::Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam);
// The dialog procedures of "ROUNDNESS" and "NUMRECT".
int64_t ROUNDPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
int64_t NUMRECTPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
