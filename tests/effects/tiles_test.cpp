// The tile engines: Random Tile repeats exactly, copies the picture 1:1 without size change or
// moves and draws its black lines over the background; Pixelize's cell means (pixels outside the
// image add nothing) and borders; Point Cellular's fade to the edge colour and its discrete edge.
#include <gtest/gtest.h>

#include "effects/tiles.h"
#include "tests/effects/engine_fixture.h"

namespace {

class Tiles : public EngineRun {
protected:
    Image* pattern(int32_t w, int32_t h) {
        return make(w, h, [](int32_t x, int32_t y) {
            return Rgba{uint8_t(x * 7), uint8_t(y * 5), uint8_t((x ^ y) * 3), 255};
        });
    }
};

TEST_F(Tiles, RandomTileRepeatsExactly) {
    pattern(40, 30);
    select({5, 5, 34, 24});
    ASSERT_EQ(run(random_tile_setup, random_tile_area), 0);
    const std::vector<uint8_t> first = pixels();
    std::copy(before.begin(), before.end(), target->pixels);
    ASSERT_EQ(run(random_tile_setup, random_tile_area), 0);
    EXPECT_EQ(pixels(), first);
    EXPECT_FALSE(changed_outside({5, 5, 34, 24}));
}

TEST_F(Tiles, RandomTileWithoutChangesCopiesThePictureAndLinesAreBlack) {
    pattern(40, 30);
    select({5, 5, 34, 24});
    effects.randomTileSizeChange = 0, effects.randomTileMoveX = effects.randomTileMoveY = 1;
    effects.randomTileLineWidth = 0;
    effects.randomTileSizeX = effects.randomTileSizeY = 10;
    ASSERT_EQ(run(random_tile_setup, random_tile_area), 0);
    EXPECT_EQ(at(12, 17), was(12, 17));
    EXPECT_EQ(at(34, 24), was(34, 24));

    std::copy(before.begin(), before.end(), target->pixels);
    effects.randomTileLineWidth = 1;
    effects.randomTileRed = 200;
    ASSERT_EQ(run(random_tile_setup, random_tile_area), 0);
    EXPECT_EQ(at(5, 5), (Rgba{0, 0, 0, 255}));    // a tile's corner
    EXPECT_EQ(at(15, 9), (Rgba{0, 0, 0, 255}));   // the next tile's left edge
    EXPECT_EQ(at(12, 12), was(12, 12));           // inside a tile
}

TEST_F(Tiles, PixelizeMeansAndBorders) {
    // Columns 0..2 are 90, the rest 30; the selection's centre (3, 3) is a cell corner.
    make(8, 8, [](int32_t x, int32_t) { return grey_rgba(x < 3 ? 90 : 30); });
    select({0, 0, 7, 7});
    effects.pixelizeWidth = effects.pixelizeHeight = 4, effects.pixelizeEdgeWidth = 1;
    effects.pixelizeRed = 1, effects.pixelizeGreen = 2, effects.pixelizeBlue = 3;
    ASSERT_EQ(run(pixelize_setup, pixelize_area), 0);
    const Rgba border{1, 2, 3, 255};
    EXPECT_EQ(at(0, 1), grey_rgba(90)) << "the cell from column -1 averages its three columns in the image";
    EXPECT_EQ(at(4, 4), grey_rgba(30));
    EXPECT_EQ(at(3, 5), border);  // left edge of a cell
    EXPECT_EQ(at(5, 3), border);  // top edge
    effects.pixelizeEdgeWidth = 0;
    std::copy(before.begin(), before.end(), target->pixels);
    ASSERT_EQ(run(pixelize_setup, pixelize_area), 0);
    EXPECT_EQ(at(3, 3), grey_rgba(30));
}

TEST_F(Tiles, PointCellularFadesToTheEdgeColourAtTheCorners) {
    flat(9, 9, grey_rgba(100));
    select({0, 0, 8, 8});  // centre (4, 4)
    effects.cellularWidth = effects.cellularHeight = 4;
    effects.cellularRed = 200, effects.cellularGreen = 200, effects.cellularBlue = 200;
    struct Case {
        int32_t fade;
        int32_t x, y;
        uint8_t expected;
    } cases[] = {
        {50, 4, 4, 200},  // a corner: d = D
        {50, 6, 6, 100},  // the cell's centre: d = 0
        {50, 5, 6, 112},  // d = 1 of D = 8: (200 + 100 x 7) / 8
        {0, 4, 4, 100},   // no fade: flat mean
        {100, 5, 5, 150},  // d = 2, doubled to 4 of 8
        {100, 4, 5, 200},  // d = 5, doubled past D and limited to it
    };
    for (const Case& c : cases) {
        std::fill(target->pixels, target->pixels + 9 * 9 * 4, 100);
        for (int32_t i = 0; i < 81; ++i) target->pixels[i * 4 + 3] = 255;
        effects.cellularFadeIn = c.fade;
        ASSERT_EQ(run(cellular_setup, cellular_area), 0);
        EXPECT_EQ(at(c.x, c.y), grey_rgba(c.expected)) << "fade " << c.fade << " at " << c.x << "," << c.y;
    }
}

TEST_F(Tiles, PointCellularDiscreteEdgeLeavesCutCells) {
    flat(12, 12, grey_rgba(100));
    select({2, 2, 9, 9});  // centre (5, 5): cells at 1, 5, 9
    effects.cellularWidth = effects.cellularHeight = 4, effects.cellularDiscreteEdge = 1;
    effects.cellularRed = effects.cellularGreen = effects.cellularBlue = 0;
    ASSERT_EQ(run(cellular_setup, cellular_area), 0);
    EXPECT_EQ(at(5, 5), grey_rgba(0)) << "the whole cell 5..8 has its corners selected";
    EXPECT_EQ(at(2, 2), grey_rgba(100)) << "cell 1..4 is cut by the selection's border";
}

}  // namespace
