#include "areas/rasterise.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "areas/mask.h"
#include "areas/state.h"
#include "core/image.h"
#include "core/messages.h"
#include "core/parallel_rows.h"
#include "core/progress.h"
#include "core/text.h"

namespace {

// Radii beyond this are taken at it: the decision terms stay exact in 128 bits and the steps
// bounded, and only an image with a side this long could tell.
constexpr int64_t kRadiusLimit = int64_t(1) << 24;

// The common frame: the image locked and the mask of its size allocated and locked.
int16_t frame_fit(Image* image) {
    if (!image->pixels && lock_image(image) != 0) {
        message_box(60);
        return 1;
    }
    if (areas.maskWidth != image->width || areas.maskHeight != image->height) {
        if (mask_alloc(image->width, image->height) != 0) {
            unlock_image(image);
            return 1;
        }
    }
    return 0;
}

int16_t frame_mask(Image* image) {
    if (!areas.maskHandle) {
        areas.maskHandle = vmem_alloc(int64_t(image->width) * image->height, "Mask");
        if (!areas.maskHandle) {
            message_box(59);
            unlock_image(image);
            return 1;
        }
        areas.maskWidth = image->width;
        areas.maskHeight = image->height;
    }
    if (!areas.maskPixels) {
        areas.maskPixels = static_cast<uint8_t*>(vmem_lock(areas.maskHandle));
        if (!areas.maskPixels) {
            message_box(60);
            unlock_image(image);
            return 1;
        }
    }
    return 0;
}

int16_t frame_begin(Image* image) { return mask_frame_begin(image); }
void frame_end(Image* image) { mask_frame_end(image); }

int64_t mask_bytes(const Image* image) { return int64_t(image->width) * image->height; }

void clear_mask(const Image* image) { std::memset(areas.maskPixels, 0, size_t(mask_bytes(image))); }

// Column x from y1 to y2 (y1 <= y2), cut to the mask.
void column_span(uint8_t* mask, int32_t width, int32_t height, int64_t x, int64_t y1, int64_t y2) {
    if (x < 0 || x >= width) return;
    y1 = std::max<int64_t>(y1, 0);
    y2 = std::min<int64_t>(y2, height - 1);
    for (int64_t y = y1; y <= y2; ++y) mask[y * width + x] = 255;
}

// The vertical runs of a shape, gathered per column and written row by row: writing them down
// the columns strides across the whole mask for every byte.
class ColumnRuns {
public:
    ColumnRuns(int32_t width, int32_t height)
        : width_(width), height_(height), top_(size_t(width), height), bottom_(size_t(width), -1) {}

    void add(int64_t x, int64_t y1, int64_t y2) {
        if (x < 0 || x >= width_) return;
        y1 = std::max<int64_t>(y1, 0);
        y2 = std::min<int64_t>(y2, height_ - 1);
        if (y1 > y2) return;
        top_[size_t(x)] = std::min(top_[size_t(x)], int32_t(y1));
        bottom_[size_t(x)] = std::max(bottom_[size_t(x)], int32_t(y2));
        first_ = std::min(first_, int32_t(x)), last_ = std::max(last_, int32_t(x));
        rowFirst_ = std::min(rowFirst_, int32_t(y1)), rowLast_ = std::max(rowLast_, int32_t(y2));
    }

    // Every run of one column here is a single interval: the shapes' runs at one column nest.
    void write(uint8_t* mask) const {
        const int32_t* top = top_.data();
        const int32_t* bottom = bottom_.data();
        for (int32_t y = rowFirst_; y <= rowLast_; ++y) {
            uint8_t* row = mask + int64_t(y) * width_;
            // One unsigned compare tells top <= y <= bottom, and the loop stays branch-free.
            for (int32_t x = first_; x <= last_; ++x)
                row[x] |= uint8_t(uint32_t(y - top[x]) <= uint32_t(bottom[x] - top[x]) ? 255 : 0);
        }
    }

