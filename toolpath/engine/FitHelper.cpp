/*
 * Finds the stretches of a point run that lie on circles and rewrites the run as arcs joined by
 * straight moves. fitSegments takes the longest on-circle window from each start, picks the starts
 * worth keeping, settles overlaps between neighbours and lays a final circle through three points
 * of each stretch. The resulting arcs and spans are stored as parallel lists, which
 * genVerticesAndGCode reads, so they must be set before it runs. There the vertices get each arc
 * as sampled points, whereas the G-code gets it as a single arc move.
 */
#include "toolpath/engine/FitHelper.h"

#include "geometry/MathConstants.h"
#include "toolpath/engine/GCodeGenerateHelper.h"
#include "toolpath/engine/HyperFit.h"
#include "toolpath/engine/OnCircleWindows.h"
#include "toolpath/engine/PathContant.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

// Wraps an index around the run, negative ones included: for 5 points, -1 gives point 4 and 5
// gives point 0. The run must not be empty, since the index is taken modulo its size.
glm::dvec2 cyclic(const FitHelper::Run& run, int i)
{
    const int n = static_cast<int>(run.size());
    return run[static_cast<size_t>(((i % n) + n) % n)];
}

double cross(const glm::dvec2& a, const glm::dvec2& b)
{
    return a.x * b.y - a.y * b.x;
}

PathVertex pathVertex(const glm::dvec2& p, double z, int32_t kind)
{
    PathVertex v;
    v.x = p.x;
    v.y = p.y;
    v.z = z;
    v.moveKind = kind;
    return v;
}

// circleFrom3Points divides by zero for points on one line; this test catches the infinite or NaN
// values that result.
bool finiteCircle(const Circle& c)
{
    return std::isfinite(c.centerX) && std::isfinite(c.centerY) && std::isfinite(c.radius);
}

// The centre and radius of the window's circle, the bits fitWindow gives
// them: an arc start's circle is read for those alone, so neither the
// deviations nor the angles fitWindow adds are worked out, nor the points
// copied.
Circle windowCentre(const FitHelper::Run& run, int start, int count)
{
    const int n = static_cast<int>(run.size());
    // The window is cut at the end of the run and does not wrap: 10 points, start 8 and count 5
    // leave 2 points.
    const int m = std::max(0, std::min(count, n - start));
    const auto x = [&](int i) { return run[static_cast<size_t>(start + i)].x; };
    const auto y = [&](int i) { return run[static_cast<size_t>(start + i)].y; };
    double sx = 0.0;
    double sy = 0.0;
    for (int i = 0; i < m; ++i) {
        sx += x(i);
        sy += y(i);
    }
    // An empty window would divide by zero, so its means are passed as 0.
    const HyperCentre fit = hyperCentre(m, m > 0 ? sx / m : 0.0, m > 0 ? sy / m : 0.0, x, y);
    Circle circle;
    circle.centerX = fit.centerX;
    circle.centerY = fit.centerY;
    circle.radius = fit.radius;
    return circle;
}

// Hands `visit` the arc's point a degree from its start angle on, as
// FitHelper::sampleArc lists them: the vertices take them straight from
// here, without a list of their own for every arc.
template <class Visit>
void forEachArcPoint(bool ccw, double centerX, double centerY, double radius, double startAngle,
                     double endAngle, Visit visit)
{
    // Both constants use pi rounded to 9 places, so replacing it with a fuller value would shift
    // the sampled points slightly.
    constexpr double kTurn = 2.0 * Math::kPiTo9Places;
    constexpr double kDegree = Math::kPiTo9Places / 180.0;
    if (ccw) {
        // An end below the start lies past the turn. From 3.0 to -3.0 the end becomes about 3.283,
        // which gives 17 points. The end angle itself is not visited.
        const double end = endAngle < startAngle ? endAngle + kTurn : endAngle;
        for (double theta = startAngle; theta < end; theta += kDegree)
            visit(centerX + radius * std::cos(theta), centerY + radius * std::sin(theta));
    } else {
        // The clockwise walk counts down in float and rounds at every step. Switching it to double
        // would move the points and could change their number by one.
        float theta = static_cast<float>(startAngle < endAngle ? startAngle + kTurn : startAngle);
        for (; theta > endAngle; theta -= static_cast<float>(kDegree))
            visit(centerX + radius * std::cos(theta), centerY + radius * std::sin(theta));
    }
}

} // namespace

