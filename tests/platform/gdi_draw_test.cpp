// Lines, shapes, polygons, raster modes, clipping, viewport and objects of the drawing layer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi_internal.h"

using namespace plat;

namespace {

constexpr uint32_t kWhite = surface_pixel(255, 255, 255);
constexpr uint32_t kBlack = surface_pixel(0, 0, 0);
// The shade expected from GRAY_BRUSH, which lets picture() tell brush pixels from those of the
// black pen.
constexpr uint32_t kGrey = surface_pixel(128, 128, 128);

// Each test starts with a white 64 x 48 bitmap in a new memory context. Drawing calls go through
// `dc`; changed() and picture() then read the surface directly, so the expected shapes are
// compared without relying on the drawing layer's own reading calls.
class GdiDraw : public ::testing::Test {
protected:
    void SetUp() override {
        gdi_reset();
        make(64, 48);
    }
    void TearDown() override { gdi_reset(); }

    // Replaces context and bitmap together, so pen, brush, clip and mode are back at their
    // defaults. The old context goes first, which frees the bitmap from it before the bitmap is
    // deleted. ASSERT_NE on failure leaves this function only, not the test that called it.
    void make(int32_t w, int32_t h) {
        if (dc) delete_dc(dc);
        if (bmp) delete_object(bmp);
        bmp = create_compatible_bitmap(0, w, h);
        dc = create_compatible_dc(0);
        ASSERT_NE(select_object(dc, bmp), 0u);
        fill(kWhite);
    }
    Surface& surface() { return *gdi_bitmap_surface(bmp); }
    // Writes past the drawing layer, so a test can wipe the picture while its clip, viewport and
    // raster mode stay set.
    void fill(uint32_t p) { std::fill(surface().pixels.begin(), surface().pixels.end(), p); }
    // A noisy picture, so that exclusive-or faults cannot hide behind a flat colour.
    void fill_noise() {
        // A fixed seed gives the same picture on each run. The low 8 bits of the generator are
        // dropped and the top byte of the pixel is set to 255.
        uint32_t s = 12345;
        for (uint32_t& p : surface().pixels) {
            s = s * 214013u + 2531011u;
            p = 0xFF000000u | (s >> 8);
        }
    }
    // Finds pixels by comparing colours, so something drawn in the background colour is not
    // counted. Tests that rely on this draw in a colour other than the background.
    std::set<std::pair<int, int>> changed(uint32_t background = kWhite) {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < surface().height; ++y)
            for (int x = 0; x < surface().width; ++x)
                if (surface().at(x, y) != background) out.insert({x, y});
        return out;
    }
    // Rows of the region as characters: '.' white, '#' black, 'o' grey, '?' anything else.
    std::vector<std::string> picture(int x0, int y0, int x1, int y1) {
        std::vector<std::string> rows;
        for (int y = y0; y < y1; ++y) {
            std::string r;
            for (int x = x0; x < x1; ++x) {
                const uint32_t p = surface().at(x, y);
                r += p == kWhite ? '.' : p == kBlack ? '#' : p == kGrey ? 'o' : '?';
            }
            rows.push_back(r);
        }
        return rows;
    }
    // The new pen is selected before the old one is deleted, so no pen is deleted while in use.
    // The first call gets the stock pen back, for which delete_object does nothing.
    void use_pen(int32_t style, int32_t width, Colorref c) {
        Hgdiobj old = select_object(dc, create_pen(style, width, c));
        delete_object(old);
    }
    void use_brush(Hbrush b) {
        Hgdiobj old = select_object(dc, b);
        delete_object(old);
    }

    Hbitmap bmp = 0;
    Hdc dc = 0;
};

TEST_F(GdiDraw, LinesStartAtTheFirstPointAndLeaveOutTheLast) {
    struct Case {
        int dx, dy;
    };
    // Every octant, both axes and both diagonals.
    const Case cases[] = {{9, 0}, {9, 4}, {9, 9}, {4, 9}, {0, 9}, {-4, 9}, {-9, 9}, {-9, 4},
                          {-9, 0}, {-9, -4}, {-9, -9}, {-4, -9}, {0, -9}, {4, -9}, {9, -9}, {9, -4},
                          {7, 3}, {-3, 7}, {1, 1}, {2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "to +" << c.dx << "," << c.dy);
        fill(kWhite);
        const int x0 = 30, y0 = 24;
        move_to(dc, x0, y0);
        ASSERT_TRUE(line_to(dc, x0 + c.dx, y0 + c.dy));
        const auto px = changed();
        // A line has as many pixels as steps along its longer axis: (9, 4) gives 9, and (-3, 7)
        // gives 7. The end point is left out, so joined lines do not draw their common point
        // twice, which would matter under exclusive-or.
        EXPECT_EQ(px.size(), size_t(std::max(std::abs(c.dx), std::abs(c.dy))));
        EXPECT_TRUE(px.count({x0, y0}));
        EXPECT_FALSE(px.count({x0 + c.dx, y0 + c.dy}));
        // Each pixel is a king's move from the start side of the previous one: the line is
        // 8-connected and never leaves the box of its two points.
        for (auto [x, y] : px) {
            EXPECT_GE(x, std::min(x0, x0 + c.dx));
            EXPECT_LE(x, std::max(x0, x0 + c.dx));
            EXPECT_GE(y, std::min(y0, y0 + c.dy));
            EXPECT_LE(y, std::max(y0, y0 + c.dy));
        }
        EXPECT_EQ(get_pixel(dc, x0 + c.dx, y0 + c.dy), rgb(255, 255, 255));
    }
}

