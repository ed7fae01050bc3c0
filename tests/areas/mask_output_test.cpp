// Guards against a faster ellipse fill or radial fade that changes any byte: whole masks of
// varied sizes, centres (off the image too), radii and fade settings (out of the dialog's range
// too), and masks not made by the ellipse, are held to hashes of the bytes the plain per-pixel
// code wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "areas/area_tools.h"
#include "areas/mask.h"
#include "areas/radial_fade.h"
#include "areas/rasterise.h"
#include "areas/state.h"
#include "areas/transparency.h"
#include "core/image.h"
#include "core/memory.h"
#include "core/parallel_rows.h"
#include "tests/app/app_fixture.h"

namespace {

// Holds the ellipse fill and the radial fade to exact bytes in three ways: mask hashes against
// stored ones, random masks against a plain model of the fade, and results on several thread
// counts against the single-threaded one. Control passes through the global areas: select sets the
// tool, centre, radii and rectangle, the tests put the fade settings beside them, and the fill or
// fade under test reads them from there. The fade works on bytes already in place, so a fill or
// set_mask has to come first. mask_hash then reads the result from the same global state.
uint64_t fnv1a(const uint8_t* bytes, int64_t count) {
    uint64_t h = 1469598103934665603ull;
    // The xor comes before the multiply, so the order of the bytes counts as well as their values.
    // The product wraps at 64 bits. The stored hashes hold only for this start value and
    // multiplier.
    for (int64_t i = 0; i < count; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

// Image size, then centre and radii in image pixels. The centre may lie off the image and the
// radii may be zero or far larger than it.
struct Geometry {
    int32_t w, h, cx, cy, rx, ry;
};
// Copied into TranLevel, TranEdge and TranGrow. Edge and grow are percentages in the arithmetic of
// faded, and values below 0 or above 100 are used on purpose.
struct Fade {
    int32_t level, edge, grow;
};

class MaskOutput : public AppFixture {
protected:
    void TearDown() override {
        // The images go before the base fixture is torn down, the reverse of the order in which
        // they came.
        for (Image*& image : images_) image = free_image(image);
        AppFixture::TearDown();
    }
    // The fixture owns the image until TearDown, so a test must not free it. Its pixels are left
    // unset, because only mask bytes are compared.
    Image* image(int32_t w, int32_t h) {
        images_.push_back(alloc_image(w, h, "itst"));
        unlock_image(images_.back());
        return images_.back();
    }
    // The selection as a build leaves it: the box about the centre, held to the image.
    static void select(const Geometry& g) {
        areas.AreaMode = kToolEllipse;
        areas.areaCenterX = g.cx, areas.areaCenterY = g.cy;
        areas.areaRadiusX = g.rx, areas.areaRadiusY = g.ry;
        // The sums are made in 64 bits and only then narrowed, so a huge radius cannot overflow.
        // With width 64, centre -20 and radius 50 the sides -70 and 30 become 0 and 30. n must be
        // at least 1, or the clamp has no valid range.
        const auto hold = [](int64_t v, int32_t n) { return int32_t(std::clamp<int64_t>(v, 0, n - 1)); };
        areas.areaRect = {hold(int64_t(g.cx) - g.rx, g.w), hold(int64_t(g.cy) - g.ry, g.h), hold(int64_t(g.cx) + g.rx, g.w),
                          hold(int64_t(g.cy) + g.ry, g.h)};
    }
    static uint64_t mask_hash() {
        // The mask may be found locked or unlocked. A locked one is read through the pointer
        // already held, and only a lock taken here is given back, so hashing leaves the state as
        // it was.
        const bool locked = areas.maskPixels != nullptr;
        const auto* p = locked ? areas.maskPixels : static_cast<const uint8_t*>(vmem_lock(areas.maskHandle));
        const uint64_t h = fnv1a(p, int64_t(areas.maskWidth) * areas.maskHeight);
        if (!locked) vmem_unlock(areas.maskHandle);
        return h;
    }
    // Replaces the global mask and leaves it locked. bytes must not be longer than w * h, since
    // the copy goes by its length and not by the size of the allocation.
    static void set_mask(int32_t w, int32_t h, const std::vector<uint8_t>& bytes) {
        // The old mask is unlocked while its handle is still valid, and only then freed.
        if (areas.maskPixels) vmem_unlock(areas.maskHandle);
        if (areas.maskHandle) vmem_free(areas.maskHandle);
        areas.maskHandle = vmem_alloc(int64_t(w) * h, "Mask");
        areas.maskWidth = w, areas.maskHeight = h;
        areas.maskPixels = static_cast<uint8_t*>(vmem_lock(areas.maskHandle));
        std::memcpy(areas.maskPixels, bytes.data(), bytes.size());
    }

    std::vector<Image*> images_;
};

TEST_F(MaskOutput, EllipseFillsKeepTheirBytes) {
    struct Case {
        Geometry g;
        uint64_t hash;
    };
    // The shapes cover thin ellipses, centres off the image, a zero radius, radii far beyond the
    // image (1 << 26 squared no longer fits 32 bits) and an image of one pixel.
    const Case cases[] = {
        {{401, 301, 200, 150, 190, 140}, 0x11818636a34b7848ull},
        {{256, 128, 128, 64, 128, 64}, 0xf99bf936576169bull},
        {{333, 211, 100, 180, 150, 90}, 0xfeedb8bd738eb29cull},
        {{120, 500, 60, 250, 3, 240}, 0x5eb23d53116935c4ull},
        {{500, 40, 250, 20, 240, 1}, 0x86964ce1fbdac110ull},
        {{64, 64, -20, 30, 50, 40}, 0x451ff59ac6eb25d1ull},
        {{64, 64, 30, 90, 20, 40}, 0x25c7443535493d3ull},
        {{97, 61, 48, 30, 1, 1}, 0xfcd50bdec6125bbcull},
        {{97, 61, 48, 30, 0, 20}, 0x3731e0a8bd36ef09ull},
        {{300, 200, 150, 100, 5000, 4000}, 0x2272c49f33614da3ull},
        {{50, 40, 25, 20, 1 << 26, 3}, 0x61ff581c6cc9255dull},
        {{1, 1, 0, 0, 1, 1}, 0x44bd24d473ccebb4ull},
        {{77, 33, 76, 0, 39, 17}, 0x7ed538eb0dba0cc9ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.g.w << "x" << c.g.h << " about (" << c.g.cx << ", " << c.g.cy << ") radii "
                                        << c.g.rx << ", " << c.g.ry);
        Image* im = image(c.g.w, c.g.h);
        // An earlier mask of another size and content must leave no trace.
        set_mask(13, 7, std::vector<uint8_t>(13 * 7, 99));
        select(c.g);
        ASSERT_EQ(mask_fill_ellipse(im), 0);
        EXPECT_EQ(mask_hash(), c.hash) << std::hex << "0x" << mask_hash();
    }
}

TEST_F(MaskOutput, RadialFadesOfEllipsesKeepTheirBytes) {
    struct Case {
        Geometry g;
        Fade f;
        uint64_t hash;
    };
    // The one-pixel case has the same hash as in the ellipse table. At the centre the distance is
    // 0, which lies in the flat part, so the byte becomes the level 255 that the fill had written.
    const Case cases[] = {
        {{401, 301, 200, 150, 190, 140}, {255, 50, 90}, 0xdf214f2f48734a88ull},
        {{256, 128, 128, 64, 128, 64}, {255, 100, 100}, 0xb0ba289162135abcull},
        {{333, 211, 100, 180, 150, 90}, {200, 30, 70}, 0xfcb99a12b98ffd0dull},
        {{120, 500, 60, 250, 3, 240}, {255, 20, 100}, 0xb09066ff4f7012e0ull},
        {{64, 64, -20, 30, 50, 40}, {255, 50, 90}, 0xa005752d941cf0aaull},
        {{97, 61, 48, 30, 48, 30}, {128, 0, 100}, 0xcc40d1e6b6b3489ull},
        {{97, 61, 48, 30, 1, 1}, {255, 50, 50}, 0xb2d6f50a3fee6fbcull},
        {{150, 100, 75, 50, 74, 49}, {255, 1, 80}, 0x9957eaf4cfb11df2ull},
        {{200, 200, 100, 100, 99, 99}, {255, 75, 0}, 0x73d903a72b61ed0cull},
        {{181, 99, 90, 49, 90, 49}, {0, 50, 90}, 0xbba1304a8adb86f1ull},
        {{300, 200, 150, 100, 5000, 4000}, {255, 50, 90}, 0x2bd97d83ea6c4c3cull},
        {{211, 157, 105, 78, 105, 78}, {300, 130, 130}, 0x7ac41cf1a0adc023ull},
        {{211, 157, 105, 78, 105, 78}, {255, -20, 60}, 0x88c1a15310055df2ull},
        {{211, 157, 105, 78, 105, 78}, {255, 40, -30}, 0x70094237c107d491ull},
        {{1, 1, 0, 0, 1, 1}, {255, 50, 90}, 0x44bd24d473ccebb4ull},
        {{77, 33, 76, 0, 39, 17}, {190, 60, 95}, 0xd33d633366ef226full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.g.w << "x" << c.g.h << " about (" << c.g.cx << ", " << c.g.cy << ") radii "
                                        << c.g.rx << ", " << c.g.ry << " level " << c.f.level << " edge " << c.f.edge
                                        << " grow " << c.f.grow);
        Image* im = image(c.g.w, c.g.h);
        select(c.g);
        areas.TranLevel = c.f.level, areas.TranEdge = c.f.edge, areas.TranGrow = c.f.grow;
        // The fade replaces bytes that are set and leaves zeros alone, so the ellipse has to be
        // filled before it runs.
        ASSERT_EQ(mask_fill_ellipse(im), 0);
        ASSERT_EQ(mask_shape_transparency(im), 0);
        EXPECT_EQ(mask_hash(), c.hash) << std::hex << "0x" << mask_hash();
    }
}

// The fade reads only which bytes are set: a whole-image mask (a sequence's first frame) and a
// scattered one are faded about the ellipse's centre the same way.
TEST_F(MaskOutput, RadialFadesOfOtherMasksKeepTheirBytes) {
    struct Case {
        bool scattered;
        Geometry g;
        Fade f;
        uint64_t hash;
    };
    // The second case has the rectangle 0..90 by 60..116 in an image of 203 x 117, so its hash
    // also covers set bytes outside the rectangle.
    const Case cases[] = {
        {false, {203, 117, 101, 58, 101, 58}, {255, 50, 90}, 0x895ef477e6133b2eull},
        {false, {203, 117, 30, 100, 60, 40}, {180, 70, 100}, 0x977904a5ad611b9ull},
        {true, {203, 117, 101, 58, 101, 58}, {255, 50, 90}, 0xb5f094cf81ab0283ull},
        {true, {160, 90, 0, 89, 159, 89}, {220, 100, 40}, 0xd41948c9591402full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.scattered ? "scattered " : "whole ") << c.g.w << "x" << c.g.h
                                        << " about (" << c.g.cx << ", " << c.g.cy << ")");
        Image* im = image(c.g.w, c.g.h);
        std::vector<uint8_t> bytes(size_t(c.g.w) * size_t(c.g.h), 255);
        // Zeros fall where the sum divides by 5, as at i = 0 and i = 5. The other bytes run
        // through 1..250, so a fade that used their value and not just whether they are set would
        // change the hash.
        if (c.scattered)
            for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = (i * 7 + i / 13) % 5 == 0 ? 0 : uint8_t(1 + i % 250);
        set_mask(c.g.w, c.g.h, bytes);
        select(c.g);
        areas.TranLevel = c.f.level, areas.TranEdge = c.f.edge, areas.TranGrow = c.f.grow;
        ASSERT_EQ(mask_shape_transparency(im), 0);
        EXPECT_EQ(mask_hash(), c.hash) << std::hex << "0x" << mask_hash();
    }
}

// The fade of one byte as its contract gives it, in double precision throughout.
uint8_t faded(uint8_t m, int32_t x, int32_t y) {
    if (m == 0) return 0;
    const AreaRect& a = areas.areaRect;
    const int64_t cx = areas.areaCenterX, cy = areas.areaCenterY;
    const auto nz = [](int64_t v) { return v == 0 ? 1 : v; };
    // The radius comes from the clamped rectangle, not from areaRadiusX: it is the distance from
    // the centre to the farther side. Radius 5000 about 150 in a width of 300 gives the sides 0
    // and 299, and so a radius of 150. A radius of 0 counts as 1 to keep the division defined.
    const double rx = double(nz(std::max(std::abs(a.x2 - cx), std::abs(cx - a.x1))));
    const double ry = double(nz(std::max(std::abs(a.y2 - cy), std::abs(cy - a.y1))));
    // Distances are in thousandths of the radius. Grow 90 gives G = 900, where the fade reaches
    // nothing; grow -10 gives G = -100, so the whole rectangle becomes 0.
    const int64_t G = 1000 + 1000 * (int64_t(areas.TranGrow) - 100) / 100;
    // Up to E the level is flat. With G = 900 an edge of 50 gives E = 450, and an edge of 0 gives
    // E = G, a hard rim. A negative edge puts E beyond G.
    const int64_t E = G + G * areas.TranEdge / (-100);
    const double dx = double(x - cx) / rx, dy = double(y - cy) / ry;
    const double across = dx * dx, dy2 = dy * dy;
    const double distance = 1000.0 * std::sqrt(across + dy2);
    // Capped before the conversion, because turning a double outside the range of int64_t into an
    // integer is undefined.
    const int64_t d = distance >= 4e18 ? int64_t(4e18) : int64_t(distance);
    // This test must come before the one against E: with a negative edge E exceeds G, and
    // distances between them still have to give 0.
    if (d > G) return 0;
    if (d <= E) return uint8_t(areas.TranLevel);
    // The level falls in a line from E to G. With G = 900, E = 450, level 255 and d = 600 it is
    // 300 * 255 / 450 = 170. The cast keeps the low eight bits, so levels outside 0..255 wrap.
    return uint8_t((G - d) * areas.TranLevel / nz(G - E));
}

// The faster paths (single precision with exact fallbacks near whole numbers, listed values,
// mirrored rows and sides) against the contract byte by byte, over random selections, settings
// in and beyond the dialog's ranges, and masks with scattered zeros; bytes outside the
// rectangle must not change.
TEST_F(MaskOutput, TheRadialFadeIsItsContractByteForByte) {
    // The fixed seed makes a failure repeatable. The distribution may draw other numbers in
    // another standard library, which does no harm as the expected bytes are computed and not
    // stored.
    std::mt19937 random(20261229);
    const auto pick = [&](int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); };
    const int32_t grows[] = {100, 90, 50, 0, 130, 450, 100000, -10};
    const int32_t levels[] = {255, 128, 1, 0, 300, -7};
    for (int32_t round = 0; round < 300; ++round) {
        const bool large = round % 25 == 0;
        const int32_t w = large ? pick(300, 700) : pick(1, 90), h = large ? pick(200, 500) : pick(1, 70);
        // Centres reach half an image beyond each side, and a radius may be 0.
        const Geometry g{w, h, pick(-w / 2, w + w / 2), pick(-h / 2, h + h / 2), pick(0, w), pick(0, h)};
        select(g);
        // The three settings take their unusual values on different beats (every third, fourth and
        // second round), so they meet both alone and together.
        areas.TranLevel = round % 3 == 0 ? levels[pick(0, 5)] : pick(0, 255);
        areas.TranEdge = round % 4 == 0 ? pick(-30, 150) : pick(0, 100);
        areas.TranGrow = round % 2 == 0 ? grows[pick(0, 7)] : pick(0, 100);
        std::vector<uint8_t> before(size_t(w) * size_t(h));
        for (uint8_t& b : before) b = pick(0, 3) == 0 ? 0 : uint8_t(pick(1, 255));
        const AreaRect r = areas.areaRect;
        std::vector<uint8_t> after = before;
        // Works on a plain buffer instead of the global mask. The centre and the settings are not
        // passed, so select and the assignments above must come first.
        mask_radial_fade(after.data(), w, r.x1, r.y1, r.x2, r.y2);
        int32_t wrong = 0;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const size_t i = size_t(y) * size_t(w) + size_t(x);
                const bool inside = x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
                const uint8_t want = inside ? faded(before[i], x, y) : before[i];
                // wrong counts only differing bytes, and at most three of them are reported in a
                // round.
                if (after[i] != want && ++wrong <= 3)
                    ADD_FAILURE() << w << "x" << h << " about (" << g.cx << ", " << g.cy << ") radii " << g.rx << ", "
                                  << g.ry << " level " << areas.TranLevel << " edge " << areas.TranEdge << " grow "
                                  << areas.TranGrow << ": byte (" << x << ", " << y << ") is " << int(after[i])
                                  << ", not " << int(want);
            }
    }
}