Circle FitHelper::fitWindow(const Run& run, int start, int count) const
{
    const int n = static_cast<int>(run.size());
    const int m = std::max(0, std::min(count, n - start));
    Data data(m);
    for (int i = 0; i < m; ++i) {
        data.xs[static_cast<size_t>(i)] = run[static_cast<size_t>(start + i)].x;
        data.ys[static_cast<size_t>(i)] = run[static_cast<size_t>(start + i)].y;
    }
    Circle circle = fitCircleHyper(data);
    // A failed fit or a nearly straight window gets a large deviation in place of its own; centre
    // and radius stay as fitted.
    if (std::isnan(circle.radius) || circle.radius > 20000.0)
        circle.sigma = 10000.0;
    return circle;
}

Circle FitHelper::circleFrom3Points(const glm::dvec2& p1, const glm::dvec2& p2,
                                    const glm::dvec2& p3)
{
    using C = std::complex<double>;
    // Only the centre and radius come from coordinates rounded to float; the angles and the
    // direction below use the unrounded points.
    auto rounded = [](const glm::dvec2& p) {
        return C(static_cast<float>(p.x), static_cast<float>(p.y));
    };
    const C z1 = rounded(p1);
    const C z2 = rounded(p2);
    const C z3 = rounded(p3);
    // Scales and turns the plane so that p1 lies at 0 and p2 at 1, with w as the place of p3. For
    // (1,0), (0,1), (-1,0), w is 1 + i.
    const C w = (z3 - z1) / (z2 - z1);
    // Finds the centre in that frame and maps it back; the example gives (0,0) and radius 1. When
    // w.imag() is 0 the result is not finite, and fitSegments checks for this.
    const C centre = (z2 - z1) * (w - std::norm(w)) / (C(0.0, 2.0) * w.imag()) + z1;

    Circle circle;
    circle.centerX = centre.real();
    circle.centerY = centre.imag();
    circle.radius = std::abs(z1 - centre);
    const glm::dvec2 c(circle.centerX, circle.centerY);
    circle.startAngle = std::atan2(p1.y - c.y, p1.x - c.x);
    circle.endAngle = std::atan2(p3.y - c.y, p3.x - c.x);
    // Adds the signed areas of the triangles from the centre to p1, p2 and to p2, p3. The middle
    // point thus decides which way round the arc runs; the example gives 1, so counter-clockwise.
    circle.ccw = 0.5 * cross(p1 - c, p2 - c) + 0.5 * cross(p2 - c, p3 - c) > 0.0;
    return circle;
}

