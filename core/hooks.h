// Calls from the subsystems up to the program's top or to a higher subsystem. app/ sets them at
// start-up; until then each does nothing, so a subsystem runs in its tests without the program.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct Image;

// What the window-size dialog reads of the film strip.
struct FilmSizeFacts {
    plat::Hwnd window = 0;     // the film window; 0 while the film strip is not shown
    int32_t frameHeight = 0;   // the height of the film's frames
    int32_t thumbHeight = 0;   // the height of the thumbnails the film window shows now
    int32_t panelHeight = 50;  // the control panel below the strip
    int32_t stripHeight = 0;   // the strip height of the last film layout
};
// Until the film strip tells its heights, only its window is known (from hooks.filmWindow), so
// "Match Frame" keeps the window's height.
FilmSizeFacts film_window_only();

struct Hooks {
    // The keys every window shares, passed on at their release (F1 help, F2 memory, ...).
    int16_t (*commonKey)(uint32_t key, int16_t flag) = [](uint32_t, int16_t) -> int16_t { return 0; };
    // Saves the image as the output file type says, after a file dialog: 0 saved, 1 not.
    int16_t (*saveImage)(Image* image) = [](Image*) -> int16_t { return 1; };
    // Fills the open operation controls again (Perspective follows the views, Enlarge and
    // Reduce the resize reference). Answers 0.
    int16_t (*refreshOperationControls)() = []() -> int16_t { return 0; };
    // The profile window (operations): opens it on a 201-value curve edited within minimum..maximum
    // (0, or 1 when it cannot be made), and repaints its graph when it is open.
    int16_t (*openProfileWindow)(int16_t* curve, const char* title, int32_t minimum, int32_t maximum) =
        [](int16_t*, const char*, int32_t, int32_t) -> int16_t { return 1; };
    void (*drawProfileGraph)() = [] {};
    // The Color Sample operation's tolerances, the colour-key dialog's clipboard: red, green and
    // blue (hsv 0) or hue, saturation and value (hsv 1), three values; null while there are none.
    int32_t* (*colorSampleRange)(int16_t hsv) = [](int16_t) -> int32_t* { return nullptr; };
    // The exit is in progress: the operation dialog then does no more work.
    bool (*appClosing)() = []() { return false; };
    // The size Enlarge and Reduce start from: that of the image last clicked in a view.
    void (*setResizeReference)(int32_t width, int32_t height) = [](int32_t, int32_t) {};
    // The film window, 0 while it is not shown: the painting functions hand it to the film strip.
    plat::Hwnd (*filmWindow)() = []() -> plat::Hwnd { return 0; };
    // The film strip's sizes for the window-size dialog.
    FilmSizeFacts (*filmSizeFacts)() = film_window_only;
    // Renders the strip into the film's own DIB.
    void (*filmRenderStrip)() = [] {};
    // Paints the film window from its DIB or thumbnails (and restarts an animation's view).
    void (*filmPaint)() = [] {};
    // At exit: frees the film's DIB.
    void (*filmFreeRender)() = [] {};
    // The sequence run's output file type and its frame counter (the 0-based frame being
    // generated while a sequence runs), read by the file saves and the frame choice.
    int16_t (*sequenceOutputType)() = []() -> int16_t { return 15; };
    int32_t (*currentFrame)() = []() -> int32_t { return 0; };
    // The film's frame count and its milliseconds per frame, read by the animation writers.
    int32_t (*totalFrames)() = []() -> int32_t { return 7; };
    int32_t (*animMillis)() = []() -> int32_t { return 70; };
    // The film store's frame arrays, for loading an animation: count + 100 cleared slots, the first
    // count holding new width x height images (null when any cannot be had); and their release,
    // answering null.
    Image** (*filmAllocFrameArray)(int32_t count, int32_t width, int32_t height) =
        [](int32_t, int32_t, int32_t) -> Image** { return nullptr; };
    Image** (*filmFreeFrameArray)(Image** frames, int32_t count) = [](Image**, int32_t) -> Image** {
        return nullptr;
    };
    // Writes a generated frame into the sequence's AVI file at 8 or 24 bits: 0 written, 1 not.
    int16_t (*seqAviWriteFrame)(Image* image, const char* path, int16_t bits) =
        [](Image*, const char*, int16_t) -> int16_t { return 1; };
    // The loaded face of a drawn button's bitmap resource, 0 when there is none.
    plat::Hbitmap (*buttonBitmap)(int32_t id) = [](int32_t) -> plat::Hbitmap { return 0; };
    // Shows the trend window of a setting (made when it has none): 0, or 1 when none can be had.
    int16_t (*openTrendWindow)(int32_t* setting, const char* name, int32_t minimum, int32_t maximum,
                               int16_t switchFlag) = [](int32_t*, const char*, int32_t, int32_t, int16_t) -> int16_t {
        return 1;
    };
    // A selection finished in view v (its window): runs the current operation on it. 0 done,
    // 1 failed or cancelled, 2 refused. Null until the runner is installed: the selection then
    // only builds its mask.
    int16_t (*runOperation)(plat::Hwnd window, int16_t view) = nullptr;
    // View v's pixels were repainted: the Perspective preview outline is drawn afresh over them.
    void (*perspectiveViewRepainted)(int32_t v) = [](int32_t) {};
    // A right or middle drag moved by (dx, dy) view pixels in view v while Perspective is current:
    // the grabbed Perspective settings follow and the outline with them.
    void (*perspectiveGrabMove)(int32_t v, int32_t dx, int32_t dy) = [](int32_t, int32_t, int32_t) {};
    // An operation changed the image in place outside a sequence run: the film strip takes the
    // result as its update mode says.
    void (*filmTakeRunResult)(Image* image) = [](Image*) {};
    // When Apply To Sequence waits for the next selection, the sequence run takes view v instead
    // of the operation: 1 when it did, 0 when nothing waits.
    int16_t (*sequenceTakesSelection)(int32_t view) = [](int32_t) -> int16_t { return 0; };
    // The views, for the undo history and the image dialogs (display/ keeps them).
    // Renders every view of the image again, whole, over its cached bitmap.
    void (*rerenderViewsOf)(Image* image) = [](Image*) {};
    // Re-titles the views of the image.
    void (*viewUpdateTitles)(Image* image) = [](Image*) {};
    // The number of views, and view v's window and kind (1 alpha view, else 0); 0 for no view v.
    int32_t (*viewCount)() = []() -> int32_t { return 0; };
    plat::Hwnd (*viewWindow)(int32_t v) = [](int32_t) -> plat::Hwnd { return 0; };
    int16_t (*viewType)(int32_t v) = [](int32_t) -> int16_t { return 0; };
    // Makes view v an alpha view (1) or an image view (0), rendered at its next paint and re-titled.
    void (*setViewType)(int32_t v, int16_t type) = [](int32_t, int16_t) {};
    // The New View chooser's "Display Alpha" box, read by the next view_open_another.
    void (*setNewViewAlpha)(int16_t on) = [](int16_t) {};
};
extern Hooks hooks;
