/*
 * Turns three settings (level, edge fade and grow) into byte values in the image's mask, then
 * merges that mask with the one kept from the previous build. Both mask entry points lock the
 * image and get a locked mask of its size before touching a byte; shaping writes only where the
 * mask is already non-zero, so it can weaken a selection but not widen it. The dialog code edits
 * the same settings in place through a small table tying each value to its bar, box and trend
 * button. Every change there is followed by a redraw of a cross-section, which reads the settings
 * back from the shared state.
 */
#include "areas/transparency.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "areas/area_tools.h"
#include "areas/mask.h"
#include "areas/radial_fade.h"
#include "areas/state.h"
#include "core/dialog_controls.h"
#include "core/hooks.h"
#include "core/image.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/text.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "resources/command_ids.h"
#include "resources/dialogs_mask.h"

namespace {

// The mask of the image's size, locked. A mask of another size is refitted first, so no step
// walks the image's bytes over a smaller block; one made here starts empty.
bool mask_ready(const Image* image) {
    const int32_t W = image->width, H = image->height;
    // A refit that fails ends here, before the stale block can be used with the new width and
    // height.
    if (areas.maskHandle && (areas.maskWidth != W || areas.maskHeight != H) && mask_alloc(W, H) != 0) return false;
    if (areas.maskPixels) return true;
    bool fresh = false;
    if (!areas.maskHandle) {
        areas.maskHandle = vmem_alloc(int64_t(W) * H, "Hmas");
        if (!areas.maskHandle) return false;
        areas.maskWidth = W;
        areas.maskHeight = H;
        fresh = true;
    }
    areas.maskPixels = static_cast<uint8_t*>(vmem_lock(areas.maskHandle));
    if (!areas.maskPixels) return false;
    // Only a block allocated here is cleared. One that already had a handle keeps its selection
    // and merely gets locked.
    if (fresh) std::memset(areas.maskPixels, 0, size_t(int64_t(W) * H));
    return true;
}

int64_t nz(int64_t v) { return v == 0 ? 1 : v; }

// The ramp of one row or column: 0 outside the grown extent, rising over the edge band, Level on
// the plateau.
struct Ramp {
    // s1 and s2 are the outer feet of the ramp, e1 and e2 the ends of its plateau, all as pixel
    // positions.
    int64_t s1, s2, e1, e2;
};
// Grow pulls both ends in by half of what is missing from 100, and the edge is a share of half the
// remaining width. For 0 to 200 with grow 50 and edge 100: g is 50, so s1 = 50 and s2 = 150; e is
// 50, so e1 = e2 = 100 and the plateau shrinks to a single peak.
Ramp ramp_of(int64_t first, int64_t last) {
    const int64_t g = (last - first) * (100 - areas.TranGrow) / 200;
    const int64_t s1 = first + g, s2 = last - g;
    const int64_t e = (s2 - s1) * areas.TranEdge / 200;
    return {s1, s2, s1 + e, s2 - e};
}
// With s1 = 50, e1 = 100 and level 200, position 75 gives 25 * 200 / 50 = 100. The foot itself
// gives 0 when there is an edge band; with no band the first test after the range check fails and
// the foot gets the full level.
int64_t ramp_at(const Ramp& r, int64_t p) {
    const int64_t level = areas.TranLevel;
    if (p < r.s1 || p > r.s2) return 0;
    if (p < r.e1) return (p - r.s1) * level / nz(r.e1 - r.s1);
    if (p > r.e2) return (r.s2 - p) * level / nz(r.s2 - r.e2);
    return level;
}

// Returns false when the work arrays cannot be had.
bool rectangular_profile(uint8_t* mask, int32_t W, int32_t H, int32_t l, int32_t t, int32_t r, int32_t b) {
    auto* xp1 = static_cast<int32_t*>(mem_alloc(int64_t(H) * 4, "xp1"));
    auto* xp2 = static_cast<int32_t*>(mem_alloc(int64_t(H) * 4, "xp2"));
    auto* yp1 = static_cast<int32_t*>(mem_alloc(int64_t(W) * 4, "yp1"));
    auto* yp2 = static_cast<int32_t*>(mem_alloc(int64_t(W) * 4, "yp2"));
    const bool ok = xp1 && xp2 && yp1 && yp2;
    if (ok) {
        // The start values are an inverted range, so the first selected pixel sets both ends. A
        // row or column without a selected pixel keeps it, and its ramp is never read because
        // unselected pixels are skipped below.
        for (int32_t y = t; y <= b; ++y) xp1[y] = W, xp2[y] = -1;
        for (int32_t x = l; x <= r; ++x) yp1[x] = H, yp2[x] = -1;
        for (int32_t y = t; y <= b; ++y) {
            const uint8_t* row = mask + int64_t(y) * W;
            for (int32_t x = l; x <= r; ++x) {
                if (row[x] == 0) continue;
                yp1[x] = std::min(yp1[x], y), yp2[x] = std::max(yp2[x], y);
                xp1[y] = std::min(xp1[y], x), xp2[y] = std::max(xp2[y], x);
            }
        }
        // The extents have to be complete before this pass starts, as it overwrites mask bytes,
        // some of them with 0. Measuring while writing would shrink the later ramps.
        for (int32_t y = t; y <= b; ++y) {
            uint8_t* row = mask + int64_t(y) * W;
            const Ramp across = ramp_of(xp1[y], xp2[y]);
            for (int32_t x = l; x <= r; ++x) {
                if (row[x] == 0) continue;
                const int64_t hx = ramp_at(across, x);
                const int64_t vy = ramp_at(ramp_of(yp1[x], yp2[x]), y);
                // At level 255, a pixel at 127 on both ramps becomes 127 * 127 / 255 = 63, so
                // corners fade faster than sides.
                row[x] = uint8_t(hx * vy / 255);
            }
        }
    }
    mem_free(xp1), mem_free(xp2), mem_free(yp1), mem_free(yp2);
    return ok;
}

// Halves the bytes on the selection's border (never to 0).
void soft_edges(uint8_t* mask, int32_t W, int32_t H, int32_t l, int32_t t, int32_t r, int32_t b) {
    for (int32_t y = t; y <= b; ++y) {
        uint8_t* row = mask + int64_t(y) * W;
        for (int32_t x = l; x <= r; ++x) {
            const uint8_t m = row[x];
            if (m == 0) continue;
            // The image border tests come first and short-circuit, which keeps the four neighbour
            // reads inside the mask.
            const bool border = x == 0 || x == W - 1 || y == 0 || y == H - 1 || row[x - 1] == 0 || row[x + 1] == 0 ||
                                row[x - W] == 0 || row[x + W] == 0;
            // The pass works in place, so a halved byte must stay non-zero: a 1 turned into 0
            // would make the next pixel look like border too, and the halving would creep inwards.
            // 255 becomes 127, 1 stays 1.
            if (border) row[x] = m / 2 == 0 ? 1 : uint8_t(m / 2);
        }
    }
}

// The make-alpha operation has its own switch and ignores the general one; for the other
// operations the Redo tool suppresses the weighting.
bool alpha_weights_mask(const Image* image) {
    if (!image->hasAlpha) return false;
    if (core.currentOp == int16_t(cmd::kOpMakeAlpha)) return areas.makeAlphaWithExisting != 0;
    return core.withAlpha != 0 && areas.AreaMode != kToolRedo;
}

}  // namespace

