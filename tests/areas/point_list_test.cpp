// The growable point lists: growth keeps what was there, a failed growth drops only the new point
// and the next append tries again, and freeing leaves an empty list.
#include <gtest/gtest.h>

#include <climits>

#include "app/app_reset.h"
#include "areas/point_list.h"
#include "areas/state.h"
#include "core/memory.h"

namespace {

class PointLists : public ::testing::Test {
protected:
    void SetUp() override { app_state_reset(); }
    void TearDown() override { app_state_reset(); }
};

TEST_F(PointLists, GrowthKeepsEveryPointAndFollowsTheCapacityRule) {
    const int32_t capacities[] = {256, 768, 1792, 3840};
    int32_t next = 0;
    for (int32_t i = 0; i < 3000; ++i) {
        ASSERT_EQ(outline_add_point(i, -i, uint8_t(i & 1 ? 255 : 0)), i + 1);
        if (i == 0 || i == 256 || i == 768 || i == 1792) EXPECT_EQ(areas.outline.capacity, capacities[next++]) << i;
    }
    for (int32_t i = 0; i < 3000; ++i) {
        ASSERT_EQ(areas.outline.x[i], i);
        ASSERT_EQ(areas.outline.y[i], -i);
        ASSERT_EQ(areas.outline.pen[i], i & 1 ? 255 : 0);
    }
    EXPECT_EQ(memPlacesInUse, 3) << "the old arrays are released when the list grows";
}

TEST_F(PointLists, EmptyingByCountKeepsTheArrays) {
    for (int32_t i = 0; i < 300; ++i) spline_add_point(i, i, 255);
    int32_t* const x = areas.spline.x;
    areas.spline.count = 0;
    EXPECT_EQ(spline_add_point(7, 8, 0), 1);
    EXPECT_EQ(areas.spline.x, x);
    EXPECT_EQ(areas.spline.capacity, 768);
}

TEST_F(PointLists, FreeingReleasesTheArraysAndEmptiesTheList) {
    spline_free();  // never used: nothing to release
    EXPECT_EQ(areas.spline.capacity, 0);
    spline_add_point(1, 2, 0);
    spline_free();
    EXPECT_EQ(areas.spline.x, nullptr);
    EXPECT_EQ(areas.spline.count, 0);
    EXPECT_EQ(areas.spline.capacity, 0);
    EXPECT_EQ(memPlacesInUse, 0);
    EXPECT_EQ(spline_add_point(3, 4, 0), 1) << "a freed list starts again";
}

TEST_F(PointLists, AGrowthPastTheLargestListDropsThePointAndKeepsTheRest) {
    PointList list{nullptr, nullptr, nullptr, 0, 0, "xtst", "ytst", "mtst"};
    ASSERT_EQ(point_list_add(list, 1, 1, 0), 1);
    const PointList real = list;
    // Full at a size whose next growth no 32-bit count can hold.
    list.count = list.capacity = INT32_MAX / 2 + 1;
    EXPECT_EQ(point_list_add(list, 2, 2, 255), INT32_MAX / 2 + 1) << "nothing is added";
    EXPECT_EQ(list.x, real.x) << "the arrays stay";
    list.count = real.count;
    list.capacity = real.capacity;
    EXPECT_EQ(point_list_add(list, 2, 2, 255), 2) << "a later append with room succeeds";
    EXPECT_EQ(list.x[0], 1);
    point_list_free(list);
}

}  // namespace
