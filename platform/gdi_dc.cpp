// Device contexts: the table, window and memory contexts, clip, viewport and modes, and the
// per-call drawing target.
#include <algorithm>
#include <climits>
#include <utility>
#include <unordered_map>

#include "platform/gdi_internal.h"

namespace plat {

namespace {

// The table owns each context through a pointer, so a DcState* from gdi_dc survives inserts and
// rehashing; it dies in delete_dc or gdi_reset.
std::unordered_map<Hdc, std::unique_ptr<DcState>> dcTable;
Hdc nextDc = 1;
Surface* (*windowSurfaceLookup)(Hwnd) = nullptr;
void (*surfaceChangedHook)(Hwnd, const Rect&) = nullptr;

Rect intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.empty()) r = Rect{};
    return r;
}

// Saturates instead of wrapping, so a coordinate pushed past INT32_MAX by the viewport origin
// stays at the far right or bottom.
int32_t clamp32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Handles count up and skip 0, so a stale one stays unknown for 2^32 contexts.
Hdc new_dc(std::unique_ptr<DcState> dc) {
    while (nextDc == 0 || dcTable.count(nextDc)) ++nextDc;
    Hdc h = nextDc++;
    dc->pen = get_stock_object(BLACK_PEN);
    dc->brush = get_stock_object(WHITE_BRUSH);
    // The starting objects are held like selected ones, which balances the gdi_let_go calls in
    // delete_dc.
    gdi_hold(dc->pen);
    gdi_hold(dc->brush);
    if (dc->kind == DcKind::memory) {
        dc->bitmap = gdi_stock_bitmap();
        gdi_hold(dc->bitmap);
    }
    dcTable[h] = std::move(dc);
    return h;
}

}  // namespace

void gdi_set_window_surface_lookup(Surface* (*lookup)(Hwnd)) { windowSurfaceLookup = lookup; }
void gdi_set_surface_changed_hook(void (*hook)(Hwnd, const Rect&)) { surfaceChangedHook = hook; }

DcState* gdi_dc(Hdc dc) {
    auto it = dcTable.find(dc);
    return it == dcTable.end() ? nullptr : it->second.get();
}

Hdc gdi_create_window_dc(Hwnd window, const Rect* clip) {
    auto dc = std::make_unique<DcState>();
    dc->kind = DcKind::window;
    dc->window = window;
    if (clip) {
        dc->has_paint_clip = true;
        dc->paint_clip = *clip;
    }
    return new_dc(std::move(dc));
}

// The argument is ignored: a default DcState is a memory context, and new_dc gives it the stock
// bitmap.
Hdc create_compatible_dc(Hdc) { return new_dc(std::make_unique<DcState>()); }

bool delete_dc(Hdc h) {
    auto it = dcTable.find(h);
    if (it == dcTable.end()) return false;
    // The state leaves the table before its objects are let go, so the handle is already unknown
    // by then.
    std::unique_ptr<DcState> dc = std::move(it->second);
    dcTable.erase(it);
    gdi_let_go(dc->pen);
    gdi_let_go(dc->brush);
    // Window contexts start with no bitmap and every context starts with no palette, hence the
    // tests for 0.
    if (dc->bitmap) gdi_let_go(dc->bitmap);
    if (dc->palette) gdi_let_go(dc->palette);
    return true;
}

void gdi_release_dc(Hdc dc) { delete_dc(dc); }

void gdi_reset() {
    dcTable.clear();
    // Handles start again at 1, so none may be kept across a reset: an old number can name a new
    // context.
    nextDc = 1;
    gdi_objects_reset();
    gdi_palette_reset();
}

int32_t set_rop2(Hdc h, int32_t mode) {
    DcState* dc = gdi_dc(h);
    // The range test relies on R2_COPYPEN being the lowest and R2_NOT the highest accepted mode; 0
    // reports failure.
    if (!dc || mode < R2_COPYPEN || mode > R2_NOT) return 0;
    return std::exchange(dc->rop2, mode);
}