int16_t mask_shape_transparency(Image* image) {
    if (!image->pixels && lock_image(image) != 0) return 1;
    if (!mask_ready(image)) return 1;
    const int32_t W = image->width, H = image->height;
    uint8_t* mask = areas.maskPixels;
    const int32_t level = areas.TranLevel, edge = areas.TranEdge, grow = areas.TranGrow;
    // Edge 0, level 255 and grow 100 leave the mask as it is, so the shaping is skipped; the alpha
    // step below still applies.
    if (!(edge == 0 && level == 255 && grow == 100)) {
        const AreaRect& a = areas.areaRect;
        const int32_t l = clamp_long(a.x1, 0, W - 1), r = clamp_long(a.x2, 0, W - 1);
        const int32_t t = clamp_long(a.y1, 0, H - 1), b = clamp_long(a.y2, 0, H - 1);
        // A plain level needs no ramps. It replaces each selected byte instead of scaling it, so
        // earlier partial values become the level as well.
        if (edge == 0 && grow == 100 && level < 255) {
            for (int32_t y = t; y <= b; ++y) {
                uint8_t* row = mask + int64_t(y) * W;
                for (int32_t x = l; x <= r; ++x)
                    if (row[x] != 0) row[x] = uint8_t(level);
            }
        } else if (grow < 100 || level < 255 || edge > 1) {
            // Edge 1 is a special value that stands for soft edges. Alone, with full level and
            // grow, it bypasses the profiles; combined with a lower level or grow it passes
            // through them first.
            if (areas.AreaMode == kToolEllipse)
                mask_radial_fade(mask, W, l, t, r, b);
            else
                rectangular_profile(mask, W, H, l, t, r, b);
        }
        // Runs after the profile, so the border it finds is that of the selection as already
        // shrunk by grow.
        if (edge == 1) soft_edges(mask, W, H, l, t, r, b);
    }
    if (alpha_weights_mask(image)) {
        const int64_t count = int64_t(W) * H;
        const uint8_t* pixels = image->pixels;
        // Covers the whole image, not just the area rectangle. Alpha is the fourth byte of each
        // pixel: mask 200 with alpha 128 gives 100.
        for (int64_t i = 0; i < count; ++i) mask[i] = uint8_t(mask[i] * pixels[i * 4 + 3] / 255);
    }
    return 0;
}

