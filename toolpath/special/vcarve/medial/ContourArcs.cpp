/*
 * Finds stretches of a closed contour whose edges are chords of one circle and gives each stretch
 * its own id. A circle is first built at each vertex from three consecutive points; a run starts
 * where two neighbouring circles agree and grows forwards, then backwards, while further circles
 * match the first one. The grown run is checked as a whole before its edges are written to the id
 * list. That list also records which edges are taken, so an edge belongs to at most one run.
 */
#include "toolpath/special/vcarve/medial/ContourArcs.h"

#include "geometry/MathConstants.h"

#include <cmath>
#include <limits>

namespace segment_voronoi::detail {

namespace {

struct ArcVec
{
    double x = 0;
    double y = 0;
};

ArcVec arcSub(const ArcVec& a, const ArcVec& b)
{
    return {a.x - b.x, a.y - b.y};
}
double arcCross(const ArcVec& a, const ArcVec& b)
{
    return a.x * b.y - a.y * b.x;
}
double arcDot(const ArcVec& a, const ArcVec& b)
{
    return a.x * b.x + a.y * b.y;
}
double arcLen(const ArcVec& a)
{
    return std::hypot(a.x, a.y);
}

struct VertexCircle
{
    bool valid = false;
    double turn = 0;
    ArcVec centre;
    double radius = 0;
};

// Circle through three points, refused when they are nearly collinear.
bool circleThrough(const ArcVec& p0, const ArcVec& p1, const ArcVec& p2, ArcVec& centre,
                   double& radius)
{
    // Measured from p0, the centre solves two linear equations. For (0,0), (2,0), (0,2): big = 8
    // and l1 = l2 = 4, which gives centre (1,1) and radius 1.414.
    const ArcVec d1 = arcSub(p1, p0);
    const ArcVec d2 = arcSub(p2, p0);
    const double big = 2.0 * arcCross(d1, d2);
    // Scaling by both lengths makes the limit independent of the drawing's size. Coincident points
    // give 0 >= 0 and are refused too, so the division below never sees a zero.
    if (arcLen(d2) * arcLen(d1) * 1e-10 >= std::abs(big))
        return false;
    const double l1 = arcDot(d1, d1), l2 = arcDot(d2, d2);
    centre = {p0.x + (l1 * d2.y - l2 * d1.y) / big, p0.y + (l2 * d1.x - l1 * d2.x) / big};
    radius = arcLen(arcSub(centre, p0));
    return std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(radius);
}

class ArcScan
{
public:
    ArcScan(const Clipper2Lib::PathD& points, const Options& options)
        : n_(points.size()), options_(options)
    {
        double minX = std::numeric_limits<double>::infinity(), minY = minX;
        double maxX = -minX, maxY = -minX;
        for (const auto& p : points) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        // Shifted to the box centre for better conditioned circle constructions.
        const double cx = 0.5 * (minX + maxX), cy = 0.5 * (minY + maxY);
        pts_.reserve(n_);
        for (const auto& p : points)
            pts_.push_back({p.x - cx, p.y - cy});
        circles_.resize(n_);
        for (size_t i = 0; i < n_; ++i)
            circles_[i] = vertexCircle(i);
    }

    void run(std::vector<int>& ids, int& counter) const
    {
        for (size_t j = 0; j < n_; ++j) {
            if (ids[j] != -1 || ids[at(j + 1)] != -1 || ids[at(j + 2)] != -1)
                continue;
            const VertexCircle& c0 = circles_[j];
            if (!c0.valid || !matches(circles_[at(j + 1)], c0))
                continue;
            // Two matching circles cover three edges, so k starts at 3. Edge j + k joins through
            // circle j + k - 1, which spans it and the edge before: for j = 5, k = 3 that is edge
            // 8 through circle 7. Comparing with c0, not with the latest circle, keeps small
            // differences from adding up along the run.
            size_t k = 3;
            size_t s = j;
            while (k < n_ && ids[at(j + k)] == -1 && matches(circles_[at(j + k - 1)], c0))
                ++k;
            while (k < n_ && ids[at(s + n_ - 1)] == -1 && matches(circles_[at(s + n_ - 1)], c0)) {
                s = at(s + n_ - 1);
                ++k;
            }
            // A run round the whole contour ends on its starting point, which leaves no three
            // distinct points for one circle, so each half is fitted separately.
            const bool fits = k == n_ ? fitArcRun(s, n_ / 2, c0.turn) &&
                                            fitArcRun(s + n_ / 2, n_ - n_ / 2, c0.turn)
                                      : fitArcRun(s, k, c0.turn);
            // A refused run leaves its edges at -1, so a later start may still claim some of them.
            if (!fits)
                continue;
            for (size_t e = 0; e < k; ++e)
                ids[at(s + e)] = counter;
            ++counter;
        }
    }

private:
    size_t at(size_t i) const { return i % n_; }

