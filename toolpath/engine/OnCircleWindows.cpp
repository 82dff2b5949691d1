#include "toolpath/engine/OnCircleWindows.h"

#include "toolpath/engine/HyperFit.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace {

glm::dvec2 wrapped(const std::vector<glm::dvec2>& run, int i)
{
    const int n = static_cast<int>(run.size());
    return run[static_cast<size_t>(((i % n) + n) % n)];
}

glm::dvec2 chordMiddle(const std::vector<glm::dvec2>& run, int k)
{
    const glm::dvec2& a = run[static_cast<size_t>(k)];
    const glm::dvec2& b = run[static_cast<size_t>(k + 1)];
    return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
}

// A window's circle and how far, at most, the single-precision deviation
// of a point about it can lie from the exact one.
struct WindowCircle
{
    double cx = 0.0;
    double cy = 0.0;
    double r = 0.0;
    float fx = 0.0f;
    float fy = 0.0f;
    float fr = 0.0f;
    double rounding = 0.0;

    float deviation(const glm::dvec2& p) const { return radialDeviation(p.x, p.y, fx, fy, fr); }
};

// Searches the windows of one run. The means of the current start's
// window are summed point by point in index order, as Data::means sums
// them, so growing the window adds one point to the sums.
class WindowSearch
{
public:
    explicit WindowSearch(const std::vector<glm::dvec2>& run) : run_(run)
    {
        for (const glm::dvec2& p : run)
            largest_ = std::max({largest_, std::abs(p.x), std::abs(p.y)});
    }

    // Whether the m points from `start` lie on their circle as
    // FitHelper::fitWindow measures it (sigma below kFitOnCircle).
    bool onCircle(int start, int m)
    {
        // A window clamped at the run's end is asked again as the length
        // it may grow to rises: it is the same window, with the same answer.
        if (start != lastStart_ || m != lastCount_) {
            lastStart_ = start;
            lastCount_ = m;
            lastOnCircle_ = measure(start, m);
        }
        return lastOnCircle_;
    }

private:
    bool measure(int start, int m)
    {
        const WindowCircle circle = fit(start, m);
        if (std::isnan(circle.r) || circle.r > 20000.0)
            return false;
        const int end = start + m;
        const bool referenced = haveReference_ && start >= refStart_ && start < refEnd_;
        const int coveredEnd = referenced ? std::min(end, refEnd_) : start;

        // The points and midpoints the reference window does not hold.
        float outside = 0.0f;
        float outsideAboutReference = 0.0f;
        for (int i = coveredEnd; i < end; ++i) {
            outside = std::max(outside, circle.deviation(run_[static_cast<size_t>(i)]));
            if (referenced)
                outsideAboutReference = std::max(
                    outsideAboutReference, reference_.deviation(run_[static_cast<size_t>(i)]));
        }
        for (int k = std::max(start, coveredEnd - 1); k + 1 < end; ++k) {
            outside = std::max(outside, circle.deviation(chordMiddle(run_, k)));
            if (referenced)
                outsideAboutReference =
                    std::max(outsideAboutReference, reference_.deviation(chordMiddle(run_, k)));
        }
        if (!(outside < kFitOnCircle))
            return false;

        // A point's distance from the circle moves at most as far as the
        // centre and the radius moved: the reference's measured deviation,
        // widened by that and by both circles' rounding, bounds the rest.
        if (referenced) {
            const double moved = std::hypot(circle.cx - reference_.cx, circle.cy - reference_.cy) +
                                 std::abs(circle.r - reference_.r);
            const double bound = double(refDeviation_) + moved * (1.0 + 1e-9) +
                                 reference_.rounding + circle.rounding;
            if (bound < kFitOnCircle) {
                // Keep the reference and let it hold the new points too.
                refDeviation_ = std::max(refDeviation_, outsideAboutReference);
                refEnd_ = std::max(refEnd_, end);
                return true;
            }
        }

        // Measure the whole window about its own circle.
        float sigma = outside;
        for (int i = start; i < coveredEnd; ++i) {
            sigma = std::max(sigma, circle.deviation(run_[static_cast<size_t>(i)]));
            if (i + 1 < end)
                sigma = std::max(sigma, circle.deviation(chordMiddle(run_, i)));
            if (!(sigma < kFitOnCircle))
                return false;
        }
        haveReference_ = true;
        reference_ = circle;
        refStart_ = start;
        refEnd_ = end;
        refDeviation_ = sigma;
        return true;
    }

    WindowCircle fit(int start, int m)
    {
        if (sumStart_ != start || sumCount_ > m) {
            sumStart_ = start;
            sumCount_ = 0;
            sumX_ = 0.0;
            sumY_ = 0.0;
        }
        for (; sumCount_ < m; ++sumCount_) {
            sumX_ += run_[static_cast<size_t>(start + sumCount_)].x;
            sumY_ += run_[static_cast<size_t>(start + sumCount_)].y;
        }
        const glm::dvec2* points = run_.data() + start;
        const HyperCentre centre = hyperCentre(
            m, sumX_ / m, sumY_ / m, [&](int i) { return points[i].x; },
            [&](int i) { return points[i].y; });
        WindowCircle circle;
        circle.cx = centre.centerX;
        circle.cy = centre.centerY;
        circle.r = centre.radius;
        circle.fx = static_cast<float>(circle.cx);
        circle.fy = static_cast<float>(circle.cy);
        circle.fr = static_cast<float>(circle.r);
        // Single precision rounds the point, the centre, their differences,
        // squares, sum, root and the radius: a few units in the last place
        // of the largest magnitude involved, taken sixteen times over.
        const double magnitude =
            2.0 * largest_ + std::abs(circle.cx) + std::abs(circle.cy) + std::abs(circle.r);
        circle.rounding = std::ldexp(magnitude, -20);
        return circle;
    }

    const std::vector<glm::dvec2>& run_;
    double largest_ = 0.0;

    int sumStart_ = -1;
    int sumCount_ = 0;
    double sumX_ = 0.0;
    double sumY_ = 0.0;

    int lastStart_ = -1;
    int lastCount_ = 0;
    bool lastOnCircle_ = false;

    bool haveReference_ = false;
    WindowCircle reference_;
    int refStart_ = 0;
    int refEnd_ = 0;
    float refDeviation_ = 0.0f;
};

} // namespace

std::vector<int> onCircleWindows(const std::vector<glm::dvec2>& run)
{
    const int n = static_cast<int>(run.size());
    std::vector<int> span(static_cast<size_t>(n), 0);
    WindowSearch search(run);
    for (int j = 0; n >= 2 && j <= n - 2; ++j) {
        int i = span[static_cast<size_t>(j)];
        for (;;) {
            if (i >= n)
                break;
            const int K = i + 1;
            span[static_cast<size_t>(j)] = K;
            // A long step ends the window whatever its circle.
            if (glm::distance(wrapped(run, j + K - 1), wrapped(run, j + K)) > kFitLongStep)
                break;
            if (i < 2 || search.onCircle(j, std::min(K, n - j)))
                i = K;
            else
                break;
        }
        int& s = span[static_cast<size_t>(j)];
        s = s < 3 ? 0 : s - 2;
        span[static_cast<size_t>(j + 1)] = s - 1;
    }
    return span;
}
