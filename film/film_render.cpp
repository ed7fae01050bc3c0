/*
 * Turns the film's frames into thumbnails and paints them as a strip with sprocket holes.
 * film_layout works out the sizes and the two sampling maps. film_render_strip calls it, converts
 * one frame or all through a single scratch DIB in the current display mode, and leaves a bitmap
 * per frame in the film state. film_window_paint only copies those bitmaps, so a frame not yet
 * rendered shows as a blue box. The display palette and the dithering error rows are shared with
 * the view renderer. film_free_render drops the maps and the memory context.
 */
#include "film/film_render.h"

#include <algorithm>
#include <vector>

#include "core/image.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/state.h"
#include "display/paint.h"
#include "display/render.h"
#include "display/render_tables.h"
#include "display/state.h"
#include "film/film_store.h"
#include "film/state.h"
#include "platform/gdi.h"
#include "platform/msgbox.h"
#include "platform/window.h"

namespace {
std::vector<int32_t> columnMap;  // "film xoff": the frame column of each thumbnail column
std::vector<int32_t> rowMap;     // "film yoff": the frame pixel index of each scan line, bottom up

// Keeps sizes usable as divisors and as bitmap dimensions however small the window gets.
int32_t at_least_1(int32_t v) { return v < 1 ? 1 : v; }

plat::Hbrush stock(int32_t which) { return plat::Hbrush(plat::get_stock_object(which)); }

// The thumbnails' colour table is the view renderer's with mode 3's palette values exact, which
// the dithering measures its error against; mode 1 also leaves the default palette in the shared
// palette buffers when the program has them.
void write_color_table(int16_t mode, uint8_t* table) {
    render_color_table(mode, table, true);
    if (mode == 1 && core.palrr && core.palgg && core.palbb) palette_fill_default(core.palrr, core.palgg, core.palbb);
}

// 64 grey in the thumbnails: serpentine like the other grey modes, the error taken from the
// dithered value.
void grey64_line(const uint8_t* source, const int32_t* columns, int32_t width, bool rightward, int16_t* row,
                 uint8_t* out) {
    int carry = 0;
    for (int32_t i = 0; i < width; ++i) {
        // Even lines run left to right and odd ones back, so the error does not drift to one side.
        const int32_t x = rightward ? i : width - 1 - i;
        const uint8_t* p = source + int64_t(columns[x]) * 4;
        // Half the sum of the error from the line before at this column and the error from the
        // pixel just done is added: 3 and 2 give 5 / 2 = 2. The clamp keeps the index within 0 to
        // 63.
        const int v = std::clamp(luma(p[0], p[1], p[2]) + (row[x] + carry) / 2, 0, 255);
        const int index = v / 4;
        // The one error goes two ways: in carry to the next pixel and in row to the same column of
        // the next line.
        row[x] = int16_t(carry = v - grey64_level(index));
        out[x] = uint8_t(index);
    }
}

// One frame's pixels into the DIB's rows, scan line 0 the thumbnail's bottom.
void convert_frame(int16_t mode, const uint8_t* pixels, uint8_t* bits, int64_t stride, DitherCarries& carries) {
    const int32_t tw = film.filmThumbWidth, th = film.filmThumbHeight;
    // Each frame starts with clear errors, but for mode 6, whose errors run on from frame to frame.
    const auto clear = [&](int16_t* row) { std::fill_n(row, tw, int16_t(0)); };
    // Modes 1 to 3 clear three error rows and modes 4, 5 and 7 only rdith, so one thumbnail's
    // errors do not show in the next.
    if (mode == 1 || mode == 2 || mode == 3) clear(display.rdith), clear(display.gdith), clear(display.bdith);
    if (mode == 4 || mode == 5 || mode == 7) clear(display.rdith);
    for (int32_t j = 0; j < th; ++j) {
        // rowMap holds pixel indices, not row numbers, so only the 4 bytes of a pixel are
        // multiplied in.
        const uint8_t* source = pixels + int64_t(rowMap[size_t(j)]) * 4;
        uint8_t* out = bits + int64_t(j) * stride;
        const bool rightward = (j & 1) == 0;
        if (mode == 7)
            grey64_line(source, columnMap.data(), tw, rightward, display.rdith, out);
        else
            render_dib_line(mode, source, columnMap.data(), tw, rightward, carries, out);
    }
}

// Both handles are zeroed once freed, because film_window_paint and the next render test them to
// see whether a palette exists.
void drop_display_palette() {
    if (display.displayPalette) plat::delete_object(display.displayPalette);
    display.displayPalette = 0;
    if (display.displayIndexHeader) vmem_free(display.displayIndexHeader);
    display.displayIndexHeader = 0;
}

}  // namespace

