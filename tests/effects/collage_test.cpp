// The two-image collage with sources of other sizes than the target: Place's centred box and its
// column mapping, Merge's stretch onto the selection's box (and with the target as its own
// source), Add Images 1:1 when the sizes match, Subtract in both modes.
#include <gtest/gtest.h>

#include "effects/collage.h"
#include "tests/effects/engine_fixture.h"

namespace {

class Collage : public EngineRun {
protected:
    // A source whose red tells its column and green its row.
    Image* source(int32_t w, int32_t h) {
        Image* s = make(w, h, [](int32_t x, int32_t y) { return Rgba{uint8_t(x * 5), uint8_t(y * 10), 7, 255}; });
        core.sourceImage = s;
        return s;
    }
};

TEST_F(Collage, PlaceCentresTheSourceAtItsOwnSize) {
    flat(200, 150, grey_rgba(0));
    source(41, 21);
    select({98, 78, 102, 82});  // centre (100, 80)
    ASSERT_EQ(run(place_setup, place_area), 0);
    EXPECT_EQ(areas.areaRect, (AreaRect{80, 70, 120, 90}));
    EXPECT_EQ(at(100, 80), (Rgba{105, 110, 7, 255}));  // source column 21, row 11
    EXPECT_EQ(at(80, 70), (Rgba{5, 10, 7, 255}));      // column 1, row 1
    EXPECT_EQ(at(119, 80)[0], 200);
    EXPECT_EQ(at(120, 80)[0], 200);  // both show the last column, 40
    EXPECT_FALSE(changed_outside({80, 70, 120, 90})) << "the whole box, whatever the selection's shape";
}

TEST_F(Collage, MergeStretchesTheSourceOverTheSelectionsBox) {
    flat(30, 30, grey_rgba(0));
    source(4, 4);
    select({10, 10, 17, 17});  // centre 13, radius 3: sx = (x - 13) / 6 x 4 + 2
    ASSERT_EQ(run(merge_setup, merge_area), 0);
    EXPECT_EQ(at(13, 13), (Rgba{10, 20, 7, 255}));  // source (2, 2)
    EXPECT_EQ(at(10, 13), (Rgba{0, 20, 7, 255}));   // source (0, 2)
    EXPECT_EQ(at(16, 13), was(16, 13)) << "past the source: alpha 0, unchanged";
}

TEST_F(Collage, MergeWithTheTargetAsItsOwnSourceReadsTheWholeSnapshot) {
    make(20, 20, [](int32_t x, int32_t y) { return Rgba{uint8_t(x * 10), uint8_t(y * 10), 0, 255}; });
    core.sourceImage = target;
    select({4, 4, 15, 15});
    ASSERT_EQ(run(merge_setup, merge_area), 0);
    EXPECT_EQ(effects.opExtent, (AreaRect{0, 0, 19, 19}));
    // The centre (9, 9) shows the image's middle (10, 10) as it was.
    EXPECT_EQ(at(9, 9), (Rgba{100, 100, 0, 255}));
}

TEST_F(Collage, AddImagesTakesTheSourceOneToOneWhenTheSizesMatch) {
    flat(20, 20, grey_rgba(100));
    source(10, 10);  // within 2 of twice the radii (8)
    select({0, 0, 9, 9});
    effects.addImagesAbsolute = 1;
    ASSERT_EQ(run(add_images_setup, add_images_area), 0);
    EXPECT_EQ(at(3, 2), (Rgba{115, 120, 107, 255}));
    effects.addImagesAbsolute = 0;
    std::copy(before.begin(), before.end(), target->pixels);
    ASSERT_EQ(run(add_images_setup, add_images_area), 0);
    EXPECT_EQ(at(3, 2), (Rgba{57, 60, 53, 255}));
}

TEST_F(Collage, SubtractOfEqualImages) {
    const auto colour = [](int32_t x, int32_t y) { return Rgba{uint8_t(x * 9), uint8_t(y * 9), 50, 255}; };
    make(12, 12, colour);
    core.sourceImage = make(12, 12, colour);
    select({0, 0, 11, 11});  // the source 1:1
    for (int32_t onGray : {1, 0}) {
        std::copy(images[1]->pixels, images[1]->pixels + 12 * 12 * 4, target->pixels);
        effects.subtractSignedOnGray = onGray;
        ASSERT_EQ(run(subtract_setup, subtract_area), 0);
        EXPECT_EQ(at(5, 5), grey_rgba(onGray ? 127 : 0)) << "signed on grey " << onGray;
    }
}

TEST_F(Collage, NoSourceChosenTakesTheFirstImage) {
    flat(10, 10, grey_rgba(30));
    select({2, 2, 7, 7});
    ASSERT_EQ(run(add_images_setup, add_images_area), 0);
    EXPECT_EQ(core.sourceImage, target);
    EXPECT_EQ(at(4, 4), grey_rgba(30)) << "(30 + 30) / 2";
}

}  // namespace
