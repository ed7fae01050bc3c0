// Every real value here is single precision, each result rounded when stored: the pictures
// depend on it (the file is built without contraction of floating-point operations).
#include "effects/rotate.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "areas/state.h"
#include "core/image.h"
#include "core/progress.h"
#include "core/state.h"
#include "core/text.h"
#include "effects/geometry_run.h"
#include "effects/parallel_rows.h"
#include "effects/state.h"

RotateWork rotateWork;

namespace {

constexpr float kDegreesPerRadian = 57.2957795f;

// A position far outside any picture still truncates to an integer the bounds tests refuse.
int32_t whole(float v) { return v > 1e9f ? 1000000000 : v < -1e9f ? -1000000000 : int32_t(v); }

float aspect_of(const Image& image) {
    if (!image.xResNum || !image.xResDen || !image.yResNum || !image.yResDen) return 1.0f;
    const float y = float(image.yResNum) / float(image.yResDen);
    const float x = float(image.xResNum) / float(image.xResDen);
    return y / x;
}

}  // namespace

int16_t rotate_setup(Image* image, int32_t view) {
    RotateWork& w = rotateWork;
    const int32_t W = image->width, H = image->height;
    w.aspect = aspect_of(*image);
    float a = float(effects.rotateAngle) / kDegreesPerRadian;
    w.cos = std::cos(a), w.sin = std::sin(a);
    const AreaRect r = areas.areaRect;
    const int32_t cx = areas.areaCenterX, cy = areas.areaCenterY;
    float minX = float(r.x1), maxX = float(r.x2), minY = float(r.y1), maxY = float(r.y2);
    const int32_t corners[4][2] = {{r.x1, r.y1}, {r.x1, r.y2}, {r.x2, r.y2}, {r.x2, r.y1}};
    for (const auto& c : corners) {
        const int32_t dx = c[0] - cx, dy = c[1] - cy;
        const float t = float(dx) * w.aspect;
        const float p = t * w.cos, q = float(dy) * w.sin;
        const float d = p - q;
        const float X = float(cx) + d / w.aspect;
        const float u = t * w.sin, v = float(dy) * w.cos;
        const float s = float(cy) + u;
        const float Y = s + v;
        if (X < minX) minX = X;
        if (X > maxX) maxX = X;
        if (Y < minY) minY = Y;
        if (Y > maxY) maxY = Y;
    }
    w.boxLeft = whole(minX), w.boxTop = whole(minY);
    w.boxRight = whole(maxX + 0.99f), w.boxBottom = whole(maxY + 0.99f);
    // The box reaches at most a few times the picture's size beyond it, so these sums fit.
    areas.areaRect = {clamp_long(w.boxLeft - 1, 0, W - 1), clamp_long(w.boxTop - 1, 0, H - 1),
                      clamp_long(w.boxRight + 1, 0, W - 1), clamp_long(w.boxBottom + 1, 0, H - 1)};
    effects.opExtent = areas.areaRect;
    geometry_set_view_rect(view);
    a = -float(effects.rotateAngle) / kDegreesPerRadian;
    w.cos = std::cos(a), w.sin = std::sin(a);
    return 0;
}

