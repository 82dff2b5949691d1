#include "import/dxf/DxfCurves.h"

#include "geometry/MathConstants.h"
#include "import/dxf/DxfGeometry2D.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace dxfwrap {

std::vector<glm::vec2> sampleEllipse(const glm::dvec2& centre, const glm::vec2& major, double ratio,
                                     double start, double end, bool negativeZ, double chordError)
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
    const double step = Math::kRadPerDeg;
    // A degree's chord lies at most a step^2 / 8 inside the ellipse: a
    // large one has each degree split so that its chords keep the arcs'
    // chord error (a 300 mm half axis lay 0.011 mm off).
    const double split =
        std::ceil(step * std::sqrt(std::max(double(a), std::abs(b)) / (8.0 * chordError)) - 1e-9);
    const int parts = std::isfinite(split) ? std::clamp(static_cast<int>(split), 1, 64) : 1;
    const double whole = std::trunc(s / step);
    double previous = s;
    for (double k = whole + 1.0;; k += 1.0) {
        const double t = k * step;
        if (!(t < static_cast<double>(e) + step))
            break;
        const double to = std::min(t, static_cast<double>(e));
        for (int p = 1; p < parts; ++p)
            points.push_back(point(previous + (to - previous) * p / parts));
        points.push_back(point(to));
        previous = to;
    }
    return points;
}

namespace {

struct BulgeArc
{
    glm::dvec2 centre;
    double radius, sweep;
    // The chords it is drawn with; -1 when it is no arc (not finite).
    int chords;
};

BulgeArc bulgeArc(const glm::dvec2& p1, const glm::dvec2& p2, double bulge, double chordError)
{
    const glm::dvec2 e = p2 - p1;
    const glm::dvec2 centre =
        (p1 + p2) / 2.0 + ((1.0 / bulge - bulge) / 4.0) * glm::dvec2(-e.y, e.x);
    const double r = std::hypot(p1.x - centre.x, p1.y - centre.y);
    // The bulge is the tangent of a quarter of the arc's signed sweep.
    const double sweep = 4.0 * std::atan(bulge);
    if (!std::isfinite(r) || !std::isfinite(sweep))
        return {centre, r, sweep, -1};
    // Chords as close to the arc as an ARC entity's: five-degree steps
    // left a large radius's chords a tenth of a millimetre inside it.
    return {centre, r, sweep,
            arcChordCount(static_cast<float>(r), static_cast<float>(sweep),
                          static_cast<float>(chordError))};
}

} // namespace

void appendBulgeSegment(std::vector<glm::vec2>& out, const glm::dvec2& p1, const glm::dvec2& p2,
                        double bulge, double chordError)
{
    if (bulge == 0.0) {
        out.emplace_back(p1);
        out.emplace_back(p2);
        return;
    }
    const BulgeArc arc = bulgeArc(p1, p2, bulge, chordError);
    if (arc.chords < 0)
        return;
    const glm::dvec2& centre = arc.centre;
    const double r = arc.radius, sweep = arc.sweep;
    const double start = std::atan2(p1.y - centre.y, p1.x - centre.x);
    const int n = arc.chords;
    out.emplace_back(p1);
    for (int k = 1; k < n; ++k) {
        const double a = start + sweep * k / n;
        out.emplace_back(centre + r * glm::dvec2(std::cos(a), std::sin(a)));
    }
}

std::size_t bulgePolylinePointCount(const std::vector<glm::dvec3>& vertices, bool closed,
                                    double chordError)
{
    const std::size_t n = vertices.size();
    if (n == 0)
        return 0;
    if (vertices.front().x == vertices.back().x && vertices.front().y == vertices.back().y)
        closed = true;
    const std::size_t segments = closed ? n : n - 1;
    std::size_t count = 1;
    for (std::size_t k = 0; k < segments; ++k) {
        const glm::dvec3& a = vertices[k];
        const glm::dvec3& b = vertices[(k + 1) % n];
        if (a.z == 0.0) {
            count += 2;
            continue;
        }
        const int chords = bulgeArc({a.x, a.y}, {b.x, b.y}, a.z, chordError).chords;
        count += static_cast<std::size_t>(std::max(chords, 1));
    }
    return count;
}

std::vector<glm::vec2> flattenBulgePolyline(const std::vector<glm::dvec3>& vertices, bool closed,
                                            double chordError)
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
        appendBulgeSegment(out, {a.x, a.y}, {b.x, b.y}, a.z, chordError);
    }
    // An arc segment leaves its end to the next: the last one's end is
    // the first vertex when closed, else the last vertex, where the next
    // entity of the contour joins.
    const glm::dvec3& last = closed ? vertices.front() : vertices.back();
    const glm::vec2 end(static_cast<float>(last.x), static_cast<float>(last.y));
    if (out.empty() || out.back().x != end.x || out.back().y != end.y)
        out.push_back(end);
    return out;
}

