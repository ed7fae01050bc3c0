// Asterize, Annular and Refraction pixel by pixel against values worked out by hand from their
// formulas, under full and partial mask weights and in alpha mode; the presets, which must repeat
// run after run; and settings or curves beyond their ranges, which must neither divide by zero nor
// read past a curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

#include "app/app_reset.h"
#include "areas/state.h"
#include "core/text.h"
#include "display/render_tables.h"
#include "effects/asterize.h"
#include "effects/refraction.h"
#include "effects/refraction_profiles.h"
#include "effects/state.h"

namespace {

using Px = std::array<uint8_t, 4>;

// An ellipse of half extents rx, ry around (cx, cy), as the runner leaves it.
void set_ellipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry) {
    // The engines get only a pixel, its position and a weight; the ellipse reaches them through
    // this shared state, so it has to be set before the first pixel is run.
    areas.areaCenterX = cx, areas.areaCenterY = cy;
    areas.areaRadiusX = rx, areas.areaRadiusY = ry;
}

// The pixel comes in by value and the engine writes to that copy, so one source pixel can serve
// many cases and still be the expected value where nothing may change.
template <typename Engine>
Px run_pixel(Engine engine, Px p, int32_t x, int32_t y, int32_t w) {
    engine(p.data(), x, y, w);
    return p;
}

// Settings, curves and the ellipse live in globals. Resetting before and after each test keeps,
// say, an opOnAlpha of 1 from leaking into the next test or into another suite of the same
// program.
class Lighting : public ::testing::Test {
protected:
    void SetUp() override { app_state_reset(); }
    void TearDown() override { app_state_reset(); }
};

TEST_F(Lighting, PeakColourRunsFromWhiteAtSaturation0ToTheEdgeColourAt100) {
    effects.asterizeRed = 64, effects.asterizeGreen = 64, effects.asterizeBlue = 255;
    // At 50 the peak is (50 * 255 + 50 * 64) / 100 = 159, truncated from 159.5. Blue has an edge
    // of 255, equal to white, so it stays 255 throughout. The row with 1000 shows that a
    // Saturation above 100 counts as 100.
    for (auto [sat, peak] : std::vector<std::pair<int32_t, std::array<int32_t, 3>>>{
             {0, {255, 255, 255}}, {50, {159, 159, 255}}, {100, {64, 64, 255}}, {1000, {64, 64, 255}}}) {
        effects.asterizeSaturation = sat;
        asterize_peak_color();
        EXPECT_EQ(effects.lightPeakColor, peak) << "saturation " << sat;
    }
    // Both effects write the same lightPeakColor, so its value belongs to the one computed last. A
    // red of 0 cannot be left over from Asterize, whose last peak had 64.
    effects.annularRed = 0, effects.annularSaturation = 100;
    annular_peak_color();
    EXPECT_EQ(effects.lightPeakColor[0], 0) << "the last computed owns the peak";
}

TEST_F(Lighting, ProfilesStartAsTheDefaultShapeAndAreNeverRefilled) {
    ASSERT_EQ(asterize_profile_alloc(), 0);
    const int16_t* v = effects.aprof;
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[50], 63);  // 2500 * 255 / 10000
    EXPECT_EQ(v[100], 255);
    // The curve mirrors around index 100: 150 lies 50 from the end, so it gets the same 63 as
    // index 50.
    EXPECT_EQ(v[150], 63);
    EXPECT_EQ(v[200], 0);
    // The default shape gives 49 * 255 / 10000 = 1 at index 7, so a surviving 99 proves that the
    // second call kept the edited curve instead of filling it again.
    effects.aprof[7] = 99;
    ASSERT_EQ(asterize_profile_alloc(), 0);
    EXPECT_EQ(effects.aprof[7], 99);
}

