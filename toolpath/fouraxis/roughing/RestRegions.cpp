/*
 * Builds planar regions for rest material, with every boolean going through RestBoolean. One
 * region comes from fanning contour edges out from the axis and subtracting the contours; the
 * other comes from scanning poses in program order and gathering consecutive finishing cuts into
 * loops, so the order of the poses matters.
 */
#include "toolpath/fouraxis/roughing/RestRegions.h"

#include "geometry/clipper2/Clipper2.h"

#include <cmath>

namespace Path4d {

Clipper2Lib::PathsD RestBoolean(Clipper2Lib::ClipType type, const Clipper2Lib::PathsD& subject,
                                const Clipper2Lib::PathsD& clip)
{
    Clipper2Lib::ClipperD clipper(6);
    clipper.AddSubject(subject);
    if (!clip.empty())
        clipper.AddClip(clip);
    Clipper2Lib::PathsD out;
    clipper.Execute(type, Clipper2Lib::FillRule::NonZero, out);
    return out;
}

namespace {

// Keeps the run if it is a closed loop and empties it either way, ready for the next one. The
// limit is on the squared gap, 1e-8 for 1e-4. The repeated end point is dropped before the count,
// so a square arrives as five points and is stored as four.
void closeCuttingRun(Clipper2Lib::PathD& run, Clipper2Lib::PathsD& closed)
{
    if (run.size() > 2) {
        const double dx = run.back().x - run.front().x, dy = run.back().y - run.front().y;
        if (dx * dx + dy * dy <= 1e-8) {
            run.pop_back();
            if (run.size() >= 3 && std::fabs(Clipper2Lib::Area(run)) > 1e-10)
                closed.push_back(run);
        }
    }
    run.clear();
}

} // namespace

Clipper2Lib::PathsD RadialEnvelopeRest(const Clipper2Lib::PathsD& contours)
{
    Clipper2Lib::PathsD triangles;
    for (const auto& contour : contours)
        for (std::size_t k = 0; k < contour.size(); ++k) {
            const Clipper2Lib::PointD& a = contour[k];
            const Clipper2Lib::PointD& b = contour[(k + 1) % contour.size()];
            // Twice-signed area halved: a = (2, 0), b = (0, 1) gives 1, the reverse gives -1 and
            // is swapped. With mixed windings, overlapping triangles could cancel under the
            // non-zero rule. Edges in line with the axis span nothing and are skipped.
            const double area = (a.x * b.y - b.x * a.y) / 2.0;
            if (std::fabs(area) <= 1e-12)
                continue;
            if (area > 0.0)
                triangles.push_back({{0.0, 0.0}, a, b});
            else
                triangles.push_back({{0.0, 0.0}, b, a});
        }
    if (triangles.empty())
        return {};
    const Clipper2Lib::PathsD envelope = RestBoolean(Clipper2Lib::ClipType::Union, triangles, {});
    return RestBoolean(Clipper2Lib::ClipType::Difference, envelope, contours);
}

Clipper2Lib::PathsD SliceCuttingRegion(const std::vector<ToolPose>& poses, std::int32_t slice)
{
    Clipper2Lib::PathsD closed;
    Clipper2Lib::PathD run;
    for (const ToolPose& pose : poses) {
        if (pose.Slice == slice && pose.Kind == ToolpathKind::Finishing &&
            pose.Motion == PoseMotion::Cut)
            run.emplace_back(double(pose.ToolPosition.x), double(pose.ToolPosition.y));
        else
            closeCuttingRun(run, closed);
    }
    // A run that lasts to the final pose has no later pose to end it.
    closeCuttingRun(run, closed);
    if (closed.empty())
        return {};
    return RestBoolean(Clipper2Lib::ClipType::Union, closed, {});
}

} // namespace Path4d
