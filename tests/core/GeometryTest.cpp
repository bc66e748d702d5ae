/*
 * Pins down the integer arithmetic of points and rectangles: rounding, angles, edge order,
 * containment, unions, clamping and centring. The alias edges takes left, top, right and bottom,
 * whereas the Rect constructor takes a position and a size. The tests share no state.
 */
#include "core/Rect.h"

#include <gtest/gtest.h>

#include <numbers>
#include <sstream>

namespace velk {
namespace {

constexpr auto edges = Rect::fromEdges;

TEST(Point, ScalingTruncatesACopyButRoundsToEvenInPlace) {
    Point point(3, 7);
    // The products are 1.5 and 3.5. The copy drops the fraction, giving 1 and 3, while *= goes to
    // the even neighbour, giving 2 and 4.
    EXPECT_EQ(point * 0.5f, Point(1, 3));
    EXPECT_EQ(-point / 2.0f, Point(-1, -3));
    EXPECT_EQ(point *= 0.5f, Point(2, 4));
}

TEST(Point, AnglesRunClockwiseFromStraightDown) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const std::pair<Point, float> cases[] = {{{0, 10}, 0.0f}, {{-10, 10}, kPi / 4}, {{-10, 0}, kPi / 2},
                                             {{0, -10}, kPi}, {{10, 0}, -kPi / 2},  {{10, -10}, -3 * kPi / 4},
                                             {{0, 0}, 0.0f}};
    for (const auto& [offset, angle] : cases) EXPECT_FLOAT_EQ(Point(5, 5).angleTo(Point(5, 5) + offset), angle);
}

TEST(Rect, ANegativeSizeIsNormalised) {
    EXPECT_EQ(Rect(10, 10, -4, 6), edges(6, 10, 10, 16));
    EXPECT_EQ(-edges(1, 2, 3, 4), edges(-3, -4, -1, -2));
    // The products -0.5, -1.5, -2.5 and -3.5 round to 0, -2, -2 and -4, and the negative factor
    // then swaps opposite edges.
    EXPECT_EQ(edges(1, 3, 5, 7) * -0.5f, edges(-2, -4, 0, -2));
    // The width is 1 - 5 = -4, so the extent reaches from -4 to 0 instead of starting at 0.
    EXPECT_EQ(edges(5, 5, 1, 9).getExtent(), edges(-4, 0, 0, 4));
}

TEST(Rect, EdgesCountAsInside) {
    const Rect square(0, 0, 10, 10);
    EXPECT_TRUE(square.contains(Point(10, 10)));
    EXPECT_FALSE(square.contains(Point(11, 10)));
    EXPECT_TRUE(square.intersects(edges(10, 0, 20, 10)));
    EXPECT_FALSE(square.intersects(edges(11, 0, 20, 10)));
    EXPECT_TRUE(square.getIntersection(edges(10, 0, 20, 10)).isEmpty());
}

TEST(Rect, AUnionIgnoresTheUnsetRectangleButUnitingDoesNot) {
    Rect unset;
    EXPECT_EQ(unset.getUnion(edges(3, 4, 5, 6)), edges(3, 4, 5, 6));
    EXPECT_EQ(edges(3, 4, 5, 6).getUnion(unset), edges(3, 4, 5, 6));
    // Here the unset rectangle counts as a point at the origin, which pulls left and top to 0.
    unset.unite(edges(3, 4, 5, 6));
    EXPECT_EQ(unset, edges(0, 0, 5, 6));
}

TEST(Rect, ConstrainingMovesItInsideAndShrinksItOnlyIfItMust) {
    // The third case is 200 wide and is cut to 100, but its height of 10 fits, so it only moves up
    // by 5.
    const std::pair<Rect, Rect> cases[] = {{edges(90, 0, 130, 20), edges(60, 0, 100, 20)},
                                           {edges(-5, -5, 5, 5), edges(0, 0, 10, 10)},
                                           {edges(50, 95, 250, 105), edges(0, 90, 100, 100)}};
    for (auto [rect, expected] : cases) {
        rect.constrainTo({0, 0, 100, 100});
        EXPECT_EQ(rect, expected);
    }
}

TEST(Rect, CentringHitsThePointOnEitherSideOfTheOrigin) {
    for (const Point point : {Point(20, 30), Point(-20, -30), Point(0, 0), Point(-1, 1)}) {
        Rect rect(3, -9, 5, 7);
        rect.centerOn(point);
        EXPECT_EQ(rect.getCenter(), point);
        EXPECT_EQ(rect.getExtent(), Rect(0, 0, 5, 7));
    }
}

TEST(Rect, SizesCompareInBothDirectionsAtOnce) {
    const Rect wide(0, 0, 10, 2);
    const Rect tall(50, 50, 2, 10);
    // An order holds only if width and height agree on it, so a false < does not imply >=.
    EXPECT_FALSE(wide < tall || wide > tall || wide <= tall || wide >= tall);
    EXPECT_TRUE(wide.isNarrowerOrShorter(tall) && wide.isWiderOrTaller(tall));
    EXPECT_TRUE(wide <= Rect(7, 7, 10, 3));
    EXPECT_FALSE(wide < Rect(7, 7, 10, 3));
}

TEST(Rect, PrintsItsCorners) {
    std::ostringstream text;
    text << Rect(0, -1, 100, 21);
    EXPECT_EQ(text.str(), "(0,-1)-(100,20)");
}

}  // namespace
}  // namespace velk