    // Entry i spans points i to i + 2, hence edges i and i + 1, with the turn taken at the middle
    // point.
    VertexCircle vertexCircle(size_t i) const
    {
        VertexCircle c;
        const ArcVec& p0 = pts_[at(i)];
        const ArcVec& p1 = pts_[at(i + 1)];
        const ArcVec& p2 = pts_[at(i + 2)];
        const ArcVec e1 = arcSub(p1, p0), e2 = arcSub(p2, p1);
        c.turn = std::atan2(arcCross(e1, e2), arcDot(e1, e2));
        const double l1 = arcLen(e1), l2 = arcLen(e2);
        const double tol = options_.point_tolerance, maxLen = options_.arc_fitting_length;
        // Written as a negated conjunction so that a NaN length is refused as well.
        if (!(l1 > tol && l1 <= maxLen && l2 > tol && l2 <= maxLen))
            return c;
        const double maxTurn = Math::radiansOf(options_.arc_turn_angle_degrees);
        if (std::abs(c.turn) <= 1e-8 || std::abs(c.turn) > maxTurn)
            return c;
        c.valid = circleThrough(p0, p1, p2, c.centre, c.radius);
        return c;
    }

    // Same sense of turning and the same circle within the tolerance.
    bool matches(const VertexCircle& c, const VertexCircle& ref) const
    {
        const double tol = options_.arc_fitting_tolerance;
        return c.valid && c.turn * ref.turn > 0.0 && arcLen(arcSub(c.centre, ref.centre)) <= tol &&
               std::abs(c.radius - ref.radius) <= tol;
    }

    bool fitArcRun(size_t s, size_t m, double turn) const
    {
        if (m < 2)
            return false;
        ArcVec centre;
        double radius = 0;
        if (!circleThrough(pts_[at(s)], pts_[at(s + m / 2)], pts_[at(s + m)], centre, radius))
            return false;
        const double maxDeviation = static_cast<double>(0.1f);
        double sweep = 0;
        for (size_t i = 0; i <= m; ++i) {
            const ArcVec& p = pts_[at(s + i)];
            if (std::abs(arcLen(arcSub(p, centre)) - radius) > maxDeviation)
                return false;
            if (i == 0)
                continue;
            const ArcVec a = arcSub(pts_[at(s + i - 1)], centre), b = arcSub(p, centre);
            const double angle = std::atan2(arcCross(a, b), arcDot(a, b));
            // A step against the run's turning sense, or one of zero angle, rejects the whole run.
            if (!(angle * turn > 0.0))
                return false;
            sweep += angle;
        }
        // The limit is 30 degrees in radians: three steps of 8 degrees (24) are refused, four (32)
        // pass.
        return std::abs(sweep) >= 0.5235987755982988;
    }

    size_t n_;
    const Options& options_;
    std::vector<ArcVec> pts_;
    std::vector<VertexCircle> circles_;
};

} // namespace

void findArcRuns(const Clipper2Lib::PathD& points, const Options& options, std::vector<int>& ids,
                 int& counter)
{
    ids.assign(points.size(), -1);
    if (points.size() < 4 || !options.fit_arcs)
        return;
    ArcScan(points, options).run(ids, counter);
}

} // namespace segment_voronoi::detail