// Annular with the flat 96 profile, edge (64, 64, 255) and Saturation 50: peak (159, 159, 255),
// colour c = ((256 - 96) e + 96 p) / 256 = (99, 99, 255).
TEST_F(Lighting, AnnularBlendsTheRingColourByTheProfileScaledByTheWeight) {
    ASSERT_EQ(annular_load_preset(annular_ids::kFlatGlare), 0);  // 96, Saturation 50
    EXPECT_EQ(effects.annularSaturation, 50);
    set_ellipse(10, 10, 10, 10);
    ASSERT_EQ(annular_setup(), 0);
    const Px s{10, 20, 30, 77};
    struct Case {
        int32_t x, y, w;
        Px out;
    };
    // The weight scales only the final blend; the ring colour c still comes from the unscaled 96.
    // With weight 128, red is (208 * 10 + 48 * 99) / 256 = 26, whereas mixing c by 48 as well
    // would give 23. Alpha stays 77 in each row.
    for (const Case& c : std::vector<Case>{
             {15, 10, 255, {43, 49, 114, 77}},  // (160 s + 96 c) / 256
             {15, 10, 128, {26, 34, 72, 77}},   // L' = 96 * 128 / 255 = 48
             {10, 10, 255, {43, 49, 114, 77}},  // the centre reads index 0
             {20, 10, 255, s},                  // on the ellipse: untouched
             {25, 25, 255, s},
         })
        EXPECT_EQ(run_pixel(annular_pixel, s, c.x, c.y, c.w), c.out) << c.x << "," << c.y << " w " << c.w;

    // Additive mode does not dim the old colour first: red is 99 * 96 / 256 = 37 plus 10, and blue
    // is 255 * 96 / 256 = 95 plus 30.
    effects.annularAdditive = 1;
    ASSERT_EQ(annular_setup(), 0);
    EXPECT_EQ(run_pixel(annular_pixel, s, 15, 10, 255), (Px{47, 57, 125, 77})) << "c L / 256 + s";
}

TEST_F(Lighting, AnnularInAlphaModeWritesTheGreyOfTheLitAlphaAndLeavesUnlitPixelsWhole) {
    ASSERT_EQ(annular_load_preset(annular_ids::kBrightRing), 0);  // 0 inside index 150
    set_ellipse(10, 10, 10, 10);
    ASSERT_EQ(annular_setup(), 0);
    // Set after annular_setup and still in force for the pixels below, so switching to alpha mode
    // needs no second setup here.
    effects.opOnAlpha = 1;
    const Px s{10, 20, 30, 100};
    EXPECT_EQ(run_pixel(annular_pixel, s, 12, 10, 255), s) << "L 0 at r 0.2: untouched";
    EXPECT_EQ(run_pixel(annular_pixel, s, 30, 10, 255), s) << "outside: untouched";
    // r 0.8, index 160: L = 10 * 255 / 20 = 127; peak white at Saturation 0, so c = (158, 158, 255)
    // and each channel of (A, A, A) becomes (129 * 100 + 127 c) / 256 = (128, 128, 176).
    const Px lit = run_pixel(annular_pixel, s, 10, 18, 255);
    EXPECT_EQ((Px{lit[0], lit[1], lit[2]}), (Px{10, 20, 30})) << "colour stays";
    EXPECT_EQ(lit[3], luma(128, 128, 176));
}

// Asterize with the flat 127 profile ("Even Glow", 1 arm, Width 50, Saturation 50) but Width 10
// and Taper off: L = 127 - trunc(127 r), so 64 at r = 0.5; c = (192 e + 64 p) / 256 = (87, 87, 255).
TEST_F(Lighting, AsterizeFadesTheProfileToTheEdgeAndBlendsByTheWeight) {
    ASSERT_EQ(asterize_load_preset(asterize_ids::kEvenGlow), 0);
    EXPECT_EQ(effects.asterizeArms, 1);
    EXPECT_EQ(effects.asterizeSaturation, 50);
    // Loading the preset writes a Width of its own, so the override has to come after the load and
    // before the setup.
    effects.asterizeWidth = 10;
    set_ellipse(10, 10, 10, 10);
    ASSERT_EQ(asterize_setup(), 0);
    EXPECT_EQ(effects.lightPeakColor, (std::array<int32_t, 3>{159, 159, 255}));
    const Px s{10, 20, 30, 77};
    // At r 0.5 the fade takes trunc(63.5) = 63 from 127, leaving 64. Red is then (192 * 10 + 64 *
    // 87) / 256 = 29.
    EXPECT_EQ(run_pixel(asterize_pixel, s, 15, 10, 255), (Px{29, 36, 86, 77}));
    EXPECT_EQ(run_pixel(asterize_pixel, s, 10, 5, 255), (Px{29, 36, 86, 77})) << "any angle of a flat profile";
    // Unlike Annular, which scales its light by the weight, Asterize computes the fully lit pixel
    // and then mixes it with the old one: red is (155 * 10 + 100 * 29) / 255 = 17.
    EXPECT_EQ(run_pixel(asterize_pixel, s, 15, 10, 100), (Px{17, 26, 51, 77})) << "(155 s + 100 new) / 255";
    EXPECT_EQ(run_pixel(asterize_pixel, s, 20, 10, 255), s) << "no light on the ellipse";
}

