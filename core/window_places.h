// The places of the windows kept in the settings file, recorded as the person moves them.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/metrics.h"
#include "platform/types.h"

// Outer rectangles in screen coordinates of the windows whose places are kept; empty for a
// window that is not open.
struct KeptWindowRects {
    std::optional<plat::Rect> main;
    std::optional<plat::Rect> firstView;
    int32_t firstViewClientWidth = 0;
    int32_t firstViewClientHeight = 0;
    std::optional<plat::Rect> toolbox;
    std::optional<plat::Rect> film;
    std::optional<plat::Rect> operations;
};

// Fills in the windows that are open; the application installs it, since the windows belong to
// several subsystems. Without it no window is open and nothing is recorded.
extern void (*settingsWindowRects)(KeptWindowRects& rects);

// The sizing frame and the caption-and-menu height from the screen's metrics.
void measure_frames(const plat::SystemMetrics& m);
// Refreshes the frame and caption sizes and, once start-up has finished and the first view
// exists, records the places of the main window, the first view, the toolbox, the film window,
// the operation window and the progress window. Answers 0.
int16_t capture_window_positions();