    // The same bytes written over the whole mask, 0 off the runs, when every row meets the runs in
    // one interval (top falls then rises, bottom rises then falls): a row is then three memsets
    // instead of a compare per byte. False, with nothing written, for other runs.
    bool fill_rows(uint8_t* mask) const {
        const size_t W = size_t(width_);
        if (last_ < first_) {
            std::memset(mask, 0, W * size_t(height_));
            return true;
        }
        const int32_t* top = top_.data();
        const int32_t* bottom = bottom_.data();
        int32_t x = first_;
        while (x < last_ && top[x + 1] <= top[x]) ++x;
        const int32_t topLowest = x;
        while (x < last_ && top[x + 1] >= top[x]) ++x;
        if (x != last_) return false;
        x = first_;
        while (x < last_ && bottom[x + 1] >= bottom[x]) ++x;
        const int32_t bottomHighest = x;
        while (x < last_ && bottom[x + 1] <= bottom[x]) ++x;
        if (x != last_) return false;
        // Rows are written independently, so the bytes are the same on any number of threads.
        constexpr int32_t kChunk = 64;
        const auto rows = [&](int32_t c) {
            for (int32_t y = c * kChunk; y < std::min(height_, c * kChunk + kChunk); ++y) {
                uint8_t* row = mask + int64_t(y) * width_;
                // The columns with top <= y, then those with bottom >= y, each one interval.
                const int32_t* l1 =
                    std::partition_point(top + first_, top + topLowest + 1, [y](int32_t v) { return v > y; });
                const int32_t* r1 =
                    std::partition_point(top + topLowest, top + last_ + 1, [y](int32_t v) { return v <= y; });
                const int32_t* l2 =
                    std::partition_point(bottom + first_, bottom + bottomHighest + 1, [y](int32_t v) { return v < y; });
                const int32_t* r2 =
                    std::partition_point(bottom + bottomHighest, bottom + last_ + 1, [y](int32_t v) { return v >= y; });
                const int64_t from = std::max(l1 - top, l2 - bottom), to = std::min(r1 - top, r2 - bottom) - 1;
                if (l1 > top + topLowest || l2 > bottom + bottomHighest || from > to) {
                    std::memset(row, 0, W);
                    continue;
                }
                std::memset(row, 0, size_t(from));
                std::memset(row + from, 255, size_t(to - from + 1));
                std::memset(row + to + 1, 0, W - size_t(to + 1));
            }
        };
        parallel_rows(0, (height_ - 1) / kChunk, rows, [](int32_t) { return int16_t(0); });
        return true;
    }

private:
    int32_t width_, height_;
    std::vector<int32_t> top_, bottom_;
    int32_t first_ = INT32_MAX, last_ = -1, rowFirst_ = INT32_MAX, rowLast_ = -1;
};

// The incremental ellipse of half axes a, b (both > 0) whose columns are drawn spread apart by
// 2 * sx and stretched by sy rows, about (cx, cy). a2 stands for a squared.
void ellipse_columns(ColumnRuns& runs, int32_t width, int64_t cx, int64_t cy, int64_t a2, int64_t b, int64_t sx,
                     int64_t sy) {
    using Wide = __int128;
    const Wide A = a2;
    const Wide B = Wide(b) * b;
    int64_t x = 0, y = b;
    int64_t drawnX = -1;
    auto draw = [&] {
        runs.add(cx + sx + x, cy - sy - y, cy + sy + y);
        runs.add(cx - sx - x, cy - sy - y, cy + sy + y);
        drawnX = x;
    };
    // Once both columns have left the mask every later one lies further out.
    auto gone = [&] { return cx - sx - x < 0 && cx + sx + x > width - 1; };
    Wide d = 2 * B - 2 * A * b + A;
    while (A * y > B * x) {
        if (gone()) return;
        draw();
        if (d >= 0) {
            --y;
            d -= 4 * A * y;
        }
        d += 2 * B * (2 * x + 3);
        ++x;
    }
    d = 2 * A * Wide(y - 1) * (y - 1) + 2 * B * x * (x + 1) + B * (1 - 2 * A);
    while (y != -1) {
        if (gone()) return;
        // At the same column a later run is shorter than the one drawn.
        if (x != drawnX) draw();
        if (d <= 0) {
            ++x;
            d += 4 * B * x;
        }
        --y;
        d += 2 * A * (3 - 2 * Wide(y));
    }
}

// b squared over q, q = the single-precision b / a times the unrounded b / a, the product
// rounded to single precision again for the ellipse and kept for the rounded rectangle.
int64_t a_squared(int64_t a, int64_t b, bool roundProduct) {
    const double ratio = double(b) / double(a);
    const double q = roundProduct ? double(float(double(float(ratio)) * ratio)) : double(float(ratio)) * ratio;
    return int64_t(double(b) * double(b) / q);
}

}  // namespace

