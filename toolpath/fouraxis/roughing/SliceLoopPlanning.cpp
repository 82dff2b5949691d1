/*
 * Plans a slice's tool path from the outside in. FindClosedOrientations rebuilds the slice loop
 * from the input poses, measures how far the stock reaches beyond it, and turns that gap into a
 * falling list of offset distances. Each offset contour is given poses and handed to ConnectLoop
 * with a shared context, which carries the growing path and the last unwrapped angle from one loop
 * to the next. The loops must therefore be handled in order, stock circle first and innermost
 * contour last.
 */
#include "toolpath/fouraxis/roughing/SliceLoopPlanning.h"

#include "geometry/MathConstants.h"
#include "geometry/clipper2/Clipper2.h"
#include "toolpath/fouraxis/roughing/ClosedContourOrientation.h"
#include "toolpath/fouraxis/roughing/LoopConnection.h"
#include "toolpath/fouraxis/roughing/OccludedRegion.h"
#include "toolpath/fouraxis/roughing/SliceLoopContours.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Path4d {

namespace {

// Projects the point onto the edge and clamps to its ends; an edge of almost no length is treated
// as the point p. The result stays squared so that RadialGap takes one root per sample.
double squaredDistanceToEdge(double x, double y, const Clipper2Lib::PointD& p,
                             const Clipper2Lib::PointD& q)
{
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double squared = dx * dx + dy * dy;
    double t = 0.0;
    if (squared > 1e-16)
        t = std::clamp(((x - p.x) * dx + (y - p.y) * dy) / squared, 0.0, 1.0);
    const double ex = p.x + t * dx - x, ey = p.y + t * dy - y;
    return ex * ex + ey * ey;
}

// The slice number is appended directly, so text has to end with a space.
std::runtime_error sliceError(const char* text, const RoughingLayer& layer)
{
    return std::runtime_error(text + std::to_string(layer.Slice));
}

void setLevel(std::vector<ToolPose>& poses, int level)
{
    for (ToolPose& pose : poses)
        pose.OffsetLevel = level;
}

} // namespace

Clipper2Lib::PathD SliceLoopFromPoses(const std::vector<ToolPose>& poses, PlannerVariant variant)
{
    Clipper2Lib::PathD loop;
    for (const ToolPose& pose : poses) {
        if (pose.Motion != PoseMotion::Cut)
            continue;
        const Clipper2Lib::PointD p(pose.ToolPosition.x, pose.ToolPosition.y);
        if (!loop.empty()) {
            const double dx = p.x - loop.back().x, dy = p.y - loop.back().y;
            // Compares with the last point kept, not the last pose seen, so a run of tiny moves
            // cannot drift away unnoticed. The limit is squared and stands for a length of 1e-8.
            if (dx * dx + dy * dy <= 1e-16)
                continue;
        }
        loop.push_back(p);
    }
    if (loop.size() >= 2) {
        const double dx = loop.back().x - loop.front().x, dy = loop.back().y - loop.front().y;
        // The loop is closed implicitly, so a final point within 1e-6 of the first would only add
        // an edge of almost no length.
        if (dx * dx + dy * dy <= 1e-12)
            loop.pop_back();
    }
    if (variant == PlannerVariant::Rest && loop.size() >= 4)
        loop = Clipper2Lib::SimplifyPath(loop, 0.01, true);
    return loop;
}

// Takes the nearest edge for each stock point and keeps the worst case, so the offsets start from
// where the stock is thickest. An empty loop gives 0. The cost is 360 times the number of edges.
double RadialGap(const Clipper2Lib::PathD& sliceLoop, float stockRadius)
{
    double gap = 0.0;
    const std::size_t n = sliceLoop.size();
    for (int i = 0; i < 360; ++i) {
        const float angle = float(i) * Math::kTwoPiF / 360.0f;
        const double x = stockRadius * std::cos(angle), y = stockRadius * std::sin(angle);
        double nearest = INFINITY;
        for (std::size_t k = 0; k < n; ++k)
            nearest = std::min(nearest,
                               squaredDistanceToEdge(x, y, sliceLoop[k], sliceLoop[(k + 1) % n]));
        if (n > 0)
            gap = std::max(gap, std::sqrt(nearest));
    }
    return gap;
}

// With gap 10, stepover 3 and allowance 0.5, the first distance is 7 and the loop runs while above
// 2, giving 7 and 4, then the allowance 0.5. Stopping half a stepover early avoids a sliver pass;
// the step down to the allowance is between half and one and a half stepovers. A gap below the
// stepover leaves the allowance alone.
std::vector<float> OffsetDistances(double gap, const SliceLoopParameters& parameters)
{
    const float stepover = parameters.RoughingStepover;
    const float allowance = parameters.RoughingFinishAllowance;
    std::vector<float> distances;
    // The planners raise the stepover to at least 0.001; a record that was
    // not checked must still not loop for ever.
    if (stepover > 0.0f && std::isfinite(gap))
        for (float u = std::max(float(gap) - stepover, allowance); u > 0.5f * stepover + allowance;
             u -= stepover)
            distances.push_back(u);
    if (!parameters.MiddleToolInnermostContour)
        distances.push_back(allowance);
    return distances;
}