// Derives everything from the strip's height. A height of 160 gives a border of 20, a lower band
// at 140, sprocket holes of 6 and thumbnails 120 high; frames of 320 by 240 then become 160 wide.
int16_t film_layout(int32_t windowWidth, int32_t stripHeight) {
    // A film without a height yet gets two thirds of its width, so a width of 300 gives 200.
    if (film.filmFrameHeight <= 0) film.filmFrameHeight = at_least_1(film.filmFrameWidth * 2 / 3);
    const int32_t h = at_least_1(stripHeight);
    film.filmBorder = at_least_1(h / 8);
    film.filmLowerBandTop = at_least_1(h - film.filmBorder);
    film.filmSprocketSize = at_least_1(film.filmBorder / 3);
    film.filmThumbHeight = at_least_1(h - 2 * film.filmBorder);
    film.filmThumbWidth =
        at_least_1(int32_t(int64_t(film.filmThumbHeight) * film.filmFrameWidth / std::max(film.filmFrameHeight, 1)));
    // A gap stands before each frame and one more closes the strip after the last.
    film.filmStripLength = at_least_1((film.filmThumbWidth + kFilmFrameGap) * film.totalFrames + kFilmFrameGap);
    film.filmWindowWidth = windowWidth;
    film.filmStripHeight = h;
    columnMap.resize(size_t(film.filmThumbWidth));
    // Nearest-pixel sampling: from 320 down to 160 columns, column 1 reads 2 and column 159 reads
    // 318. The minimum keeps the index inside the frame's row.
    for (int32_t x = 0; x < film.filmThumbWidth; ++x)
        columnMap[size_t(x)] =
            std::min(int32_t(int64_t(film.filmFrameWidth) * x / film.filmThumbWidth), film.filmFrameWidth - 1);
    rowMap.resize(size_t(film.filmThumbHeight));
    for (int32_t j = 0; j < film.filmThumbHeight; ++j)
        rowMap[size_t(j)] = film.filmFrameWidth * int32_t(int64_t(film.filmThumbHeight - j - 1) * film.filmFrameHeight /
                                                          film.filmThumbHeight);
    // What this layout was made for; film_render_strip compares these to decide whether the DIB
    // still fits.
    film.filmLaidOutWidth = film.filmFrameWidth;
    film.filmLaidOutHeight = film.filmFrameHeight;
    film.filmLaidOutMode = display.displayMode >= 0 && display.displayMode < kDisplayModes ? display.displayMode : 0;
    film.filmLaidOutFrames = film.totalFrames;
    // Brings the current frame to the middle: in a window 800 wide with thumbnails of 160, frame 0
    // gives 400 - 80 = 320, and each later frame moves the strip left by one thumbnail and gap.
    // The offset is negative once the strip starts left of the window.
    film.filmStripOffset =
        windowWidth / 2 - film.filmThumbWidth / 2 - (film.filmThumbWidth + kFilmFrameGap) * film.filmCurrentFrame;
    return 0;
}

