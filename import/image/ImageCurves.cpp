#include "import/image/ImageCurves.h"

#include <cmath>
#include <iostream>

namespace {

float component(const std::vector<float>& p, std::size_t i)
{
    return i < p.size() ? p[i] : 0.0f;
}

// The samples of the span P1..P2 of one window, t from t1 by (t2 - t1) / 10
// while t <= t2.
std::vector<cv::Point2d> windowSamples(const cv::Point2d& p0, const cv::Point2d& p1,
                                       const cv::Point2d& p2, const cv::Point2d& p3)
{
    const double t0 = 0.0;
    const double t1 = imagecurves::knotStep(t0, p0, p1);
    const double t2 = imagecurves::knotStep(t1, p1, p2);
    const double t3 = imagecurves::knotStep(t2, p2, p3);
    // Coincident middle points: the span is that one point (the step would
    // be zero and never pass t2).
    if (t2 == t1)
        return {cv::Point2d(std::floor(p1.x), std::floor(p1.y))};
    // A zero outer knot interval takes the limit of its blend, the end point
    // it shrinks to, instead of dividing by zero.
    auto lerp = [](double ta, double tb, const cv::Point2d& a, const cv::Point2d& b, double t,
                   const cv::Point2d& whenEqual) {
        if (tb == ta)
            return whenEqual;
        return (tb - t) / (tb - ta) * a + (t - ta) / (tb - ta) * b;
    };
    std::vector<cv::Point2d> samples;
    const double h = (t2 - t1) / 10.0;
    for (double t = t1; t <= t2; t += h) {
        const cv::Point2d a1 = lerp(t0, t1, p0, p1, t, p1);
        const cv::Point2d a2 = lerp(t1, t2, p1, p2, t, p1);
        const cv::Point2d a3 = lerp(t2, t3, p2, p3, t, p2);
        const cv::Point2d b1 = (t2 - t) / (t2 - t0) * a1 + (t - t0) / (t2 - t0) * a2;
        const cv::Point2d b2 = (t3 - t) / (t3 - t1) * a2 + (t - t1) / (t3 - t1) * a3;
        const cv::Point2d c = (t2 - t) / (t2 - t1) * b1 + (t - t1) / (t2 - t1) * b2;
        samples.emplace_back(std::floor(c.x), std::floor(c.y));
    }
    return samples;
}

} // namespace

namespace imagecurves {

std::vector<float> bezierPoint(float t, const std::vector<float>& p0, const std::vector<float>& p1,
                               const std::vector<float>& p2, const std::vector<float>& p3)
{
    const float s = 1.0f - t;
    std::vector<float> out(p0.size());
    for (std::size_t i = 0; i < p0.size(); ++i)
        out[i] = s * s * s * p0[i] + 3.0f * s * s * t * component(p1, i) +
                 3.0f * s * t * t * component(p2, i) + t * t * t * component(p3, i);
    return out;
}

std::vector<std::vector<float>>
closedPolylineToBezier(const std::vector<std::vector<float>>& points, float smooth)
{
    const std::size_t n = points.size();
    std::vector<std::vector<float>> handles;
    handles.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::vector<float>& prev = points[(i + n - 1) % n];
        const std::vector<float>& cur = points[i];
        const std::vector<float>& next = points[(i + 1) % n];
        const std::vector<float>& next2 = points[(i + 2) % n];
        std::vector<float> h1(cur.size()), h2(cur.size());
        for (std::size_t k = 0; k < cur.size(); ++k) {
            h1[k] = (component(next, k) - component(prev, k) + cur[k]) / 6.0f * smooth;
            h2[k] = (component(next, k) - component(next2, k) + cur[k]) / 6.0f * smooth;
        }
        handles.push_back(std::move(h1));
        handles.push_back(std::move(h2));
    }
    std::vector<std::vector<float>> samples;
    samples.reserve(20 * n);
    for (std::size_t i = 0; i < n; ++i)
        for (float t = 0.0f; t <= 1.0f; t = static_cast<float>(static_cast<double>(t) + 0.05))
            samples.push_back(
                bezierPoint(t, points[i], handles[2 * i], handles[2 * i + 1], points[(i + 1) % n]));
    return samples;
}

double knotStep(double ti, const cv::Point2d& pi, const cv::Point2d& pj)
{
    return ti + std::hypot(pj.x - pi.x, pj.y - pi.y);
}

std::vector<cv::Point2d> catmullRom(const std::vector<cv::Point2d>& points)
{
    if (points.size() < 4) {
        std::cout << "The number of input points must >4" << std::endl;
        return {cv::Point2d(0, 0)};
    }
    std::vector<cv::Point2d> result;
    for (std::size_t b = 0; b + 3 < points.size(); ++b) {
        const std::vector<cv::Point2d> window =
            windowSamples(points[b], points[b + 1], points[b + 2], points[b + 3]);
        result.insert(result.begin(), window.begin(), window.end());
    }
    return result;
}

} // namespace imagecurves
