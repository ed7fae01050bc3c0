#include "display/views.h"

#include <new>
#include <string>

#include "core/hooks.h"
#include "core/image.h"
#include "core/image_dialogs.h"
#include "core/state.h"
#include "core/undo.h"
#include "display/image_list.h"
#include "display/state.h"
#include "platform/gdi.h"
#include "platform/metrics.h"
#include "platform/window.h"
#include "resources/command_ids.h"

namespace {
constexpr size_t kViewCapacity = 20;

// Runs f on every per-view table, so none is left out when views come and go.
template <class F>
void each_table(F&& f) {
    f(display.viewWnds);
    f(display.viewimgs);
    f(display.nuked);
    f(display.vzoom);
    f(display.vtype);
    f(display.vpainting);
    f(display.vagain);
    f(display.ddbmp);
    f(display.zoomx1);
    f(display.zoomy1);
    f(display.zoomx2);
    f(display.zoomy2);
}

// Takes view v out of every table; later views move down by one.
void remove_view_entry(int32_t v) {
    each_table([v](auto& table) { table.erase(table.begin() + v); });
    display.viewCount = int32_t(display.viewWnds.size());
    // The area tools keep the view of their drag by number.
    if (display.mouseViewIndex == v)
        display.mouseViewIndex = -1;
    else if (display.mouseViewIndex > v)
        --display.mouseViewIndex;
}

void delete_cached_bitmap(int32_t v) {
    plat::Hbitmap& cached = display.ddbmp[size_t(v)];
    if (cached) plat::delete_object(cached);
    cached = 0;
}

int32_t views_of(const Image* image) {
    int32_t n = 0;
    for (int32_t v = 0; v < display.viewCount; ++v) n += display.viewimgs[size_t(v)] == image;
    return n;
}

// A render dispatches messages, and a close from there would free the image being rendered or
// move the tables under the paint that is using them.
bool a_view_is_painting() {
    for (int16_t painting : display.vpainting)
        if (painting) return true;
    return false;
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

void refresh_perspective() {
    if (core.currentOp == int32_t(cmd::kOpPerspective)) hooks.refreshOperationControls();
}

// Shows a view's new picture at once: it renders at this paint.
void show_now(plat::Hwnd window) {
    plat::invalidate_rect(window, nullptr, false);
    plat::update_window(window);
}
}  // namespace

int16_t view_tables_alloc() {
    try {
        each_table([](auto& table) { table.reserve(kViewCapacity); });
        core.theimgs.reserve(kViewCapacity);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    return 0;
}

int16_t view_tables_free() {
    each_table([](auto& table) {
        table.clear();
        table.shrink_to_fit();
    });
    display.viewCount = 0;
    if (core.theimgs.empty()) core.theimgs.shrink_to_fit();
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
    // The tables grow after the window is made; a view the tables cannot take is not kept.
    try {
        each_table([](auto& table) {
            if (table.size() == table.capacity()) table.reserve(2 * (table.capacity() + 10));
        });
    } catch (const std::bad_alloc&) {
        destroy_window(view);
        return 1;
    }
    each_table([](auto& table) { table.emplace_back(); });
    display.viewWnds.back() = view;
    display.viewCount = int32_t(display.viewWnds.size());
    drag_accept_files(view, true);
    show_window(view, core.showCommand);
    bring_window_to_top(view);
    update_window(view);
    return 0;
}

int32_t view_find(plat::Hwnd window) {
    if (!window) return -1;
    for (int32_t v = 0; v < display.viewCount; ++v)
        if (display.viewWnds[size_t(v)] == window) return v;
    return -1;
}

Image* view_image(int32_t v) { return v >= 0 && v < display.viewCount ? display.viewimgs[size_t(v)] : nullptr; }

int32_t view_of_image(const Image* image) {
    for (int32_t v = 0; v < display.viewCount; ++v)
        if (display.viewimgs[size_t(v)] == image) return v;
    return -1;
}

std::string view_title(int32_t v) {
    if (v < 0 || v >= display.viewCount) return "View";
    const Image* image = display.viewimgs[size_t(v)];
    if (!image) return "View";
    int32_t ordinal = 1;
    for (int32_t u = 0; u < v; ++u) ordinal += display.viewimgs[size_t(u)] == image;
    std::string title = display.vtype[size_t(v)] == 1 ? "Alpha" : "View";
    if (views_of(image) > 1) title += "[" + std::to_string(ordinal) + "]";
    return title + " - " + image->name;
}

int16_t view_update_titles(Image* image) {
    if (!image) return 0;
    for (int32_t v = 0; v < display.viewCount; ++v)
        if (display.viewimgs[size_t(v)] == image) plat::set_window_text(display.viewWnds[size_t(v)], view_title(v));
    return 0;
}

int16_t view_close(plat::Hwnd window) {
    const int32_t v = view_find(window);
    if (v < 0 || offeringToSave || a_view_is_painting()) return 1;
    Image* image = display.viewimgs[size_t(v)];
    bool freed = false;
    if (image && views_of(image) == 1) {
        if (offer_to_save(image) != 0) return 1;
        freed = true;
    }
    // The question pumped messages: find the view again.
    const int32_t now = view_find(window);
    if (now < 0) return 1;
    delete_cached_bitmap(now);
    remove_view_entry(now);
    plat::destroy_window(window);
    if (freed)
        forget_image(image);
    else if (image)
        view_update_titles(image);
    refresh_perspective();
    return 0;
}

int16_t image_list_close_all() {
    if (offeringToSave || a_view_is_painting()) return 1;
    while (!core.theimgs.empty()) {
        Image* image = core.theimgs.front();
        if (offer_to_save(image) != 0) return 1;
        for (int32_t v = display.viewCount - 1; v >= 0; --v) {
            if (display.viewimgs[size_t(v)] != image) continue;
            display.viewimgs[size_t(v)] = nullptr;  // so the close asks nothing and frees nothing
            view_close(display.viewWnds[size_t(v)]);
        }
        forget_image(image);
    }
    view_destroy_all();
    return 0;
}

int16_t view_destroy_all() {
    for (int32_t v = 0; v < display.viewCount; ++v) {
        plat::destroy_window(display.viewWnds[size_t(v)]);
        delete_cached_bitmap(v);
    }
    each_table([](auto& table) { table.clear(); });
    display.viewCount = 0;
    display.mouseViewIndex = -1;
    return 0;
}

int16_t view_open_another(Image* image) {
    // A stale choice must not make the next New View an alpha view.
    const bool alpha = display.newViewAlpha != 0;
    display.newViewAlpha = 0;
    if (image && view_create_window() == 0) {
        const size_t v = size_t(display.viewCount - 1);
        display.viewimgs[v] = image;
        display.vpainting[v] = 0;
        display.nuked[v] = 1;
        display.vtype[v] = alpha ? 1 : 0;
        view_update_titles(image);
        show_now(display.viewWnds[v]);
    }
    refresh_perspective();
    return 0;
}