TEST_F(Lighting, AsterizeCenterGlowLightsTheCentreFullyOnlyWithAWidth) {
    ASSERT_EQ(asterize_load_preset(asterize_ids::kEvenGlow), 0);
    effects.asterizeWidth = 10;  // u = sqrt(0.1² + 0.1²) on a 10 x 10 half extent
    effects.asterizeCenterGlow = 1;
    set_ellipse(10, 10, 10, 10);
    ASSERT_EQ(asterize_setup(), 0);
    const Px s{10, 20, 30, 77};
    // L = 255 by the glow: c = (64 + 255 * 159) / 256 = 158, new = (10 + 255 * 158) / 256.
    EXPECT_EQ(run_pixel(asterize_pixel, s, 10, 10, 255)[0], 157);
    // With the glow off the centre keeps the flat 127, since trunc(127 * 0.0001) is 0 and the fade
    // takes nothing. The 60 below against the 157 above is what tells the two states apart.
    effects.asterizeWidth = 0;  // counts as 1 for u but switches the glow off
    ASSERT_EQ(asterize_setup(), 0);
    // L = 127 at r = 0.0001: c = (129 * 64 + 127 * 159) / 256 = 111, new = (129 * 10 + 127 * 111) / 256.
    EXPECT_EQ(run_pixel(asterize_pixel, s, 10, 10, 255)[0], 60);
}

TEST_F(Lighting, AsterizeArmsFollowTheAngleAndAlphaModeRewritesAlphaEvenWhereNoLightFell) {
    // A profile lit only around its middle: 4 arms put their middles straight above, right, below
    // and left of the centre, so the diagonals stay dark.
    ASSERT_EQ(asterize_load_preset(asterize_ids::kFlash), 0);  // max(0, 255 - 4 |100 - i|), 10 arms
    // These override the preset's 10 arms. With 4 arms each one spans 90 degrees and runs through
    // the whole profile, which is lit only within 63 indices of its middle at 100; the diagonals
    // fall on the dark ends.
    effects.asterizeArms = 4, effects.asterizeRotate = 0, effects.asterizeTaper = 0;
    set_ellipse(50, 50, 40, 40);
    ASSERT_EQ(asterize_setup(), 0);
    const Px s{0, 0, 0, 255};
    EXPECT_GT(run_pixel(asterize_pixel, s, 70, 50, 255)[0], 0) << "right: an arm";
    EXPECT_GT(run_pixel(asterize_pixel, s, 50, 70, 255)[0], 0) << "below: an arm";
    // (64, 64) has r = 14 * 1.414 / 40, about 0.49, well inside the ellipse, so it is dark because
    // of the gap between arms and not because of the edge.
    EXPECT_EQ(run_pixel(asterize_pixel, s, 64, 64, 255), s) << "diagonal: a gap";
    effects.asterizeRotate = 45;
    ASSERT_EQ(asterize_setup(), 0);
    EXPECT_GT(run_pixel(asterize_pixel, s, 64, 64, 255)[0], 0) << "rotated by 45: the diagonal is lit";

    // The ellipse ends at 90, so (200, 200) gets no light and the mix leaves (A, A, A) = (100,
    // 100, 100). Alpha is still replaced by the grey of that, where Annular leaves an unlit pixel
    // whole. Calling luma for the expected value keeps the check independent of its rounding.
    effects.opOnAlpha = 1;
    const Px a{1, 2, 3, 100};
    const Px out = run_pixel(asterize_pixel, a, 200, 200, 255);
    EXPECT_EQ((Px{out[0], out[1], out[2]}), (Px{1, 2, 3}));
    EXPECT_EQ(out[3], luma(100, 100, 100)) << "the grey rule outside the ellipse too";
}