int16_t mask_frame_begin(Image* image) {
    if (frame_fit(image) != 0 || frame_mask(image) != 0) return 1;
    return 0;
}

void mask_frame_end(Image* image) {
    if (areas.maskPixels) vmem_unlock(areas.maskHandle);
    areas.maskPixels = nullptr;
    unlock_image(image);
}

void mask_clear(uint8_t* mask, int32_t count) {
    if (count > 0) std::memset(mask, 0, size_t(count));
}

void mask_draw_span(uint8_t* mask, int32_t width, int32_t height, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (y1 == y2) {
        if (y1 < 0 || y1 >= height) return;
        x1 = std::max(x1, 0);
        x2 = std::min(x2, width - 1);
        if (x1 <= x2) std::memset(mask + int64_t(y1) * width + x1, 255, size_t(x2 - x1 + 1));
    } else if (x1 == x2) {
        column_span(mask, width, height, x1, y1, y2);
    }
}

int16_t mask_fill_rect(Image* image) {
    if (frame_begin(image) != 0) return 1;
    const int32_t W = image->width, H = image->height;
    clear_mask(image);
    AreaRect& r = areas.areaRect;
    // Geometry kept from a build of another image (a sequence) must not reach outside this one.
    r.x1 = clamp_long(r.x1, 0, W - 1), r.x2 = clamp_long(r.x2, 0, W - 1);
    r.y1 = clamp_long(r.y1, 0, H - 1), r.y2 = clamp_long(r.y2, 0, H - 1);
    for (int32_t y = r.y1; y <= r.y2; ++y) {
        if ((y & 16) == 0 &&
            progress_update(int32_t(int64_t(y - r.y1) * 5 / nonzero_long(r.y2 - r.y1))) != 0) {
            frame_end(image);
            return 1;
        }
        if (r.x1 <= r.x2) std::memset(areas.maskPixels + int64_t(image->rowTable[y]) + r.x1, 255, size_t(r.x2 - r.x1 + 1));
    }
    frame_end(image);
    return 0;
}

int16_t mask_fill_ellipse(Image* image) {
    if (frame_begin(image) != 0) return 1;
    const int64_t a = std::min<int64_t>(areas.areaRadiusX, kRadiusLimit);
    const int64_t b = std::min<int64_t>(areas.areaRadiusY, kRadiusLimit);
    ColumnRuns runs(image->width, image->height);
    if (a > 0 && b > 0)
        ellipse_columns(runs, image->width, areas.areaCenterX, areas.areaCenterY, a_squared(a, b, true), b, 0, 0);
    if (!runs.fill_rows(areas.maskPixels)) {
        clear_mask(image);
        runs.write(areas.maskPixels);
    }
    frame_end(image);
    return 0;
}

int16_t mask_fill_round_rect(Image* image) {
    if (frame_begin(image) != 0) return 1;
    const int32_t W = image->width, H = image->height;
    clear_mask(image);
    const int64_t R = areas.Roundness;
    const int64_t radiusX = std::clamp<int64_t>(areas.areaRadiusX, 0, kRadiusLimit);
    const int64_t radiusY = std::clamp<int64_t>(areas.areaRadiusY, 0, kRadiusLimit);
    const int64_t sx = (100 - R) * radiusX / 100, sy = (100 - R) * radiusY / 100;
    const int64_t rx = R * radiusX / 100, ry = R * radiusY / 100;
    const int64_t cx = areas.areaCenterX, cy = areas.areaCenterY;
    ColumnRuns runs(W, H);
    if (rx != 0 && ry != 0) ellipse_columns(runs, W, cx, cy, a_squared(rx, ry, false), ry, sx, sy);
    const int64_t from = std::max<int64_t>(cx - sx, 0), to = std::min<int64_t>(cx + sx, W - 1);
    for (int64_t x = from; x <= to; ++x) runs.add(x, cy - radiusY, cy + radiusY);
    runs.write(areas.maskPixels);
    frame_end(image);
    return 0;
}

