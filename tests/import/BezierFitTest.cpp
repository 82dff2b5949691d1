// Bezier chains fitted to point lists, and the curve helpers of the image
// module (Bezier points, sampled closed polylines, Catmull-Rom spans).
#include "import/image/BezierFit.h"
#include "geometry/MathConstants.h"
#include "import/image/ImageProgress.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <cmath>

namespace {

using Hpoint = BezierFit::Hpoint;

std::vector<int> nodeIndices(const BezierFit& fit)
{
    std::vector<int> indices;
    for (const BezierFit::Node* node = fit.firstNode(); node; node = node->next)
        indices.push_back(node->index);
    return indices;
}

// n points on a circle of radius r.
std::vector<Hpoint> circlePoints(int n, double r)
{
    std::vector<Hpoint> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * Math::kPi * i / n;
        points.push_back({r * std::cos(a) + 50, r * std::sin(a) + 50});
    }
    return points;
}

} // namespace

TEST(BezierFit, StoringAndTheFirstNodes)
{
    BezierFit fit;
    EXPECT_EQ(fit.GetbezierNum(), 0);
    EXPECT_EQ(fit.GetFitMaxAllowSqDist(), 0.0);
    // Two points store nothing and fit nothing.
    fit.SetPoints(std::vector<Hpoint>{{0, 0}, {1, 1}}, true);
    fit.FitCurve(1.0);
    EXPECT_TRUE(fit.GetFitInterpret().empty());
    EXPECT_EQ(fit.GetbezierNum(), 0);
    // Three points are stored as four (closed) with nodes 0, 2 and 3.
    fit.SetPoints(std::vector<cv::Point>{{0, 0}, {10, 0}, {10, 10}}, true);
    fit.FitCurve(100.0);
    EXPECT_EQ(fit.GetFitInterpret().size(), 4u);
    EXPECT_EQ(nodeIndices(fit), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(fit.GetbezierNum(), 2);
    ASSERT_EQ(fit.GetFitResult().size(), 2u);
    EXPECT_EQ(fit.GetFitResult()[1][3].x, 0.0);

    // A tolerance not above 0 is refused and the results stay.
    EXPECT_FALSE(fit.SetFitMaxAllowSqDist(0.0));
    fit.FitCurve(-1.0);
    EXPECT_EQ(fit.GetbezierNum(), 2);
    EXPECT_EQ(fit.GetFitMaxAllowSqDist(), 100.0);
    // A tighter tolerance splits the first span at its worst point.
    fit.FitCurve(1.0);
    EXPECT_EQ(nodeIndices(fit), (std::vector<int>{0, 1, 2, 3}));
    fit.Clear();
    EXPECT_EQ(fit.GetbezierNum(), 0);
    EXPECT_TRUE(fit.GetFitInterpret().empty());
}

TEST(BezierFit, SpansFitWithinTheTolerance)
{
    for (const double tolerance : {4.0, 0.25, 0.01}) {
        BezierFit fit;
        const std::vector<Hpoint> points = circlePoints(64, 30);
        fit.SetPoints(points, true);
        fit.FitCurve(tolerance);
        const std::vector<Hpoint> curve = fit.GetFitInterpret();
        ASSERT_EQ(curve.size(), points.size() + 1);
        for (std::size_t k = 0; k < curve.size(); ++k) {
            const Hpoint& p = points[k % points.size()];
            EXPECT_LE(std::pow(curve[k].x - p.x, 2) + std::pow(curve[k].y - p.y, 2),
                      tolerance + 1e-9)
                << "tolerance " << tolerance << " point " << k;
        }
        // Segment ends are the nodes' points; segments chain.
        const auto segments = fit.GetFitResult();
        ASSERT_EQ(static_cast<int>(segments.size()), fit.GetbezierNum());
        for (std::size_t i = 1; i < segments.size(); ++i) {
            EXPECT_EQ(segments[i][0].x, segments[i - 1][3].x);
            EXPECT_EQ(segments[i][0].y, segments[i - 1][3].y);
        }
    }
}

TEST(BezierFit, SingleSpanRules)
{
    BezierFit fit;
    // Points on a line: the least-squares handles reproduce them exactly
    // enough that no split is needed.
    std::vector<Hpoint> line;
    for (int i = 0; i < 9; ++i)
        line.push_back({static_cast<double>(i), 0.0});
    fit.SetPoints(line, true);
    fit.FitInit();
    Hpoint ctrl[4];
    // Spans of up to three inner points take the points as handles.
    fit.SegmentFit(0, 1, ctrl);
    EXPECT_EQ(ctrl[1].x, 0.0);
    EXPECT_EQ(ctrl[2].x, 1.0);
    fit.SegmentFit(2, 4, ctrl);
    EXPECT_EQ(ctrl[1].x, 3.0);
    EXPECT_EQ(ctrl[2].x, 3.0);
    fit.SegmentFit(2, 5, ctrl);
    EXPECT_EQ(ctrl[1].x, 3.0);
    EXPECT_EQ(ctrl[2].x, 4.0);
    // The worst point: the earliest of equal distances.
    fit.BezierInterpret(0, 4, {{0, 0}, {0, 0}, {4, 0}, {4, 0}});
    int worst = -1;
    double distance = -1;
    fit.FindMaxSqDist(0, 0, worst, distance);
    EXPECT_EQ(worst, 0);
    fit.FindMaxSqDist(4, 2, worst, distance);
    EXPECT_EQ(worst, 4);
}

TEST(BezierFit, DrawingStopsAtTheBorder)
{
    BezierFit fit;
    fit.SetPoints(std::vector<Hpoint>{{1, 1}, {8, 1}, {8, 8}, {1, 8}}, true);
    fit.FitCurve(0.5);
    cv::Mat image(10, 10, CV_8UC3, cv::Scalar(0, 0, 0));
    cv::Scalar colour(10, 20, 30);
    fit.DrawResultOnMat(image, fit.GetbezierNum(), colour);
    EXPECT_EQ(cv::countNonZero(image.reshape(1)), 0);
    fit.DrawResultOnMat(image, 0, colour);
    EXPECT_EQ(image.at<cv::Vec3b>(1, 1), cv::Vec3b(10, 20, 30));
    cv::Mat small(4, 4, CV_8UC3, cv::Scalar(0, 0, 0));
    cv::Scalar other(1, 2, 3);
    fit.DrawResultOnMat(small, colour, other);
    EXPECT_EQ(small.at<cv::Vec3b>(1, 1), cv::Vec3b(10, 20, 30));
}

TEST(BezierFit, CurveHelpers)
{
    const std::vector<float> p =
        ImageProgress::calculate_bezier_point(0.5f, {0, 0}, {0, 4}, {4, 4}, {4, 0});
    ASSERT_EQ(p.size(), 2u);
    EXPECT_FLOAT_EQ(p[0], 2.0f);
    EXPECT_FLOAT_EQ(p[1], 3.0f);
    EXPECT_EQ(ImageProgress::convert_to_bezier({{0, 0}, {10, 0}, {0, 10}}, 1.0f).size(), 60u);
    EXPECT_TRUE(ImageProgress::convert_to_bezier({}, 1.0f).empty());
    // Each segment starts at its point.
    const auto samples = ImageProgress::convert_to_bezier({{0, 0}, {10, 0}, {0, 10}}, 1.0f);
    EXPECT_EQ(samples[20], (std::vector<float>{10, 0}));

    EXPECT_DOUBLE_EQ(ImageProgress::tj(1.0, {0, 0}, {3, 4}), 6.0);
    const std::vector<cv::Point2d> few = ImageProgress::catMullRomSpine({{1, 1}, {2, 2}, {3, 3}});
    EXPECT_EQ(few, (std::vector<cv::Point2d>{{0, 0}}));

    const std::vector<cv::Point2d> five = {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}};
    const auto first = ImageProgress::catMullRomSpine({five[0], five[1], five[2], five[3]});
    const auto second = ImageProgress::catMullRomSpine({five[1], five[2], five[3], five[4]});
    ASSERT_GE(first.size(), 10u);
    EXPECT_EQ(first.front(), cv::Point2d(10, 0));
    std::vector<cv::Point2d> expected = second;
    expected.insert(expected.end(), first.begin(), first.end());
    EXPECT_EQ(ImageProgress::catMullRomSpine(five), expected);

    // Coincident middle points give that point once; coincident outer
    // points give no undefined values.
    EXPECT_EQ(ImageProgress::catMullRomSpine({{0, 0}, {5.5, 5}, {5.5, 5}, {9, 9}}),
              (std::vector<cv::Point2d>{{5, 5}}));
    for (const cv::Point2d& q : ImageProgress::catMullRomSpine({{0, 0}, {0, 0}, {9, 0}, {9, 0}})) {
        EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
        EXPECT_GE(q.x, 0);
        EXPECT_LE(q.x, 9);
    }
}
