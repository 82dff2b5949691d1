/*
 * Finds the part of a slice that lies between the axis and the loop but outside the loop, and cuts
 * closed contours down to their stretches inside such a region. OccludedRegion returns the region
 * as Clipper2 paths, and OccludedLoopPieces takes it to split each contour edge where it crosses
 * the region's border, keeping a piece when its midpoint is inside. Kept pieces become tool poses
 * in runs. The geometry is solved in X-Y, while z just follows the contour's points.
 */
#include "toolpath/fouraxis/roughing/OccludedRegion.h"

#include "geometry/clipper2/Clipper2.h"
#include "toolpath/fouraxis/roughing/RestRegions.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Path4d {

namespace {

constexpr int kRegionPrecision = 6;

// NonZero filling counts area wound in either direction, so a clockwise loop yields the same
// region as a counter-clockwise one, and the result's outer paths come out counter-clockwise.
Clipper2Lib::PathsD regionBoolean(Clipper2Lib::ClipType type, const Clipper2Lib::PathsD& subject,
                                  const Clipper2Lib::PathsD& clip)
{
    Clipper2Lib::ClipperD clipper(kRegionPrecision);
    clipper.AddSubject(subject);
    if (!clip.empty())
        clipper.AddClip(clip);
    Clipper2Lib::PathsD out;
    clipper.Execute(type, Clipper2Lib::FillRule::NonZero, out);
    return out;
}

double cross2(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

// Projects the point on each edge, clamped to the edge's ends, and accepts a distance up to 0.001.
// For the edge (0,0)-(10,0) and the point (4, 0.0005), t is 0.4 and the squared distance 2.5e-7,
// so it counts as near. An edge of almost no length is measured from its first point.
bool nearRegionEdge(const Clipper2Lib::PathsD& region, double x, double y)
{
    for (const auto& path : region)
        for (std::size_t i = 0, j = path.size() - 1; i < path.size(); j = i++) {
            const auto& p = path[j];
            const auto& q = path[i];
            const double dx = q.x - p.x, dy = q.y - p.y;
            const double squared = dx * dx + dy * dy;
            double t = 0.0;
            if (squared > 1e-24)
                t = std::clamp(((x - p.x) * dx + (y - p.y) * dy) / squared, 0.0, 1.0);
            const double ex = p.x + t * dx - x, ey = p.y + t * dy - y;
            if (ex * ex + ey * ey <= 1e-6)
                return true;
        }
    return false;
}

// Counts the edges crossed by a ray towards +x, over all paths together, so a hole's path switches
// the result back to outside. The edge band is tested first because the crossing count is
// unreliable for points on the border, which have to count as inside.
bool insideRegion(const Clipper2Lib::PathsD& region, double x, double y)
{
    if (nearRegionEdge(region, x, y))
        return true;
    bool inside = false;
    for (const auto& path : region)
        for (std::size_t i = 0, j = path.size() - 1; i < path.size(); j = i++) {
            const auto& p = path[j];
            const auto& q = path[i];
            // Half-open in y: a vertex shared by two edges is counted once where the path passes
            // through it, and a horizontal edge is skipped, which keeps the division below from
            // being by zero.
            if ((p.y <= y && y < q.y) || (q.y <= y && y < p.y)) {
                const double ex = p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
                if (ex > x)
                    inside = !inside;
            }
        }
    return inside;
}

} // namespace

Clipper2Lib::PathsD OccludedRegion(const Clipper2Lib::PathD& sliceLoop)
{
    // The loop united with itself first, which normalises its orientation
    // and any self-crossing; then the rest between the axis and it.
    return RadialEnvelopeRest(regionBoolean(Clipper2Lib::ClipType::Union, {sliceLoop}, {}));
}

std::vector<ToolPose> OccludedLoopPieces(const RoughingLayer& layer, const LoopContour& contour,
                                         const Clipper2Lib::PathsD& region)
{
    std::vector<ToolPose> pieces;
    const std::size_t n = contour.size();
    if (n < 2)
        return pieces;
    // The shoelace sum's sign gives the winding, which decides on which side of each edge the
    // outward normal lies.
    double twiceArea = 0.0;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
        twiceArea += double(contour[j].x) * contour[i].y - double(contour[i].x) * contour[j].y;
    const bool counterClockwise = twiceArea >= 0.0;

    for (std::size_t k = 0; k < n; ++k) {
        const glm::vec3& a = contour[k];
        const glm::vec3& b = contour[(k + 1) % n];
        const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
        if (dx * dx + dy * dy <= 1e-12)
            continue;
        // The edge turned a quarter to its outer side. On a counter-clockwise square the bottom
        // edge (10, 0) gives (0, -10), hence the normal (0, -1) and an angle of -90 degrees.
        double nx = counterClockwise ? dy : -dy, ny = counterClockwise ? -dx : dx;
        const double length = std::hypot(nx, ny);
        nx /= length;
        ny /= length;
        const float angle = float(std::atan2(ny, nx));

        std::vector<double> cuts{0.0, 1.0};
        for (const auto& path : region)
            for (std::size_t i = 0, j = path.size() - 1; i < path.size(); j = i++) {
                const auto& p = path[j];
                const auto& q = path[i];
                const double ex = q.x - p.x, ey = q.y - p.y;
                // Solves a + t * d = p + v * e for the contour edge and a region edge. Parallel
                // edges give no cut of their own.
                const double denominator = cross2(dx, dy, ex, ey);
                if (std::fabs(denominator) <= 1e-10)
                    continue;
                const double wx = p.x - a.x, wy = p.y - a.y;
                const double t = cross2(wx, wy, ex, ey) / denominator;
                const double v = cross2(wx, wy, dx, dy) / denominator;
                // The edge's ends are in the list already, so t stays strictly between them. v
                // gets a small margin so that a crossing through a region vertex is not lost
                // between the two edges meeting there; the double hit this can give is removed
                // below.
                if (t > 1e-6 && t < 0.999999 && v >= -1e-6 && v <= 1.000001)
                    cuts.push_back(t);
            }
        std::sort(cuts.begin(), cuts.end());
        std::vector<double> kept;
        for (const double t : cuts)
            if (kept.empty() || t - kept.back() > 1e-6)
                kept.push_back(t);

        const auto at = [&](double t) { return a + float(t) * (b - a); };
        for (std::size_t i = 0; i + 1 < kept.size(); ++i) {
            const double t0 = kept[i], t1 = kept[i + 1];
            if (!(t0 + 1e-6 < t1))
                continue;
            // No region border is crossed between two neighbouring cuts, so the midpoint speaks
            // for the whole piece. With cuts 0, 0.4, 0.6 and 1 and the region covering the middle,
            // only 0.5 tests inside.
            const double tm = (t0 + t1) / 2.0;
            if (!insideRegion(region, a.x + tm * dx, a.y + tm * dy))
                continue;
            ToolPose pose;
            pose.Slice = layer.Slice;
            pose.ToolDirection = glm::vec3(float(nx), float(ny), 0.0f);
            pose.Angle = pose.UnwrappedAngle = angle;
            const glm::vec3 from = at(t0), to = at(t1);
            // A piece starting where the last pose ended continues that run without a new
            // Transfer, even around a corner, where the next Cut simply carries the new edge's
            // normal. Runs are not joined across the contour's first point.
            if (pieces.empty() || glm::dot(from - pieces.back().ToolPosition,
                                           from - pieces.back().ToolPosition) > 1e-10f) {
                pose.Motion = PoseMotion::Transfer;
                pose.ToolPosition = pose.ContactPoint = from;
                pieces.push_back(pose);
            }
            pose.Motion = PoseMotion::Cut;
            pose.ToolPosition = pose.ContactPoint = to;
            pieces.push_back(pose);
        }
    }
    return pieces;
}

} // namespace Path4d