int16_t mask_combine_previous(Image* image) {
    if (!image->pixels && lock_image(image) != 0) return 1;
    if (!mask_ready(image)) return 1;
    const int32_t W = image->width, H = image->height;
    const int64_t count = int64_t(W) * H;
    uint8_t* mask = areas.maskPixels;
    const int16_t mode = areas.maskCombineMode;
    // Mode 0, or no kept mask yet, leaves the new mask uncombined; it is still stored below.
    if (mode != 0 && areas.oldm) {
        const int64_t oW = areas.oldmWidth, oH = areas.oldmHeight;
        const bool same = oW == W && oH == H;
        for (int64_t y = 0; y < H; ++y) {
            uint8_t* row = mask + y * W;
            // A kept mask of another size is sampled by nearest position: with 100 old rows and
            // 200 new ones, row 150 reads old row 75.
            const uint8_t* old = same ? areas.oldm + y * W : areas.oldm + (y * oH / H) * oW;
            for (int64_t x = 0; x < W; ++x) {
                const int32_t n = row[x], o = old[same ? x : x * oW / W];
                // For a new byte of 200 and an old one of 100, the difference is 100, the product
                // 78 and the maximum 200. Any non-zero mode other than 1 or 2 takes the maximum.
                row[x] = uint8_t(mode == 1 ? std::abs(n - o) : mode == 2 ? n * o / 255 : std::max(n, o));
            }
        }
    }
    // The old block may go only now, after the loop above has read it. A block of the right size
    // is reused.
    if (areas.oldm && (areas.oldmWidth != W || areas.oldmHeight != H)) areas.oldm = static_cast<uint8_t*>(mem_free(areas.oldm));
    int16_t answer = 0;
    if (!areas.oldm) {
        areas.oldm = static_cast<uint8_t*>(mem_alloc(count, "oldm"));
        if (areas.oldm) {
            areas.oldmWidth = W;
            areas.oldmHeight = H;
        } else {
            // The next build cannot combine with this one; the user is told, and the inversion
            // asked for does not depend on it.
            areas.oldmWidth = areas.oldmHeight = 0;
            message_box(61);
            answer = 1;
        }
    }
    // The copy is taken before the inversion, so the next build combines with the uninverted
    // result whatever the invert option says.
    if (areas.oldm) std::memcpy(areas.oldm, mask, size_t(count));
    if (areas.maskInvert)
        for (int64_t i = 0; i < count; ++i) mask[i] = uint8_t(255 - mask[i]);
    return answer;
}

// ---- The dialog ---------------------------------------------------------------------------------