TEST_F(GdiDraw, LineRoundsToNearestWithHalvesAwayFromStart) {
    move_to(dc, 0, 0);
    line_to(dc, 5, 2);
    // Along x the exact heights are 0, 0.4, 0.8, 1.2 and 1.6, which round to 0, 0, 1, 1 and 2.
    // Column 5 is the end point and stays white.
    EXPECT_EQ(picture(0, 0, 6, 3), (std::vector<std::string>{"##....", "..##..", "....#."}));
    // Halves meet at x = 1 and x = 3: they round away from whichever end is the start, so
    // A->B and B->A differ there.
    fill(kWhite);
    move_to(dc, 0, 0);
    line_to(dc, 4, 2);
    // Heights 0, 0.5, 1 and 1.5 become 0, 1, 1 and 2, as halves move away from the starting row 0.
    EXPECT_EQ(picture(0, 0, 5, 3), (std::vector<std::string>{"#....", ".##..", "...#."}));
    fill(kWhite);
    move_to(dc, 4, 2);
    line_to(dc, 0, 0);
    // Starting from row 2, x = 3 is half a row up and rounds to a whole one, giving row 1; x = 1
    // is one and a half up and gives row 0. The forward line had rows 2 and 1 there.
    EXPECT_EQ(picture(0, 0, 5, 3), (std::vector<std::string>{".#...", "..##.", "....#"}));
}

TEST_F(GdiDraw, ClippedLineKeepsTheUnclippedPixels) {
    // Far-away end points: the clipped walk must land on exactly the pixels of the full line.
    struct Case {
        int x0, y0, x1, y1;
    };
    const Case cases[] = {{-1000, -37, 2000, 150}, {63, -5000, 2, 7000}, {-300, 300, 300, -300},
                          {10, 10, 50, 30}, {1000000, 20, -1000000, 21}};
    make(64, 48);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
        // The reference: every pixel of the line on a surface that holds all of it.
        std::set<std::pair<int64_t, int64_t>> full;
        {
            const int64_t dx = c.x1 - c.x0, dy = c.y1 - c.y0;
            const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
            // `i` counts steps along the longer axis and stops before n, which leaves out the end
            // point.
            for (int64_t i = 0; i < n; ++i) {
                // Nearest, halves away from the start, by exact rational rounding.
                auto round_away = [&](int64_t d) {
                    // Adds half before an integer division, on the absolute distance, and restores
                    // the sign afterwards. With d = 2, n = 4 and i = 1 this is (4 + 4) / 8 = 1, so
                    // 0.5 rounds away from the start in either direction. The largest product here
                    // is about 8 * 10^12, which needs 64 bits.
                    const int64_t num = 2 * i * std::llabs(d) + n;
                    const int64_t q = num / (2 * n);
                    return d < 0 ? -q : q;
                };
                const int64_t x = std::llabs(dx) >= std::llabs(dy) ? c.x0 + (dx < 0 ? -i : i) : c.x0 + round_away(dx);
                const int64_t y = std::llabs(dx) >= std::llabs(dy) ? c.y0 + round_away(dy) : c.y0 + (dy < 0 ? -i : i);
                // The same half-open rectangle as the clip set below: columns 5 to 49 and rows 7
                // to 39.
                if (x >= 5 && x < 50 && y >= 7 && y < 40) full.insert({x, y});
            }
        }
        fill(kWhite);
        // intersect_clip_rect can only narrow the current clip, so the clip is dropped first and
        // each case begins from the whole surface.
        select_clip_rect(dc, nullptr);
        intersect_clip_rect(dc, 5, 7, 50, 40);
        move_to(dc, c.x0, c.y0);
        line_to(dc, c.x1, c.y1);
        std::set<std::pair<int64_t, int64_t>> got;
        for (auto [x, y] : changed()) got.insert({x, y});
        EXPECT_EQ(got, full);
    }
}

