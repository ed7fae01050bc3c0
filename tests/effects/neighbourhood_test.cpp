// The neighbourhood filters on tiny images against values worked out by hand: Derivative's four
// modes and its missing differences at the image's edge, Relief's neighbours and its refusal,
// Variance with a clipped window, the Elevations map colours and the mask weight.
#include <gtest/gtest.h>

#include "core/parallel_rows.h"
#include "display/render_tables.h"
#include "effects/neighbourhood.h"
#include "tests/effects/engine_fixture.h"

namespace {

class Neighbourhood : public EngineRun {};

TEST_F(Neighbourhood, DerivativeOfAFlatAreaByMode) {
    struct Case {
        int32_t add, signedGray;
        uint8_t expected;
    } cases[] = {{0, 1, 127}, {0, 0, 0}, {1, 0, 100}, {1, 1, 100}};
    for (const Case& c : cases) {
        target = nullptr;
        flat(8, 8, grey_rgba(100));
        select({2, 2, 5, 5});
        effects.derivativeAddToImage = c.add, effects.derivativeSignedOnGray = c.signedGray;
        ASSERT_EQ(run(derivative_setup, derivative_area), 0);
        EXPECT_EQ(at(3, 3), grey_rgba(c.expected)) << "add " << c.add << " signed " << c.signedGray;
        EXPECT_FALSE(changed_outside({2, 2, 5, 5}));
    }
}

TEST_F(Neighbourhood, DerivativeLacksTheDifferencesAtTheImageEdge) {
    make(4, 4, [](int32_t x, int32_t y) { return grey_rgba(uint8_t(10 * x + 20 * y)); });
    select({0, 0, 3, 3});
    effects.derivativeMultiply = 2;
    ASSERT_EQ(run(derivative_setup, derivative_area), 0);
    EXPECT_EQ(at(0, 0), grey_rgba(0));   // no left, no upper neighbour
    EXPECT_EQ(at(2, 0), grey_rgba(20));  // only the left one: 2 * 10
    EXPECT_EQ(at(0, 2), grey_rgba(40));  // only the upper one: 2 * 20
    EXPECT_EQ(at(1, 1), grey_rgba(60));  // 2 * (10 + 20)
}

TEST_F(Neighbourhood, ReliefWeighsTheFourNeighboursAndIgnoresTheCentre) {
    make(5, 5, [](int32_t x, int32_t) { return grey_rgba(uint8_t(5 * x * x)); });
    mask.assign(25, 0);
    select({0, 0, 4, 4});
    mask[size_t(1) * 5 + 2] = 128;
    effects.reliefDepth = 4;
    ASSERT_EQ(run(relief_setup, relief_area), 0);
    EXPECT_EQ(at(2, 2), grey_rgba(167));  // (45 - 5) x 3 channels x 4 / 4 / 3 + 127
    EXPECT_EQ(at(0, 0), grey_rgba(137));  // right and down only: 5 x 3 x 4 / 2 / 3 + 127
    // Weight 128 mixes 167 with the old 20.
    EXPECT_EQ(at(2, 1), grey_rgba(uint8_t((167 * 128 + 20 * 127) / 255)));
}

TEST_F(Neighbourhood, ReliefWithDepthZeroRefusesAndChangesNothing) {
    flat(4, 4, grey_rgba(50));
    select({0, 0, 3, 3});
    effects.reliefDepth = 0;
    effects.opExtent = {1, 1, 1, 1};
    EXPECT_EQ(run(relief_setup, relief_area), 2);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "The settings for this operation will produce no change.");
    EXPECT_EQ(effects.opExtent, (AreaRect{1, 1, 1, 1}));
    core.sequenceRunning = 1;
    EXPECT_EQ(run(relief_setup, relief_area), 2);
    EXPECT_EQ(messages().size(), 1u) << "silent in a sequence";
}

TEST_F(Neighbourhood, VarianceClipsItsWindowAtTheBorder) {
    make(3, 1, [](int32_t x, int32_t) { return grey_rgba(uint8_t(30 * x)); });
    select({0, 0, 2, 0});
    effects.varianceRadius = 1, effects.varianceMultiply = 1;
    ASSERT_EQ(run(variance_setup, variance_area), 0);
    EXPECT_EQ(at(0, 0), grey_rgba(15));  // {0, 30}: mean 15, deviation 30 over 2
    EXPECT_EQ(at(1, 0), grey_rgba(20));  // {0, 30, 60}: 60 over 3
}