namespace {
using namespace plat;
using namespace transparency_ids;

// The value pointer leads straight into the shared state, so a change in the dialog takes effect
// at once and there is no separate copy to commit.
struct Setting {
    uint32_t bar, edit, trend;
    int32_t* value;
    int32_t maximum;
    const char* trendName;
};
// The table is static so that pointers into it outlive the call; each call refills it with the
// same contents. apply_preset relies on Edge Fade being entry 1.
const Setting* settings() {
    static Setting all[3];
    all[0] = {kLevelBar, kLevelEdit, kLevelTrend, &areas.TranLevel, 255, "Transparency: Level"};
    all[1] = {kEdgeFadeBar, kEdgeFadeEdit, kEdgeFadeTrend, &areas.TranEdge, 100, "Transparency: Edge Fade"};
    all[2] = {kGrowBar, kGrowEdit, kGrowTrend, &areas.TranGrow, 100, "Transparency: Grow"};
    return all;
}
// The member pointer picks which id to compare, so one search serves bars, boxes and trend
// buttons. Ids outside the table give null, which callers must test.
const Setting* setting_with(uint32_t id, uint32_t Setting::*field) {
    for (int i = 0; i < 3; ++i)
        if (settings()[i].*field == id) return &settings()[i];
    return nullptr;
}

void repaint_preview(Hwnd dialog) {
    transparency_preview(dialog, int16_t(areas.tranPreviewLeft), int16_t(areas.tranPreviewTop),
                         int16_t(areas.tranPreviewRight), int16_t(areas.tranPreviewBottom));
}

// The setting is stored before the preview is redrawn, because the preview reads it from the
// shared state. Level and grow stay as they are.
void apply_preset(Hwnd dialog, int32_t edge) {
    areas.TranEdge = edge;
    const Setting& s = settings()[1];
    set_slider(dialog, s.bar, s.edit, edge, 0, s.maximum);
    repaint_preview(dialog);
}

// A number typed into a box is taken when the focus has left it.
void take_typed_number(Hwnd dialog) {
    const uint32_t focused = get_dlg_focus_id(dialog);
    const Setting* s = setting_with(uint32_t(areas.tranLastFocus), &Setting::edit);
    if (focused != uint32_t(areas.tranLastFocus) && s) {
        // The limit is applied while the number is still unsigned, so a huge entry cannot turn
        // negative: 300 typed for the level is stored as 255.
        const uint32_t typed = get_dlg_item_uint(dialog, s->edit);
        *s->value = int32_t(std::min<uint32_t>(typed, uint32_t(s->maximum)));
        send_dlg_item_message(dialog, s->bar, SBM_SETPOS, uint64_t(int64_t(*s->value)), 1);
        repaint_preview(dialog);
    }
    areas.tranLastFocus = int16_t(focused);
}

void command(Hwnd dialog, uint32_t id) {
    switch (id) {
        case IDOK: end_dialog(dialog, 1); break;
        case kFlat: apply_preset(dialog, 0); break;
        case kSoftEdges: apply_preset(dialog, 1); break;
        case kBroadEdgeFade: apply_preset(dialog, 50); break;
        case kConicalFade: apply_preset(dialog, 100); break;
        default:
            if (const Setting* s = setting_with(id, &Setting::trend))
                hooks.openTrendWindow(s->value, s->trendName, 0, s->maximum, 0);
    }
    // Runs after every command, since controls report focus changes as commands too; that is how
    // leaving a box gets noticed.
    take_typed_number(dialog);
}

void scroll(Hwnd dialog, uint32_t code, int32_t position, Hwnd bar) {
    const Setting* s = setting_with(get_dlg_ctrl_id(bar), &Setting::bar);
    if (!s) return;
    const auto value = scroll_bar_value(code, *s->value, position);
    if (!value) return;
    *s->value = int32_t(std::clamp<int64_t>(*value, 0, s->maximum));
    set_dlg_item_int(dialog, s->edit, *s->value);
    repaint_preview(dialog);
    // While the thumb is being dragged, only the number and the preview follow. The bar's position
    // is set on the other codes, such as line and page steps.
    if (code != SB_THUMBTRACK) send_dlg_item_message(dialog, s->bar, SBM_SETPOS, uint64_t(int64_t(*s->value)), 1);
}

void init(Hwnd dialog) {
    // Zero matches no edit box, so the first command does not take a number.
    areas.tranLastFocus = 0;
    for (int i = 0; i < 3; ++i) {
        const Setting& s = settings()[i];
        set_slider(dialog, s.bar, s.edit, *s.value, 0, s.maximum);
    }
    const Rect client = get_client_rect(dialog);
    const int32_t w = client.width(), h = client.height();
    // The preview rectangle scales with the client area: a width of 440 puts it from 14 to 202. It
    // must be known before the first repaint.
    areas.tranPreviewLeft = w * 7 / 220, areas.tranPreviewTop = h * 5 / 138;
    areas.tranPreviewRight = w * 101 / 220, areas.tranPreviewBottom = h * 61 / 138;
    repaint_preview(dialog);
}
}  // namespace

