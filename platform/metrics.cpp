// Screen and system metrics, from the presenter.
#include "platform/metrics.h"

#include "platform/window_internal.h"

namespace plat {

SystemMetrics system_metrics() { return detail::metrics(); }

// Fetches the whole set on each call; code that needs several values can call system_metrics()
// once instead.
int32_t get_system_metrics(int index) {
    const SystemMetrics m = detail::metrics();
    switch (index) {
        case SM_CXSCREEN: return m.screenWidth;
        case SM_CYSCREEN: return m.screenHeight;
        case SM_CYCAPTION: return m.captionHeight;
        case SM_CXFRAME: return m.frameWidth;
        case SM_CYFRAME: return m.frameHeight;
        case SM_CXBORDER: return m.borderWidth;
        case SM_CYBORDER: return m.borderHeight;
        case SM_CXDLGFRAME: return m.dialogFrameWidth;
        case SM_CYDLGFRAME: return m.dialogFrameHeight;
        case SM_CYMENU: return m.menuHeight;
        // For a vertical bar the CX index is the bar's thickness and CY the length of its arrow;
        // for a horizontal bar the roles swap, CY being the thickness.
        case SM_CXVSCROLL: return m.vScrollWidth;
        case SM_CYVSCROLL: return m.vScrollArrowHeight;
        case SM_CYHSCROLL: return m.hScrollHeight;
        case SM_CXHSCROLL: return m.hScrollArrowWidth;
        case SM_CYVTHUMB:
        // Both directions share one thumb length.
        case SM_CXHTHUMB: return m.thumbSize;
        case SM_CXICON: return m.iconWidth;
        case SM_CYICON: return m.iconHeight;
        case SM_CXCURSOR: return m.cursorWidth;
        case SM_CYCURSOR: return m.cursorHeight;
        case SM_CXMINTRACK: return m.minTrackWidth;
        case SM_CYMINTRACK: return m.minTrackHeight;
        case SM_SCREENBITS: return m.screenBitsPerPixel;
        // Callers can't tell an unknown index from a metric that is really 0.
        default: return 0;
    }
}

}  // namespace plat
