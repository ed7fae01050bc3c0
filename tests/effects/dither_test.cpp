// Dither repeats exactly, keeps grey with Keep Gray, stays inside its amplitude and its selection
// and survives a zero grid from a file; Make Alpha writes the mask over the whole image, scaled by
// the source's luminance when asked.
#include <gtest/gtest.h>

#include <cstdlib>

#include "effects/dither.h"
#include "tests/effects/engine_fixture.h"

namespace {

class Dither : public EngineRun {};

TEST_F(Dither, RepeatsExactlyAndStaysInItsAmplitude) {
    flat(30, 20, grey_rgba(128));
    select({3, 2, 25, 17});
    effects.ditherAmount = 40;  // amp 102, offsets -51 .. 51
    ASSERT_EQ(run(dither_setup, dither_area), 0);
    const std::vector<uint8_t> first = pixels();
    EXPECT_FALSE(changed_outside({3, 2, 25, 17}));
    bool anyChange = false;
    for (int32_t y = 2; y <= 17; ++y)
        for (int32_t x = 3; x <= 25; ++x)
            for (int c = 0; c < 3; ++c) {
                EXPECT_LE(std::abs(at(x, y)[size_t(c)] - 128), 51);
                anyChange |= at(x, y)[size_t(c)] != 128;
            }
    EXPECT_TRUE(anyChange);
    std::copy(before.begin(), before.end(), target->pixels);
    ASSERT_EQ(run(dither_setup, dither_area), 0);
    EXPECT_EQ(pixels(), first);
}

TEST_F(Dither, KeepGrayKeepsAGreyImageGrey) {
    flat(16, 16, grey_rgba(90));
    select({0, 0, 15, 15});
    effects.ditherKeepGray = 1, effects.ditherWidth = 1, effects.ditherHeight = 1;
    ASSERT_EQ(run(dither_setup, dither_area), 0);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            const Rgba p = at(x, y);
            EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << x << "," << y;
        }
}

TEST_F(Dither, AZeroGridOrAmountFromAFileNeitherDividesByZeroNorChanges) {
    flat(10, 10, grey_rgba(60));
    select({0, 0, 9, 9});
    effects.ditherWidth = 0, effects.ditherHeight = -3, effects.ditherAmount = 0;
    ASSERT_EQ(run(dither_setup, dither_area), 0);
    EXPECT_EQ(at(5, 5), grey_rgba(60));  // amp 1, half 0: offsets 0
}

TEST_F(Dither, MakeAlphaTurnsTheMaskIntoTheAlphaChannel) {
    flat(10, 8, grey_rgba(40, 77));
    select({2, 2, 5, 4});
    mask[size_t(3) * 10 + 3] = 100;
    ASSERT_EQ(run(make_alpha_setup, make_alpha_area), 0);
    EXPECT_EQ(effects.opExtent, (AreaRect{0, 0, 9, 7}));
    EXPECT_EQ(at(2, 2), grey_rgba(40, 255));
    EXPECT_EQ(at(3, 3), grey_rgba(40, 100));
    EXPECT_EQ(at(0, 0), grey_rgba(40, 0));
    EXPECT_EQ(at(9, 7), grey_rgba(40, 0));
    EXPECT_EQ(target->hasAlpha, 1);
}

TEST_F(Dither, MakeAlphaWithTheSourceLuminance) {
    flat(20, 10, grey_rgba(40));
    // Bright left half, black right half, stretched over the selection's box.
    core.sourceImage = make(4, 4, [](int32_t x, int32_t) { return grey_rgba(x < 2 ? 255 : 0); });
    select({2, 2, 17, 7});
    effects.makeAlphaWithSourceLuminance = 1;
    ASSERT_EQ(run(make_alpha_setup, make_alpha_area), 0);
    EXPECT_EQ(at(4, 4)[3], 255);
    EXPECT_EQ(at(15, 4)[3], 0);
    EXPECT_EQ(at(0, 0)[3], 0);
}

}  // namespace
