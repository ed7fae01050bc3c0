// Exclusive-or shapes over a view: drawn twice they leave the picture exactly as it was, the zoom
// box stays inside the client area, and the handle and vertex hit tests pick what is in reach.
#include <array>
#include <functional>
#include <string>
#include <tuple>

#include "areas/rubber.h"
#include "tests/areas/area_view_fixture.h"

using namespace plat;

namespace {

class Rubber : public AreaView {};

TEST_F(Rubber, EveryShapeDrawnTwiceLeavesThePictureAsItWas) {
    // Guards against a shape that draws a pixel with a value its second drawing does not undo.
    areas.handleBox = {40, 30, 160, 120, 100, 75};
    areas.outlineBounds = {0, 0, 1000, 1000};
    set_outline({{20, 20}, {180, 30}, {100, 140}, {20, 20}});
    spline_add_point(30, 30, 0);
    spline_add_point(170, 120, 255);
    for (auto [x, y, pen] : {std::tuple{500, 0, 0}, {0, 1000, 255}, {1000, 1000, 255}, {500, 0, 255}})
        point_list_add(areas.shape, x, y, uint8_t(pen));
    const std::function<void()> shapes[] = {
        [&] { rubber_draw_rect(view, 30, 20, 150, 110); },
        [&] { rubber_draw_rect_handles(view, 150, 110, 30, 20); },
        [&] { rubber_draw_ishape(view, 150, 110, 30, 20); },
        [&] { rubber_draw_ellipse(view, 30, 20, 150, 110); },
        [&] { rubber_draw_roundrect(view, 30, 20, 150, 110); },
        [&] { rubber_draw_line(view, 199, 0, 0, 149); },
        [&] { outline_draw(view, 0); },
        [&] { outline_draw(view, 1); },
        [&] { outline_draw(view, 2); },
        [&] { curve_draw(view, 2); },
    };
    const std::vector<uint32_t> before = pixels();
    for (int16_t edit : {0, 1})
        for (int16_t roundness : {0, 50, 100}) {
            areas.areaEditMode = edit;
            areas.Roundness = roundness;
            for (size_t i = 0; i < std::size(shapes); ++i) {
                shapes[i]();
                EXPECT_NE(pixels(), before) << "shape " << i << " drew nothing";
                shapes[i]();
                ASSERT_EQ(pixels(), before) << "shape " << i << ", edit " << edit << ", roundness " << roundness;
            }
        }
    EXPECT_EQ(areas.outline.count, 4) << "drawing leaves the points as they were";
}

TEST_F(Rubber, TheZoomBoxIsHeldInsideTheClientAreaAndStillErasesItself) {
    const std::vector<uint32_t> before = pixels();
    rubber_draw_rect(view, -50, -40, 5000, 4000);
    EXPECT_NE(pixel(0, 75), before[75 * kWidth]) << "the left edge lies on column 0";
    EXPECT_NE(pixel(150, 0), before[150]) << "the top edge lies on row 0";
    rubber_draw_rect(view, -50, -40, 5000, 4000);
    EXPECT_EQ(pixels(), before);
}

TEST_F(Rubber, DrawingLeavesAPaintWaitingForTheViewToCome) {
    // Guards against an outline swallowing a paint the view still owes (a re-render after a resize).
    const Rect part{10, 10, 20, 20};
    invalidate_rect(view, &part, false);
    rubber_draw_line(view, 0, 0, 199, 149);
    Rect waiting;
    EXPECT_TRUE(get_update_rect(view, waiting));
    rubber_draw_line(view, 0, 0, 199, 149);
}

TEST_F(Rubber, EachVertexOfAClosedPolygonGetsOneMark) {
    // Guards against the closing copy of the first vertex marking it a second time, which by
    // exclusive-or would take its mark away.
    set_outline({{50, 40}, {150, 40}, {150, 110}, {50, 110}, {50, 40}});
    const std::vector<uint32_t> before = pixels();
    outline_draw(view, 2);
    for (Point v : {Point{50, 40}, Point{150, 40}, Point{150, 110}, Point{50, 110}}) {
        // A pixel of the mark's left edge that no outline edge crosses.
        const int32_t x = v.x - 3, y = v.y + (v.y == 40 ? 2 : -2);
        EXPECT_EQ(pixel(x, y) & 0xFFFFFFu, (before[size_t(y * kWidth + x)] ^ 0x7F7F7Fu) & 0xFFFFFFu)
            << v.x << "," << v.y;
    }
}

TEST(RubberHits, AHandleIsPickedWithinThreePixelsLeftColumnAndTopRowFirst) {
    app_state_reset();
    struct Case {
        HandleBox box;
        Point at;
        int32_t picked;  // -1: left unchanged
    };
    const HandleBox wide{10, 20, 110, 80, 60, 50};
    const HandleBox narrow{10, 20, 14, 80, 12, 50};  // the three columns within reach of each other
    const HandleBox flat{10, 20, 110, 24, 60, 22};
    const Case cases[] = {
        {wide, {13, 23}, 1},  {wide, {14, 20}, -1}, {wide, {60, 17}, 2},  {wide, {107, 20}, 3},
        {wide, {10, 53}, 4},  {wide, {57, 47}, 5},  {wide, {113, 50}, 6}, {wide, {10, 80}, 7},
        {wide, {60, 83}, 8},  {wide, {110, 77}, 9}, {wide, {60, 84}, -1}, {narrow, {12, 20}, 1},
        {narrow, {13, 50}, 4}, {flat, {60, 22}, 2}, {flat, {108, 23}, 3},
    };
    for (const Case& c : cases) {
        areas.handleBox = c.box;
        areas.areaPickedHandle = -1;
        rectangle_hit_handle(c.at.x, c.at.y);
        EXPECT_EQ(areas.areaPickedHandle, c.picked) << c.at.x << "," << c.at.y;
    }
    app_state_reset();
}

TEST(RubberHits, DraggingAHandleMovesItsEdgesAndTheCentreFollows) {
    app_state_reset();
    struct Case {
        int32_t handle;
        HandleBox after;
    };
    const HandleBox start{10, 20, 110, 80, 60, 50};
    const Point to{30, 40};
    const Case cases[] = {
        {1, {30, 40, 110, 80, 70, 60}},  {2, {10, 40, 110, 80, 60, 60}},  {3, {10, 40, 30, 80, 20, 60}},
        {4, {30, 20, 110, 80, 70, 50}},  {5, {-20, 10, 80, 70, 30, 40}},  {6, {10, 20, 30, 80, 20, 50}},
        {7, {30, 20, 110, 40, 70, 30}},  {8, {10, 20, 110, 40, 60, 30}},  {9, {10, 20, 30, 40, 20, 30}},
        {0, start},                      {10, start},
    };
    for (const Case& c : cases) {
        areas.handleBox = start;
        areas.areaPickedHandle = c.handle;
        rectangle_drag_handle(to.x, to.y);
        const HandleBox& h = areas.handleBox;
        EXPECT_EQ((std::array{h.left, h.top, h.right, h.bottom, h.centreX, h.centreY}),
                  (std::array{c.after.left, c.after.top, c.after.right, c.after.bottom, c.after.centreX, c.after.centreY}))
            << "handle " << c.handle;
    }
    app_state_reset();
}

TEST(RubberHits, TheEndsOfAClosedStrokeMoveTogetherAndAMiddleVertexAlone) {
    app_state_reset();
    // Two strokes: a closed triangle, then an open line.
    const struct {
        int32_t x, y;
        uint8_t pen;
    } points[] = {{10, 10, 0}, {50, 10, 255}, {30, 40, 255}, {10, 10, 255}, {100, 100, 0}, {140, 100, 255}};
    for (const auto& p : points) outline_add_point(p.x, p.y, p.pen);
    struct Case {
        Point at;
        int32_t picked, linked;
    };
    const Case cases[] = {
        {{11, 12}, 1, 4},     // the first point links the stroke's last
        {{52, 8}, 2, 0},      // a middle vertex
        {{102, 98}, 5, 6},    // the second stroke's first point
        {{139, 101}, 6, 5},   // its last point links its first
        {{70, 70}, -1, 5},    // nothing in reach: only the link changes
    };
    for (const Case& c : cases) {
        areas.areaPickedHandle = -1;
        outline_pick_vertex(c.at.x, c.at.y);
        EXPECT_EQ(areas.areaPickedHandle, c.picked) << c.at.x << "," << c.at.y;
        EXPECT_EQ(areas.linkedVertex, c.linked) << c.at.x << "," << c.at.y;
    }
    // The point coinciding with the first is found as the first: the scan stops there.
    outline_pick_vertex(10, 10);
    EXPECT_EQ(areas.areaPickedHandle, 1);
    app_state_reset();
}

}  // namespace
