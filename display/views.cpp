#include "display/views.h"

#include "core/hooks.h"
#include "core/image.h"
#include "core/image_dialogs.h"
#include "core/state.h"
#include "core/undo.h"
#include "display/image_list.h"
#include "platform/metrics.h"
#include "platform/window.h"

int32_t viewCount = 0;
std::vector<plat::Hwnd> viewWnds;
std::vector<Image*> viewimgs;
std::vector<int16_t> nuked;
std::vector<int16_t> vzoom;
std::vector<int16_t> vtype;

namespace {
constexpr size_t kViewCapacity = 20;

void remove_view_entry(int32_t v) {
    viewWnds.erase(viewWnds.begin() + v);
    viewimgs.erase(viewimgs.begin() + v);
    nuked.erase(nuked.begin() + v);
    vzoom.erase(vzoom.begin() + v);
    vtype.erase(vtype.begin() + v);
    viewCount = int32_t(viewWnds.size());
}

int32_t views_of(const Image* image) {
    int32_t n = 0;
    for (int32_t v = 0; v < viewCount; ++v) n += viewimgs[size_t(v)] == image;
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
    for (auto* table : {&nuked, &vzoom, &vtype}) table->reserve(kViewCapacity);
    viewWnds.reserve(kViewCapacity);
    viewimgs.reserve(kViewCapacity);
    return 0;
}

int16_t view_tables_free() {
    views_reset();
    return 0;
}

int16_t view_create_window() {
    using namespace plat;
    const int32_t x = posView.x + viewCount * (frameWidth + 6);
    const int32_t y = posView.y + viewCount * (get_system_metrics(SM_CYCAPTION) + frameHeight);
    const Hwnd view = create_window("viewClass", "View",
                                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU |
                                        WS_THICKFRAME | WS_HSCROLL | WS_VSCROLL,
                                    x, y, posView.width, posView.height, mainWindow);
    if (!view) return 1;
    viewWnds.push_back(view);
    viewimgs.push_back(nullptr);
    nuked.push_back(0);
    vzoom.push_back(0);
    vtype.push_back(0);
    viewCount = int32_t(viewWnds.size());
    drag_accept_files(view, true);
    show_window(view, showCommand);
    bring_window_to_top(view);
    update_window(view);
    return 0;
}

int32_t view_find(plat::Hwnd window) {
    for (int32_t v = 0; v < viewCount; ++v)
        if (viewWnds[size_t(v)] == window) return v;
    return -1;
}

int16_t view_close(plat::Hwnd window) {
    const int32_t v = view_find(window);
    if (v < 0 || offeringToSave) return 1;
    Image* image = viewimgs[size_t(v)];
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
    while (!theimgs.empty()) {
        Image* image = theimgs.front();
        if (offer_to_save(image) != 0) return 1;
        for (int32_t v = viewCount - 1; v >= 0; --v) {
            if (viewimgs[size_t(v)] != image) continue;
            const plat::Hwnd window = viewWnds[size_t(v)];
            remove_view_entry(v);
            plat::destroy_window(window);
        }
        forget_image(image);
    }
    view_destroy_all();
    return 0;
}

int16_t view_destroy_all() {
    for (plat::Hwnd window : viewWnds) plat::destroy_window(window);
    views_reset();
    return 0;
}

int16_t view_open_another(Image*) { return 0; }

int16_t view_unzoom(plat::Hwnd window) {
    const int32_t v = view_find(window);
    if (v < 0) return 1;
    if (!vzoom[size_t(v)]) return 0;
    vzoom[size_t(v)] = 0;
    nuked[size_t(v)] = 1;
    plat::show_scroll_bar(window, plat::SB_BOTH, false);
    plat::invalidate_rect(window, nullptr, false);
    return 0;
}

int16_t view_zoom_to_rect(plat::Hwnd window, int32_t, int32_t, int32_t, int32_t) { return view_find(window) < 0; }

int16_t view_fit_to_aspect(plat::Hwnd) { return 0; }

void views_reset() {
    viewCount = 0;
    viewWnds.clear();
    viewimgs.clear();
    nuked.clear();
    vzoom.clear();
    vtype.clear();
}
