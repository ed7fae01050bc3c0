// The drawing layer's own records, for the platform files that draw (text), present surfaces
// or make window contexts. Nothing outside platform/ includes this.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi.h"

namespace plat {

// ---- wiring ----------------------------------------------------------------------------------
// Fonts live in the font module's table. Their handles come from the same counter as the
// drawing objects, so select_object and delete_object can hand font handles over to it.
uint32_t gdi_new_handle();
void gdi_set_font_hooks(bool (*exists)(Hfont), bool (*destroy)(Hfont));

// Drops every context and object (the hooks stay registered), so each test starts clean.
void gdi_reset();

// ---- a context -------------------------------------------------------------------------------
enum class DcKind : uint8_t { window, memory };
constexpr int32_t kBkTransparent = 1;
constexpr int32_t kBkOpaque = 2;

struct DcState {
    DcKind kind = DcKind::memory;
    Hwnd window = 0;            // window contexts
    Hbitmap bitmap = 0;         // memory contexts: the selected bitmap
    bool has_paint_clip = false;
    Rect paint_clip;            // device coordinates
    bool has_clip = false;
    Rect clip;                  // device coordinates
    Point viewport_org;
    Point position;             // current position, logical
    Hpen pen = 0;
    Hbrush brush = 0;
    Hpalette palette = 0;
    Hfont font = 0;             // 0: the font module's default
    int32_t rop2 = R2_COPYPEN;
    int32_t poly_fill_mode = ALTERNATE;
    // Text state, read and written by the text module.
    Colorref text_color = rgb(0, 0, 0);
    Colorref bk_color = rgb(255, 255, 255);
    int32_t bk_mode = kBkOpaque;
};
DcState* gdi_dc(Hdc dc);  // null for a stale handle
// The surface a context draws into now: the window's (asked anew) or the selected bitmap's.
Surface* gdi_dc_surface(const DcState& dc);

// ---- objects ---------------------------------------------------------------------------------
enum class ObjKind : uint8_t { pen, brush, bitmap, palette };
constexpr int32_t kBrushSolid = 0;
constexpr int32_t kBrushNull = 1;
constexpr int32_t kMaxPenWidth = 255;

struct GdiObject {
    ObjKind kind = ObjKind::pen;
    bool stock = false;
    bool deleted = false;  // delete_object came while contexts held it
    int32_t holders = 0;   // contexts it is selected into
    int32_t style = 0;     // pen: PS_*; brush: kBrush*
    int32_t width = 1;     // pen
    Colorref color = 0;    // pen and brush
    Surface bitmap;
    std::vector<PaletteEntry> entries;
};
Hgdiobj gdi_add_object(std::unique_ptr<GdiObject> object);
GdiObject* gdi_object(Hgdiobj handle);       // live objects only
GdiObject* gdi_held_object(Hgdiobj handle);  // also deleted ones that a context still holds
void gdi_hold(Hgdiobj handle);
void gdi_let_go(Hgdiobj handle);             // frees a deleted object when its last holder goes
Hbitmap gdi_stock_bitmap();                  // the 1 x 1 bitmap of new memory contexts
Surface* gdi_bitmap_surface(Hbitmap bitmap);
void gdi_objects_reset();
void gdi_palette_reset();

// ---- pixels ----------------------------------------------------------------------------------
// A surface pixel for a colour reference, palette entries taken from the context's palette.
uint32_t gdi_pixel_of(const DcState& dc, Colorref color);

inline uint32_t gdi_rop2_pixel(uint32_t dst, uint32_t pen, int32_t rop2) {
    switch (rop2) {
    case R2_XORPEN: return dst ^ (pen & 0x00FFFFFFu);
    case R2_NOT: return dst ^ 0x00FFFFFFu;
    default: return pen;
    }
}

// Device coordinates are 64-bit so that no viewport offset overflows; shapes refuse points
// beyond this limit, which keeps every product of the rasterisers inside 64 bits.
constexpr int64_t kCoordLimit = int64_t(1) << 24;
inline int64_t dev_x(const DcState& dc, int32_t x) { return int64_t(x) + dc.viewport_org.x; }
inline int64_t dev_y(const DcState& dc, int32_t y) { return int64_t(y) + dc.viewport_org.y; }
inline bool within_limit(int64_t v) { return v >= -kCoordLimit && v <= kCoordLimit; }

// Where one drawing call draws: the context's surface, looked up now, and its clip (device
// coordinates, inside the surface). It gathers the touched rectangle and reports it to the
// surface-changed hook when the call ends.
class DrawTarget {
public:
    explicit DrawTarget(DcState& dc);
    ~DrawTarget();
    DrawTarget(const DrawTarget&) = delete;
    DrawTarget& operator=(const DrawTarget&) = delete;