int16_t mask_fill_outline(Image* image) {
    if (frame_fit(image) != 0) return 1;
    if (progress_update(1) != 0) {
        unlock_image(image);
        return 1;
    }
    if (frame_mask(image) != 0) return 1;
    mask_scan_outline(image, areas.maskPixels);
    if (progress_update(2) != 0 || progress_update(3) != 0) {
        frame_end(image);
        return 1;
    }
    frame_end(image);
    return 0;
}

int16_t mask_scan_outline(Image* image, uint8_t* mask) {
    const int32_t W = image->width, H = image->height;
    const PointList& list = areas.outline;
    // An empty outline selects nothing: the bytes of an earlier selection must not stand for it.
    std::memset(mask, 0, size_t(int64_t(W) * H));
    if (list.count <= 0) return 0;
    AreaRect& r = areas.areaRect;
    r = {list.x[0], list.y[0], list.x[0], list.y[0]};

    // Marks: one flipped bit where each edge crosses a row.
    for (int32_t i = 0; i < list.count; ++i) {
        const int32_t px = list.x[i], py = list.y[i];
        if (px < r.x1) r.x1 = px;
        if (px > r.x2) r.x2 = px;
        if (py < r.y1) r.y1 = py;
        if (py > r.y2) r.y2 = py;
        if (i == 0 || list.pen[i] == 0) continue;
        int64_t lx = list.x[i - 1], ly = list.y[i - 1], ux = px, uy = py;
        if (uy < ly) std::swap(lx, ux), std::swap(ly, uy);
        const int64_t dy = uy - ly;
        for (int64_t y = std::max<int64_t>(ly, 0); y < uy && y <= H - 1; ++y) {
            const int64_t x = (y - ly) * (ux - lx) / dy + lx;
            // A crossing beyond the right edge ends its span past the row: on the last column it
            // would close the span there and leave that pixel unselected.
            if (x > W - 1) continue;
            mask[y * W + std::max<int64_t>(x, 0)] ^= 1;
        }
    }
    r.x1 = clamp_long(r.x1, 0, W - 1), r.x2 = clamp_long(r.x2, 0, W - 1);
    r.y1 = clamp_long(r.y1, 0, H - 1), r.y2 = clamp_long(r.y2, 0, H - 1);

    // Fill by parity across the bounds.
    for (int32_t y = r.y1; y <= r.y2; ++y) {
        uint8_t* row = mask + int64_t(y) * W;
        bool inside = false;
        for (int32_t x = r.x1; x <= r.x2; ++x) {
            if (row[x] != 0) inside = !inside;
            if (inside) row[x] = 255;
        }
    }

    // The edges themselves, stepped along their longer axis.
    for (int32_t i = 1; i < list.count; ++i) {
        if (list.pen[i] == 0) continue;
        int64_t x0 = list.x[i - 1], y0 = list.y[i - 1], x1 = list.x[i], y1 = list.y[i];
        if (std::abs(y1 - y0) >= std::abs(x1 - x0)) {
            if (y1 < y0) std::swap(x0, x1), std::swap(y0, y1);
            const int64_t dy = std::max<int64_t>(y1 - y0, 1);
            for (int64_t y = std::max<int64_t>(y0, 0); y <= y1 && y <= H - 1; ++y) {
                const int64_t x = (y - y0) * (x1 - x0) / dy + x0;
                if (x >= 0 && x < W) mask[y * W + x] = 255;
            }
        } else {
            if (x1 < x0) std::swap(x0, x1), std::swap(y0, y1);
            const int64_t dx = x1 - x0;
            for (int64_t x = std::max<int64_t>(x0, 0); x <= x1 && x <= W - 1; ++x) {
                const int64_t y = (x - x0) * (y1 - y0) / dx + y0;
                if (y >= 0 && y < H) mask[y * W + x] = 255;
            }
        }
    }
    return 0;
}
