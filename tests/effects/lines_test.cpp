// Lined's bands aligned to the selection's centre with their edge coverage, its samples near the
// image's edges staying inside the snapshot, and 3-D Net's lifted lines inside the region saved
// and redrawn.
#include <gtest/gtest.h>

#include "effects/lines.h"
#include "tests/effects/engine_fixture.h"

namespace {

class Lines : public EngineRun {};

TEST_F(Lines, LinedBandsFollowTheCentreRow) {
    flat(6, 12, grey_rgba(255));
    select({0, 3, 5, 8});  // centre row 5: bands start at 2, 5 and 8
    effects.linedHeight = 3, effects.linedPlaceBackground = 1;
    effects.linedRed = effects.linedGreen = effects.linedBlue = 255;
    effects.linedBackRed = effects.linedBackGreen = effects.linedBackBlue = 0;
    ASSERT_EQ(run(lined_setup, lined_area), 0);
    // Full brightness in a band of 3: half thickness 1, edge rows at coverage 128.
    const uint8_t expected[] = {255, 255, 255, 255, 127, 127, 255, 127, 127, 255, 255, 255};
    for (int32_t y = 0; y < 12; ++y) EXPECT_EQ(at(2, y), grey_rgba(expected[y])) << "row " << y;
}

TEST_F(Lines, LinedOfABlackBandIsItsBackground) {
    flat(4, 8, grey_rgba(0));
    select({0, 0, 3, 7});
    effects.linedHeight = 4, effects.linedPlaceBackground = 1;
    effects.linedBackRed = 10, effects.linedBackGreen = 20, effects.linedBackBlue = 30;
    ASSERT_EQ(run(lined_setup, lined_area), 0);
    for (int32_t y = 0; y < 8; ++y) EXPECT_EQ(at(1, y), (Rgba{10, 20, 30, 255})) << "row " << y;
}

TEST_F(Lines, LinedSamplesStayInsideTheSnapshotAtTheImageEdges) {
    make(5, 6, [](int32_t x, int32_t y) { return grey_rgba(uint8_t(40 * y + x)); });
    select({0, 0, 4, 5});
    effects.linedHeight = 20, effects.linedPlaceBackground = 0;
    ASSERT_EQ(run(lined_setup, lined_area), 0);  // the sanitizers see any read past the snapshot
    EXPECT_FALSE(changed_outside({0, 0, 4, 5}));
}

TEST_F(Lines, NetLinesAreLiftedAndStayInTheSavedRegion) {
    flat(60, 60, grey_rgba(255));
    select({35, 35, 45, 45});
    effects.net3dSpacingX = effects.net3dSpacingY = 10;
    effects.net3dMoveX = effects.net3dMoveY = 30;
    effects.net3dLineWidth = 3;
    effects.net3dRed = 255, effects.net3dGreen = 0, effects.net3dBlue = 0;
    ASSERT_EQ(run(net_3d_setup, net_3d_area), 0);
    const AreaRect saved = effects.opExtent;
    EXPECT_EQ(saved, (AreaRect{5, 5, 59, 59}));
    EXPECT_EQ(areas.areaRect, saved) << "the redraw covers the lines";
    EXPECT_FALSE(changed_outside(saved));
    const Rgba red{255, 0, 0, 255};
    // The four grid points lift by 30 to a square 5..15 drawn with a 3-pixel pen.
    EXPECT_EQ(at(5, 5), red);
    EXPECT_EQ(at(10, 6), red);
    EXPECT_EQ(at(17, 17), red);
    EXPECT_EQ(at(10, 10), grey_rgba(255));
    EXPECT_EQ(at(18, 18), grey_rgba(255));
    EXPECT_EQ(at(40, 40), grey_rgba(255)) << "the grid points themselves are not drawn";
}

TEST_F(Lines, NetPenReachIsSavedWithSmallLifts) {
    flat(40, 40, grey_rgba(0));  // brightness 0: no lift, lines on the grid
    select({10, 10, 20, 20});
    effects.net3dSpacingX = effects.net3dSpacingY = 10;
    effects.net3dMoveX = effects.net3dMoveY = 1;
    effects.net3dLineWidth = 5;
    ASSERT_EQ(run(net_3d_setup, net_3d_area), 0);
    EXPECT_EQ(effects.opExtent, (AreaRect{9, 9, 25, 25}));
    EXPECT_FALSE(changed_outside(effects.opExtent));
    EXPECT_NE(at(24, 24), grey_rgba(0)) << "the pen reaches 4 pixels past the last grid point";
}

}  // namespace
