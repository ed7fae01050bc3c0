#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "app/app_reset.h"
#include "core/image.h"
#include "core/memory.h"
#include "display/palette_select.h"
#include "platform/headless/test_api.h"

namespace hl = plat::headless;

namespace {

using Colour = std::array<uint8_t, 3>;

class PaletteSelect : public ::testing::Test {
protected:
    void SetUp() override {
        hl::start();
        app_state_reset();
    }
    void TearDown() override {
        for (Image* image : images) free_image(image);
        app_state_reset();
        hl::stop();
    }
    // A locked picture whose pixels repeat the colours in order.
    Image* picture(const std::vector<Colour>& colours, int32_t w = 0, int32_t h = 2) {
        if (w == 0) w = int32_t(colours.size());
        Image* im = alloc_image(w, h, "test");
        for (int64_t i = 0; i < int64_t(w) * h; ++i) {
            const Colour& c = colours[size_t(i % int64_t(colours.size()))];
            std::copy(c.begin(), c.end(), im->pixels + i * 4);
        }
        lock_image(im);
        images.push_back(im);
        return im;
    }
    // Every colour is an entry and maps to it.
    static void expect_exact(const SelectedPalette& p, const std::vector<Colour>& colours) {
        for (const Colour& c : colours) {
            const int16_t i = palette_nearest_index(c[0], c[1], c[2]);
            ASSERT_GE(i, 0);
            ASSERT_LT(i, p.count) << int(c[0]) << "," << int(c[1]) << "," << int(c[2]);
            EXPECT_EQ(p.red[i], c[0]);
            EXPECT_EQ(p.green[i], c[1]);
            EXPECT_EQ(p.blue[i], c[2]);
        }
    }
    std::vector<Image*> images;
};

// Far colours first, so a previous selection leaves near ones at high indices.
std::vector<Colour> spread(int n) {
    std::vector<Colour> c;
    for (int i = 0; i < n; ++i) c.push_back({uint8_t(i * 97 % 256), uint8_t(i * 53 % 256), uint8_t(i * 31 % 256)});
    return c;
}

TEST_F(PaletteSelect, FewColoursAreAllChosenExactly) {
    // Guards the exact passes: colours sharing a 6-bit cell (even with black) still get entries.
    const std::vector<Colour> colours = {{100, 100, 100}, {101, 100, 100}, {100, 102, 100}, {2, 1, 3}, {200, 0, 0}};
    picture(colours);
    SelectedPalette p;
    ASSERT_EQ(palette_select_from_image(images[0], &p, 256, 0), 0);
    EXPECT_EQ(p.count, 6);
    EXPECT_EQ(p.red[0] | p.green[0] | p.blue[0], 0);
    expect_exact(p, colours);
}

TEST_F(PaletteSelect, SecondSelectionHoldsOnlyItsOwnColours) {
    // Guards against the exact-colour tree of a selection being built from a previous
    // selection's colours: a near colour the first one had must still be chosen by the second.
    std::vector<Colour> first = spread(40);
    first.push_back({100, 100, 100});
    first.push_back({101, 100, 100});
    const std::vector<Colour> second = {{100, 100, 100}, {101, 100, 100}};
    SelectedPalette a;
    ASSERT_EQ(palette_select_from_image(picture(first), &a, 256, 0), 0);
    expect_exact(a, first);
    for (bool freed : {false, true}) {
        SCOPED_TRACE(freed ? "tables freed between" : "tables kept");
        if (freed) palette_free_tables();
        SelectedPalette b;
        ASSERT_EQ(palette_select_from_image(picture(second), &b, 256, 0), 0);
        EXPECT_EQ(b.count, 3);
        expect_exact(b, second);
        ASSERT_EQ(palette_select_from_image(picture(first), &a, 256, 0), 0);
    }
}

TEST_F(PaletteSelect, NearestOfColoursNotChosen) {
    // Guards the lookups after the tree: a colour in a recorded cell takes the cell's entry, one
    // far from every chosen colour the nearest by a full search, which the cell then keeps.
    picture({{100, 100, 100}, {60, 0, 0}});
    SelectedPalette p;
    ASSERT_EQ(palette_select_from_image(images[0], &p, 256, 0), 0);
    ASSERT_EQ(p.count, 3);
    EXPECT_EQ(palette_nearest_index(102, 101, 103), 1);  // the cell of (100, 100, 100)
    EXPECT_EQ(palette_nearest_index(250, 250, 250), 1);  // past every updated cell: full search
    EXPECT_EQ(palette_nearest_index(251, 249, 250), 1);  // the same cell, now recorded
    EXPECT_EQ(palette_nearest_index(255, 0, 0), 2);
}

TEST_F(PaletteSelect, CountsRadiiAndTheKeepFlag) {
    // Guards small counts, whose radius of 30 would read past the distance table's 32 green rows,
    // a count past the record's 256, and keep 1 leaving entry 0 to the picture.
    const std::vector<Colour> colours = spread(64);
    Image* im = picture(colours, 64, 4);
    for (int32_t n : {2, 4, 8, 16}) {
        SelectedPalette p;
        ASSERT_EQ(palette_select_from_image(im, &p, n, 0), 0) << n;
        EXPECT_EQ(p.count, n) << n;
    }
    SelectedPalette big;
    ASSERT_EQ(palette_select_from_image(im, &big, 1000, 1), 0);
    EXPECT_EQ(big.count, 64);
    EXPECT_EQ(big.red[0], colours[0][0]);
    EXPECT_EQ(big.green[1], colours[1][1]);
    expect_exact(big, colours);
}

TEST_F(PaletteSelect, TreeKeepsTheFirstIndexAndTablesAreFreed) {
    // Guards the tree's insert (the first index of a colour stays) and the freeing of every table.
    Image* im = picture({{1, 2, 3}, {9, 9, 9}});
    const int64_t before = memPlacesInUse;
    ASSERT_EQ(palette_tree_alloc(), 0);
    palette_tree_build();
    palette_tree_insert(5, 6, 7, 3);
    palette_tree_insert(5, 6, 7, 9);
    palette_tree_insert(5, 6, 8, 4);
    EXPECT_EQ(palette_tree_find(5, 6, 7), 3);
    EXPECT_EQ(palette_tree_find(5, 6, 8), 4);
    EXPECT_EQ(palette_tree_find(5, 7, 7), -1);
    EXPECT_EQ(palette_tree_find(6, 6, 7), -1);
    SelectedPalette p;
    ASSERT_EQ(palette_select_from_image(im, &p, 256, 0), 0);
    EXPECT_EQ(palette_tree_find(9, 9, 9), 1);  // far from black: chosen in a cell pass
    EXPECT_EQ(palette_tree_find(1, 2, 3), 2);  // black's cell: an exact pass
    palette_free_tables();
    EXPECT_EQ(memPlacesInUse, before);
    EXPECT_EQ(palette_tree_find(1, 2, 3), -1);
}

}  // namespace