// Takes over the caller's DIB and answers the one to keep from then on: the same, a new one, or 0
// when it was freed or could not be made. The old handle must not be used after the call.
MemHandle film_render_strip(MemHandle dib) {
    if (!film.filmWindow) return dib;
    const plat::Rect client = plat::get_client_rect(film.filmWindow);
    const int32_t w = client.right - client.left + 1, h = client.bottom - kFilmPanelHeight - client.top;
    const int16_t mode = display.displayMode >= 0 && display.displayMode < kDisplayModes ? display.displayMode : 0;
    // Must be worked out before film_layout, which overwrites the values compared. The height goes
    // through the same lower limit as in the layout, or a tiny window would count as changed at
    // each render.
    const bool changed = film.filmLaidOutWidth != film.filmFrameWidth || film.filmLaidOutHeight != film.filmFrameHeight ||
                         film.filmLaidOutFrames != film.totalFrames || film.filmLaidOutMode != mode ||
                         at_least_1(h) != film.filmStripHeight;
    film_layout(w, h);
    const DisplayModeForm form = display_mode_form(mode);
    const int32_t tw = film.filmThumbWidth, th = film.filmThumbHeight;
    const int64_t stride = plat::dib_stride(tw, form.bits), tableBytes = int64_t(form.colors) * 4;
    const int64_t infoBytes = int64_t(plat::kDibHeaderBytes) + tableBytes;
    if (changed || !dib) {
        // A new size, mode or frame count makes the old thumbnails useless, so a single marked
        // frame no longer suffices and all are rendered.
        film.filmDirtyFrame = -1;
        if (dib) vmem_free(dib);
        dib = vmem_alloc(infoBytes + stride * th + 768, "Film hDIB");
        if (!dib) {
            message_box(0);
            return 0;
        }
    }
    auto* block = static_cast<uint8_t*>(vmem_lock(dib));
    if (!block) {
        message_box(0);
        return dib;
    }
    // Every layout writes the header afresh: the one DIB serves every mode and size.
    plat::DibHeader header;
    header.width = tw;
    header.height = th;
    header.bit_count = uint16_t(form.bits);
    header.size_image = uint32_t(stride * th);
    header.x_pels_per_meter = header.y_pels_per_meter = 1000;
    header.colors_used = header.colors_important = uint32_t(form.colors);
    plat::dib_write_header(header, block);
    // The error rows must hold at least one thumbnail's width before any line is dithered.
    if (!render_error_rows(tw)) {  // after the note "Not enough memory to render"
        vmem_unlock(dib);
        vmem_free(dib);
        return 0;
    }
    write_color_table(mode, block + plat::kDibHeaderBytes);
    uint8_t* bits = block + infoBytes;

    // The thumbnails are only ever written inside the store's frames.
    const int32_t n = std::min(film.totalFrames, film.filmStoreCount);
    // A marked frame inside the store is rendered alone: mark 2 gives 2 to 2, and -1 with five
    // frames gives 0 to 4. An empty store gives 0 to -1, and the loop does not run.
    const bool one = film.filmDirtyFrame >= 0 && film.filmDirtyFrame < n;
    const int32_t first = one ? film.filmDirtyFrame : 0, last = one ? film.filmDirtyFrame : n - 1;
    plat::PaintStruct ps;
    const plat::Hdc dc = plat::begin_paint(film.filmWindow, ps);
    // The bitmaps take palette indices through the display palette in the palette modes. It is
    // always made from this DIB: a view's palette or index header would not fit the thumbnails.
    const bool palette = mode != 0 && mode != 6;
    const uint8_t* info = block;
    size_t infoSize = size_t(infoBytes);
    int32_t usage = plat::DIB_RGB_COLORS;
    plat::Hpalette previousPalette = 0;
    // Leaves in the reverse order of the set-up: the old palette goes back into the context before
    // the paint ends, and only if a new one had been made.
    const auto give_up = [&](const char* text) {
        if (display.displayPalette) plat::select_palette(dc, previousPalette, false);
        plat::message_box(film.filmWindow, text, "Error", plat::MB_OK | plat::MB_ICONSTOP);
        plat::end_paint(film.filmWindow, ps);
        vmem_unlock(dib);
        vmem_free(dib);  // the caller keeps the 0
        return MemHandle(0);
    };
    if (palette) {
        drop_display_palette();
        display.displayPalette = palette_create_from_dib(block);
        if (!display.displayPalette) return give_up("Can't create palette");
        // Selected before any bits are set, because palette indices are looked up in the context's
        // current palette.
        previousPalette = plat::select_palette(dc, display.displayPalette, false);
        plat::realize_palette(dc);
        display.displayIndexHeader = dib_palette_index_header(block);
        if (!display.displayIndexHeader) return give_up("Can't create Indexed color table");
        info = static_cast<const uint8_t*>(vmem_lock(display.displayIndexHeader));
        // In this form the colour table holds 2-byte palette indices, not 4-byte colours, so 256
        // entries take 512 bytes and not 1024.
        infoSize = size_t(int64_t(plat::kDibHeaderBytes) + 2 * form.colors);
        usage = plat::DIB_PAL_COLORS;
    }

    // No return lies between this and the decrement; the loop leaves by break or by its condition,
    // so the count stays balanced.
    ++film.filmInUse;
    progress_begin("Film render", last - first + 1, 1);
    DitherCarries carries;  // mode 6 runs its carries on over every row of the render
    // The table and its size are tested on each pass, since messages handled inside the loop may
    // change the film.
    for (int32_t f = first; f <= last && film.filmFrameBitmaps && f < film.filmThumbSlots; ++f) {
        progress_update(f - first);
        // A view rendered meanwhile may have widened (moved) the error rows.
        if (!render_error_rows(tw)) break;
        plat::Hbitmap& thumb = film.filmFrameBitmaps[f];
        Image* frame = film_frame(f);
        if (!frame) {
            // An emptied slot loses its bitmap as well, or the strip would go on showing the old
            // picture.
            if (thumb) plat::delete_object(thumb);
            thumb = 0;
            continue;
        }
        // A rescale dispatching messages meanwhile has frames of the old size left, which the
        // maps would read past; they are rendered once it has marked every frame.
        if (frame->width != film.filmFrameWidth || frame->height != film.filmFrameHeight) continue;
        // A frame that came locked (an insertion into it dispatching messages) stays locked, or
        // its pixels would be taken away under the insertion.
        const bool lockedHere = !frame->pixels;
        if (lockedHere && lock_image(frame) != 0) {
            // The frame keeps no picture it does not show; the others are rendered still.
            unlock_image(frame);
            message_box(1);
            if (thumb) plat::delete_object(thumb);
            thumb = 0;
            continue;
        }
        convert_frame(mode, image_pixel(frame, 0, 0), bits, stride, carries);
        if (lockedHere) unlock_image(frame);
        if (thumb) plat::delete_object(thumb);
        thumb = plat::create_compatible_bitmap(dc, tw, th);
        // The bits are copied into the thumbnail here, so the next frame can overwrite the same
        // DIB.
        plat::set_dib_bits(dc, thumb, 0, uint32_t(th), bits, size_t(stride) * size_t(th), info, infoSize, usage);
    }
    progress_end();
    --film.filmInUse;
    if (palette) {
        plat::select_palette(dc, previousPalette, false);
        // The index header is unlocked but kept along with the palette, which film_window_paint
        // realizes again.
        vmem_unlock(display.displayIndexHeader);
    }
    plat::end_paint(film.filmWindow, ps);
    vmem_unlock(dib);
    return dib;
}