namespace {

// De Boor's recurrence over the span's degree + 1 controls, in place: the
// curve's point is left in d[0].
template <typename Point>
void deBoor(std::vector<Point>& d, const std::vector<double>& knots, int degree, int span, double u)
{
    for (int r = 1; r <= degree; ++r)
        for (int i = 0; i <= degree - r; ++i) {
            const double low = knots[static_cast<std::size_t>(span - degree + i + r)];
            const double denominator = knots[static_cast<std::size_t>(span + 1 + i)] - low;
            const double alpha = denominator == 0.0 ? 0.0 : (u - low) / denominator;
            d[i] = (1.0 - alpha) * d[i] + alpha * d[i + 1];
        }
}

// The point of a rational B-spline: the weighted controls in homogeneous
// form.
glm::dvec2 evaluateRational(const std::vector<glm::dvec2>& controls,
                            const std::vector<double>& weights, const std::vector<double>& knots,
                            int degree, int span, double u)
{
    std::vector<glm::dvec3> d(static_cast<std::size_t>(degree) + 1);
    for (int i = 0; i <= degree; ++i) {
        const std::size_t j = static_cast<std::size_t>(span - degree + i);
        d[i] = glm::dvec3(controls[j] * weights[j], weights[j]);
    }
    deBoor(d, knots, degree, span, u);
    return d[0].z != 0.0 ? glm::dvec2(d[0]) / d[0].z : glm::dvec2(std::nan(""));
}

} // namespace

glm::dvec2 evaluateBSpline(const std::vector<glm::dvec2>& controls,
                           const std::vector<double>& knots, int degree, int span, double u)
{
    std::vector<glm::dvec2> d(static_cast<std::size_t>(degree) + 1);
    for (int i = 0; i <= degree; ++i)
        d[i] = controls[static_cast<std::size_t>(span - degree + i)];
    deBoor(d, knots, degree, span, u);
    return d[0];
}

namespace {

// Deepest halving of a step: 2^12 points a step at most.
constexpr int kMaxSplineHalvings = 12;

} // namespace

std::vector<glm::vec2> sampleSpline(const std::vector<glm::dvec2>& controls,
                                    const std::vector<double>& knots, int degree,
                                    const std::vector<double>& weights, double chordError)
{
    const int m = static_cast<int>(controls.size());
    // De Boor reads knots up to index m + p.
    if (degree < 0 || degree >= m || knots.size() < static_cast<std::size_t>(m + degree + 1))
        return {};
    const bool rational =
        weights.size() == controls.size() &&
        std::any_of(weights.begin(), weights.end(), [&](double w) { return w != weights.front(); });
    if (rational && std::any_of(weights.begin(), weights.end(),
                                [](double w) { return !(w > 0.0) || !std::isfinite(w); }))
        return {};
    std::vector<glm::vec2> samples;
    for (int k = degree; k < m; ++k) {
        const double t0 = knots[static_cast<std::size_t>(k)];
        const double t1 = knots[static_cast<std::size_t>(k + 1)];
        const double d = (t1 - t0) / 50.0;
        if (d == 0.0 || !std::isfinite(d))
            continue;
        const auto at = [&](double u) {
            return rational ? evaluateRational(controls, weights, knots, degree, k, u)
                            : evaluateBSpline(controls, knots, degree, k, u);
        };
        // A step is halved while the curve's middle lies farther from its
        // chord than an arc's chords may: fifty steps a span left tight
        // bends a twentieth of a millimetre inside their chords.
        const std::function<void(double, double, const glm::dvec2&, const glm::dvec2&, int)>
            refine = [&](double u0, double u1, const glm::dvec2& p0, const glm::dvec2& p1,
                         int depth) {
                const double um = (u0 + u1) / 2.0;
                const glm::dvec2 pm = at(um);
                if (depth < kMaxSplineHalvings && glm::length(pm - (p0 + p1) / 2.0) > chordError) {
                    refine(u0, um, p0, pm, depth + 1);
                    refine(um, u1, pm, p1, depth + 1);
                    return;
                }
                samples.emplace_back(p1);
            };
        double u = t0;
        glm::dvec2 previous = at(u);
        samples.emplace_back(previous);
        // Forty-nine steps of d and a last one of 2d to the span's end.
        for (int s = 1; s <= 49; ++s) {
            const double next = s < 49 ? u + d : t1;
            const glm::dvec2 point = at(next);
            refine(u, next, previous, point, 0);
            u = next;
            previous = point;
        }
    }
    std::vector<glm::vec2> pairs;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        pairs.push_back(samples[i - 1]);
        pairs.push_back(samples[i]);
    }
    return pairs;
}

} // namespace dxfwrap
