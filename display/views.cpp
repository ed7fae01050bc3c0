#include "display/views.h"

#include "core/hooks.h"
#include "core/image.h"
#include "core/image_dialogs.h"
#include "core/state.h"
#include "core/undo.h"
#include "display/image_list.h"
#include "display/state.h"
#include "platform/metrics.h"
#include "platform/window.h"

namespace {
constexpr size_t kViewCapacity = 20;

void remove_view_entry(int32_t v) {
    display.viewWnds.erase(display.viewWnds.begin() + v);
    display.viewimgs.erase(display.viewimgs.begin() + v);
    display.nuked.erase(display.nuked.begin() + v);
    display.vzoom.erase(display.vzoom.begin() + v);
    display.vtype.erase(display.vtype.begin() + v);
    display.viewCount = int32_t(display.viewWnds.size());
}

int32_t views_of(const Image* image) {
    int32_t n = 0;
    for (int32_t v = 0; v < display.viewCount; ++v) n += display.viewimgs[size_t(v)] == image;
    return n;
}

// Set while the ask-save box or the save it leads to is up. Both pump messages, and a close
// started from there (a queued Exit, Close Project, view close or drop) would free the image
// being asked about: such closes are refused until the question is answered.
bool offeringToSave = false;

// 0 go on (saved or not wanted), 1 keep the image.
int16_t offer_to_save(Image* image) {
    if (!image->modified) return 0;
    offeringToSave = true;
    int16_t keep = 0;
    const int16_t answer = ask_save_image(image);
    if (answer < 0) {
        keep = 1;
    } else if (answer == 1) {
        hooks.saveImage(image);
        if (image->modified) keep = 1;
    }
    offeringToSave = false;
    return keep;
}

void forget_image(Image* image) {
    image_list_remove(image);
    undo_forget_image(image);
    free_image(image);
}
}  // namespace

int16_t view_tables_alloc() {
    for (auto* table : {&display.nuked, &display.vzoom, &display.vtype}) table->reserve(kViewCapacity);
    display.viewWnds.reserve(kViewCapacity);
    display.viewimgs.reserve(kViewCapacity);
    return 0;
}

namespace {
void forget_views() {
    display.viewCount = 0;
    display.viewWnds.clear();
    display.viewimgs.clear();
    display.nuked.clear();
    display.vzoom.clear();
    display.vtype.clear();
}
}  // namespace

int16_t view_tables_free() {
    forget_views();
    return 0;
}

int16_t view_create_window() {
    using namespace plat;
    const int32_t x = core.posView.x + display.viewCount * (core.frameWidth + 6);
    const int32_t y = core.posView.y + display.viewCount * (get_system_metrics(SM_CYCAPTION) + core.frameHeight);
    const Hwnd view = create_window("viewClass", "View",
                                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU |
                                        WS_THICKFRAME | WS_HSCROLL | WS_VSCROLL,
                                    x, y, core.posView.width, core.posView.height, core.mainWindow);
    if (!view) return 1;
    display.viewWnds.push_back(view);
    display.viewimgs.push_back(nullptr);
    display.nuked.push_back(0);
    display.vzoom.push_back(0);
    display.vtype.push_back(0);
    display.viewCount = int32_t(display.viewWnds.size());
    drag_accept_files(view, true);
    show_window(view, core.showCommand);
    bring_window_to_top(view);
    update_window(view);
    return 0;
}

int32_t view_find(plat::Hwnd window) {
    for (int32_t v = 0; v < display.viewCount; ++v)
        if (display.viewWnds[size_t(v)] == window) return v;
    return -1;
}

int16_t view_close(plat::Hwnd window) {
    const int32_t v = view_find(window);
    if (v < 0 || offeringToSave) return 1;
    Image* image = display.viewimgs[size_t(v)];
    if (image && views_of(image) == 1) {
        if (offer_to_save(image) != 0) return 1;
        forget_image(image);
    }
    remove_view_entry(v);
    plat::destroy_window(window);
    return 0;
}

int16_t image_list_close_all() {
    if (offeringToSave) return 1;
    while (!core.theimgs.empty()) {
        Image* image = core.theimgs.front();
        if (offer_to_save(image) != 0) return 1;
        for (int32_t v = display.viewCount - 1; v >= 0; --v) {
            if (display.viewimgs[size_t(v)] != image) continue;
            const plat::Hwnd window = display.viewWnds[size_t(v)];
            remove_view_entry(v);
            plat::destroy_window(window);
        }
        forget_image(image);
    }
    view_destroy_all();
    return 0;
}

int16_t view_destroy_all() {
    for (plat::Hwnd window : display.viewWnds) plat::destroy_window(window);
    forget_views();
    return 0;
}

int16_t view_open_another(Image*) { return 0; }

int16_t view_unzoom(plat::Hwnd window) {
    const int32_t v = view_find(window);
    if (v < 0) return 1;
    if (!display.vzoom[size_t(v)]) return 0;
    display.vzoom[size_t(v)] = 0;
    display.nuked[size_t(v)] = 1;
    plat::show_scroll_bar(window, plat::SB_BOTH, false);
    plat::invalidate_rect(window, nullptr, false);
    return 0;
}

int16_t view_zoom_to_rect(plat::Hwnd window, int32_t, int32_t, int32_t, int32_t) { return view_find(window) < 0; }