int32_t get_rop2(Hdc h) {
    DcState* dc = gdi_dc(h);
    return dc ? dc->rop2 : 0;
}

int32_t set_poly_fill_mode(Hdc h, int32_t mode) {
    DcState* dc = gdi_dc(h);
    if (!dc || (mode != ALTERNATE && mode != WINDING)) return 0;
    return std::exchange(dc->poly_fill_mode, mode);
}

bool set_viewport_org(Hdc h, int32_t x, int32_t y, Point* old) {
    DcState* dc = gdi_dc(h);
    if (!dc) return false;
    if (old) *old = dc->viewport_org;
    // Clips are stored in device coordinates, so moving the origin leaves an existing clip where
    // it was.
    dc->viewport_org = Point{x, y};
    return true;
}

bool get_viewport_org(Hdc h, Point* origin) {
    DcState* dc = gdi_dc(h);
    if (!dc || !origin) return false;
    *origin = dc->viewport_org;
    return true;
}

bool intersect_clip_rect(Hdc h, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    DcState* dc = gdi_dc(h);
    if (!dc) return false;
    // Logical edges become device edges with the origin of this moment: origin 100 and left 10
    // store 110.
    Rect r{clamp32(dev_x(*dc, left)), clamp32(dev_y(*dc, top)), clamp32(dev_x(*dc, right)),
           clamp32(dev_y(*dc, bottom))};
    // An empty result is kept with has_clip set, which means nothing is drawn, not that the clip
    // is off.
    dc->clip = dc->has_clip ? intersect(dc->clip, r) : (r.empty() ? Rect{} : r);
    dc->has_clip = true;
    return true;
}

// Null removes the clip, while an empty rectangle blocks all drawing. Unlike intersect_clip_rect,
// the edges are taken as device coordinates with no viewport offset. The paint clip is untouched.
bool select_clip_rect(Hdc h, const Rect* rect) {
    DcState* dc = gdi_dc(h);
    if (!dc) return false;
    dc->has_clip = rect != nullptr;
    dc->clip = rect && !rect->empty() ? *rect : Rect{};
    return true;
}

// The top byte selects the form: 0x01000005 means entry 5 of the selected palette, and a missing
// palette or entry gives black. For other top bytes the low 24 bits are the colour.
uint32_t gdi_pixel_of(const DcState& dc, Colorref color) {
    switch (color >> 24) {
    case 0x01: {
        // The held lookup still finds a palette that was deleted while selected here.
        const GdiObject* pal = dc.palette ? gdi_held_object(dc.palette) : nullptr;
        size_t i = color & 0xFFFF;
        if (!pal || i >= pal->entries.size()) return surface_pixel(0, 0, 0);
        const PaletteEntry& e = pal->entries[i];
        return surface_pixel(e.red, e.green, e.blue);
    }
    default: return surface_pixel(color & 0x00FFFFFF);
    }
}

Surface* gdi_dc_surface(const DcState& dc) {
    Surface* s = nullptr;
    if (dc.kind == DcKind::window) s = windowSurfaceLookup ? windowSurfaceLookup(dc.window) : nullptr;
    else s = gdi_bitmap_surface(dc.bitmap);
    // A surface whose buffer does not match its size is not drawn on.
    if (s && (s->width < 0 || s->height < 0 ||
              s->pixels.size() != size_t(s->width) * size_t(s->height)))
        s = nullptr;
    return s;
}

DrawTarget::DrawTarget(DcState& dc) {
    surface_ = gdi_dc_surface(dc);
    if (dc.kind == DcKind::window) {
        window_ = dc.window;
        report_ = true;
    }
    // Without a surface the clip stays at its default and ok() answers false.
    if (!surface_) return;
    // Starting from the surface bounds and only shrinking keeps the clip inside the buffer; span
    // indexes pixels on the strength of that.
    clip_ = Rect{0, 0, surface_->width, surface_->height};
    if (dc.has_paint_clip) clip_ = intersect(clip_, dc.paint_clip);
    if (dc.has_clip) clip_ = intersect(clip_, dc.clip);
}