TEST_F(Lighting, AsterizePresetsSetTheirRowAndSolarFlareRepeats) {
    ASSERT_EQ(asterize_load_preset(asterize_ids::kVertGlare), 0);
    EXPECT_EQ(effects.aprof[0], 0);
    // The inner quotient truncates to 63 before the subtraction. Index 0 is 100 away from the
    // middle, so there the same formula takes all 255.
    EXPECT_EQ(effects.aprof[50], 192);  // 255 - 2500 * 255 / 10000
    EXPECT_EQ(effects.aprof[150], 192);
    EXPECT_EQ((std::array{effects.asterizeArms, effects.asterizeRotate, effects.asterizeWidth,
                          effects.asterizeSaturation, effects.asterizeTaper}),
              (std::array{2, 0, 10, 50, 1}));
    ASSERT_EQ(asterize_load_preset(asterize_ids::kSparkle), 0);
    EXPECT_EQ(effects.aprof[75], 255);
    EXPECT_EQ(effects.aprof[112], 255);
    EXPECT_EQ(effects.aprof[125], 0);

    ASSERT_EQ(asterize_load_preset(asterize_ids::kSolarFlare), 0);
    const std::vector<int16_t> first(effects.aprof, effects.aprof + 201);
    // Another preset overwrites the profile in between, so the equality below shows that Solar
    // Flare was built again and not merely left in place.
    asterize_load_preset(asterize_ids::kSparkle);
    ASSERT_EQ(asterize_load_preset(asterize_ids::kSolarFlare), 0);
    EXPECT_EQ(std::vector<int16_t>(effects.aprof, effects.aprof + 201), first);
    // A constant curve would also repeat, so more than half of the values must differ from the
    // first one.
    EXPECT_GT(std::count_if(first.begin(), first.end(), [&first](int16_t v) { return v != first[0]; }), 100);

    const std::vector<int16_t> before(effects.aprof, effects.aprof + 201);
    const int32_t arms = effects.asterizeArms;
    // An ignored id returns 0 just as a loaded preset does; only the unchanged profile and arms
    // show that nothing was applied.
    for (int16_t id : {int16_t(10175), int16_t(asterize_ids::kLoad), int16_t(10172)})
        EXPECT_EQ(asterize_load_preset(id), 0);
    EXPECT_EQ(std::vector<int16_t>(effects.aprof, effects.aprof + 201), before) << "odd or outside ids do nothing";
    EXPECT_EQ(effects.asterizeArms, arms);
}

TEST_F(Lighting, AnnularPresetsWithColours) {
    ASSERT_EQ(annular_load_preset(annular_ids::kStElmosFire), 0);
    // The curve peaks at index 50 with 2 * 75 and falls with the square of the distance; index 200
    // is 150 away, and 150 * 150 = 22500 brings it to 0.
    EXPECT_EQ(effects.nprof[50], 150);
    EXPECT_EQ(effects.nprof[0], 0);
    EXPECT_EQ(effects.nprof[200], 0);  // 2 (75 - 75 * 22500 / 22500)
    EXPECT_EQ((std::array{effects.annularRed, effects.annularGreen, effects.annularBlue, effects.annularAdditive}),
              (std::array{92, 92, 240, 1}));
    ASSERT_EQ(annular_load_preset(annular_ids::kMilkRipples), 0);
    // Integer arithmetic: 94350 / 400 is 235.
    EXPECT_EQ(effects.nprof[30], 255 * 370 / 400);  // k 30, m 0
    EXPECT_EQ(effects.nprof[0], 0);
    EXPECT_EQ((std::array{effects.annularRed, effects.annularGreen, effects.annularBlue}), (std::array{255, 76, 76}));
}