std::vector<ToolPose> FindClosedOrientations(const RoughingLayer& layer,
                                             const std::vector<ToolPose>& inputPoses,
                                             const std::vector<const AtomicSegment*>& allSegments,
                                             const SliceLoopParameters& parameters,
                                             const SegmentBvh* globalTree, float transferRadius,
                                             float topZ, float stockRadius, SliceLoopMode mode,
                                             PlannerVariant variant)
{
    if (variant == PlannerVariant::Roughing)
        mode = SliceLoopMode::Roughing;
    const bool middle = mode == SliceLoopMode::Middle;
    const Clipper2Lib::PathD loop = SliceLoopFromPoses(inputPoses, variant);
    if (loop.size() < 3)
        return {};

    // These point into layer.Contours, which must stay unchanged while the tree and the context
    // use them.
    std::vector<const AtomicSegment*> layerSegments;
    for (const auto& contour : layer.Contours)
        for (const AtomicSegment& s : contour)
            layerSegments.push_back(&s);
    const SegmentBvh layerTree(layerSegments);

    Clipper2Lib::PathsD occluded;
    if (middle) {
        occluded = OccludedRegion(loop);
        if (occluded.empty())
            return {};
    }

    const std::vector<float> distances = OffsetDistances(RadialGap(loop, stockRadius), parameters);
    // Keeps steps just under the configured spacing: 0.2 becomes 0.1998.
    const float spacing = parameters.RoughingSegmentSpacing * 0.999f;
    const LoopToolParameters& tool = parameters.Tool;

    // Holds pointers to the layer, the segment list and the global tree, so it is valid only
    // during this call.
    LoopConnectionContext context;
    context.MiddleMode = middle;
    context.Layer = &layer;
    context.Parameters = tool;
    context.LayerSegments = layerSegments;
    context.AllSegments = &allSegments;
    context.GlobalTree = globalTree;
    context.TransferRadius = transferRadius;
    context.TopZ = topZ;

    // The stock loop becomes the start of the path directly, as there is nothing yet to connect it
    // to. In middle mode the path starts empty.
    if (!middle) {
        const LoopContour stock =
            LiftContourToSlice(StockCircle(stockRadius), layer.Height, spacing);
        std::vector<ToolPose> poses = OrientClosedContour(
            layer, stock, tool, layerTree, false, context.LastUnwrappedAngle, true, variant);
        // Without a stock loop the whole slice is given up, whereas an offset loop that cannot be
        // oriented is left out on its own.
        if (poses.empty()) {
            if (!parameters.SkipUnorientableLoops)
                throw sliceError("Cylinder stock loop has no collision-free orientation in slice ",
                                 layer);
            return {};
        }
        setLevel(poses, 0);
        context.Path = std::move(poses);
        // Read from context.Path because poses has been moved from; the next loop's orientation
        // search receives this angle.
        context.LastUnwrappedAngle = context.Path.back().UnwrappedAngle;
    }

    int level = 0;
    for (const float distance : distances) {
        // Counted per distance, not per contour, and even if nothing comes of it. Contours split
        // from one offset share a level, and distances 7 and 4 get levels 1 and 2, so an innermost
        // contour is 3.
        ++level;
        for (const LoopContour& contour :
             OffsetSliceLoop(layer, loop, distance, spacing, stockRadius, variant)) {
            std::vector<ToolPose> poses;
            if (middle) {
                // Yields just the stretches inside the occluded region; a contour with none is
                // skipped without an error.
                poses = OccludedLoopPieces(layer, contour, occluded);
            } else {
                poses = OrientClosedContour(layer, contour, tool, layerTree, false,
                                            context.LastUnwrappedAngle, true, variant);
                if (poses.empty() && !parameters.SkipUnorientableLoops)
                    throw sliceError(
                        "Roughing loop has no collision-free closed orientation in slice ", layer);
            }
            if (poses.empty())
                continue;
            setLevel(poses, level);
            ConnectLoop(context, std::move(poses), false, variant);
        }
    }

    if (parameters.MiddleToolInnermostContour) {
        ++level;
        // One oriented contour is enough. If there is none, this throws even when
        // SkipUnorientableLoops is set, unlike the offset loops above.
        bool oriented = false;
        for (const LoopContour& contour :
             OffsetSliceLoop(layer, loop, 0.0, spacing, stockRadius, variant)) {
            std::vector<ToolPose> poses =
                OrientClosedContour(layer, contour, tool, layerTree, true,
                                    context.LastUnwrappedAngle, !middle, variant);
            if (poses.empty())
                continue;
            oriented = true;
            setLevel(poses, level);
            ConnectLoop(context, std::move(poses), true, variant);
        }
        if (!oriented)
            throw sliceError("Middle-tool innermost contour has no closed orientation in slice ",
                             layer);
    }
    // A member of a local object is not moved implicitly on return, so the move is spelled out to
    // avoid copying the path.
    return std::move(context.Path);
}

} // namespace Path4d