std::pair<std::vector<FitArc>, std::vector<FitSpan>> FitHelper::fitSegments(const Run& run)
{
    const int n = static_cast<int>(run.size());
    if (n == 0) {
        arcs.clear();
        spans.clear();
        vertices.clear();
        return {};
    }

    // The longest window on a circle from every start, warm-started from
    // the window of the start before.
    std::vector<int> span = onCircleWindows(run);

    // Arc starts: a window clearly longer than its neighbour's, reaching
    // past the last chosen one; a start close to the last one replaces it
    // when it reaches at least as far.
    std::vector<int> starts;
    // Parallel to `starts`: the two are added to and replaced together.
    std::vector<Circle> circles;
    // The last start that passed both tests below, or -1 while there is none.
    int K = -1;
    for (int i = 0; i < n; ++i) {
        const int M = span[static_cast<size_t>(i)];
        if (M == 0)
            continue;
        // Starts along one arc have windows that shrink or stay about equal, so a jump marks a new
        // arc. After a window of 6, one of 9 is skipped and one of 10 passes.
        if (i != 0 && M < span[static_cast<size_t>(i - 1)] + 4)
            continue;
        // Must reach beyond the last window's end: with K = 10 and a window of 8, a start at 12
        // needs at least 7.
        if (K >= 0 && i + M <= K + span[static_cast<size_t>(K)])
            continue;
        const Circle circle = windowCentre(run, i, M);
        // More than four points on, it is an arc of its own. Closer, it competes with the last
        // start: for K = 10 with a window of 8, a start at 12 needs 10 to replace it.
        if (starts.empty() || i - K > 4) {
            starts.push_back(i);
            circles.push_back(circle);
        } else if (span[static_cast<size_t>(i)] >= (i - K) + span[static_cast<size_t>(K)]) {
            starts.back() = i;
            circles.back() = circle;
        }
        // Moves on even when the start was neither added nor used as a replacement, so K can
        // differ from the last entry of `starts`.
        K = i;
    }

    std::vector<int> start(starts.size());
    std::vector<int> length(starts.size());
    for (size_t k = 0; k < starts.size(); ++k) {
        const int s = starts[k];
        // A length counts steps, so start plus length is the index of the end point and must stay
        // inside the run. For 20 points, start 15 with a window of 5 is cut to 4 and ends at 19.
        if (s + span[static_cast<size_t>(s)] >= n)
            span[static_cast<size_t>(s)] = n - 1 - s;
        start[k] = s;
        length[k] = span[static_cast<size_t>(s)];
    }

    // Overlapping neighbours meet where the two circles fit the point best,
    // the largest overlaps settled first.
    std::vector<std::pair<int, size_t>> overlaps;
    for (size_t k = 0; k + 1 < start.size(); ++k) {
        // A first stretch from 0 with length 10 and a second from 7 overlap by 3.
        const int overlap = start[k] + length[k] - start[k + 1];
        if (overlap > 0)
            overlaps.emplace_back(overlap, k);
    }
    // The sort is stable so that equal overlaps are settled in run order and the result stays
    // repeatable.
    std::stable_sort(overlaps.begin(), overlaps.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [overlap, k] : overlaps) {
        if (overlap < 1)
            break;
        // These are the circles fitted to the whole windows; the final three-point circles are
        // made only after the ends are settled.
        const Circle& a = circles[k];
        const Circle& b = circles[k + 1];
        float best = 10000000.0f;
        int bestM = start[k + 1];
        for (int m = start[k + 1]; m <= start[k + 1] + overlap - 1; ++m) {
            const glm::dvec2 p = cyclic(run, m);
            const float toB =
                static_cast<float>(glm::distance(p, glm::dvec2(b.centerX, b.centerY)) - b.radius);
            const float toA =
                static_cast<float>(glm::distance(p, glm::dvec2(a.centerX, a.centerY)) - a.radius);
            const float cost = toB + toA;
            if (cost < best) {
                best = cost;
                bestM = m;
            }
        }
        // Both stretches now meet at bestM, and the second keeps its end. With 0 + 10 and 7 + 9
        // meeting at 8, the first becomes 0 + 8 and the second 8 + 8, still ending at 16.
        length[k] = bestM - start[k];
        length[k + 1] = length[k + 1] + start[k + 1] - bestM;
        start[k + 1] = bestM;
    }

    std::vector<FitArc> fitted;
    std::vector<FitSpan> fittedSpans;
    for (size_t k = 0; k < start.size(); ++k) {
        // Stretches of two steps or fewer, which settling an overlap can leave behind, stay
        // straight.
        if (length[k] <= 2)
            continue;
        const int s = start[k];
        int e = s + length[k];
        if (e >= n)
            e = n - 1;
        if (s >= n)
            continue;
        FitArc arc;
        // The circle goes through the stretch's first, middle and last points, so the arc joins
        // the straight moves at points of the run, up to float rounding.
        arc.circle =
            circleFrom3Points(run[static_cast<size_t>(s)], run[static_cast<size_t>((s + e) / 2)],
                              run[static_cast<size_t>(e)]);
        // Three points on one line: no circle, the stretch stays straight.
        if (!finiteCircle(arc.circle))
            continue;
        arc.startPoint = run[static_cast<size_t>(s)];
        arc.endPoint = run[static_cast<size_t>(e)];
        // Both lists grow together, because genVerticesAndGCode pairs arc k with span k.
        fitted.push_back(arc);
        fittedSpans.push_back(FitSpan{s, e});
    }

    arcs = fitted;
    spans = fittedSpans;
    if (writeVertices)
        genVerticesAndGCode(run);
    return {fitted, fittedSpans};
}