TEST_F(GdiDraw, ExclusiveOrDrawnTwiceRestoresThePicture) {
    fill_noise();
    const std::vector<uint32_t> before = surface().pixels;
    const Point star[] = {{30, 2}, {40, 40}, {5, 15}, {55, 15}, {20, 40}};
    const Point rings[] = {{2, 2}, {30, 2}, {30, 30}, {2, 30}, {8, 8}, {20, 8}, {20, 20}, {8, 20}};
    const int32_t ring_counts[] = {4, 4};
    const Point zigzag[] = {{1, 1}, {60, 40}, {60, 1}, {1, 40}, {30, 0}};
    // Sets pens, brushes and the current position itself, so a second pass repeats the first one
    // exactly. Without the move_to, the second pass would start its first line wherever the last
    // one ended.
    auto draw_all = [&] {
        for (int32_t width : {1, 2, 3}) {
            use_pen(PS_SOLID, width, rgb(255, 255, 255));
            use_brush(create_solid_brush(rgb(10, 200, 70)));
            move_to(dc, 3, 3);
            line_to(dc, 60, 20);
            line_to(dc, 10, 44);
            polyline(dc, zigzag, 5);
            rectangle(dc, 4, 5, 40, 30);
            ellipse(dc, 10, 3, 50, 45);
            arc(dc, 0, 0, 60, 40, 60, 0, 0, 40);
            polygon(dc, star, 5);
            poly_polygon(dc, rings, ring_counts, 2);
        }
    };
    for (int32_t mode : {R2_XORPEN, R2_NOT}) {
        SCOPED_TRACE(mode);
        set_rop2(dc, mode);
        draw_all();
        // Without this check, calls that drew nothing at all would pass the comparison after the
        // second pass.
        EXPECT_NE(surface().pixels, before);
        draw_all();
        EXPECT_EQ(surface().pixels, before);
    }
}

TEST_F(GdiDraw, ExclusiveOrInvertsTheColourAndKeepsAlpha) {
    surface().at(3, 3) = surface_pixel(10, 20, 30);
    set_rop2(dc, R2_XORPEN);
    use_pen(PS_SOLID, 1, rgb(255, 0, 255));
    move_to(dc, 3, 3);
    // One step to the right draws exactly one pixel, because the end point is left out. Red goes
    // from 10 to 245, blue from 30 to 225, and green, where the pen has 0, stays 20. Combining the
    // top byte as well would turn 255 into 0.
    line_to(dc, 4, 3);
    EXPECT_EQ(surface().at(3, 3), surface_pixel(10 ^ 255, 20, 30 ^ 255));
}

