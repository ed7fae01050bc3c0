#include "film/film_render.h"

#include <algorithm>
#include <vector>

#include "core/image.h"
#include "core/messages.h"
#include "core/state.h"
#include "display/state.h"
#include "film/film_store.h"
#include "film/state.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace {
std::vector<int32_t> columnMap;  // "film xoff": the frame column of each thumbnail column
std::vector<int32_t> rowMap;     // "film yoff": the frame pixel index of each scan line, bottom up

int32_t at_least_1(int32_t v) { return v < 1 ? 1 : v; }

plat::Hbrush stock(int32_t which) { return plat::Hbrush(plat::get_stock_object(which)); }

int32_t dib_stride(int32_t width) { return ((width * 24 + 31) / 32) * 4; }

}  // namespace

int16_t film_layout(int32_t windowWidth, int32_t stripHeight) {
    if (film.filmFrameHeight <= 0) film.filmFrameHeight = at_least_1(film.filmFrameWidth * 2 / 3);
    const int32_t h = at_least_1(stripHeight);
    film.filmBorder = at_least_1(h / 8);
    film.filmLowerBandTop = at_least_1(h - film.filmBorder);
    film.filmSprocketSize = at_least_1(film.filmBorder / 3);
    film.filmThumbHeight = at_least_1(h - 2 * film.filmBorder);
    film.filmThumbWidth =
        at_least_1(int32_t(int64_t(film.filmThumbHeight) * film.filmFrameWidth / std::max(film.filmFrameHeight, 1)));
    film.filmStripLength = at_least_1((film.filmThumbWidth + kFilmFrameGap) * film.totalFrames + kFilmFrameGap);
    film.filmWindowWidth = windowWidth;
    film.filmStripHeight = h;
    columnMap.resize(size_t(film.filmThumbWidth));
    for (int32_t x = 0; x < film.filmThumbWidth; ++x)
        columnMap[size_t(x)] =
            std::min(int32_t(int64_t(film.filmFrameWidth) * x / film.filmThumbWidth), film.filmFrameWidth - 1);
    rowMap.resize(size_t(film.filmThumbHeight));
    for (int32_t j = 0; j < film.filmThumbHeight; ++j)
        rowMap[size_t(j)] = film.filmFrameWidth * int32_t(int64_t(film.filmThumbHeight - j - 1) * film.filmFrameHeight /
                                                          film.filmThumbHeight);
    film.filmLaidOutWidth = film.filmFrameWidth;
    film.filmLaidOutHeight = film.filmFrameHeight;
    film.filmLaidOutMode = display.displayMode;
    film.filmStripOffset =
        windowWidth / 2 - film.filmThumbWidth / 2 - (film.filmThumbWidth + kFilmFrameGap) * film.filmCurrentFrame;
    return 0;
}