// Settings beyond their ranges and profile values beyond 255, as files and trends can give.
TEST_F(Lighting, WildSettingsAndProfilesStayWithinTheCurvesAndBytes) {
    // With each extent counted as 1, only (3, 3) of the 7 x 7 pixels below lies inside the
    // ellipse; its neighbours are on the edge or beyond.
    set_ellipse(3, 3, 0, 0);  // zero extents divide by 1
    for (int32_t v : {INT32_MIN, -1, 0, 100000, INT32_MAX}) {
        effects.asterizeArms = v, effects.asterizeRotate = v, effects.asterizeWidth = v;
        effects.asterizeSaturation = v, effects.asterizeRed = v, effects.asterizeTaper = 1;
        effects.asterizeCenterGlow = 1, effects.asterizeAdditive = v & 1;
        effects.annularRed = v, effects.annularSaturation = v;
        ASSERT_EQ(asterize_setup(), 0);
        ASSERT_EQ(annular_setup(), 0);
        // Filled after the setups, since nothing earlier in this test creates the curves. The odd
        // values, -1 and INT32_MAX, pair additive mode with 32767; the even ones pair plain
        // blending with -32768.
        std::fill_n(effects.aprof, 201, int16_t(v & 1 ? 32767 : -32768));
        std::fill_n(effects.nprof, 201, int16_t(32767));
        for (int32_t y = 0; y < 7; ++y)
            for (int32_t x = 0; x < 7; ++x) {
                // The results are dropped on purpose: this loop asks only that the calls return,
                // while the clamp is checked by value further down.
                run_pixel(asterize_pixel, Px{9, 9, 9, 9}, x, y, 255);
                run_pixel(annular_pixel, Px{9, 9, 9, 9}, x, y, 200);
            }
    }
    // The loop leaves the settings at INT32_MAX, so they are put back in range. Saturation 0 makes
    // the peak white, and with a red edge of 255 the mixed red is 255 whatever the profile says.
    effects.annularRed = 255, effects.annularSaturation = 0, effects.annularAdditive = 0;
    set_ellipse(10, 10, 10, 10);
    ASSERT_EQ(annular_setup(), 0);
    std::fill_n(effects.nprof, 201, int16_t(300));
    // L 300 extrapolates the colour mix; the byte clamp limits the result.
    const Px out = run_pixel(annular_pixel, Px{100, 100, 100, 0}, 12, 10, 255);
    // Red before the clamp is ((256 - 300) * 100 + 300 * 255) / 256 = 281, which a byte cannot
    // hold.
    EXPECT_EQ(out[0], 255);
}

// Refraction with every curve constant: hue (50 * 240 + 50 * 120) / 100 = 180, saturation and
// value 255, blend amount m = w * (100 * 100 / 100) / 100 = w.
class Refraction : public Lighting {
protected:
    // The order matters: the base class resets the state, then the curves are allocated, and only
    // then filled, because fill writes through the curve pointers without checking them.
    void SetUp() override {
        Lighting::SetUp();
        ASSERT_EQ(refraction_profiles_alloc(), 0);
        // The two hues differ and have equal priorities, so the mixed 180, cyan, matches neither
        // source; a result that merely picked one curve would show up as green or blue.
        fill(kCircHue, 120), fill(kRadHue, 240), fill(kCircHuePri, 50), fill(kRadHuePri, 50);
        for (int c : {kCircSat, kRadSat, kCircLum, kRadLum}) fill(c, 255);
        for (int c : {kCircSatPri, kRadSatPri, kCircLumPri, kRadLumPri}) fill(c, 100);
        effects.refractionRotate = 0;
        set_ellipse(10, 10, 10, 10);
    }
    static void fill(int c, int16_t v) { std::fill_n(effects.refractionCurves[size_t(c)], 201, v); }
    static int16_t* curve(int c) { return effects.refractionCurves[size_t(c)]; }
    // Red above the centre, green around the right (index 50: angle 90 reads 49 and 50, since
    // the index is the angle times 0.555555), blue around below.
    static void set_hue_sectors() {
        int16_t* hue = curve(kCircHue);
        // Red covers 0 to 39, green 40 to 90 and blue 91 to 200. The angles tested land well
        // inside a sector, so both neighbouring entries read hold the same hue and the colours
        // come out pure.
        for (int32_t i = 0; i < 201; ++i) hue[i] = int16_t(i < 40 ? 0 : i <= 90 ? 120 : 240);
    }
};

