#include "toolpath/special/vcarve/LayerRegions.h"
#include "toolpath/special/vcarve/ToolPathPlanner.h"

#include "geometry/clipper2/Clipper2.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

using namespace Clipper2Lib;

// The smallest ring spacing the clearing accepts.
constexpr double kMinClearingStep = 0.001;
// Neighbouring rings of a V-bit overlap by at least half its cutting width.
constexpr double kMaxRingShareOfWidth = 0.5;

struct RingContext
{
    ToolPathPlanner::Layer& layer;
    int32_t& nextId;
    int32_t ring;
    int32_t layerIndex;
};

// Concentric rings from the outside in, until nothing of the region is left.
void addClearingRings(PathsD work, int32_t paramIndex, double step, RingContext& ctx)
{
    while (!work.empty()) {
        for (size_t j = 0; j < work.size(); ++j) {
            const PathD& path = work[j];
            if (path.size() < 2 || std::abs(Area(path)) < 0.01)
                continue;
            ctx.layer.toolpaths.push_back(vcarve::ringToolpath(
                path, ctx.layer.bottom_depth, paramIndex, ctx.nextId,
                static_cast<uint64_t>(ctx.ring) + j, static_cast<uint64_t>(ctx.layerIndex)));
            ++ctx.nextId;
        }
        ctx.ring += static_cast<int32_t>(work.size());
        if (std::abs(vcarve::pathsArea(work)) < 0.01)
            work.clear();
        else
            work = vcarve::offsetPaths(work, -step, JoinType::Round);
        if (work.empty() || vcarve::pathsArea(work) < 0.01)
            break;
    }
}

double clearingStep(const ContourParam& tool, double radius)
{
    return 2.0 * radius * tool.stepOver / 100.0;
}

// A V-bit's rings: the library's step-over of its diameter, never wider
// than half what it cuts one layer step deep (its tip and the cone's width
// over the step), so neighbouring rings overlap and no ridge stands higher
// than the next layer removes. A share of the bare tip laid the shipped
// bit's rings 0.006 mm apart: hours for a small rectangle.
double pointedStep(const ContourParam& vbit, double coneWidthPerLayer)
{
    const double width = 2.0 * vbit.tipRadius + coneWidthPerLayer;
    const double cap = kMaxRingShareOfWidth * width;
    const double step = clearingStep(vbit, vbit.toolRadius);
    // No step-over (or no diameter) is no spacing: refused, not guessed.
    return std::isfinite(step) && step > 0.0 ? std::min(step, cap) : 0.0;
}

[[noreturn]] void noClearingStep(const ContourParam& tool)
{
    throw std::invalid_argument("Tool \"" + tool.toolName +
                                "\" has no step-over to clear the inner region with.");
}

} // namespace

void ToolPathPlanner::generateInnerContourLayer(Layer& layer,
                                                const std::vector<ContourParam>& params,
                                                int32_t vbitIndex, int32_t clearIndex,
                                                int32_t firstRing, int32_t layerIndex,
                                                int32_t& nextId)
{
    generateInnerContourLayer(layer, params, vbitIndex, clearIndex, firstRing, layerIndex, nextId,
                              0.0);
}

void ToolPathPlanner::generateInnerContourLayer(Layer& layer,
                                                const std::vector<ContourParam>& params,
                                                int32_t vbitIndex, int32_t clearIndex,
                                                int32_t firstRing, int32_t layerIndex,
                                                int32_t& nextId, double coneWidthPerLayer)
{
    if (layer.regions.size() < 2)
        return;
    if (vbitIndex < 0 || static_cast<size_t>(vbitIndex) >= params.size())
        throw std::invalid_argument("The V-bit record is missing.");
    const ContourParam& vbit = params[static_cast<size_t>(vbitIndex)];
    const double vbitStep = pointedStep(vbit, coneWidthPerLayer);

    const PathsD& region = layer.regions[1];
    RingContext ctx{layer, nextId, firstRing, layerIndex};
    if (clearIndex < 0 || static_cast<size_t>(clearIndex) >= params.size()) {
        if (!(vbitStep > kMinClearingStep))
            noClearingStep(vbit);
        addClearingRings(region, vbitIndex, vbitStep, ctx);
        return;
    }
    const ContourParam& clear = params[static_cast<size_t>(clearIndex)];
    const double d = clear.toolRadius;
    const PathsD work = std::abs(vcarve::pathsArea(region)) < 0.01
                            ? PathsD{}
                            : vcarve::offsetPaths(region, -d, JoinType::Round);
    PathsD rest = region;
    if (!work.empty()) {
        const PathsD opened = std::abs(vcarve::pathsArea(work)) < 0.01
                                  ? PathsD{}
                                  : vcarve::offsetPaths(work, d, JoinType::Bevel);
        ClipperD clipper(vcarve::kPlannerPrecision);
        clipper.AddSubject(region);
        clipper.AddClip(opened);
        if (!clipper.Execute(ClipType::Difference, FillRule::NonZero, rest))
            rest.clear();
        const double step = clearingStep(clear, d);
        if (!(step > kMinClearingStep))
            noClearingStep(clear);
        addClearingRings(work, clearIndex, step, ctx);
    }
    if (!rest.empty() && vcarve::pathsArea(rest) > 0.01) {
        if (!(vbitStep > kMinClearingStep))
            noClearingStep(vbit);
        addClearingRings(rest, vbitIndex, vbitStep, ctx);
    }
}