namespace {

// One destination row: columns x1..x2 of row y. In place, old holds the target's row as it is
// (read for the blend) and dst gets the blended row; new image, old is null.
void rotate_row(int32_t y, int32_t x1, int32_t x2, const uint8_t* mask, const uint8_t* old, uint8_t* dst) {
    const RotateWork& w = rotateWork;
    const int32_t cx = areas.areaCenterX, cy = areas.areaCenterY;
    const int32_t sw = core.snapshotWidth, sh = core.snapshotHeight;
    const int32_t tw = core.targetWidth, th = core.targetHeight;
    const float dy = float(y - cy);
    const float dyS = dy * w.sin, dyC = dy * w.cos;
    for (int32_t x = x1; x <= x2; ++x, dst += 4) {
        const float t = float(x - cx) * w.aspect;
        const float p = t * w.cos;
        const float e = p - dyS;
        const float f = e / w.aspect;
        const float sx = f + float(cx);
        const float u = t * w.sin;
        const float g = u + dyC;
        const float sy = g + float(cy);
        const int32_t ix = whole(sx), iy = whole(sy);
        const int32_t qx = int32_t((sx - float(ix)) * 256.0f), qy = int32_t((sy - float(iy)) * 256.0f);
        const int32_t weights[4] = {(256 - qx) * (256 - qy), qx * (256 - qy), (256 - qx) * qy, qx * qy};
        const int32_t S = weights[0] + weights[1] + weights[2] + weights[3];
        const int32_t px[4] = {ix, ix + 1, ix, ix + 1}, py[4] = {iy, iy, iy + 1, iy + 1};
        int32_t m = 0, c[4] = {0, 0, 0, 0};
        for (int k = 0; k < 4; ++k) {
            if (px[k] >= 0 && px[k] < tw && py[k] >= 0 && py[k] < th)
                m += weights[k] * mask[core.targetRows[py[k]] + px[k]];
            const int32_t col = px[k] - core.snapshotX, row = py[k] - core.snapshotY;
            if (col < 0 || col >= sw || row < 0 || row >= sh) continue;
            const uint8_t* s = core.snapshotPixels + (int64_t(core.snapshotRows[row]) + col) * 4;
            for (int ch = 0; ch < 4; ++ch) c[ch] += weights[k] * s[ch];
        }
        m = clamp_byte(int16_t(clamp_long(m / S, -32768, 32767)));
        const uint8_t* o = old ? old + int64_t(x - x1) * 4 : nullptr;
        if (m == 0) {
            for (int ch = 0; ch < 4; ++ch) dst[ch] = o ? o[ch] : 0;
            continue;
        }
        for (int ch = 0; ch < 4; ++ch) {
            const int32_t v = clamp_byte(int16_t(clamp_long(c[ch] / S, -32768, 32767)));
            if (o)
                dst[ch] = uint8_t((o[ch] * (256 - m) + v * m) / 256);
            else
                dst[ch] = ch == 3 ? uint8_t(m) : uint8_t(v);
        }
    }
}

}  // namespace

int16_t rotate_area(uint8_t* pixels, uint8_t* mask) {
    const RotateWork& w = rotateWork;
    const bool inPlace = effects.rotateInPlace != 0;
    const AreaRect r = areas.areaRect;
    Image* out = nullptr;
    int32_t x1 = r.x1, y1 = r.y1, x2 = r.x2, y2 = r.y2;
    if (!inPlace) {
        const int64_t width = int64_t(w.boxRight) - w.boxLeft + 1, height = int64_t(w.boxBottom) - w.boxTop + 1;
        out = geometry_new_image(width, height, "irot");
        if (!out) return 1;
        x1 = w.boxLeft, y1 = w.boxTop, x2 = w.boxRight, y2 = w.boxBottom;
    }
    // In place the rows are worked into a copy and put into the target on this thread, so that a
    // paint during the run never reads a row a worker is writing; without the copy, one thread
    // writes the target directly.
    const size_t rowBytes = size_t(x2 - x1 + 1) * 4;
    std::vector<uint8_t> work;
    int32_t threads = 0;
    if (inPlace) {
        try {
            work.resize(rowBytes * size_t(y2 - y1 + 1));
        } catch (const std::bad_alloc&) {
            threads = 1;
        }
    }
    auto target_row = [&](int32_t y) { return pixels + (int64_t(core.targetRows[y]) + x1) * 4; };
    auto row = [&](int32_t y) {
        if (!inPlace)
            rotate_row(y, x1, x2, mask, nullptr, out->pixels + int64_t(out->rowTable[y - y1]) * 4);
        else if (!work.empty())
            rotate_row(y, x1, x2, mask, target_row(y), work.data() + rowBytes * size_t(y - y1));
        else
            rotate_row(y, x1, x2, mask, target_row(y), target_row(y));
    };
    progress_begin_cancellable("Rotate", y2 - y1 + 1, 5);
    if (parallel_rows(y1, y2, row, [](int32_t done) { return progress_update(done); }, threads) != 0) {
        progress_end();
        geometry_drop_new_image(out);
        return 1;
    }
    progress_end();
    if (inPlace) {
        if (!work.empty())
            for (int32_t y = y1; y <= y2; ++y) std::memcpy(target_row(y), work.data() + rowBytes * size_t(y - y1), rowBytes);
        return 0;
    }
    return geometry_hand_new_image(out);
}