TEST_F(Neighbourhood, VarianceOfAFlatAreaAndAWildRadius) {
    flat(6, 6, grey_rgba(90));
    select({1, 1, 4, 4});
    effects.varianceRadius = -5;  // from a file: the region keeps its size, nothing divides by 0
    ASSERT_EQ(run(variance_setup, variance_area), 0);
    EXPECT_EQ(effects.opExtent, (AreaRect{1, 1, 4, 4}));
    EXPECT_EQ(at(2, 2), grey_rgba(0));
    effects.varianceRadius = 2, effects.varianceAddToImage = 1;
    target = nullptr;
    flat(6, 6, grey_rgba(90));
    select({1, 1, 4, 4});
    ASSERT_EQ(run(variance_setup, variance_area), 0);
    EXPECT_EQ(at(2, 2), grey_rgba(90)) << "added to the image, a variance of 0 leaves it";
}

TEST(ElevationsTable, WaterAndLandByTheSeaLevel) {
    auto t = elevations_table(0);
    EXPECT_EQ((std::array<int16_t, 3>{t[0][0], t[1][0], t[2][0]}), (std::array<int16_t, 3>{60, 120, 0}));
    EXPECT_EQ((std::array<int16_t, 3>{t[0][255], t[1][255], t[2][255]}), (std::array<int16_t, 3>{255, 255, 255}));
    t = elevations_table(255);
    EXPECT_EQ((std::array<int16_t, 3>{t[0][254], t[1][254], t[2][254]}), (std::array<int16_t, 3>{99, 99, 254}));
    EXPECT_EQ((std::array<int16_t, 3>{t[0][255], t[1][255], t[2][255]}), (std::array<int16_t, 3>{60, 120, 0}));
    t = elevations_table(127);
    EXPECT_EQ((std::array<int16_t, 3>{t[0][0], t[1][0], t[2][0]}), (std::array<int16_t, 3>{0, 0, 60}));
    t = elevations_table(9999);  // from a file: as 255
    EXPECT_EQ(t[2][254], 254);
}

TEST_F(Neighbourhood, ElevationsShadesBySlope) {
    make(4, 4, [](int32_t x, int32_t) { return grey_rgba(uint8_t(x < 2 ? 100 : 200)); });
    select({0, 0, 3, 3});
    effects.elevationsSeaLevel = 0, effects.elevationsShading = 50;
    ASSERT_EQ(run(elevations_setup, elevations_area), 0);
    const auto t = elevations_table(0);
    const int32_t lo = luma(100, 100, 100), hi = luma(200, 200, 200);
    // Flat around (0, 1): no shade. At (2, 1) the left and upper-left steps are up by hi - lo,
    // the upper and lower-right ones flat: shade = (2 (hi - lo) x 50 / 4) / 10.
    EXPECT_EQ(at(0, 1), (Rgba{uint8_t(t[0][size_t(lo)]), uint8_t(t[1][size_t(lo)]), uint8_t(t[2][size_t(lo)]), 255}));
    const int32_t shade = (2 * (hi - lo) * 50 / 4) / 10;
    const auto shaded = [&](int c) { return uint8_t(std::clamp(t[size_t(c)][size_t(hi)] + shade, 0, 255)); };
    EXPECT_EQ(at(2, 1), (Rgba{shaded(0), shaded(1), shaded(2), 255}));
}

// Rows shared among threads give the pixels of the one-thread run.
TEST_F(Neighbourhood, ThreadsGiveTheOneThreadPixels) {
    using Engine = std::pair<Setup, Area>;
    for (Engine e : {Engine{relief_setup, relief_area}, Engine{variance_setup, variance_area},
                     Engine{elevations_setup, elevations_area}, Engine{derivative_setup, derivative_area}}) {
        std::vector<uint8_t> result[2];
        for (int32_t threads : {1, 4}) {
            parallel_rows_set_threads(threads);
            target = nullptr;
            make(64, 48, [](int32_t x, int32_t y) { return Rgba{uint8_t(x * 7 + y), uint8_t(y * 5), uint8_t(x ^ y), 255}; });
            select({3, 2, 60, 45});
            ASSERT_EQ(run(e.first, e.second), 0);
            result[threads == 1 ? 0 : 1] = pixels();
        }
        parallel_rows_set_threads(0);
        EXPECT_EQ(result[0], result[1]);
    }
}

}  // namespace
