// Screen and system metrics. The presenter answers them; the defaults are the fixed numbers the
// headless presenter uses. Frames, captions and scroll bars of the windows are laid out with them.
#pragma once

#include <cstdint>

namespace plat {

struct SystemMetrics {
    int32_t screenWidth = 1024;
    int32_t screenHeight = 768;
    int32_t screenBitsPerPixel = 24;
    int32_t captionHeight = 20;  // the caption bar, frame not included
    int32_t frameWidth = 4;      // sizing frame, each side
    int32_t frameHeight = 4;
    int32_t borderWidth = 1;  // plain frame, each side
    int32_t borderHeight = 1;
    int32_t dialogFrameWidth = 4;
    int32_t dialogFrameHeight = 4;
    int32_t menuHeight = 20;  // one line of menu bar
    int32_t vScrollWidth = 16;
    int32_t vScrollArrowHeight = 16;
    int32_t hScrollHeight = 16;
    int32_t hScrollArrowWidth = 16;
    int32_t thumbSize = 16;  // length of a scroll bar's thumb
    int32_t iconWidth = 32;
    int32_t iconHeight = 32;
    int32_t cursorWidth = 32;
    int32_t cursorHeight = 32;
    int32_t minTrackWidth = 100;
    int32_t minTrackHeight = 28;
};

// Indexes of get_system_metrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYCAPTION = 2;
constexpr int SM_CXFRAME = 3;
constexpr int SM_CYFRAME = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYMENU = 9;
constexpr int SM_CXVSCROLL = 10;
constexpr int SM_CYVSCROLL = 11;
constexpr int SM_CYHSCROLL = 12;
constexpr int SM_CXHSCROLL = 13;
constexpr int SM_CYVTHUMB = 14;
constexpr int SM_CXHTHUMB = 15;
constexpr int SM_CXICON = 16;
constexpr int SM_CYICON = 17;
constexpr int SM_CXCURSOR = 18;
constexpr int SM_CYCURSOR = 19;
constexpr int SM_CXMINTRACK = 20;
constexpr int SM_CYMINTRACK = 21;
constexpr int SM_SCREENBITS = 22;  // bits per pixel of the screen

// The presenter's metrics, or the defaults while none is installed.
SystemMetrics system_metrics();
// One value of system_metrics(); 0 for an unknown index.
int32_t get_system_metrics(int index);

}  // namespace plat
