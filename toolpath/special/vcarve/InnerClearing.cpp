#include "toolpath/special/vcarve/LayerRegions.h"
#include "toolpath/special/vcarve/ToolPathPlanner.h"

#include "geometry/clipper2/Clipper2.h"

#include <stdexcept>
#include <string>

namespace {

using namespace Clipper2Lib;

// The smallest ring spacing the clearing accepts.
constexpr double kMinClearingStep = 0.001;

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
    // A sharp V-bit has no flat tip to space rings by: it takes the width its
    // cone cuts one layer step deep, so the ridges left between its rings
    // stand no higher than the next layer removes.
    double vbitStep = clearingStep(vbit, vbit.tipRadius);
    if (!(vbitStep > kMinClearingStep))
        vbitStep = coneWidthPerLayer * vbit.stepOver / 100.0;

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
