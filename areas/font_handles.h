// The Font tool's mouse: a left click places the text's anchor and starts typing (or, while
// typing, applies the text); right or middle drags of its six handles move, stretch, shear and
// rotate the text, changing areas.Rot, areas.Mag and areas.Shear at the release.
#pragma once

#include <cstdint>

#include "platform/types.h"

// One area mouse event (areas/area_mouse.h) of the Font tool in view v's window.
void font_tool_mouse(plat::Hwnd window, int16_t v, int16_t event, int32_t x, int32_t y);
