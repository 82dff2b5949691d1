#include "toolpath/engine/ReliefPasses.h"

#include "toolpath/engine/PassLinking.h"
#include "toolpath/engine/PathHelper.h"
#include "toolpath/engine/ReliefScanLines.h"
#include "toolpath/engine/ScanLines.h"

#include <algorithm>

namespace OffsetEngine {

namespace {

constexpr int kPocketLevels = 100000;

void writeRings(PassWriter& writer, const std::vector<glm::polygon>& rings,
                const OffsetPassParams& p)
{
    for (const glm::polygon& ring : rings)
        writer.pass(passPoints(ring, !p.direction), p.useRamping, p.ramp);
}

std::vector<PathVertex> pocketRings(PathHelper& helper, const std::vector<glm::polygon>& region,
                                    const OffsetPassParams& p, const ReliefOutputs* outputs)
{
    std::vector<glm::polygon> rings;
    // As in the scan modes, a step-over that makes no rings inward gives no
    // passes (a step of 0 would repeat the first level 100000 times).
    if (isPocketStepValid(p.stepover)) {
        std::vector<glm::polygon> source = region;
        if (p.positionOffset != 0.0 && helper.preOffsetEnabled)
            source = helper.offsetPolygonClipper(region, 0.0, p.positionOffset, 0.0, p.direction,
                                                 p.order, 1);
        rings = helper.offsetPolygonClipper(source, -p.stepover, p.offset, p.secondRatio,
                                            p.direction, p.order, kPocketLevels);
        orderByNearestStart(rings, p.order, p.direction);
    }

    std::vector<PathVertex> passes;
    PassWriter writer(passes);
    writeRings(writer, rings, p);
    // No holding tabs on pocket rings.
    helper.vertices.insert(helper.vertices.end(), passes.begin(), passes.end());

    if (outputs != nullptr) {
        *outputs->boundary = rings.empty() ? glm::polygon() : rings.front();
        PointList all;
        all.reserve(helper.vertices.size());
        for (const PathVertex& v : helper.vertices)
            all.emplace_back(v.x, v.y);
        *outputs->lines = {all};
    }
    return passes;
}

// Every crossing of every line as one cut, lines alternately forwards and
// backwards, at z 0.
std::vector<PathVertex> unlinkedZigzag(const std::vector<ScanLine>& lines)
{
    std::vector<PathVertex> out;
    bool forward = true;
    for (const ScanLine& line : lines) {
        if (forward) {
            for (const glm::dvec2& p : line)
                out.push_back(PathVertex{p.x, p.y, 0.0, PathVertex::kCut});
        } else {
            for (auto p = line.rbegin(); p != line.rend(); ++p)
                out.push_back(PathVertex{p->x, p->y, 0.0, PathVertex::kCut});
        }
        forward = !forward;
    }
    return out;
}

void setOutputs(const ReliefOutputs* outputs, const glm::polygon& boundary,
                const std::vector<ScanLine>& lines)
{
    if (outputs == nullptr)
        return;
    *outputs->boundary = boundary;
    *outputs->lines = lines;
}

std::vector<PathVertex> reliefScan(PathHelper& helper, const std::vector<glm::polygon>& region,
                                   const OffsetPassParams& p, const ReliefOutputs* outputs)
{
    const bool shrink = p.offset != 0.0;
    const std::vector<glm::polygon> contours =
        shrink ? helper.offsetPolygonClipper(region, 0.0, p.offset, p.secondRatio, p.direction,
                                             p.order, 1)
               : region;
    glm::polygon boundary;
    for (const glm::polygon& polygon : contours)
        appendPolyline(boundary, polygon, false);

    // The relief entries pass a step-over of 0 for most operation types: no
    // sweep can end with it, so there is nothing to cut.
    if (!isSweepSpacingValid(p.stepover)) {
        setOutputs(outputs, boundary, {});
        return {};
    }

    std::vector<EdgeList> edges;
    std::vector<ScanLine> lines =
        shrink ? sweepParallelLinesWithEdges(boundary, edges, p.lineAngle, p.stepover)
               : sweepParallelLines(boundary, p.lineAngle, p.stepover);
    setOutputs(outputs, boundary, lines);
    if (p.order == BackToFront) {
        std::reverse(lines.begin(), lines.end());
        std::reverse(edges.begin(), edges.end());
    }

    std::vector<PathVertex> passes;
    if (!lines.empty()) {
        if (!shrink)
            passes = linesToPasses(p.type, lines);
        else if (outputs != nullptr)
            passes = unlinkedZigzag(lines);
        else
            passes = linkReliefLines(lines, edges, boundary, p.stepover);
        if (shrink && p.useRamping)
            passes = rampPieces(passes, p.ramp);
        PassWriter writer(passes);
        writeRings(writer, contours, p);
    }
    return finishPasses(helper, passes, false);
}

} // namespace

std::vector<PathVertex> reliefPasses(PathHelper& helper, const std::vector<glm::polygon>& region,
                                     const OffsetPassParams& params, const ReliefOutputs* outputs)
{
    if (params.type == OffsetPocket)
        return pocketRings(helper, region, params, outputs);
    return reliefScan(helper, region, params, outputs);
}

} // namespace OffsetEngine
