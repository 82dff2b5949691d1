/*
 * Turns the outlines of a region into tool passes along one of three routes chosen by type: the
 * contour itself, a series of offset rings, or parallel lines followed by the contours. Each route
 * has PathHelper offset the outlines where needed and hands the rings to a PassWriter, which also
 * gets the ramp settings. The contour and scan-line routes collect into a local list and pass it
 * to finishPasses, while the offset pocket writes directly into the helper's vertices. Chamfers go
 * the contour way without ramps and return the list.
 */
#include "toolpath/engine/OffsetPasses.h"

#include "toolpath/engine/PassLinking.h"
#include "toolpath/engine/PathHelper.h"
#include "toolpath/engine/ScanLines.h"

#include <algorithm>
#include <stdexcept>

namespace OffsetEngine {

namespace {

// Deepest ring series of an offset pocket.
constexpr int kPocketLevels = 100000;

void profile(PathHelper& helper, const std::vector<glm::polygon>& region, const OffsetPassParams& p)
{
    const std::vector<glm::polygon> rings = helper.offsetPolygonClipperNew(
        region, 0.0, p.offset, p.secondRatio, p.direction, p.order, 1);
    std::vector<PathVertex> passes;
    PassWriter writer(passes);
    for (const glm::polygon& ring : rings) {
        PointList points = ring.points;
        if (points.empty())
            continue;
        // Just offset rings are closed here; at offset 0 an open outline stays open. The exact
        // comparison avoids a second closing point: a ring of 4 distinct corners gets a fifth, one
        // that already ends at its start is left alone.
        if (p.offset != 0.0 &&
            (points.back().x != points.front().x || points.back().y != points.front().y))
            points.push_back(points.front());
        writer.pass(points, p.useRamping, p.ramp);
    }
    finishPasses(helper, passes, true);
}

// The step is checked before anything else, so a rejected call leaves the helper's vertices
// unchanged.
void offsetPocket(PathHelper& helper, const std::vector<glm::polygon>& region,
                  const OffsetPassParams& p, OffsetMember member)
{
    // A step of 0 repeats the first ring level 100000 times, a negative one
    // grows the rings without end.
    if (!isPocketStepValid(p.stepover))
        throw std::invalid_argument("The step-over of an offset pocket must be a positive "
                                    "number.");
    std::vector<glm::polygon> source = region;
    // An optional separate offset of the region, whose result is then the source of the whole ring
    // series. It needs both a non-zero value and the helper's switch.
    if (p.positionOffset != 0.0 && helper.preOffsetEnabled)
        source = helper.offsetPolygonClipper(region, 0.0, p.positionOffset, 0.0, p.direction,
                                             p.order, 1);
    // The step-over is negated for the ring series: a setting of 2 is passed as -2. The level
    // count is an upper limit.
    std::vector<glm::polygon> rings = helper.offsetPolygonClipper(
        source, -p.stepover, p.offset, p.secondRatio, p.direction, p.order, kPocketLevels);
    // Has to come before the writing loop, which emits the rings in list order.
    orderByNearestStart(rings, p.order, p.direction);

    // Room for every ring's points at once (a ramp may still add moves):
    // the passes of a deep pocket run to hundreds of thousands of vertices,
    // written where they stay. Offset pockets get no tabs and no G-code
    // lines here.
    size_t ringPoints = 0;
    for (const glm::polygon& ring : rings)
        ringPoints += ring.points.size();
    // The current size is added because the new passes are appended to whatever the helper already
    // holds.
    helper.vertices.reserve(helper.vertices.size() + ringPoints);
    PassWriter writer(helper.vertices);
    // Here the direction flag reverses rings for the newest member alone; the scan-line contours
    // and the chamfers reverse by the flag for any caller.
    const bool reverse = member == OffsetMember::Newest && !p.direction;
    for (const glm::polygon& ring : rings)
        writer.pass(passPoints(ring, reverse), p.useRamping, p.ramp);
}

// Appends all outlines in order to one polygon, because the line sweep takes a single polygon. No
// outlines give an empty one.
glm::polygon joinedRuns(const std::vector<glm::polygon>& polygons)
{
    glm::polygon joined;
    for (const glm::polygon& polygon : polygons)
        appendPolyline(joined, polygon, false);
    return joined;
}

void scanLinePocket(PathHelper& helper, const std::vector<glm::polygon>& region,
                    const OffsetPassParams& p, OffsetMember member)
{
    std::vector<PathVertex> path;
    // The contours are the region's own outlines unless they are offset.
    std::vector<glm::polygon> offsetContours;
    // Points at the region or at the offset result, so neither is copied. The offset list is
    // declared outside the branch because the contour passes at the end still read it through this
    // pointer.
    const std::vector<glm::polygon>* contoursOf = &region;
    std::vector<ScanLine> lines;
    if (p.offset != 0.0) {
        // A: the tool centre's boundary; B: the boundary links must not cross.
        offsetContours = helper.offsetPolygonClipper(region, 0.0, p.offset, p.secondRatio,
                                                     p.direction, p.order, 1);
        contoursOf = &offsetContours;
        const std::vector<glm::polygon> linkBoundary = helper.offsetPolygonClipper(
            region, 0.0, p.offset + kLinkMargin, p.secondRatio, p.direction, p.order, 1);
        lines = sweepParallelLines(joinedRuns(offsetContours), p.lineAngle, p.stepover);
        // The order is turned on the lines, before they are made into a path; this changes which
        // line comes first and leaves each line's own data as it is.
        if (p.order == BackToFront)
            std::reverse(lines.begin(), lines.end());
        // Without lines the path stays empty, and the contour passes below are still written.
        if (!lines.empty())
            path = linkScanLines(lines, linkBoundary,
                                 member == OffsetMember::Newest ? ShortLines::Tolerant
                                                                : ShortLines::DropSingle);
    } else {
        lines = sweepParallelLines(joinedRuns(region), p.lineAngle, p.stepover);
        if (p.order == BackToFront)
            std::reverse(lines.begin(), lines.end());
        path = linesToPasses(p.type, lines);
    }
    // Ramps the scan lines while the path holds nothing else. The contour passes get their ramps
    // from the writer, so doing this after they are added would ramp them twice.
    if (p.useRamping && !lines.empty())
        path = rampPieces(path, p.ramp);

    const std::vector<glm::polygon>& contours = *contoursOf;
    // Room for the contour passes at once (a ramp may still add moves).
    size_t contourPoints = 0;
    for (const glm::polygon& contour : contours)
        contourPoints += contour.points.size();
    path.reserve(path.size() + contourPoints);
    // The writer appends to the same path, so the contours are cut after the scan lines.
    PassWriter writer(path);
    for (const glm::polygon& contour : contours)
        writer.pass(passPoints(contour, !p.direction), p.useRamping, p.ramp);
    finishPasses(helper, path, false);
}

} // namespace

void offsetPasses(PathHelper& helper, const std::vector<glm::polygon>& region,
                  const OffsetPassParams& params, OffsetMember member)
{
    // The last branch takes all remaining types, so a newly added type would run as a scan-line
    // pocket until it gets a branch here.
    if (params.type == Contour)
        profile(helper, region, params);
    else if (params.type == OffsetPocket)
        offsetPocket(helper, region, params, member);
    else
        scanLinePocket(helper, region, params, member);
}

// At offset 0 the region's outlines are used as they are, without a trip through the clipper.
// Ramping is passed as false, so the ramp setting in the parameters has no effect on chamfers.
std::vector<PathVertex> chamferPasses(PathHelper& helper, const std::vector<glm::polygon>& region,
                                      const OffsetPassParams& params)
{
    const std::vector<glm::polygon> polygons =
        params.offset == 0.0
            ? region
            : helper.offsetPolygonClipper(region, 0.0, params.offset, params.secondRatio,
                                          params.direction, params.order, 1);
    std::vector<PathVertex> passes;
    PassWriter writer(passes);
    for (const glm::polygon& polygon : polygons)
        writer.pass(passPoints(polygon, !params.direction), false, params.ramp);
    return finishPasses(helper, passes, true);
}

} // namespace OffsetEngine