void transparency_preview(Hwnd dialog, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    const Rect area{left, top, right, bottom};
    // BeginPaint clips to the invalid region, so without this nothing would show when the call
    // comes from a slider or button instead of a paint message.
    invalidate_rect(dialog, &area, false);
    PaintStruct ps;
    const Hdc dc = begin_paint(dialog, ps);
    const Hbrush fill = create_solid_brush(rgb(63, 63, 63));
    const Hgdiobj oldPen = select_object(dc, get_stock_object(BLACK_PEN));
    const Hgdiobj oldBrush = select_object(dc, fill);
    rectangle(dc, left, top, right, bottom);
    select_object(dc, get_stock_object(WHITE_PEN));
    const int32_t level = areas.TranLevel, edge = areas.TranEdge, grow = areas.TranGrow;
    const int32_t l = left + 2, r = right - 2, b = bottom - 2;
    // Level 255 puts the plateau one pixel below the frame's top, level 0 puts it on the base
    // line.
    const int32_t yL = b - (b - (top + 1)) * level / 255;
    int32_t xg1 = l, xg2 = r;
    if (grow != 100) {
        // Mirrors ramp_of: with l = 16, r = 200 and grow 50 the feet are at 62 and 154.
        xg1 = l + (r - l) * (100 - grow) / 200;
        xg2 = r - (xg1 - l);
    }
    if (edge == 1) {
        // The soft edge is drawn as a slope one hundredth of the width, which rounds to upright
        // below 100 pixels.
        const int32_t in1 = xg1 + (xg2 - xg1) / 100, in2 = xg2 + (xg1 - xg2) / 100;
        move_to(dc, l, b), line_to(dc, xg1, b);
        move_to(dc, in1, yL), line_to(dc, in2, yL);
        move_to(dc, xg2, b), line_to(dc, r, b);
        const Hpen green = create_pen(PS_SOLID, 1, rgb(0, 255, 0));
        select_object(dc, green);
        move_to(dc, xg1, b), line_to(dc, in1, yL);
        move_to(dc, in2, yL), line_to(dc, xg2, b);
        // A GDI pen must not be deleted while selected, so the stock pen replaces it first.
        select_object(dc, get_stock_object(WHITE_PEN));
        delete_object(green);
    } else {
        int32_t xe1 = xg1, xe2 = xg2;
        if (edge != 0) {
            xe1 = xg1 + (xg2 - xg1) * edge / 200;
            // The feet lie symmetrically between l and r, so mirroring gives the right end. For 16
            // to 200 and edge 100 both ends meet at 108, a cone.
            xe2 = r + l - xe1;
        }
        const Point profile[6] = {{l, b}, {xg1, b}, {xe1, yL}, {xe2, yL}, {xg2, b}, {r, b}};
        polyline(dc, profile, 6);
    }
    select_object(dc, oldBrush);
    select_object(dc, oldPen);
    delete_object(fill);
    end_paint(dialog, ps);
}

int64_t TRANPROC(Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam) {
    switch (message) {
        case WM_INITDIALOG:
            init(dialog);
            return 1;
        case WM_COMMAND:
            command(dialog, command_id(wParam));
            return 1;
        case WM_HSCROLL:
            scroll(dialog, scroll_code(wParam), scroll_position(wParam), Hwnd(lParam));
            return 1;
        // Closing answers 1 just as OK does; the settings have already been changed, so nothing is
        // rolled back.
        case WM_CLOSE:
            end_dialog(dialog, 1);
            return 1;
        case WM_PAINT: {
            PaintStruct ps;
            // This empty pair clears the dialog's pending update region; the preview then
            // invalidates and paints just its own rectangle.
            begin_paint(dialog, ps);
            end_paint(dialog, ps);
            repaint_preview(dialog);
            return 1;
        }
        default:
            return 0;
    }
}