TEST_F(Refraction, MixesTheCurvesByTheirPrioritiesAndBlendsByTheLuminancePriorities) {
    ASSERT_EQ(refraction_setup(), 0);
    const Px s{200, 100, 50, 77};
    EXPECT_EQ(run_pixel(refraction_pixel, s, 15, 10, 255), (Px{0, 255, 255, 77}));
    // The centre has no angle of its own, but constant curves give the same colour for any. Red is
    // 204 * 200 / 255 = 160, and green is (204 * 100 + 51 * 255) / 255 = 131.
    EXPECT_EQ(run_pixel(refraction_pixel, s, 10, 10, 51), (Px{160, 131, 91, 77})) << "(204 old + 51 new) / 255";
    EXPECT_EQ(run_pixel(refraction_pixel, s, 20, 10, 255), s) << "on the ellipse";
    EXPECT_EQ(run_pixel(refraction_pixel, s, 0, 0, 255), s) << "outside";

    // No setup follows, so the pixel function must read the curves as they stand now. The radial
    // hue is still 240, so pure red can only come from the circumferential curve, and a priority
    // sum of 0 must not be used as a divisor.
    fill(kRadHuePri, 0), fill(kCircHuePri, 0), fill(kCircHue, 0);
    EXPECT_EQ(run_pixel(refraction_pixel, s, 15, 10, 255), (Px{255, 0, 0, 77})) << "all hue priorities 0: the circumferential hue";
}

TEST_F(Refraction, ReadsTheRadialCurvesByDistanceAndTheCircumferentialByAngle) {
    // With the radial priority at 0 the hue comes from the circumferential curve alone. The three
    // points below all lie at r 0.6, so the angle is the one thing that changes between them.
    fill(kRadHuePri, 0);
    fill(kCircHuePri, 100);
    set_hue_sectors();
    ASSERT_EQ(refraction_setup(), 0);
    const Px s{0, 0, 0, 0};
    // At Rotate 0 the angle is 0 straight above, 90 right (index 50), 180 below (index 100).
    EXPECT_EQ(run_pixel(refraction_pixel, s, 10, 4, 255), (Px{255, 0, 0, 0})) << "above";
    EXPECT_EQ(run_pixel(refraction_pixel, s, 16, 10, 255), (Px{0, 255, 0, 0})) << "right, index 50";
    EXPECT_EQ(run_pixel(refraction_pixel, s, 10, 16, 255), (Px{0, 0, 255, 0})) << "below, index 100";
    // Rotation is subtracted from the angle: below is 180, less 90 gives 90, which reads index 50
    // and so green instead of blue.
    effects.refractionRotate = 90;
    ASSERT_EQ(refraction_setup(), 0);
    EXPECT_EQ(run_pixel(refraction_pixel, s, 10, 16, 255), (Px{0, 255, 0, 0})) << "below less 90";

    // The two luminance priorities multiply, so a 0 in either stops the blend. r 0.8 reads radial
    // index 160, in the zero half, and m = 255 * (100 * 0 / 100) / 100 = 0.
    fill(kCircLumPri, 100);
    int16_t* lp = curve(kRadLumPri);
    for (int32_t i = 0; i < 201; ++i) lp[i] = int16_t(i < 100 ? 100 : 0);
    ASSERT_EQ(refraction_setup(), 0);
    EXPECT_EQ(run_pixel(refraction_pixel, s, 10, 18, 255), s) << "r 0.8: radial luminance priority 0, m 0";
}

