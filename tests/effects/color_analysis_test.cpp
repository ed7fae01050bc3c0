// Color Sample, the Histogram's gathering and Colorize on tiny fixtures inside partial masks,
// against values worked out from their rules: the two passes of the sample with and without the
// extreme variations, the key colour it hands the colour-key tool, the bins in percent of the
// largest, and Colorize's weighted hue and saturation in colour and alpha mode.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/app_reset.h"
#include "areas/state.h"
#include "core/color.h"
#include "core/state.h"
#include "display/render_tables.h"
#include "effects/color_analysis.h"
#include "effects/state.h"

namespace {

using Rgb = std::array<int32_t, 3>;

// A width x height picture of the given colours row by row, its mask, and the row table a read
// driver publishes; the area rectangle covers it all.
struct Picture {
    // Constructing a Picture publishes a pointer to its own rows in core.targetRows, so it must
    // stay alive during the call under test. A later Picture takes the global over, which is why
    // each is built just before its use.
    int32_t width, height;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> mask;
    std::vector<int32_t> rows;

    Picture(int32_t w, int32_t h, const std::vector<Rgb>& colours, std::vector<uint8_t> m)
        : width(w), height(h), pixels(size_t(w * h) * 4), mask(std::move(m)), rows(size_t(h)) {
        // Only red, green and blue are filled; the fourth byte of each pixel stays 0 from the
        // vector's initialisation.
        for (size_t i = 0; i < colours.size(); ++i)
            for (size_t c = 0; c < 3; ++c) pixels[i * 4 + c] = uint8_t(colours[i][c]);
        // Row entries count pixels, not bytes: a picture 3 wide gets 0, 3, and so on.
        for (int32_t y = 0; y < h; ++y) rows[size_t(y)] = y * w;
        core.targetRows = rows.data();
        areas.areaRect = {0, 0, w - 1, h - 1};
    }
};

// Expected values go through the same conversion as the tool, so the tests below check the
// averaging and spreads, not rgb_to_hsv itself.
RgbHsv hsv(int32_t r, int32_t g, int32_t b) {
    RgbHsv c;
    c.red = int16_t(r), c.green = int16_t(g), c.blue = int16_t(b);
    rgb_to_hsv(c);
    return c;
}

class ColorAnalysis : public ::testing::Test {
protected:
    void SetUp() override {
        app_state_reset();
        // The bins are attached after the reset, so nothing the reset does to these pointers can
        // undo it.
        core.rhis = rhis.data(), core.ghis = ghis.data(), core.bhis = bhis.data();
    }
    void TearDown() override {
        // The arrays belong to the fixture and the row table to a Picture that is already gone, so
        // the globals are cleared before they can dangle into the next test.
        core.rhis = core.ghis = core.bhis = nullptr;
        core.targetRows = nullptr;
        app_state_reset();
    }
    std::array<int32_t, 256> rhis{}, ghis{}, bhis{};
};

// Two selected pixels (10, 20, 30) and (30, 40, 50) among unselected whites.
Picture two_selected() {
    // The selected pixels are (1, 0) and (0, 1), one in each row, so the row table matters. Their
    // mask bytes 255 and 1 show that selection means nonzero and that the size of the byte carries
    // no weight in the mean.
    return Picture(3, 2, {{255, 255, 255}, {10, 20, 30}, {255, 255, 255}, {30, 40, 50}, {255, 255, 255}, {0, 0, 0}},
                   {0, 255, 0, 1, 0, 0});
}

TEST_F(ColorAnalysis, SampleTakesTheMeanAndTwiceTheMeanDeviationOfTheSelectedPixels) {
    effects.sampleIncludeExtremes = 0, effects.sampleMakeKey = 0;
    // Copied before the run, so the last check can tell that the key colour was left alone.
    const std::array<int16_t, 3> key = areas.keyColor;
    Picture p = two_selected();
    ASSERT_EQ(color_sample_area(p.pixels.data(), p.mask.data()), 0);
    EXPECT_EQ(core.sampleColor, (Rgb{20, 30, 40}));
    EXPECT_EQ(effects.sampleRange, (Rgb{20, 20, 20})) << "mean |deviation| 10, doubled";
    const RgbHsv m = hsv(20, 30, 40), a = hsv(10, 20, 30), b = hsv(30, 40, 50);
    EXPECT_EQ(core.sampleHsv, (Rgb{m.hue, m.saturation, m.value}));
    // The halving truncates before the doubling, so an odd sum loses one: 7 would give 6.
    // Simplifying / 2 * 2 away would change the expected value.
    const int32_t devS = (std::abs(a.saturation - m.saturation) + std::abs(b.saturation - m.saturation)) / 2 * 2;
    EXPECT_EQ(effects.sampleHsvRange[1], devS);
    // The values are 30 and 50 around 40: a mean deviation of 10, doubled.
    EXPECT_EQ(effects.sampleHsvRange[2], 20);
    EXPECT_EQ(areas.keyColor, key) << "Make Key off: the key colour stays";
}

TEST_F(ColorAnalysis, SampleWithExtremesTakesTheMiddleAndHalfTheSpreadAndMakesTheKey) {
    effects.sampleIncludeExtremes = 1, effects.sampleMakeKey = 1;
    Picture p = two_selected();
    ASSERT_EQ(color_sample_area(p.pixels.data(), p.mask.data()), 0);
    EXPECT_EQ(core.sampleColor, (Rgb{20, 30, 40}));
    // Half the spread, (30 - 10) / 2 = 10, where the mean deviation rule gives 20 for the same two
    // pixels.
    EXPECT_EQ(effects.sampleRange, (Rgb{10, 10, 10}));
    const RgbHsv m = hsv(20, 30, 40), a = hsv(10, 20, 30), b = hsv(30, 40, 50);
    EXPECT_EQ(core.sampleHsv[0], m.hue) << "the hue centre stays the mean colour's";
    // The middle of the extreme values: (30 + 50) / 2.
    EXPECT_EQ(core.sampleHsv[2], 40);
    // The darker pixel has the higher saturation, so the difference is taken without its sign
    // before it is halved.
    EXPECT_EQ(effects.sampleHsvRange[1], std::abs(a.saturation - b.saturation) / 2);
    EXPECT_EQ(areas.keyColor, (std::array<int16_t, 3>{20, 30, 40}));
    EXPECT_EQ(areas.keyRangeRgb, effects.sampleRange);
    EXPECT_EQ(areas.keyRangeHsl, effects.sampleHsvRange);
}

TEST_F(ColorAnalysis, SampleOfNoSelectedPixelCountsOnePixel) {
    effects.sampleMakeKey = 0;
    for (int32_t extremes : {0, 1}) {
        effects.sampleIncludeExtremes = extremes;
        Picture p(2, 1, {{90, 90, 90}, {200, 10, 10}}, {0, 0});
        ASSERT_EQ(color_sample_area(p.pixels.data(), p.mask.data()), 0);
        // Without extremes, empty sums over a count of one give 0 and no division by zero. With
        // extremes, centre and range are both half of the full span, 255 / 2 truncated to 127.
        const int32_t centre = extremes ? 127 : 0, range = extremes ? 127 : 0;
        EXPECT_EQ(core.sampleColor, (Rgb{centre, centre, centre})) << extremes;
        EXPECT_EQ(effects.sampleRange, (Rgb{range, range, range})) << extremes;
    }
}

TEST_F(ColorAnalysis, GatheringCountsSelectedPixelsInPercentOfTheLargestBin) {
    Picture one(3, 1, {{7, 8, 9}, {7, 8, 9}, {1, 1, 1}}, {255, 3, 0});
    ASSERT_EQ(histogram_gather_area(one.pixels.data(), one.mask.data()), 0);
    EXPECT_EQ(rhis[7], 100);
    EXPECT_EQ(ghis[8], 100);
    EXPECT_EQ(bhis[9], 100);
    EXPECT_EQ(rhis[1], 0) << "unselected";
    int32_t total = 0;
    for (int32_t i = 0; i < 256; ++i) total += rhis[size_t(i)] + ghis[size_t(i)] + bhis[size_t(i)];
    // Both selected pixels share one bin per channel, so the three bins of 100 are the whole
    // total; a count from the unselected pixel would raise it.
    EXPECT_EQ(total, 300);

    // The three channels share one scale. Green and blue put 4 pixels in bin 5, so red's 3 and 1
    // become 75 and 25 and its own largest bin does not reach 100.
    Picture four(4, 1, {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {6, 5, 5}}, {1, 1, 1, 1});
    ASSERT_EQ(histogram_gather_area(four.pixels.data(), four.mask.data()), 0);
    EXPECT_EQ(rhis[5], 75) << "3 of the largest bin's 4";
    EXPECT_EQ(rhis[6], 25);
    EXPECT_EQ(ghis[5], 100);

    Picture three(4, 1, {{5, 0, 0}, {5, 0, 0}, {5, 0, 0}, {6, 0, 0}}, {1, 1, 1, 1});
    // Offsets 1, 5, 9 and 13 are the green bytes of the four pixels, and the next line sets the
    // blue ones. Left at 0, they would fill a bin of 4 and turn the expected 33 into 25.
    three.pixels[1] = 1, three.pixels[5] = 2, three.pixels[9] = 3, three.pixels[13] = 4;  // green all apart
    three.pixels[2] = 1, three.pixels[6] = 2, three.pixels[10] = 3, three.pixels[14] = 4;
    ASSERT_EQ(histogram_gather_area(three.pixels.data(), three.mask.data()), 0);
    // 100 / 3 truncates to 33. Bin 6 held 25 from the gathering before, so this also shows that
    // old counts are not added to.
    EXPECT_EQ(rhis[6], 33) << "a bin of 1 where the largest is 3";
}

TEST_F(ColorAnalysis, ColorizeMovesHueAndSaturationByTheWeightAndKeepsTheValue) {
    effects.colorizeHue = 120, effects.colorizeSaturation = 255, effects.colorizeApplySaturation = 1;
    ASSERT_EQ(colorize_setup(), 0);
    std::array<uint8_t, 4> grey{100, 100, 100, 9};
    colorize_pixel(grey.data(), 255);
    // Value 100 at hue 120 and full saturation is pure green of 100; the alpha byte 9 stays.
    EXPECT_EQ(grey, (std::array<uint8_t, 4>{0, 100, 0, 9})) << "full weight: the hue and saturation exactly";

    // The setting changes without another colorize_setup and still takes effect, so colorize_pixel
    // has to read it at the time of the call.
    effects.colorizeApplySaturation = 0;
    std::array<uint8_t, 4> g2{100, 100, 100, 9};
    colorize_pixel(g2.data(), 255);
    EXPECT_EQ(g2, (std::array<uint8_t, 4>{100, 100, 100, 9})) << "a grey keeps its grey";

    // Hue blended linearly without wrapping: red (0) half way to 240 gives 120 at weight 128
    // ((128 * 240 + 127 * 0) / 255 = 120).
    effects.colorizeHue = 240;
    std::array<uint8_t, 4> red{255, 0, 0, 9};
    colorize_pixel(red.data(), 128);
    // Blending the short way round the circle would pass through hue 300 and give magenta; pure
    // green shows the plain linear blend.
    EXPECT_EQ(red, (std::array<uint8_t, 4>{0, 255, 0, 9}));
}

TEST_F(ColorAnalysis, ColorizeInAlphaModeWritesTheGreyOfTheColourisedAlpha) {
    effects.opOnAlpha = 1;
    effects.colorizeHue = 0, effects.colorizeSaturation = 255, effects.colorizeApplySaturation = 1;
    std::array<uint8_t, 4> p{1, 2, 3, 200};
    colorize_pixel(p.data(), 255);
    // Alpha 200 is treated as a grey, coloured to (200, 0, 0), and its luma goes back into alpha;
    // the colour bytes keep 1, 2, 3.
    EXPECT_EQ(p, (std::array<uint8_t, 4>{1, 2, 3, uint8_t(luma(200, 0, 0))}));

    // Both settings must be limited before they are weighted, since 255 x 2^30 does not fit in 32
    // bits. Limited to 360 and 0, they leave the grey of 200 a grey.
    effects.colorizeHue = 1 << 30, effects.colorizeSaturation = -(1 << 30);  // beyond their ranges
    std::array<uint8_t, 4> q{1, 2, 3, 200};
    colorize_pixel(q.data(), 255);
    EXPECT_EQ(q[3], luma(200, 200, 200)) << "hue 360 at saturation 0";
}

}  // namespace
