/*
 * Checks the arithmetic that keeps a four-axis toolpath clear of the rotary head, without any
 * widget. Two positions come from the machine layout, the head's right edge and the four-axis
 * origin, and every offset is measured from the latter. The stock's end sits 42 minus the
 * insertion depth right of the head, while the toolpath's lowest X should be at least 45 right of
 * it. The same 45 serves the recommendation, the warning and the raising, so the cases check that
 * these agree at the boundary.
 */
#include "ui/jobsetup/FourAxisClearance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace four_axis_clearance;

// Only X varies between cases; Y is a fixed, non-empty range.
ToolpathExtent xExtent(double xmin, double xmax)
{
    ToolpathExtent e;
    e.xmin = xmin;
    e.xmax = xmax;
    e.ymin = -10;
    e.ymax = 10;
    return e;
}

// Reverse jaws seat the stock at a fixed depth, 5 or 10, whatever was typed. Standard jaws use the
// typed depth held to 0 .. 13.5, and NaN becomes the full 13.5.
TEST(FourAxisClearance, InsertionDepthPerJawSetup)
{
    struct Case
    {
        MachineDiagramRotaryMount mount;
        double typed;
        double depth;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {MachineDiagramRotaryMount::ReverseOuterTooth, 13.5, 5},
        {MachineDiagramRotaryMount::ReverseOuterTooth, 2, 5},
        {MachineDiagramRotaryMount::ReverseInnerTooth, 2, 10},
        {MachineDiagramRotaryMount::Standard, 7.25, 7.25},
        {MachineDiagramRotaryMount::Standard, 0, 0},
        {MachineDiagramRotaryMount::Standard, 13.5, 13.5},
        {MachineDiagramRotaryMount::Standard, 20, 13.5},
        {MachineDiagramRotaryMount::Standard, -3, 0},
        {MachineDiagramRotaryMount::Standard, nan, 13.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(insertionDepth(c.mount, c.typed), c.depth)
            << static_cast<int>(c.mount) << " typed " << c.typed;
}

TEST(FourAxisClearance, BuiltInLayoutGivesStockOffsetAndRecommendation)
{
    const MachineConfig layout; // anchor1 X -360.158, width 15, head 7, rotation X -8
    // Head right is anchor 1 minus its width plus the head: -360.158 - 15 + 7 = -368.158. The
    // origin is -360.158 - 8, the same X, so the two cancel in the offsets below.
    EXPECT_NEAR(rotaryHeadRightX(layout), -368.158, 1e-9);
    EXPECT_NEAR(fourAxisOriginX(layout), -368.158, 1e-9);
    for (double depth : {5.0, 10.0, 0.0, 13.5})
        EXPECT_NEAR(stockOriginOffsetX(layout, depth), 42 - depth, 1e-9) << depth;
    // A program starting left of its origin needs more room, 65 for -20; one starting at 60 may
    // have its origin at -15.
    for (double xmin : {0.0, 12.5, -20.0, 60.0})
        EXPECT_NEAR(recommendedOriginOffsetX(layout, xExtent(xmin, xmin + 30)), 45 - xmin, 1e-9)
            << xmin;
}

TEST(FourAxisClearance, OtherLayoutMovesEveryFigureWithTheHead)
{
    // Here the head's edge and the origin lie 25 apart, so a formula that took them as equal would
    // fail: the results are 62 and 68.
    MachineConfig layout;
    layout.anchor1X = -300;
    layout.anchorWidth = 10;
    layout.fourAxisLayout3 = 30; // a long head
    layout.rotationOffsetX = -5;
    // Head right -280, four-axis origin -305.
    EXPECT_NEAR(stockOriginOffsetX(layout, 5), -280 + 42 - 5 + 305, 1e-9);
    EXPECT_NEAR(recommendedOriginOffsetX(layout, xExtent(2, 50)), -280 + 45 - 2 + 305, 1e-9);
}

TEST(FourAxisClearance, BelowClearanceAtTheBoundary)
{
    const MachineConfig layout;
    const double origin = fourAxisOriginX(layout);
    // With the lowest X at -5, an origin offset of 50 puts it 45 from the head, and 49.999 puts it
    // at 44.999.
    const ToolpathExtent e = xExtent(-5, 80);
    // The lowest X exactly 45 right of the head is allowed; a hair less is not.
    EXPECT_FALSE(isToolpathBelowClearance(layout, origin + 50, e));
    EXPECT_TRUE(isToolpathBelowClearance(layout, origin + 49.999, e));
    EXPECT_FALSE(isToolpathBelowClearance(layout, origin + 80, e));
    EXPECT_TRUE(isToolpathBelowClearance(layout, origin, e));
}

TEST(FourAxisClearance, NoXExtentIsNeverBelowClearanceNorRaised)
{
    const MachineConfig layout;
    const double origin = fourAxisOriginX(layout);
    // Zero, equal and reversed bounds all count as no extent, so the given offset 3 comes back
    // unchanged.
    for (const ToolpathExtent& e : {xExtent(0, 0), xExtent(10, 10), xExtent(20, 5)}) {
        EXPECT_FALSE(isToolpathBelowClearance(layout, origin, e));
        EXPECT_DOUBLE_EQ(raisedOriginOffsetX(layout, e, 3), 3);
    }
}

TEST(FourAxisClearance, RaisedOffsetOnlyEverRaises)
{
    const MachineConfig layout;
    const ToolpathExtent e = xExtent(5, 60); // recommended 40
    EXPECT_NEAR(raisedOriginOffsetX(layout, e, 0), 40, 1e-9);
    EXPECT_NEAR(raisedOriginOffsetX(layout, e, 39.5), 40, 1e-9);
    EXPECT_DOUBLE_EQ(raisedOriginOffsetX(layout, e, 40), 40);
    EXPECT_DOUBLE_EQ(raisedOriginOffsetX(layout, e, 75), 75);
    // The raised offset itself is no longer below the clearance.
    const double raised = raisedOriginOffsetX(layout, e, 0);
    // The raised offset lands on the boundary itself, so the check must accept it, or the user
    // would be warned about the value just recommended.
    EXPECT_FALSE(isToolpathBelowClearance(layout, fourAxisOriginX(layout) + raised, e));
}

} // namespace