    bool ok() const { return surface_ != nullptr && !clip_.empty(); }
    Surface& surface() { return *surface_; }
    const Rect& clip() const { return clip_; }
    void touch(int64_t left, int64_t top, int64_t right, int64_t bottom);
    // Pixels [x0, x1) of row y with the raster mode, clipped.
    void span(int64_t y, int64_t x0, int64_t x1, uint32_t pixel, int32_t rop2);
    void pixel(int64_t x, int64_t y, uint32_t pixel, int32_t rop2) { span(y, x, x + 1, pixel, rop2); }

private:
    Surface* surface_ = nullptr;
    Rect clip_;
    Hwnd window_ = 0;
    bool report_ = false;
    Rect touched_;
};

// A set of pixels gathered before they are drawn, so that a call touches every pixel once even
// where its strokes overlap (exclusive-or drawing then stays reversible). Bounded by a box
// inside the clip.
class PixelMask {
public:
    PixelMask(const Rect& box);
    const Rect& box() const { return box_; }
    void set(int64_t x, int64_t y) {
        if (x >= box_.left && x < box_.right && y >= box_.top && y < box_.bottom)
            bits_[size_t(y - box_.top) * size_t(box_.width()) + size_t(x - box_.left)] = 1;
    }
    void set_span(int64_t y, int64_t x0, int64_t x1);
    bool test(int64_t x, int64_t y) const {
        return x >= box_.left && x < box_.right && y >= box_.top && y < box_.bottom &&
               bits_[size_t(y - box_.top) * size_t(box_.width()) + size_t(x - box_.left)];
    }
    void draw(DrawTarget& target, uint32_t pixel, int32_t rop2) const;

private:
    Rect box_;
    std::vector<uint8_t> bits_;
};

// Strokes of the pen into a mask. A thin segment covers the pixels of the line from its start
// to its end, the end excluded; a pen of width w stamps a w x w square, from -(w / 2) to
// w - 1 - w / 2 around each of those pixels.
void gdi_stroke_segment(PixelMask& mask, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                        int32_t width);
int32_t gdi_pen_width(const GdiObject& pen);  // 0 for a null pen

// ---- blits -----------------------------------------------------------------------------------
// Where a blit reads: `width` x `height` pixels, gathered a row at a time.
class BlitSource {
public:
    virtual ~BlitSource() = default;
    int64_t width = 0;
    int64_t height = 0;
    // out[k] = the pixel at (cols[k], y), every column inside 0..width - 1 and y inside
    // 0..height - 1; false when the row is not available (it is then not drawn).
    virtual bool gather(int64_t y, const int64_t* cols, size_t n, uint32_t* out) = 0;
};
// The stretch every blit goes through (device coordinates; src may be null for operations
// without a source). Answers false for an unknown operation or a missing source.
bool gdi_stretch(DcState& dst, int64_t x, int64_t y, int64_t width, int64_t height,
                 BlitSource* src, int64_t x_src, int64_t y_src, int64_t width_src,
                 int64_t height_src, int32_t rop);

}  // namespace plat