TEST_F(Refraction, AlphaModeRewritesOnlyAlphaByTheGreyRule) {
    effects.opOnAlpha = 1;
    ASSERT_EQ(refraction_setup(), 0);
    const Px s{200, 100, 50, 40};
    // With m at 255 the grey (40, 40, 40) gives way fully to cyan (0, 255, 255), and the grey of
    // that becomes the alpha.
    EXPECT_EQ(run_pixel(refraction_pixel, s, 15, 10, 255), (Px{200, 100, 50, uint8_t(luma(0, 255, 255))}));
    fill(kCircLumPri, 0);  // m 0: the alpha byte becomes the grey of (A, A, A)
    EXPECT_EQ(run_pixel(refraction_pixel, s, 15, 10, 255)[3], luma(40, 40, 40));
    // Inside the ellipse alpha is rewritten even when m is 0, but outside the pixel is left alone,
    // which differs from Asterize in the same mode.
    EXPECT_EQ(run_pixel(refraction_pixel, s, 25, 10, 255), s) << "outside: never written";
}

TEST_F(Refraction, CurvesAndRotationsBeyondTheirRangesNeitherDivideByZeroNorReadPastACurve) {
    // Testing each priority for 0 would not catch this pair; it is the sum that must not become
    // the divisor.
    fill(kRadHuePri, 5), fill(kCircHuePri, -5);  // a sum of 0 but not both 0
    fill(kRadLumPri, -100), fill(kCircLumPri, 100);
    // These add up to -1, a negative divisor with very large weights. The luminance pair above
    // makes the blend amount negative: 255 * (-100 * 100 / 100) / 100 = -255.
    fill(kRadSatPri, 32767), fill(kCircSatPri, -32768);
    // An angle of 90 less INT32_MIN does not fit in 32 bits, and the other values are outside a
    // single turn, so the rotation has to be brought into range before it yields a curve index.
    for (int32_t rot : {INT32_MIN, -1, 361, 100000, INT32_MAX}) {
        effects.refractionRotate = rot;
        ASSERT_EQ(refraction_setup(), 0);
        for (int32_t y = 0; y <= 20; ++y)
            for (int32_t x = 0; x <= 20; ++x) run_pixel(refraction_pixel, Px{1, 2, 3, 4}, x, y, 255);
    }
    effects.refractionRotate = 360 + 90;
    // The saturation priorities stay extreme, yet the colour can still be pure: both saturation
    // curves hold 255, and (32767 * 255 - 32768 * 255) / -1 = 255.
    fill(kRadLumPri, 100), fill(kRadHuePri, 0), fill(kCircHuePri, 100);
    set_hue_sectors();
    ASSERT_EQ(refraction_setup(), 0);
    EXPECT_EQ(run_pixel(refraction_pixel, Px{0, 0, 0, 0}, 10, 16, 255), (Px{0, 255, 0, 0})) << "450 turns as 90";
}

TEST_F(Refraction, PresetsFillTheCurvesAsTheirFormulasSay) {
    ASSERT_EQ(refraction_load_preset(0), 0);  // "Through Silk"
    EXPECT_EQ((std::array{curve(kCircLumPri)[0], curve(kCircLumPri)[1], curve(kCircLumPri)[2], curve(kCircLumPri)[3],
                          curve(kCircLumPri)[4], curve(kCircLumPri)[5]}),
              (std::array<int16_t, 6>{0, 50, 100, 50, 0, 0}));
    EXPECT_EQ(curve(kCircHuePri)[0], 0);
    EXPECT_EQ(curve(kCircHuePri)[25], 100);
    EXPECT_EQ(curve(kCircHue)[25], 51);
    EXPECT_EQ(curve(kRadLumPri)[0], 100);
    EXPECT_EQ(curve(kRadLumPri)[40], 0);
    EXPECT_EQ(curve(kRadHue)[200], 0);
    // Both radial hues fit 315 - i * 315 / 200: index 200 loses all 315, and index 100 loses 157
    // after truncation.
    EXPECT_EQ(curve(kRadHue)[100], 315 - 157);

    // A planted marker: any preset that fills this curve would overwrite it.
    curve(kCircHue)[7] = 333;
    ASSERT_EQ(refraction_load_preset(1), 0);  // "Rainbow"
    EXPECT_EQ(curve(kCircHue)[7], 333) << "the circumferential hue is kept";
    EXPECT_EQ(curve(kRadHue)[155], 315);
    EXPECT_EQ(curve(kRadLum)[177], 255);
    // 8500 is 17 * 500, where 17 is the distance from 160 to the peak at 177, so 114 is expected.
    // At 177 the same line would reach 500, and the stored value is 255.
    EXPECT_EQ(curve(kRadLum)[160], 500 - 8500 / 22);
    EXPECT_EQ(curve(kRadLumPri)[177], 50);
    EXPECT_EQ(curve(kRadLumPri)[154], 0);

    // The return value is again 0, so the unchanged curve below is what shows that the number was
    // ignored.
    EXPECT_EQ(refraction_load_preset(7), 0) << "another number does nothing";
    EXPECT_EQ(curve(kRadHue)[155], 315);
}