void FitHelper::genVerticesAndGCode(const Run& run)
{
    vertices.clear();
    const int n = static_cast<int>(run.size());
    if (n == 0)
        return;
    constexpr int32_t rapid = PathVertex::kRapid;
    constexpr int32_t feed = PathVertex::kCut;
    const glm::dvec2 first = run.front();

    // Without arcs the run is traced as a closed outline: down at the first point, through all
    // points, back to the first and up again.
    if (spans.empty()) {
        vertices.push_back(pathVertex(first, PathContant::safe_height, rapid));
        vertices.push_back(pathVertex(first, PathContant::working_height, rapid));
        for (const glm::dvec2& p : run)
            vertices.push_back(pathVertex(p, PathContant::working_height, feed));
        vertices.push_back(pathVertex(first, PathContant::working_height, feed));
        vertices.push_back(pathVertex(first, PathContant::safe_height, rapid));
        if (!writeGcode)
            return;
        GCodeGenerateHelper builder;
        // The helper is told which vertex is first and which is last, so the loop must cover the
        // complete list.
        for (size_t i = 0; i < vertices.size(); ++i)
            builder.addVertex(vertices[i], i == 0, i + 1 == vertices.size());
        gcodeLines = builder.lines;
        return;
    }

    vertices.reserve(vertexRoom(run));
    GCodeGenerateHelper builder;
    if (writeGcode) {
        builder.addRapid(first.x, first.y, PathContant::safe_height);
        builder.addPlunge(first.x, first.y, PathContant::working_height);
    }
    vertices.push_back(pathVertex(first, PathContant::safe_height, rapid));
    vertices.push_back(pathVertex(first, PathContant::working_height, rapid));
    // The next run point to write. It starts at 1 because the plunge already stands on point 0.
    int t = 1;
    for (size_t k = 0; k < spans.size(); ++k) {
        const FitSpan& span = spans[k];
        const FitArc& arc = arcs[k];
        // Stops before span.first, since the arc's first sampled point lies there.
        for (int i = t; i < span.first; ++i) {
            vertices.push_back(
                pathVertex(run[static_cast<size_t>(i)], PathContant::working_height, feed));
            if (writeGcode)
                builder.addLine(run[static_cast<size_t>(i)]);
        }
        const Circle& c = arc.circle;
        forEachArcPoint(c.ccw, c.centerX, c.centerY, c.radius, c.startAngle, c.endAngle,
                        [this](double x, double y) {
                            vertices.push_back(
                                pathVertex(glm::dvec2(x, y), PathContant::working_height, feed));
                        });
        if (writeGcode)
            builder.addArc(arc);
        // The sampling stops short of the arc's end, so the end point is written by the next
        // straight stretch. If the next arc starts right there, that arc supplies it.
        t = span.last;
    }
    const int e = spans.back().last;
    for (int i = e; i < n; ++i) {
        vertices.push_back(
            pathVertex(run[static_cast<size_t>(i)], PathContant::working_height, feed));
        // The last arc move already ends at e, so the G-code skips that point, while the vertices
        // still need it.
        if (writeGcode && i > e)
            builder.addLine(run[static_cast<size_t>(i)]);
    }
    if (!writeGcode)
        return;
    builder.addRapid(run.back().x, run.back().y, PathContant::safe_height);
    gcodeLines = builder.lines;
}

// Estimates the room for the reserve in genVerticesAndGCode; too small a value would only cost a
// reallocation. It reads the stored arcs, so these must be set first.
size_t FitHelper::vertexRoom(const Run& run) const
{
    if (run.empty())
        return 0;
    // The run's points and each arc's point a degree, turned as sampleArc
    // turns it.
    size_t room = run.size() + 4;
    if (spans.empty())
        return room;
    for (const FitArc& arc : arcs) {
        const Circle& c = arc.circle;
        double sweep = c.ccw ? c.endAngle - c.startAngle : c.startAngle - c.endAngle;
        if (sweep < 0.0)
            sweep += Math::kTwoPi;
        // A NaN or out-of-range sweep must not reach the cast, where its result would be
        // undefined. A quarter turn adds about 90 points plus 2 to spare.
        if (sweep >= 0.0 && sweep <= Math::kTwoPi)
            room += static_cast<size_t>(sweep * 180.0 / Math::kPi) + 2;
    }
    return room;
}

// Runs the same walk that produces the vertices, so the list matches their points exactly.
FitHelper::Run FitHelper::sampleArc(bool ccw, double centerX, double centerY, double radius,
                                    double startAngle, double endAngle)
{
    Run points;
    forEachArcPoint(ccw, centerX, centerY, radius, startAngle, endAngle,
                    [&points](double x, double y) { points.emplace_back(x, y); });
    return points;
}
