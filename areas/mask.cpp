/*
 * Turns the current tool's selection into a byte mask over the target image, together with its
 * rectangle, centre and radii. mask_build drives the work: it converts the dragged geometry from
 * view to image pixels, has the tool's rasteriser fill the mask, applies the transparency shaping
 * and combines the result with the previous mask. The functions pass their results through the
 * shared areas state, so their order matters: the radii are taken from areaRect and the centre,
 * and the view rectangle from areaRect. maskPixels is null while the block is not locked, and
 * maskWidth and maskHeight describe the block behind maskHandle.
 */
#include "areas/mask.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "areas/area_tools.h"
#include "areas/color_key.h"
#include "areas/curves.h"
#include "areas/flood_fill.h"
#include "areas/font_tool.h"
#include "areas/rasterise.h"
#include "areas/state.h"
#include "areas/transparency.h"
#include "core/image.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/state.h"
#include "core/text.h"
#include "display/coords.h"
#include "display/state.h"
#include "platform/window.h"
#include "resources/command_ids.h"

namespace {

// Pins an out-of-range result at the int32 limit instead of letting it wrap to the other sign:
// 3000000000 becomes 2147483647.
int32_t saturate(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A drag may end left of or above its start; x 300..100 becomes 100..300.
void order(AreaRect& r) {
    if (r.x1 > r.x2) std::swap(r.x1, r.x2);
    if (r.y1 > r.y2) std::swap(r.y1, r.y2);
}

// value * to / from, the product in 64 bits.
int32_t rescale(int32_t value, int32_t to, int32_t from) {
    // The division truncates, so an edge can land short of the last pixel: 99 in a width of 100
    // becomes 49 in a width of 50, but 247 in a width of 250.
    return saturate(int64_t(value) * to / nonzero_long(from));
}

// The larger of the two distances, so the radius reaches both edges when the centre was rounded:
// 0, 4, 9 gives 5. Widening to 64 bits comes before the subtraction, which could overflow in 32.
int32_t half_extent(int32_t low, int32_t centre, int32_t high) {
    return saturate(std::max(std::abs(int64_t(high) - centre), std::abs(int64_t(centre) - low)));
}

Image* view_image(int32_t view) {
    if (view < 0 || view >= display.viewCount) return nullptr;
    return display.viewimgs[size_t(view)];
}

// Outline points from view to image pixels, widening areaViewRect by each first.
void convert_outline(int32_t view) {
    PointList& list = areas.outline;
    AreaRect& v = areas.areaViewRect;
    if (list.count > 0) {
        // Starting from a real point keeps x1 <= x2 throughout, so no point can pass both tests
        // and the else-if loses nothing.
        v = {list.x[0], list.y[0], list.x[0], list.y[0]};
        for (int32_t i = 0; i < list.count; ++i) {
            if (list.x[i] < v.x1) v.x1 = list.x[i];
            else if (list.x[i] > v.x2) v.x2 = list.x[i];
            if (list.y[i] < v.y1) v.y1 = list.y[i];
            else if (list.y[i] > v.y2) v.y2 = list.y[i];
            // The point is overwritten in place, so its view position must already be in the
            // bounds. A second pass would convert image pixels as if they were view pixels;
            // mask_build guards against that.
            list.x[i] = view_to_image_x(list.x[i], view);
            list.y[i] = view_to_image_y(list.y[i], view);
        }
    }
    // With no points the rectangle the mouse left stands; the mask will be empty.
    areas.areaViewCenterX = saturate((int64_t(v.x1) + v.x2) / 2);
    areas.areaViewCenterY = saturate((int64_t(v.y1) + v.y2) / 2);
}

// The control points are converted in place like the outline, but give no bounds: those come from
// the outline's points.
void convert_spline(int32_t view) {
    PointList& list = areas.spline;
    for (int32_t i = 0; i < list.count; ++i) {
        list.x[i] = view_to_image_x(list.x[i], view);
        list.y[i] = view_to_image_y(list.y[i], view);
    }
}

// Edges are inclusive, hence W - 1 and H - 1. A rectangle wholly outside collapses onto the
// nearest edge: x 120..150 in a width of 100 becomes 99..99. The centre and radii are not touched.
void clamp_rect(int32_t W, int32_t H) {
    AreaRect& r = areas.areaRect;
    r.x1 = clamp_long(r.x1, 0, W - 1), r.x2 = clamp_long(r.x2, 0, W - 1);
    r.y1 = clamp_long(r.y1, 0, H - 1), r.y2 = clamp_long(r.y2, 0, H - 1);
}

void geometry_to_image(int32_t view, int32_t W, int32_t H) {
    const AreaRect& v = areas.areaViewRect;
    areas.areaCenterX = view_to_image_x(areas.areaViewCenterX, view);
    areas.areaCenterY = view_to_image_y(areas.areaViewCenterY, view);
    areas.areaRect = {view_to_image_x(v.x1, view), view_to_image_y(v.y1, view), view_to_image_x(v.x2, view),
                      view_to_image_y(v.y2, view)};
    // The radii are measured before the clamp so that they keep the size of the whole selection: x
    // -100..200 about centre 50 on an image 100 wide gives 150, where the clamped 0..99 would give
    // 50.
    mask_radii_from_rect();
    clamp_rect(W, H);
}

int16_t rasterise(Image* image) {
    switch (areas.AreaMode) {
        case kToolFreehand:
        case kToolPolygon:
        case kToolIShape:
        case kToolPolyArc:
        case kToolSpline:
            return mask_fill_outline(image);
        case kToolRectangle:
        case kToolNumRect:
            return mask_fill_rect(image);
        case kToolRoundRect:
            return mask_fill_round_rect(image);
        case kToolEllipse:
            return mask_fill_ellipse(image);
        case kToolFloodFill:
            return mask_flood_fill(image);
        case kToolColorKey:
            return mask_color_key(image);
        case kToolFont:
            return font_mask_from_anchor(image, areas.targetViewIndex);
        default:
            return 0;
    }
}

// Every tool has its builder now.
bool has_builder(int16_t) { return true; }

// The I-shape scaled into the dragged box: shape 0 at (x2, y2), 1000 at (x1, y1).
void ishape_outline() {
    // The box is read as it was dragged, corners not sorted, so the drag direction mirrors the
    // shape. With x1 = 100 and x2 = 300, shape x 250 lands at 300 - 200 * 250 / 1000 = 250. This
    // must run before convert_outline, which replaces the box by the points' bounds.
    const AreaRect& v = areas.areaViewRect;
    const PointList& shape = areas.shape;
    areas.outline.count = 0;
    for (int32_t i = 0; i < shape.count; ++i)
        outline_add_point(saturate(v.x2 + (int64_t(v.x1) - v.x2) * shape.x[i] / 1000),
                          saturate(v.y2 + (int64_t(v.y1) - v.y2) * shape.y[i] / 1000), shape.pen[i]);
}

// For these tools mask_build works out the radii and view rectangle again after rasterising, from
// areaRect as it then stands.
bool bounds_from_pixels(int16_t tool) { return tool == kToolFloodFill || tool == kToolColorKey || tool == kToolFont; }

}  // namespace

// Both areaRect and the centre must be up to date before this is called.
void mask_radii_from_rect() {
    const AreaRect& r = areas.areaRect;
    areas.areaRadiusX = half_extent(r.x1, areas.areaCenterX, r.x2);
    areas.areaRadiusY = half_extent(r.y1, areas.areaCenterY, r.y2);
}

void mask_view_rect_from_rect(int32_t view) {
    const AreaRect& r = areas.areaRect;
    AreaRect& v = areas.areaViewRect;
    v = {image_to_view_x(r.x1, view), image_to_view_y(r.y1, view), image_to_view_x(r.x2, view),
         image_to_view_y(r.y2, view)};
    // The centre is halved from the converted edges rather than converted itself, so it stays in
    // the middle of the view rectangle; the sum is taken in 64 bits because two large edges can
    // overflow 32.
    areas.areaViewCenterX = saturate((int64_t(v.x1) + v.x2) / 2);
    areas.areaViewCenterY = saturate((int64_t(v.y1) + v.y2) / 2);
}

// The block is unlocked before it is freed, and the pointer and handle are cleared, so a second
// call finds no mask to free.
int16_t mask_free_all() {
    if (areas.oldm) areas.oldm = static_cast<uint8_t*>(mem_free(areas.oldm));
    if (areas.maskPixels) vmem_unlock(areas.maskHandle);
    areas.maskPixels = nullptr;
    if (areas.maskHandle) vmem_free(areas.maskHandle);
    areas.maskHandle = 0;
    return 0;
}

int16_t mask_alloc(int32_t width, int32_t height) {
    if (areas.maskHandle) {
        uint8_t* old = areas.maskPixels;
        // Records whether the lock was taken here, so that a failure returns the old mask in the
        // lock state it arrived in.
        bool lockedHere = false;
        if (!old) {
            old = static_cast<uint8_t*>(vmem_lock(areas.maskHandle));
            if (!old) {
                message_box(60);
                return 1;
            }
            lockedHere = true;
        }
        auto give_back = [&] {
            if (lockedHere) vmem_unlock(areas.maskHandle);
        };
        // The new block is obtained while the old one still exists: the old pixels are needed for
        // resampling, and a failure must leave them in place. Both masks are in memory for a
        // while.
        const MemHandle handle = vmem_alloc(int64_t(width) * height, "Mask");
        if (!handle) {
            give_back();
            message_box(59);
            return 1;
        }
        uint8_t* fresh = static_cast<uint8_t*>(vmem_lock(handle));
        if (!fresh) {
            vmem_free(handle);
            give_back();
            message_box(60);
            return 1;
        }
        const int64_t oldW = areas.maskWidth, oldH = areas.maskHeight;
        std::vector<int64_t> column(size_t(std::max(width, 0)));
        // The source column of each new column, worked out once for all rows: from 4 wide to 8 it
        // gives 0 0 1 1 2 2 3 3. As x < width, the result stays below oldW.
        for (int64_t x = 0; x < width; ++x) column[size_t(x)] = x * oldW / width;
        for (int64_t y = 0; y < height; ++y) {
            const uint8_t* from = old + (y * oldH / height) * oldW;
            uint8_t* to = fresh + y * width;
            for (int64_t x = 0; x < width; ++x) to[x] = from[column[size_t(x)]];
        }
        // The old block is locked by now, whether by an earlier caller or above, so one unlock is
        // due in either case.
        vmem_unlock(areas.maskHandle);
        vmem_free(areas.maskHandle);
        vmem_unlock(handle);
        areas.maskHandle = handle;
        // A null pointer tells later users to lock the new block themselves, as
        // mask_bounds_from_mask does.
        areas.maskPixels = nullptr;
    }
    areas.maskWidth = width;
    areas.maskHeight = height;
    return 0;
}

int16_t mask_fill_whole(int32_t view) {
    Image* image = view_image(view);
    if (!image) return 1;
    if (!image->pixels && lock_image(image) != 0) {
        message_box(60);
        return 1;
    }
    const int32_t W = image->width, H = image->height;
    // Inclusive edges: an image 100 wide gives 0..99, centre 49 and, through the larger distance,
    // radius 50.
    areas.areaRect = {0, 0, W - 1, H - 1};
    areas.areaCenterX = (W - 1) / 2;
    areas.areaCenterY = (H - 1) / 2;
    const plat::Rect client = plat::get_client_rect(display.viewWnds[size_t(view)]);
    areas.areaViewRect = {0, 0, client.right, client.bottom};
    areas.areaViewCenterX = client.right / 2;
    areas.areaViewCenterY = client.bottom / 2;
    mask_radii_from_rect();
    return mask_make(W, H, 255);
}

int16_t mask_make(int32_t width, int32_t height, uint8_t fill) {
    // Unlike mask_alloc, the old mask goes first, since its bytes are not needed. When the
    // allocation then fails there is no mask at all and maskHandle is 0.
    if (areas.maskPixels) vmem_unlock(areas.maskHandle);
    areas.maskPixels = nullptr;
    if (areas.maskHandle) vmem_free(areas.maskHandle);
    areas.maskHandle = vmem_alloc(int64_t(width) * height, "Mask");
    if (!areas.maskHandle) {
        message_box(59);
        return 1;
    }
    areas.maskWidth = width;
    areas.maskHeight = height;
    areas.maskPixels = static_cast<uint8_t*>(vmem_lock(areas.maskHandle));
    if (!areas.maskPixels) {
        message_box(60);
        return 1;
    }
    std::memset(areas.maskPixels, fill, size_t(int64_t(width) * height));
    return 0;
}

int16_t mask_redo(int32_t width, int32_t height, int32_t view) {
    if (!areas.maskHandle) {
        message_box(28);
        return 1;
    }
    AreaRect& r = areas.areaRect;
    // Each axis is scaled by its own ratio. maskWidth and maskHeight must still hold the old size
    // here, so mask_alloc, which overwrites them, comes after.
    if (width != areas.maskWidth) {
        r.x1 = rescale(r.x1, width, areas.maskWidth);
        r.x2 = rescale(r.x2, width, areas.maskWidth);
        areas.areaCenterX = rescale(areas.areaCenterX, width, areas.maskWidth);
        areas.areaRadiusX = rescale(areas.areaRadiusX, width, areas.maskWidth);
    }
    if (height != areas.maskHeight) {
        r.y1 = rescale(r.y1, height, areas.maskHeight);
        r.y2 = rescale(r.y2, height, areas.maskHeight);
        areas.areaCenterY = rescale(areas.areaCenterY, height, areas.maskHeight);
        areas.areaRadiusY = rescale(areas.areaRadiusY, height, areas.maskHeight);
    }
    // A build abandoned on another image may have left its geometry behind.
    clamp_rect(width, height);
    progress_update(1);
    mask_view_rect_from_rect(view);
    progress_update(2);
    int16_t answer = 0;
    if (width != areas.maskWidth || height != areas.maskHeight) answer = mask_alloc(width, height);
    progress_update(3);
    return answer;
}

int16_t mask_apply_loaded_selection(int32_t width, int32_t height, int32_t view) {
    // The user's tool goes into storedAreaMode, from where mask_build's finish restores it.
    std::swap(areas.AreaMode, areas.storedAreaMode);
    const int16_t tool = areas.AreaMode;
    // The curve outlines must be rebuilt before the bounds below are read from areas.outline.
    if (tool == kToolPolyArc) polyarc_build_outline(1);
    if (tool == kToolSpline) spline_build_outline(1);
    AreaRect& r = areas.areaRect;
    if (is_outline_tool(tool) || tool == kToolIShape || is_curve_tool(tool)) {
        // The points stand in the image pixels they were saved in.
        const PointList& list = areas.outline;
        r = list.count > 0 ? AreaRect{list.x[0], list.y[0], list.x[0], list.y[0]} : AreaRect{};
        for (int32_t i = 0; i < list.count; ++i) {
            if (list.x[i] < r.x1) r.x1 = list.x[i];
            else if (list.x[i] > r.x2) r.x2 = list.x[i];
            if (list.y[i] < r.y1) r.y1 = list.y[i];
            else if (list.y[i] > r.y2) r.y2 = list.y[i];
        }
        areas.areaCenterX = int32_t((int64_t(r.x1) + r.x2) / 2);
        areas.areaCenterY = int32_t((int64_t(r.y1) + r.y2) / 2);
        mask_radii_from_rect();
    } else {
        // The ratio needs the image size stored with the selection, so mask_build may record the
        // new size only after this call.
        if (width != areas.storedAreaWidth || height != areas.storedAreaHeight) {
            areas.areaCenterX = rescale(areas.areaCenterX, width, areas.storedAreaWidth);
            areas.areaRadiusX = rescale(areas.areaRadiusX, width, areas.storedAreaWidth);
            areas.areaCenterY = rescale(areas.areaCenterY, height, areas.storedAreaHeight);
            areas.areaRadiusY = rescale(areas.areaRadiusY, height, areas.storedAreaHeight);
        }
        // The rectangle is laid symmetrically about the centre: centre 50 with radius 20 gives
        // 30..70.
        const int64_t cx = areas.areaCenterX, cy = areas.areaCenterY;
        r = {saturate(cx - areas.areaRadiusX), saturate(cy - areas.areaRadiusY), saturate(cx + areas.areaRadiusX),
             saturate(cy + areas.areaRadiusY)};
    }
    clamp_rect(width, height);
    mask_view_rect_from_rect(view);
    return 0;
}

int16_t mask_bounds_from_mask(Image* image, int32_t view) {
    const int32_t W = image->width, H = image->height;
    // The size must match because the rows below are addressed with the image's width.
    if (!areas.maskHandle || areas.maskWidth != W || areas.maskHeight != H) return 1;
    if (!areas.maskPixels) {
        areas.maskPixels = static_cast<uint8_t*>(vmem_lock(areas.maskHandle));
        if (!areas.maskPixels) return 1;
    }
    // The bounds start inside out, so the first row with a set byte replaces them all, and an
    // empty mask is recognised by right < left.
    int32_t left = W, right = 0, top = H, bottom = 0;
    for (int32_t y = 0; y < H; ++y) {
        const uint8_t* row = areas.maskPixels + int64_t(y) * W;
        int32_t first = 0;
        while (first < W && row[first] == 0) ++first;
        // Skipping empty rows also lets the backward scan go without a range check: it stops at
        // first at the latest.
        if (first == W) continue;
        int32_t last = W - 1;
        while (row[last] == 0) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    if (right < left) left = right = 0;
    if (bottom < top) top = bottom = 0;
    areas.areaRect = {left, top, right, bottom};
    areas.areaCenterX = (left + right) / 2;
    areas.areaCenterY = (top + bottom) / 2;
    mask_radii_from_rect();
    mask_view_rect_from_rect(view);
    return 0;
}

int16_t mask_build(plat::Hwnd, int16_t view) {
    // The I-shape's corners stay unsorted because their order carries the drag direction that
    // ishape_outline uses.
    if (areas.AreaMode != kToolIShape) order(areas.areaViewRect);
    progress_begin_cancellable("Masking", 10, 1);
    const bool pending = areas.areaSelectionPending != 0;
    bool exchanged = false;
    // Each return from here on goes through finish, which closes the progress display. The tool is
    // put back only after the exchange has happened; a pending selection is dropped even when the
    // view has no image.
    auto finish = [&](int16_t answer) {
        progress_end();
        // A loaded selection is used once; the user's tool comes back.
        if (pending) {
            areas.areaSelectionPending = 0;
            if (exchanged) areas.AreaMode = areas.storedAreaMode;
        }
        return answer;
    };
    Image* image = view_image(view);
    if (!image) return finish(1);
    const int32_t W = image->width, H = image->height;
    areas.targetViewIndex = view;
    if (pending) {
        mask_apply_loaded_selection(W, H, view);
        exchanged = true;
    } else {
        areas.storedAreaMode = areas.AreaMode;
    }
    // Set after mask_apply_loaded_selection, which compares the new size with the stored one.
    areas.storedAreaWidth = W;
    areas.storedAreaHeight = H;
    if (!has_builder(areas.AreaMode)) return finish(1);

    // The first frame of a sequence meets a whole-image mask as its previous one.
    if (core.sequenceRunning && !pending && !areas.maskHandle) {
        if (mask_fill_whole(view) != 0) return finish(1);
        mask_shape_transparency(image);
        mask_combine_previous(image);
    }

    const bool perspective = core.currentOp == int16_t(cmd::kOpPerspective);
    if (areas.AreaMode == kToolEntire || perspective) {
        if (mask_fill_whole(view) != 0) return finish(1);
        // Perspective takes the full mask as it is, without transparency shaping or combining.
        if (perspective) return finish(0);
    } else if (areas.AreaMode == kToolRedo && !pending) {
        // Redo returns early: the last mask already went through shaping and combining, and doing
        // them again would apply them twice.
        return finish(mask_redo(W, H, view));
    } else {
        const int16_t tool = areas.AreaMode;
        const bool outlined = is_outline_tool(tool) || is_curve_tool(tool) || tool == kToolIShape;
        // Later frames of a sequence reuse the points its first build converted.
        const bool converted = core.sequenceRunning && (is_outline_tool(tool) || is_curve_tool(tool)) &&
                               areas.outlineImageWidth != 0;
        // A loaded selection's geometry is in image pixels already.
        if (!pending) {
            if (tool == kToolIShape) ishape_outline();
            // The I-shape does not count as converted, since ishape_outline has just refilled the
            // outline with view pixels.
            if (!converted) {
                if (is_curve_tool(tool)) convert_spline(view);
                if (outlined) convert_outline(view);
            }
            if (!core.sequenceRunning) geometry_to_image(view, W, H);
        }
        // A non-zero width marks the points as image pixels for the later frames of a sequence, so
        // it is set only after the conversion.
        if (outlined) areas.outlineImageWidth = W, areas.outlineImageHeight = H;
        if (rasterise(image) != 0) return finish(1);
        if (bounds_from_pixels(tool)) {
            mask_radii_from_rect();
            mask_view_rect_from_rect(view);
        }
    }

    order(areas.areaViewRect);
    order(areas.areaRect);
    // A sequence keeps the previous frame's geometry, which may be of a larger image.
    clamp_rect(W, H);
    progress_update(6);
    mask_shape_transparency(image);
    progress_update(7);
    mask_combine_previous(image);
    progress_update(8);
    // Combining or inverting can set bytes outside the selection, so the bounds are measured from
    // the mask itself. If that fails the geometry above stands and the build still succeeds.
    if (areas.maskCombineMode != 0 || areas.maskInvert != 0) mask_bounds_from_mask(image, view);
    progress_update(9);
    return finish(0);
}