TEST_F(Refraction, RandomPresetsRepeatExceptTheFirstHuesThatTheJitterHistoryReaches) {
    for (int16_t preset : {int16_t(2), int16_t(3)}) {
        // Joins the curves end to end, 201 values each, so the first entries of the snapshot
        // belong to the first curve only.
        auto snapshot = [] {
            std::vector<int16_t> all;
            for (int16_t* c : effects.refractionCurves) all.insert(all.end(), c, c + 201);
            return all;
        };
        // Empties the jitter history that an earlier load leaves behind; without this before both
        // loads, the second could start from different values.
        text_reset();
        ASSERT_EQ(refraction_load_preset(preset), 0);
        const std::vector<int16_t> fresh = snapshot();
        text_reset();
        ASSERT_EQ(refraction_load_preset(preset), 0);
        EXPECT_EQ(snapshot(), fresh) << "from an empty history: the same curves";
        // This time without a reset, so the history of the previous load feeds into the first
        // entries.
        ASSERT_EQ(refraction_load_preset(preset), 0);
        const std::vector<int16_t> again = snapshot();
        // Preset 3 also averages index 9 from index 8, which the history reaches.
        const size_t reached = preset == 2 ? 9 : 10;
        // Skips indices 0 to 8 of the first curve for preset 2 and 0 to 9 for preset 3; the
        // remaining curves must match in full.
        EXPECT_TRUE(std::equal(fresh.begin() + reached, fresh.end(), again.begin() + reached)) << "preset " << preset;
        for (int c = 0; c < kRefractionCurveCount; ++c)
            for (int32_t i = 0; i < 201; ++i) {
                const int16_t v = effects.refractionCurves[size_t(c)][i];
                // Random values must also respect the limits listed for their own curve, checked
                // here on the load that started from a filled history.
                ASSERT_GE(v, refractionCurveInfo[size_t(c)].minimum) << c << " " << i;
                ASSERT_LE(v, refractionCurveInfo[size_t(c)].maximum) << c << " " << i;
            }
    }
    // The loop ends with preset 3, so the curves read here are the ones it left.
    EXPECT_EQ(curve(kRadLumPri)[150], 30);  // (100 - 150) * 6 / 10 + 60
    EXPECT_EQ(curve(kRadHue)[60], 10);      // Outback Sunrise: (60 - 30) / 3
}

TEST_F(Refraction, CurvesMadeLaterAreFilledWithThroughSilk) {
    // Drops the curves that SetUp filled. The 51 and 2 expected below differ from the fixture's
    // 120 and 50, so they can only come from the fill that refraction_setup does when it finds no
    // curves.
    refraction_profiles_free();
    for (int16_t* c : effects.refractionCurves) EXPECT_EQ(c, nullptr);
    ASSERT_EQ(refraction_setup(), 0);
    EXPECT_EQ(curve(kCircHue)[0], 51);
    EXPECT_EQ(curve(kRadHuePri)[100], 2);
}

}  // namespace