MemHandle film_render_strip(MemHandle dib) {
    if (!film.filmWindow) return dib;
    const plat::Rect client = plat::get_client_rect(film.filmWindow);
    const int32_t w = client.right - client.left + 1, h = client.bottom - kFilmPanelHeight - client.top;
    const bool changed = film.filmLaidOutWidth != film.filmFrameWidth || film.filmLaidOutHeight != film.filmFrameHeight ||
                         film.filmLaidOutMode != display.displayMode || at_least_1(h) != film.filmStripHeight;
    film_layout(w, h);
    const int32_t tw = film.filmThumbWidth, th = film.filmThumbHeight, stride = dib_stride(tw);
    const int64_t bytes = int64_t(plat::kDibHeaderBytes) + int64_t(stride) * th;
    if (changed || !dib) {
        film.filmDirtyFrame = -1;
        if (dib) vmem_free(dib);
        dib = vmem_alloc(bytes + 768, "Film hDIB");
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
    plat::DibHeader header;
    header.width = tw;
    header.height = th;
    header.bit_count = 24;
    header.size_image = uint32_t(stride * th);
    header.x_pels_per_meter = header.y_pels_per_meter = 1000;
    plat::dib_write_header(header, block);
    uint8_t* bits = block + plat::kDibHeaderBytes;

    // The thumbnails are only ever written inside the store's frames.
    const int32_t n = std::min(film.totalFrames, film.filmStoreCount);
    const bool one = film.filmDirtyFrame >= 0 && film.filmDirtyFrame < n;
    const int32_t first = one ? film.filmDirtyFrame : 0, last = one ? film.filmDirtyFrame : n - 1;
    plat::PaintStruct ps;
    const plat::Hdc dc = plat::begin_paint(film.filmWindow, ps);
    ++film.filmInUse;
    for (int32_t f = first; f <= last && film.filmFrameBitmaps && f < film.filmThumbSlots; ++f) {
        plat::Hbitmap& thumb = film.filmFrameBitmaps[f];
        if (thumb) plat::delete_object(thumb);
        thumb = 0;
        Image* frame = film_frame(f);
        if (!frame) continue;
        if (lock_image(frame) != 0) {
            message_box(1);
            continue;
        }
        const uint8_t* pixels = image_pixel(frame, 0, 0);
        for (int32_t j = 0; j < th; ++j) {
            uint8_t* row = bits + int64_t(j) * stride;
            for (int32_t x = 0; x < tw; ++x) {
                const uint8_t* p = pixels + int64_t(rowMap[size_t(j)] + columnMap[size_t(x)]) * 4;
                row[x * 3] = p[2], row[x * 3 + 1] = p[1], row[x * 3 + 2] = p[0];
            }
        }
        unlock_image(frame);
        thumb = plat::create_compatible_bitmap(dc, tw, th);
        plat::set_dib_bits(dc, thumb, 0, uint32_t(th), bits, size_t(stride) * size_t(th), block, plat::kDibHeaderBytes,
                           plat::DIB_RGB_COLORS);
    }
    --film.filmInUse;
    plat::end_paint(film.filmWindow, ps);
    vmem_unlock(dib);
    return dib;
}

void film_paint_background() {
    if (!film.filmWindow) return;
    plat::invalidate_rect(film.filmWindow, nullptr, false);
    plat::PaintStruct ps;
    if (plat::Hdc dc = plat::begin_paint(film.filmWindow, ps)) {
        plat::fill_rect(dc, plat::get_client_rect(film.filmWindow), stock(plat::GRAY_BRUSH));
        plat::end_paint(film.filmWindow, ps);
    }
}

int16_t film_window_paint() {
    if (!film.filmWindow || film.filmAnimating) return 0;
    using plat::Rect;
    const Rect client = plat::get_client_rect(film.filmWindow);
    const Rect strip{client.left, client.top, client.right, client.bottom - kFilmPanelHeight};
    plat::invalidate_rect(film.filmWindow, &strip, false);
    plat::PaintStruct ps;
    const plat::Hdc dc = plat::begin_paint(film.filmWindow, ps);
    if (!dc) return 0;
    const int32_t left = client.left, top = client.top, h = film.filmStripHeight, b = film.filmBorder;
    const int32_t start = left + film.filmStripOffset, end = start + film.filmStripLength;
    if (film.filmStripOffset > 0) plat::fill_rect(dc, Rect{left, top, start, h - 1}, stock(plat::GRAY_BRUSH));
    if (end < client.right) plat::fill_rect(dc, Rect{end, top, client.right, h - 1}, stock(plat::GRAY_BRUSH));
    const int32_t bandLeft = std::max(start, left), bandRight = std::min(end, client.right);
    plat::fill_rect(dc, Rect{bandLeft, top, bandRight, top + b}, stock(plat::BLACK_BRUSH));
    plat::fill_rect(dc, Rect{bandLeft, h - b - 1, bandRight, h}, stock(plat::BLACK_BRUSH));
    const int32_t s = film.filmSprocketSize;
    for (int32_t k = 0; k <= film.filmStripLength / b; ++k) {
        const int32_t x = start + k * b;
        if (x <= -b || x >= film.filmWindowWidth) continue;
        plat::fill_rect(dc, Rect{x + s, s, x + 2 * s, 2 * s}, stock(plat::GRAY_BRUSH));
        plat::fill_rect(dc, Rect{x + s, h - 2 * s - 1, x + 2 * s, h - s - 1}, stock(plat::GRAY_BRUSH));
    }
    const int32_t tw = film.filmThumbWidth, th = film.filmThumbHeight, low = film.filmLowerBandTop;
    if (!film.filmMemoryDc) film.filmMemoryDc = plat::create_compatible_dc(dc);
    const plat::Hpen marker = plat::create_pen(plat::PS_SOLID, 1, plat::rgb(191, 191, 191));
    const plat::Hbrush blue = plat::create_solid_brush(plat::rgb(0, 0, 255));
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
        const plat::Hbitmap thumb =
            film.filmFrameBitmaps && i < film.filmStoreCount && i < film.filmThumbSlots ? film.filmFrameBitmaps[i] : plat::Hbitmap(0);
        if (thumb && film.filmMemoryDc) {
            const plat::Hgdiobj old = plat::select_object(film.filmMemoryDc, thumb);
            plat::bit_blt(dc, x + kFilmFrameGap, b, tw, th, film.filmMemoryDc, 0, 0, plat::SRCCOPY);
            plat::select_object(film.filmMemoryDc, old);
        } else {
            plat::fill_rect(dc, Rect{x + kFilmFrameGap, b, x + kFilmFrameGap + tw, b + th}, blue);
        }
    }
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

int16_t film_free_frame_bitmaps() {
    if (!film.filmFrameBitmaps) return 0;
    for (int32_t i = 0; i < film.filmThumbSlots; ++i)
        if (film.filmFrameBitmaps[i]) plat::delete_object(film.filmFrameBitmaps[i]);
    film.filmFrameBitmaps = static_cast<plat::Hbitmap*>(mem_free(film.filmFrameBitmaps));
    film.filmThumbSlots = 0;
    return 0;
}

int16_t film_free_render() {
    columnMap = {};
    rowMap = {};
    if (film.filmMemoryDc) plat::delete_dc(film.filmMemoryDc);
    film.filmMemoryDc = 0;
    return 0;
}
