// The view size and display information dialogs.
#pragma once

#include <cstdint>

#include "platform/types.h"

// What the window-size dialog reads of the film strip, which lies above display/.
struct FilmSizeFacts {
    plat::Hwnd window = 0;    // the film window; 0 while the film strip is not shown
    int32_t frameHeight = 0;  // the height of the film's frames
    int32_t thumbHeight = 0;  // the height of the thumbnails the film window shows now
    int32_t panelHeight = 50;  // the control panel below the strip
    int32_t stripHeight = 0;  // the strip height of the last film layout
};
// The film strip's answer. Until it is set, the film window is found by its class and the
// heights are unknown (0), so "Match Frame" keeps the window's height.
extern FilmSizeFacts (*filmSizeFacts)();
FilmSizeFacts film_size_facts_by_class();

// The dialog procedures of "WinSize" and "DispInfo".
int64_t window_sizes_dlg_proc(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
int64_t DISPINFOPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