// Guards against rows shared among threads writing into each other's (a fade row writes its
// mirror row too): fills and fades on one, two and all cores give the same bytes.
TEST_F(MaskOutput, OneTwoAndAllThreadsGiveTheSameBytes) {
    struct Case {
        Geometry g;
        Fade f;
    };
    const Case cases[] = {
        {{1201, 901, 600, 450, 590, 440}, {255, 50, 90}},
        {{777, 1013, 200, 700, 500, 400}, {200, 30, 70}},
        {{640, 480, 320, -100, 300, 400}, {255, 100, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.g.w << "x" << c.g.h << " about (" << c.g.cx << ", " << c.g.cy << ")");
        Image* im = image(c.g.w, c.g.h);
        uint64_t hashes[3] = {};
        // 0 stands for all cores, and the single-threaded run comes first as the reference.
        const int32_t threads[3] = {1, 2, 0};
        for (int k = 0; k < 3; ++k) {
            parallel_rows_set_threads(threads[k]);
            select(c.g);
            areas.TranLevel = c.f.level, areas.TranEdge = c.f.edge, areas.TranGrow = c.f.grow;
            // Filled anew for each thread count, because the fade overwrites the mask in place.
            ASSERT_EQ(mask_fill_ellipse(im), 0);
            ASSERT_EQ(mask_shape_transparency(im), 0);
            hashes[k] = mask_hash();
        }
        // The thread count outlives the test, so it is put back before the comparisons.
        parallel_rows_set_threads(0);
        EXPECT_EQ(hashes[1], hashes[0]) << "two threads";
        EXPECT_EQ(hashes[2], hashes[0]) << "all cores";
    }
}

}  // namespace