TEST_F(GdiDraw, RectangleTakesPenInsideAndBrushWithin) {
    use_brush(get_stock_object(GRAY_BRUSH));
    struct Case {
        int32_t pen_width;
        bool null_pen, hollow;
        int32_t l, t, r, b;
        std::vector<std::string> expect;
    };
    // Right and bottom are exclusive: (1, 1, 6, 5) covers columns 1 to 5 and rows 1 to 4. A pen of
    // width 2 in a 5 x 5 box takes two pixels from each side and leaves one for the brush at (3,
    // 3). With a null pen the brush also covers the border.
    const Case cases[] = {
        {1, false, false, 1, 1, 6, 5, {".......", ".#####.", ".#ooo#.", ".#ooo#.", ".#####.", "......."}},
        // Corners given the other way round draw the same box.
        {1, false, false, 6, 5, 1, 1, {".......", ".#####.", ".#ooo#.", ".#ooo#.", ".#####.", "......."}},
        {2, false, false, 1, 1, 6, 6, {".......", ".#####.", ".#####.", ".##o##.", ".#####.", ".#####."}},
        {1, true, false, 1, 1, 6, 5, {".......", ".ooooo.", ".ooooo.", ".ooooo.", ".ooooo.", "......."}},
        {1, false, true, 1, 1, 6, 5, {".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."}},
        // Narrower than two pen widths: all pen.
        {2, false, false, 1, 1, 4, 6, {".......", ".###...", ".###...", ".###...", ".###...", ".###..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.l << "," << c.t << "," << c.r << "," << c.b << " w" << c.pen_width);
        fill(kWhite);
        use_pen(c.null_pen ? PS_NULL : PS_SOLID, c.pen_width, rgb(0, 0, 0));
        select_object(dc, get_stock_object(c.hollow ? NULL_BRUSH : GRAY_BRUSH));
        ASSERT_TRUE(rectangle(dc, c.l, c.t, c.r, c.b));
        EXPECT_EQ(picture(0, 0, 7, 6), c.expect);
    }
}

TEST_F(GdiDraw, FillAndFrameRectCopyTheBrushWhateverTheMode) {
    // On white, a black fill combined by exclusive-or would change nothing, so the black pixels
    // expected below can come only from copying.
    set_rop2(dc, R2_XORPEN);
    fill_rect(dc, Rect{1, 1, 5, 3}, get_stock_object(BLACK_BRUSH));
    frame_rect(dc, Rect{0, 3, 6, 7}, get_stock_object(GRAY_BRUSH));
    // rectangle() sorts its corners, but fill_rect takes left 5 and right 3 as an empty area.
    fill_rect(dc, Rect{5, 0, 3, 2}, get_stock_object(BLACK_BRUSH));  // unsorted: nothing
    EXPECT_EQ(picture(0, 0, 7, 8),
              (std::vector<std::string>{".......", ".####..", ".####..", "oooooo.", "o....o.",
                                        "o....o.", "oooooo.", "......."}));
}

TEST_F(GdiDraw, EllipseTakesPixelsWhoseCentresLieInside) {
    // Without a pen, the set of changed pixels is the filled area alone.
    use_pen(PS_NULL, 1, 0);
    select_object(dc, get_stock_object(BLACK_BRUSH));
    struct Box {
        int32_t l, t, r, b;
    };
    // Even and odd sizes, single pixels, a box one pixel wide, one with left and right swapped,
    // and an empty one.
    const Box boxes[] = {{0, 0, 10, 10}, {3, 4, 20, 9}, {0, 0, 1, 5}, {2, 2, 3, 3},
                         {5, 5, 45, 20}, {0, 0, 7, 6}, {30, 10, 2, 40}, {4, 4, 4, 9}};
    for (const Box& b : boxes) {
        SCOPED_TRACE(testing::Message() << b.l << "," << b.t << "," << b.r << "," << b.b);
        fill(kWhite);
        ellipse(dc, b.l, b.t, b.r, b.b);
        const double l = std::min(b.l, b.r), r = std::max(b.l, b.r);
        const double t = std::min(b.t, b.b), bt = std::max(b.t, b.b);
        std::set<std::pair<int, int>> expect;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                // An empty box covers no pixel, and the radius would make the divisions below
                // divide by zero.
                if (r == l || bt == t) continue;
                // Maps the pixel's centre to the unit circle. In the 10 x 10 box, pixel (1, 1)
                // gives 0.49 + 0.49 = 0.98 and is inside, while (0, 2) gives 0.81 + 0.25 = 1.06
                // and is outside. The small tolerance keeps a centre lying exactly on the edge
                // inside despite rounding.
                const double u = (x + 0.5 - (l + r) / 2) / ((r - l) / 2);
                const double v = (y + 0.5 - (t + bt) / 2) / ((bt - t) / 2);
                if (u * u + v * v <= 1.0 + 1e-12) expect.insert({x, y});
            }
        EXPECT_EQ(changed(), expect);
    }
}

TEST_F(GdiDraw, EllipseOutlineIsTheBorderOfItsPixels) {
    use_brush(get_stock_object(GRAY_BRUSH));
    ellipse(dc, 0, 0, 9, 7);
    EXPECT_EQ(picture(0, 0, 9, 7), (std::vector<std::string>{
                                       "..#####..",
                                       ".#ooooo#.",
                                       "#ooooooo#",
                                       "#ooooooo#",
                                       "#ooooooo#",
                                       ".#ooooo#.",
                                       "..#####..",
                                   }));
    // Wider pens thicken inwards and stay inside the box.
    fill(kWhite);
    use_pen(PS_SOLID, 3, rgb(0, 0, 0));
    ellipse(dc, 10, 10, 40, 30);
    for (auto [x, y] : changed()) {
        EXPECT_TRUE(x >= 10 && x < 40 && y >= 10 && y < 30);
    }
    EXPECT_EQ(surface().at(25, 20), kGrey);
    // On the middle row the pen of width 3 takes columns 10, 11 and 12, counted inwards from the
    // edge of the box.
    EXPECT_EQ(surface().at(12, 20), kBlack);
    EXPECT_EQ(surface().at(10, 20), kBlack);
}

TEST_F(GdiDraw, ArcRunsCounterClockwiseFromStartRayToEndRay) {
    // The whole outline, as the ellipse's pen draws it.
    select_object(dc, get_stock_object(NULL_BRUSH));
    ellipse(dc, 0, 0, 20, 20);
    const auto whole = changed();
    // From the right (3 o'clock) counter-clockwise to the top (12 o'clock): the upper right
    // quarter only, centre (10, 10).
    fill(kWhite);
    // The ray points lie outside the ellipse; what counts is their direction from the centre. The
    // centre (10, 10) is a corner between pixels, so the upper right quarter is columns 10 to 19
    // and rows 0 to 9.
    arc(dc, 0, 0, 20, 20, 30, 10, 10, -20);
    const auto quarter = changed();
    EXPECT_TRUE(quarter.count({19, 9}));
    EXPECT_TRUE(quarter.count({10, 0}));
    for (auto [x, y] : quarter) {
        EXPECT_GE(x, 10);
        EXPECT_LE(y, 9);
        EXPECT_TRUE(whole.count({x, y}));
    }
    // The other way round: the three other quarters, so the two arcs make the whole outline.
    fill(kWhite);
    arc(dc, 0, 0, 20, 20, 10, -20, 30, 10);
    auto rest = changed();
    EXPECT_TRUE(rest.count({0, 10}));
    EXPECT_TRUE(rest.count({10, 19}));
    // No pixel may belong to both arcs, and together they must give the whole outline, so the
    // pixels where the arcs meet go to exactly one of them.
    for (auto p : quarter) EXPECT_FALSE(rest.count(p));
    rest.insert(quarter.begin(), quarter.end());
    EXPECT_EQ(rest, whole);
    // Equal rays: the whole outline.
    fill(kWhite);
    arc(dc, 0, 0, 20, 20, 30, 10, 30, 10);
    EXPECT_EQ(changed(), whole);
}

std::vector<Point> pentagram(int cx, int cy, double radius) {
    std::vector<Point> p;
    // Visits every second corner of a regular pentagon, which makes the edges cross. The step from
    // 3 back to 0 is again two corners, so the closing edge fits the pattern. The angle starts at
    // -90 degrees because y grows downwards, which puts the first point at the top.
    for (int k : {0, 2, 4, 1, 3}) {
        const double a = -M_PI / 2 + k * 2 * M_PI / 5;
        p.push_back(Point{int32_t(std::lround(cx + radius * std::cos(a))),
                          int32_t(std::lround(cy + radius * std::sin(a)))});
    }
    return p;
}

TEST_F(GdiDraw, StarFillsByTheFillMode) {
    use_pen(PS_NULL, 1, 0);
    select_object(dc, get_stock_object(BLACK_BRUSH));
    const auto star = pentagram(30, 24, 20);
    polygon(dc, star.data(), 5);
    EXPECT_EQ(surface().at(30, 24), kWhite);  // the centre pentagon is crossed twice
    EXPECT_EQ(surface().at(30, 8), kBlack);   // the top point
    EXPECT_EQ(surface().at(14, 19), kBlack);  // the left point
    const size_t alternate = changed().size();
    fill(kWhite);
    // Answers the previous mode, which also shows that a new context starts with ALTERNATE. The
    // star's edges go round the centre twice in the same direction, so the winding count there is
    // 2 and the centre is filled.
    EXPECT_EQ(set_poly_fill_mode(dc, WINDING), ALTERNATE);
    polygon(dc, star.data(), 5);
    EXPECT_EQ(surface().at(30, 24), kBlack);
    // The centre pentagon has a corner radius of about 7.6 and so an area of about 139 pixels. The
    // margin of 50 asks for most of a filled centre without depending on how its edges round.
    EXPECT_GT(changed().size(), alternate + 50);
}

TEST_F(GdiDraw, PolygonFillMatchesRectangleAndSharedEdgesFillOnce) {
    use_pen(PS_NULL, 1, 0);
    select_object(dc, get_stock_object(BLACK_BRUSH));
    const Point square[] = {{2, 2}, {9, 2}, {9, 6}, {2, 6}};
    polygon(dc, square, 4);
    const auto by_polygon = changed();
    fill(kWhite);
    rectangle(dc, 2, 2, 9, 6);
    EXPECT_EQ(by_polygon, changed());
    // Two triangles on a shared slanted edge, drawn by exclusive-or: every pixel of the square
    // changes exactly once.
    fill(kWhite);
    // Inverting exposes both faults on the shared edge: a pixel filled by both triangles flips
    // back to white, and one filled by neither stays white. Either would be absent from changed().
    set_rop2(dc, R2_NOT);
    const Point a[] = {{10, 10}, {40, 10}, {40, 37}};
    const Point b[] = {{10, 10}, {40, 37}, {10, 37}};
    polygon(dc, a, 3);
    polygon(dc, b, 3);
    std::set<std::pair<int, int>> square_px;
    for (int y = 10; y < 37; ++y)
        for (int x = 10; x < 40; ++x) square_px.insert({x, y});
    EXPECT_EQ(changed(), square_px);
}

TEST_F(GdiDraw, PolyPolygonFillsAllContoursAsOneArea) {
    use_pen(PS_NULL, 1, 0);
    select_object(dc, get_stock_object(BLACK_BRUSH));
    // An outer square and an inner one, both clockwise, then the inner one reversed.
    const Point same[] = {{0, 0}, {30, 0}, {30, 30}, {0, 30}, {10, 10}, {20, 10}, {20, 20}, {10, 20}};
    const Point reversed[] = {{0, 0}, {30, 0}, {30, 30}, {0, 30}, {10, 10}, {10, 20}, {20, 20}, {20, 10}};
    const int32_t counts[] = {4, 4};
    struct Case {
        const Point* points;
        int32_t mode;
        bool hole;
    };
    // At (15, 15) a ray crosses two contours, an even number, so ALTERNATE leaves a hole in both
    // cases. WINDING adds directions: 1 + 1 = 2 fills the inner square, and 1 - 1 = 0 leaves it
    // open when the inner contour is reversed.
    const Case cases[] = {{same, ALTERNATE, true}, {same, WINDING, false}, {reversed, ALTERNATE, true},
                          {reversed, WINDING, true}};
    for (const Case& c : cases) {
        fill(kWhite);
        set_poly_fill_mode(dc, c.mode);
        ASSERT_TRUE(poly_polygon(dc, c.points, counts, 2));
        EXPECT_EQ(surface().at(15, 15), c.hole ? kWhite : kBlack);
        EXPECT_EQ(surface().at(5, 5), kBlack);
        EXPECT_EQ(surface().at(30, 15), kWhite);
    }
    // The pen outlines every contour.
    fill(kWhite);
    use_pen(PS_SOLID, 1, rgb(128, 128, 128));
    set_poly_fill_mode(dc, ALTERNATE);
    poly_polygon(dc, same, counts, 2);
    EXPECT_EQ(surface().at(10, 15), kGrey);
    EXPECT_EQ(surface().at(0, 15), kGrey);
    EXPECT_EQ(surface().at(15, 15), kWhite);
    EXPECT_EQ(surface().at(5, 15), kBlack);
    EXPECT_FALSE(poly_polygon(dc, same, counts, 0));
    // The second contour has a single point. One bad count refuses the whole call.
    const int32_t bad[] = {4, 1};
    EXPECT_FALSE(poly_polygon(dc, same, bad, 2));
}

TEST_F(GdiDraw, WidePenStampsSquaresAlongTheLine) {
    use_pen(PS_SOLID, 2, rgb(0, 0, 0));
    move_to(dc, 2, 2);
    line_to(dc, 6, 2);
    // The line's centres are x = 2 to 5. A stamp of width 2 covers the centre and the pixel before
    // it in both directions, which gives columns 1 to 5 and rows 1 to 2.
    EXPECT_EQ(picture(0, 0, 8, 4), (std::vector<std::string>{"........", ".#####..", ".#####..", "........"}));
}

TEST_F(GdiDraw, ClipAndViewportOriginMoveAndCutTheDrawing) {
    select_object(dc, get_stock_object(BLACK_BRUSH));
    Point old;
    ASSERT_TRUE(set_viewport_org(dc, 10, 5, &old));
    EXPECT_EQ(old.x, 0);
    // Logical (0, 0) is device (10, 5), and get_pixel below reads it back through the same origin.
    set_pixel(dc, 0, 0, rgb(0, 0, 0));
    EXPECT_EQ(surface().at(10, 5), kBlack);
    EXPECT_EQ(get_pixel(dc, 0, 0), rgb(0, 0, 0));
    // intersect_clip_rect is logical: (0, 0, 4, 3) is device (10, 5, 14, 8).
    intersect_clip_rect(dc, 0, 0, 4, 3);
    fill(kWhite);
    fill_rect(dc, Rect{-10, -10, 100, 100}, get_stock_object(BLACK_BRUSH));
    std::set<std::pair<int, int>> box;
    for (int y = 5; y < 8; ++y)
        for (int x = 10; x < 14; ++x) box.insert({x, y});
    EXPECT_EQ(changed(), box);
    // Logical (5, 0) is device (15, 5), which is on the surface but outside the clip. Both writing
    // and reading answer CLR_INVALID there.
    EXPECT_EQ(set_pixel(dc, 5, 0, rgb(0, 0, 0)), CLR_INVALID);
    EXPECT_EQ(get_pixel(dc, 5, 0), CLR_INVALID);
    // Clips only narrow; select_clip_rect replaces with device coordinates.
    intersect_clip_rect(dc, 2, 0, 40, 40);
    fill(kWhite);
    fill_rect(dc, Rect{-10, -10, 100, 100}, get_stock_object(BLACK_BRUSH));
    // The new rectangle starts at device column 12 and reaches far beyond the old clip, yet the
    // clip keeps its old right and bottom edges. Columns 12 and 13 by rows 5 to 7 make 6 pixels.
    EXPECT_EQ(changed().size(), 6u);
    // The viewport origin is still (10, 5). If it were applied to this rectangle, the pixel at (1,
    // 1) would stay white.
    Rect device{0, 0, 2, 2};
    select_clip_rect(dc, &device);
    fill(kWhite);
    fill_rect(dc, Rect{-10, -10, 100, 100}, get_stock_object(BLACK_BRUSH));
    EXPECT_EQ(changed().size(), 4u);
    EXPECT_EQ(surface().at(1, 1), kBlack);
    select_clip_rect(dc, nullptr);
    fill(kWhite);
    fill_rect(dc, Rect{-10, -10, 100, 100}, get_stock_object(BLACK_BRUSH));
    EXPECT_EQ(changed().size(), size_t(64 * 48));
}

// A fake window model: two windows, one of which can be destroyed.
Surface fakeSurfaces[2];
// Indexed by window handle minus one, like the surfaces: the handles are 1 and 2.
bool fakeAlive[2];
std::vector<std::pair<Hwnd, Rect>> fakeChanges;

// Answers null for handle 0, for an unknown window and for one marked as destroyed. Since the
// window is asked for by handle, a context made earlier finds out about a later destruction.
Surface* fake_lookup(Hwnd w) {
    if (w < 1 || w > 2 || !fakeAlive[w - 1]) return nullptr;
    return &fakeSurfaces[w - 1];
}
void fake_changed(Hwnd w, const Rect& r) { fakeChanges.push_back({w, r}); }

TEST_F(GdiDraw, WindowContextsDrawIntoTheLookedUpSurfaceAndReport) {
    gdi_set_window_surface_lookup(fake_lookup);
    gdi_set_surface_changed_hook(fake_changed);
    fakeSurfaces[0].resize(40, 30);
    fakeSurfaces[1].resize(40, 30);
    fakeAlive[0] = fakeAlive[1] = true;
    fakeChanges.clear();
    const Rect paint{5, 5, 20, 15};
    // The paint rectangle becomes the clip of the first context. The second gets null and may draw
    // on the whole window.
    Hdc w1 = gdi_create_window_dc(1, &paint);
    Hdc w2 = gdi_create_window_dc(2, nullptr);
    fill_rect(w1, Rect{0, 0, 40, 30}, get_stock_object(BLACK_BRUSH));
    // One call makes one report, and it names the clipped area (5, 5, 20, 15), not the larger
    // rectangle asked for.
    ASSERT_EQ(fakeChanges.size(), 1u);
    EXPECT_EQ(fakeChanges[0].first, 1u);
    EXPECT_EQ(fakeChanges[0].second.left, 5);
    EXPECT_EQ(fakeChanges[0].second.bottom, 15);
    EXPECT_EQ(fakeSurfaces[0].at(4, 4), kWhite);
    EXPECT_EQ(fakeSurfaces[0].at(5, 5), kBlack);
    EXPECT_EQ(fakeSurfaces[1].at(5, 5), kWhite);
    // A window context can be blitted into a memory bitmap and back.
    EXPECT_TRUE(bit_blt(dc, 0, 0, 40, 30, w1, 0, 0, SRCCOPY));
    EXPECT_EQ(surface().at(6, 6), kBlack);
    EXPECT_TRUE(bit_blt(w2, 0, 0, 40, 30, dc, 0, 0, SRCCOPY));
    EXPECT_EQ(fakeSurfaces[1].at(6, 6), kBlack);
    // Nothing drawn, nothing reported.
    fakeChanges.clear();
    get_pixel(w2, 1, 1);
    // This rectangle lies entirely outside the paint rectangle, so no pixel changes and no report
    // may follow. Reading a pixel must not report either.
    fill_rect(w1, Rect{30, 20, 40, 30}, get_stock_object(BLACK_BRUSH));
    EXPECT_TRUE(fakeChanges.empty());
    // A destroyed window: the context stays harmless.
    fakeAlive[1] = false;
    // Drawing on a destroyed window still succeeds without effect, since the context itself is
    // valid. Reading has no pixels to give, so get_pixel answers CLR_INVALID and a blit from the
    // window fails.
    EXPECT_TRUE(fill_rect(w2, Rect{0, 0, 40, 30}, get_stock_object(WHITE_BRUSH)));
    EXPECT_EQ(get_pixel(w2, 6, 6), CLR_INVALID);
    move_to(w2, 0, 0);
    line_to(w2, 30, 30);
    EXPECT_FALSE(bit_blt(dc, 0, 0, 40, 30, w2, 0, 0, SRCCOPY));
    EXPECT_TRUE(fakeChanges.empty());
    gdi_release_dc(w1);
    gdi_release_dc(w2);
    // After its release the context is no longer known, so the same kind of call now fails instead
    // of doing nothing.
    EXPECT_FALSE(fill_rect(w1, Rect{0, 0, 40, 30}, get_stock_object(BLACK_BRUSH)));
    // The lookup and the hook were set for the whole drawing layer, not for this fixture, so the
    // test takes them out again before others run.
    gdi_set_window_surface_lookup(nullptr);
    gdi_set_surface_changed_hook(nullptr);
}

TEST_F(GdiDraw, ObjectsAnswerWhatTheyReplaceAndDieHarmlessly) {
    const Hpen red = create_pen(PS_SOLID, 1, rgb(255, 0, 0));
    const Hgdiobj first = select_object(dc, red);
    EXPECT_EQ(first, get_stock_object(BLACK_PEN));
    EXPECT_EQ(select_object(dc, first), red);
    EXPECT_EQ(select_object(dc, red), first);
    // Deleted while selected: it still draws until it is deselected, then its handle is dead.
    EXPECT_TRUE(delete_object(red));
    move_to(dc, 0, 0);
    line_to(dc, 3, 0);
    EXPECT_EQ(get_pixel(dc, 1, 0), rgb(255, 0, 0));
    // The answer is still the deleted pen's handle. Taking the pen out of the context ends its
    // life, so the next attempt to select it gives 0.
    EXPECT_EQ(select_object(dc, first), red);
    EXPECT_EQ(select_object(dc, red), 0u);
    EXPECT_FALSE(delete_object(red));
    // Stock objects survive delete; stale and null handles do nothing.
    EXPECT_FALSE(delete_object(get_stock_object(GRAY_BRUSH)));
    EXPECT_NE(get_stock_object(GRAY_BRUSH), 0u);
    EXPECT_EQ(get_stock_object(99), 0u);
    EXPECT_EQ(select_object(dc, 0), 0u);
    EXPECT_EQ(create_pen(77, 1, 0), 0u);
    // A bitmap lives in one memory context at a time, and never in a window context.
    const Hdc other = create_compatible_dc(dc);
    // `bmp` is still selected in the fixture's own context, so a second memory context may not
    // take it.
    EXPECT_EQ(select_object(other, bmp), 0u);
    EXPECT_EQ(select_object(gdi_create_window_dc(1, nullptr), bmp), 0u);
    // A deleted context: every call is refused, its bitmap can move on.
    EXPECT_TRUE(delete_dc(dc));
    EXPECT_FALSE(delete_dc(dc));
    EXPECT_FALSE(line_to(dc, 5, 5));
    EXPECT_EQ(set_rop2(dc, R2_XORPEN), 0);
    EXPECT_NE(select_object(other, bmp), 0u);
    // Keeps the fixture's member naming a live context, now the one that holds its bitmap.
    dc = other;
}

TEST_F(GdiDraw, WildCoordinatesAreRefusedWithoutHanging) {
    select_object(dc, get_stock_object(BLACK_BRUSH));
    // The difference of these corners does not fit in 32 bits, so the range must be checked before
    // any width is computed.
    EXPECT_FALSE(ellipse(dc, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
    EXPECT_FALSE(rectangle(dc, -100000000, 0, 10, 10));
    const Point far[] = {{0, 0}, {INT32_MAX, 5}, {3, INT32_MIN}};
    EXPECT_FALSE(polygon(dc, far, 3));
    EXPECT_FALSE(polyline(dc, far, 3));
    // The far position is merely stored here; the test expects the refusal from the line_to that
    // would start from it.
    move_to(dc, INT32_MIN, 0);
    EXPECT_FALSE(line_to(dc, INT32_MAX, 40));
    // Within the limit, big shapes only cost their clipped part.
    EXPECT_TRUE(ellipse(dc, -16000000, -16000000, 16000000, 16000000));
    EXPECT_EQ(surface().at(30, 30), kBlack);
    move_to(dc, -16000000, 1);
    EXPECT_TRUE(line_to(dc, 16000000, 2));
    // A wide pen far longer than the surface: stamping a full 100000 x 100000 square at each of
    // the 16 million steps would never finish, so the work has to be limited to the clip. The line
    // starts where the previous one ended.
    use_pen(PS_SOLID, 100000, rgb(0, 0, 0));
    EXPECT_TRUE(line_to(dc, 0, 0));
}

}  // namespace
