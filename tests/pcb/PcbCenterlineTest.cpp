// The centreline between two nested contours: outer and inner, nesting,
// spacing and its evenness, the inward offset, its orientation and the
// midway check, with the resampling and measures they use.

#include "pcb/services/outline/PCBOutlineCenterlineGeometry.h"
#include "pcb/services/outline/PCBOutlineContourExtraction.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>

namespace {

// The area is read from the stored points, because the argument is already moved from. It is
// positive for a counter-clockwise contour.
PCBOutlineContour contourOf(QList<glm::dvec2> points)
{
    PCBOutlineContour contour;
    contour.points = std::move(points);
    contour.signedArea = polygonSignedArea(contour.points);
    return contour;
}

// With 720 corners at radius 50 the edges lie at most 0.0005 inside the true circle, well below
// the tolerances used here. The first point is not repeated at the end.
PCBOutlineContour circle(double radius, glm::dvec2 centre = {0, 0}, bool clockwise = false)
{
    QList<glm::dvec2> points;
    const int n = 720;
    for (int i = 0; i < n; ++i) {
        const double a = (clockwise ? -1.0 : 1.0) * 2.0 * M_PI * i / n;
        points.append(centre + radius * glm::dvec2(std::cos(a), std::sin(a)));
    }
    return contourOf(points);
}

// Counter-clockwise from the lower left corner and left open; the resampling test relies on that
// starting corner.
PCBOutlineContour square(double side, glm::dvec2 centre = {0, 0})
{
    const double h = side / 2.0;
    return contourOf({centre + glm::dvec2(-h, -h), centre + glm::dvec2(h, -h),
                      centre + glm::dvec2(h, h), centre + glm::dvec2(-h, h)});
}

// The message for a pair that must be refused.
QString failure(const PCBOutlineContour& a, const PCBOutlineContour& b)
{
    PCBOutlineCenterline result;
    QString message;
    EXPECT_FALSE(buildOutlineCenterline(a, b, result, message));
    return message;
}

} // namespace

TEST(PcbCenterline, ConcentricCirclesGiveTheMiddleCircleInEitherOrder)
{
    const PCBOutlineContour outer = circle(50);
    const PCBOutlineContour inner = circle(48);
    for (bool swapped : {false, true}) {
        PCBOutlineCenterline result;
        QString message;
        ASSERT_TRUE(buildOutlineCenterline(swapped ? inner : outer, swapped ? outer : inner, result,
                                           message))
            << message.toStdString();
        // 50 - 48, compared as text with three decimals, so the small error of the polygons does
        // not matter.
        EXPECT_EQ(QString::number(result.spacing, 'f', 3), "2.000");
        // The areas tell which contour was taken as outer, whatever the order of the arguments and
        // the direction of turning.
        EXPECT_NEAR(std::abs(result.outer.signedArea), std::abs(outer.signedArea), 1e-9);
        EXPECT_NEAR(std::abs(result.inner.signedArea), std::abs(inner.signedArea), 1e-9);
        for (const glm::dvec2& p : result.points)
            EXPECT_NEAR(glm::length(p), 49.0, 0.01);
        EXPECT_TRUE(isCounterClockwise(result.points));
    }
}

TEST(PcbCenterline, TheCentrelineTurnsLikeTheOuterContour)
{
    PCBOutlineCenterline result;
    QString message;
    ASSERT_TRUE(
        buildOutlineCenterline(circle(50, {}, true), circle(48, {}, true), result, message));
    EXPECT_LT(polygonSignedArea(result.points), 0.0);
}

TEST(PcbCenterline, Failures)
{
    // Facing sides are 2 mm apart, but an outer corner is 2 * sqrt(2) = 2.828 from the inner one,
    // hence the 0.828.
    EXPECT_EQ(failure(square(100), square(96)),
              "The spacing between the two contours is not sufficiently uniform (maximum "
              "deviation 0.828 mm; allowed 0.300 mm).");
    const QString nested = "The two selected contours must be nested without crossing each other.";
    // With equal areas, size cannot tell outer from inner, and the pair must still be refused as
    // not nested.
    EXPECT_EQ(failure(square(10), square(10, {50, 0})), nested) << "equal areas apart";
    EXPECT_EQ(failure(square(10), square(20, {50, 0})), nested) << "different sizes apart";
    // The gap is only 0.005 mm.
    EXPECT_EQ(failure(circle(50), circle(49.995)),
              "The spacing between the selected contours is too small to form a centerline.");
    // Still nested, but the gaps are 8 mm on the left, 2 on the right and 5 above and below.
    EXPECT_TRUE(failure(square(100), square(90, {3, 0}))
                    .startsWith("The spacing between the two contours is not sufficiently "
                                "uniform"))
        << "shifted by 3 mm";
}

TEST(PcbCenterline, ResamplingAndMeasures)
{
    // Two samples per millimetre, held between 64 and 512: perimeter 10 would give 20, 1000 would
    // give 2000, and 200 gives 400.
    EXPECT_EQ(resamplePolygon(square(2.5).points).size(), 64) << "perimeter 10";
    EXPECT_EQ(resamplePolygon(square(250).points).size(), 512) << "perimeter 1000";
    EXPECT_EQ(resamplePolygon(square(50).points).size(), 400);
    // Fewer than two points have no length to sample.
    EXPECT_TRUE(resamplePolygon({}).isEmpty());
    EXPECT_TRUE(resamplePolygon({{1, 1}}).isEmpty());
    const QList<glm::dvec2> samples = resamplePolygon(square(50).points);
    EXPECT_EQ(samples.front(), glm::dvec2(-25, -25));
    // One step of 200 / 400 = 0.5 along the lower edge from -25.
    EXPECT_NEAR(samples[1].x, -24.5, 1e-12);

    EXPECT_DOUBLE_EQ(distanceToPolygon(square(10).points, 0, 0), 5.0);
    // Without the edge from the last point back to the first, the nearest point would be a corner,
    // 5.83 away.
    EXPECT_DOUBLE_EQ(distanceToPolygon(square(10).points, -8, 0), 3.0) << "the closing edge";
    // No edge leaves the largest double, so any real distance is smaller.
    EXPECT_EQ(distanceToPolygon({}, 0, 0), 1.7976931348623157e308);

    // An empty list gives 0 rather than failing; an even count takes the mean of the middle two,
    // here 2 and 3.
    EXPECT_EQ(medianOf({}), 0.0);
    EXPECT_EQ(medianOf({3, 1, 2}), 2.0);
    EXPECT_EQ(medianOf({4, 1, 3, 2}), 2.5);

    EXPECT_TRUE(pointInPolygon(square(10).points, 1, 1));
    EXPECT_FALSE(pointInPolygon(square(10).points, 6, 0));
    EXPECT_FALSE(pointInPolygon({}, 0, 0));

    // Two points enclose no area, and zero counts as counter-clockwise.
    EXPECT_TRUE(isCounterClockwise({{0, 0}, {1, 1}}));
    EXPECT_TRUE(isCounterClockwise(square(10).points));
    EXPECT_FALSE(isCounterClockwise(circle(5, {}, true).points));
}
