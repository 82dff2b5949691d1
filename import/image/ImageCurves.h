#pragma once
// Curve helpers over point lists: a cubic Bezier evaluator over coordinate
// vectors, a closed polyline sampled as Bezier segments, and a chordal
// Catmull-Rom spline sampler.

#include <opencv2/core/types.hpp>

#include <vector>

namespace imagecurves {

// s^3 p0 + 3 s^2 t p1 + 3 s t^2 p2 + t^3 p3 per component of p0 (s = 1 - t);
// a component missing from another point counts as 0.
std::vector<float> bezierPoint(float t, const std::vector<float>& p0, const std::vector<float>& p1,
                               const std::vector<float>& p2, const std::vector<float>& p3);
// Twenty samples (t = 0 .. 0.95) of one segment from each point to the next,
// the last back to the first.
std::vector<std::vector<float>>
closedPolylineToBezier(const std::vector<std::vector<float>>& points, float smooth);
// ti + |pj - pi|.
double knotStep(double ti, const cv::Point2d& pi, const cv::Point2d& pj);
// Samples of the span P1..P2 of every window of four points, the last
// window's first, each point rounded down. Fewer than four points give the
// single point (0, 0).
std::vector<cv::Point2d> catmullRom(const std::vector<cv::Point2d>& points);

} // namespace imagecurves