DrawTarget::~DrawTarget() {
    // One report per drawing call, covering the union of its touches; memory contexts never
    // report.
    if (report_ && surfaceChangedHook && !touched_.empty()) surfaceChangedHook(window_, touched_);
}

void DrawTarget::touch(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    // Clamping follows the 64-bit comparison, so a left edge of 2^40 becomes INT32_MAX and the
    // rectangle is empty rather than wrapped.
    Rect r{clamp32(std::max<int64_t>(left, clip_.left)), clamp32(std::max<int64_t>(top, clip_.top)),
           clamp32(std::min<int64_t>(right, clip_.right)),
           clamp32(std::min<int64_t>(bottom, clip_.bottom))};
    if (r.empty()) return;
    if (touched_.empty()) {
        touched_ = r;
    } else {
        // The union is a bounding box: columns 0..2 and 8..10 report 0..10, including untouched
        // pixels between.
        touched_ = Rect{std::min(touched_.left, r.left), std::min(touched_.top, r.top),
                        std::max(touched_.right, r.right), std::max(touched_.bottom, r.bottom)};
    }
}

void DrawTarget::span(int64_t y, int64_t x0, int64_t x1, uint32_t pixel, int32_t rop2) {
    if (!surface_ || y < clip_.top || y >= clip_.bottom) return;
    x0 = std::max<int64_t>(x0, clip_.left);
    x1 = std::min<int64_t>(x1, clip_.right);
    if (x0 >= x1) return;
    uint32_t* row = &surface_->at(0, int32_t(y));
    switch (rop2) {
    case R2_XORPEN: {
        uint32_t rgb = pixel & 0x00FFFFFFu;
        // The mask spares the top byte, and a second identical pass restores the old pixels. These
        // modes must match gdi_rop2_pixel.
        for (int64_t x = x0; x < x1; ++x) row[x] ^= rgb;
        break;
    }
    case R2_NOT:
        for (int64_t x = x0; x < x1; ++x) row[x] ^= 0x00FFFFFFu;
        break;
    default: std::fill(row + x0, row + x1, pixel); break;
    }
    touch(x0, y, x1, y + 1);
}

// An inverted box becomes Rect{} first, since a negative width cast to size_t would ask for a huge
// buffer.
PixelMask::PixelMask(const Rect& box) : box_(box.empty() ? Rect{} : box) {
    bits_.assign(size_t(box_.width()) * size_t(box_.height()), 0);
}

void PixelMask::set_span(int64_t y, int64_t x0, int64_t x1) {
    if (y < box_.top || y >= box_.bottom) return;
    x0 = std::max<int64_t>(x0, box_.left);
    x1 = std::min<int64_t>(x1, box_.right);
    if (x0 >= x1) return;
    // Rows are relative to the box: with left 10, top 5 and width 20, pixel (12, 7) is byte 2 * 20
    // + 2 = 42.
    uint8_t* row = &bits_[size_t(y - box_.top) * size_t(box_.width())];
    std::fill(row + (x0 - box_.left), row + (x1 - box_.left), uint8_t(1));
}

void PixelMask::draw(DrawTarget& target, uint32_t pixel, int32_t rop2) const {
    const int32_t w = box_.width();
    for (int32_t y = box_.top; y < box_.bottom; ++y) {
        const uint8_t* row = &bits_[size_t(y - box_.top) * size_t(w)];
        int32_t x = 0;
        while (x < w) {
            while (x < w && !row[x]) ++x;
            int32_t start = x;
            while (x < w && row[x]) ++x;
            // Each run of set bytes becomes one span: 0 1 1 0 1 with left 10 draws [11, 13) and
            // [14, 15). Trailing zeros leave x equal to start, so no span follows.
            if (x > start) target.span(y, box_.left + start, box_.left + x, pixel, rop2);
        }
    }
}

}  // namespace plat
