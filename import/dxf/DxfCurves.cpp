#include "import/dxf/DxfCurves.h"

#include "geometry/MathConstants.h"

#include <algorithm>
#include <cmath>

namespace dxfwrap {

namespace {

// The angle of (x, y) in degrees in [0, 360), by the sine of its height.
float degreesOf(double x, double y, double r)
{
    if (y == 0.0)
        return x > 0.0 ? 0.0f : 180.0f;
    if (x == 0.0)
        return y > 0.0 ? 90.0f : 270.0f;
    const float g = std::asin(static_cast<float>(std::clamp(y / r, -1.0, 1.0))) / Math::kRadPerDegF;
    if (x < 0.0)
        return 180.0f - g;
    return y > 0.0 ? g : 360.0f + g;
}

glm::vec2 arcPoint(const glm::dvec2& centre, double r, float degrees)
{
    const float a = degrees * Math::kRadPerDegF;
    return glm::vec2(centre + r * glm::dvec2(std::cos(a), std::sin(a)));
}

} // namespace

std::vector<glm::vec2> sampleEllipse(const glm::dvec2& centre, const glm::vec2& major, double ratio,
                                     double start, double end, bool negativeZ)
{
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(major.x) ||
        !std::isfinite(major.y) || !std::isfinite(ratio) || !std::isfinite(start) ||
        !std::isfinite(end))
        return {};
    float s = static_cast<float>(negativeZ ? 2.0 * Math::kPi - end : start);
    float e = static_cast<float>(negativeZ ? 2.0 * Math::kPi - start : end);
    if (e < s)
        e += static_cast<float>(2.0 * Math::kPi);
    // More than a whole turn draws nothing new.
    e = std::min(e, s + static_cast<float>(2.0 * Math::kPi));
    const float a = std::sqrt(major.x * major.x + major.y * major.y);
    const double b = ratio * a;
    const double phi = std::atan2(major.y, major.x);
    auto point = [&](double t) {
        return glm::vec2(
            centre.x + a * std::cos(t) * std::cos(phi) - b * std::sin(t) * std::sin(phi),
            centre.y + a * std::cos(t) * std::sin(phi) + b * std::sin(t) * std::cos(phi));
    };
    std::vector<glm::vec2> points{point(s)};
    const double step = Math::kPi / 180.0;
    const double whole = std::trunc(s / step);
    for (double k = whole + 1.0;; k += 1.0) {
        const double t = k * step;
        if (!(t < static_cast<double>(e) + step))
            break;
        points.push_back(point(std::min(t, static_cast<double>(e))));
    }
    return points;
}

void appendBulgeSegment(std::vector<glm::vec2>& out, const glm::dvec2& p1, const glm::dvec2& p2,
                        double bulge)
{
    if (bulge == 0.0) {
        out.emplace_back(p1);
        out.emplace_back(p2);
        return;
    }
    const glm::dvec2 e = p2 - p1;
    const glm::dvec2 centre =
        (p1 + p2) / 2.0 + ((1.0 / bulge - bulge) / 4.0) * glm::dvec2(-e.y, e.x);
    const double r = std::hypot(p1.x - centre.x, p1.y - centre.y);
    float a1 = 0.0f, a2 = 360.0f;
    if (r > 0.0) {
        a1 = degreesOf(p1.x - centre.x, p1.y - centre.y, r);
        a2 = degreesOf(p2.x - centre.x, p2.y - centre.y, r);
    }
    if (!std::isfinite(r) || !std::isfinite(a1) || !std::isfinite(a2))
        return;
    if (bulge > 0.0) {
        const float span = (a2 < a1 ? a2 + 360.0f : a2) - a1;
        for (int s = 0; s <= static_cast<int>(span); s += 5)
            out.push_back(arcPoint(centre, r, a1 + static_cast<float>(s)));
    } else {
        const float top = a1 < a2 ? a1 + 360.0f : a1;
        for (int s = 0; s <= static_cast<int>(top - a2); s += 5)
            out.push_back(arcPoint(centre, r, top - static_cast<float>(s)));
    }
}

std::vector<glm::vec2> flattenBulgePolyline(const std::vector<glm::dvec3>& vertices, bool closed)
{
    std::vector<glm::vec2> out;
    const std::size_t n = vertices.size();
    if (n == 0)
        return out;
    if (vertices.front().x == vertices.back().x && vertices.front().y == vertices.back().y)
        closed = true;
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t k = 0; k < segments; ++k) {
        const glm::dvec3& a = vertices[k];
        const glm::dvec3& b = vertices[(k + 1) % n];
        appendBulgeSegment(out, {a.x, a.y}, {b.x, b.y}, a.z);
    }
    const glm::vec2 first(static_cast<float>(vertices.front().x),
                          static_cast<float>(vertices.front().y));
    if (closed && (out.empty() || out.back().x != first.x || out.back().y != first.y))
        out.push_back(first);
    return out;
}

glm::dvec2 evaluateBSpline(const std::vector<glm::dvec2>& controls,
                           const std::vector<double>& knots, int degree, int span, double u)
{
    std::vector<glm::dvec2> d(static_cast<std::size_t>(degree) + 1);
    for (int i = 0; i <= degree; ++i)
        d[i] = controls[static_cast<std::size_t>(span - degree + i)];
    for (int r = 1; r <= degree; ++r)
        for (int i = 0; i <= degree - r; ++i) {
            const double low = knots[static_cast<std::size_t>(span - degree + i + r)];
            const double denominator = knots[static_cast<std::size_t>(span + 1 + i)] - low;
            const double alpha = denominator == 0.0 ? 0.0 : (u - low) / denominator;
            d[i] = (1.0 - alpha) * d[i] + alpha * d[i + 1];
        }
    return d[0];
}

std::vector<glm::vec2> sampleSpline(const std::vector<glm::dvec2>& controls,
                                    const std::vector<double>& knots, int degree)
{
    const int m = static_cast<int>(controls.size());
    // De Boor reads knots up to index m + p.
    if (degree < 0 || degree >= m || knots.size() < static_cast<std::size_t>(m + degree + 1))
        return {};
    std::vector<glm::vec2> samples;
    for (int k = degree; k < m; ++k) {
        const double t0 = knots[static_cast<std::size_t>(k)];
        const double t1 = knots[static_cast<std::size_t>(k + 1)];
        const double d = (t1 - t0) / 50.0;
        if (d == 0.0 || !std::isfinite(d))
            continue;
        double u = t0;
        for (int s = 0; s < 49; ++s, u += d)
            samples.emplace_back(evaluateBSpline(controls, knots, degree, k, u));
        samples.emplace_back(evaluateBSpline(controls, knots, degree, k, t1));
    }
    std::vector<glm::vec2> pairs;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        pairs.push_back(samples[i - 1]);
        pairs.push_back(samples[i]);
    }
    return pairs;
}

} // namespace dxfwrap