void film_paint_background() {
    if (!film.filmWindow) return;
    // The whole client area is invalidated without an erase, as the grey fill covers it all
    // anyway.
    plat::invalidate_rect(film.filmWindow, nullptr, false);
    plat::PaintStruct ps;
    if (plat::Hdc dc = plat::begin_paint(film.filmWindow, ps)) {
        plat::fill_rect(dc, plat::get_client_rect(film.filmWindow), stock(plat::GRAY_BRUSH));
        plat::end_paint(film.filmWindow, ps);
    }
}

int16_t film_window_paint() {
    // While an animation runs this does not draw over the strip.
    if (!film.filmWindow || film.filmAnimating) return 0;
    using plat::Rect;
    const Rect client = plat::get_client_rect(film.filmWindow);
    const Rect strip{client.left, client.top, client.right, client.bottom - kFilmPanelHeight};
    plat::invalidate_rect(film.filmWindow, &strip, false);
    plat::PaintStruct ps;
    const plat::Hdc dc = plat::begin_paint(film.filmWindow, ps);
    if (!dc) return 0;
    if (display.displayPalette) {
        const plat::Hpalette old = plat::select_palette(dc, display.displayPalette, false);
        plat::realize_palette(dc);
        plat::select_palette(dc, old, false);
    }
    const int32_t left = client.left, top = client.top, h = film.filmStripHeight, b = film.filmBorder;
    // Window positions of the strip's two ends; either may lie outside the window, so the bands
    // are cut to the client area below.
    const int32_t start = left + film.filmStripOffset, end = start + film.filmStripLength;
    if (film.filmStripOffset > 0) plat::fill_rect(dc, Rect{left, top, start, h - 1}, stock(plat::GRAY_BRUSH));
    if (end < client.right) plat::fill_rect(dc, Rect{end, top, client.right, h - 1}, stock(plat::GRAY_BRUSH));
    const int32_t bandLeft = std::max(start, left), bandRight = std::min(end, client.right);
    plat::fill_rect(dc, Rect{bandLeft, top, bandRight, top + b}, stock(plat::BLACK_BRUSH));
    plat::fill_rect(dc, Rect{bandLeft, h - b - 1, bandRight, h}, stock(plat::BLACK_BRUSH));
    const int32_t s = film.filmSprocketSize;
    // One hole per square of the border's width: with a border of 20 and a size of 6, a hole spans
    // 6 to 12 in its square. The division relies on film_layout having run, which makes the border
    // at least 1.
    for (int32_t k = 0; k <= film.filmStripLength / b; ++k) {
        const int32_t x = start + k * b;
        if (x <= -b || x >= film.filmWindowWidth) continue;
        plat::fill_rect(dc, Rect{x + s, s, x + 2 * s, 2 * s}, stock(plat::GRAY_BRUSH));
        plat::fill_rect(dc, Rect{x + s, h - 2 * s - 1, x + 2 * s, h - s - 1}, stock(plat::GRAY_BRUSH));
    }
    const int32_t tw = film.filmThumbWidth, th = film.filmThumbHeight, low = film.filmLowerBandTop;
    // Made at the first paint and kept for later ones until film_free_render deletes it.
    if (!film.filmMemoryDc) film.filmMemoryDc = plat::create_compatible_dc(dc);
    const plat::Hpen marker = plat::create_pen(plat::PS_SOLID, 1, plat::rgb(191, 191, 191));
    const plat::Hbrush blue = plat::create_solid_brush(plat::rgb(0, 0, 255));
    // Draws the marker's line in the gap to the right of the current frame. It has to run after
    // that gap is filled black, or the fill would cover it.
    const auto marker_side = [&](int32_t x) {
        const plat::Hgdiobj old = plat::select_object(dc, marker);
        plat::move_to(dc, x + 1, b - 2);
        plat::line_to(dc, x + 1, low + 2);
        plat::select_object(dc, old);
    };
    const int32_t n = film.totalFrames;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t x = start + i * (tw + kFilmFrameGap);
        if (x <= -tw || x >= film.filmWindowWidth) continue;
        plat::fill_rect(dc, Rect{x, b, x + kFilmFrameGap, low}, stock(plat::BLACK_BRUSH));
        if (i == film.filmCurrentFrame) {
            const plat::Hgdiobj old = plat::select_object(dc, marker);
            plat::move_to(dc, x + 1, b - 2);
            plat::line_to(dc, x + 1, low + 1);
            plat::line_to(dc, x + 3 + tw, low + 1);
            plat::line_to(dc, x + 3 + tw, b - 2);
            plat::line_to(dc, x + 1, b - 2);
            plat::select_object(dc, old);
        } else if (i == film.filmCurrentFrame + 1) {
            marker_side(x);
        }
        // The slot is read only if both the store and the bitmap table reach that far; totalFrames
        // alone does not promise it.
        const plat::Hbitmap thumb =
            film.filmFrameBitmaps && i < film.filmStoreCount && i < film.filmThumbSlots ? film.filmFrameBitmaps[i] : plat::Hbitmap(0);
        if (thumb && film.filmMemoryDc) {
            const plat::Hgdiobj old = plat::select_object(film.filmMemoryDc, thumb);
            plat::bit_blt(dc, x + kFilmFrameGap, b, tw, th, film.filmMemoryDc, 0, 0, plat::SRCCOPY);
            // The thumbnail must not stay selected, or a later render could not delete it.
            plat::select_object(film.filmMemoryDc, old);
        } else {
            plat::fill_rect(dc, Rect{x + kFilmFrameGap, b, x + kFilmFrameGap + tw, b + th}, blue);
        }
    }
    // The closing gap after the last frame. No next frame follows to draw the marker's right side,
    // so it is drawn here when the last frame is current.
    const int32_t x = start + n * (tw + kFilmFrameGap);
    if (x > -kFilmFrameGap && x < film.filmWindowWidth) {
        plat::fill_rect(dc, Rect{x, b, x + kFilmFrameGap, low}, stock(plat::BLACK_BRUSH));
        if (film.filmCurrentFrame == n - 1) marker_side(x);
    }
    plat::delete_object(marker);
    plat::delete_object(blue);
    plat::end_paint(film.filmWindow, ps);
    plat::validate_rect(film.filmWindow, &strip);
    return 0;
}

// Frees neither the thumbnails nor the DIB. The maps are empty afterwards, so film_layout has to
// run again before frames are converted; film_render_strip sees to that itself.
int16_t film_free_render() {
    columnMap = {};
    rowMap = {};
    if (film.filmMemoryDc) plat::delete_dc(film.filmMemoryDc);
    film.filmMemoryDc = 0;
    return 0;
}
