// The layered passes of one group of outlines: depth layers, pass mode and
// offset, holding tabs, and the offset engine driven once per layer.

#include "model/ToolType.h"
#include "toolpath/engine/ActiveCoordinate.h"
#include "toolpath/engine/DepthLayerLoop.h"
#include "toolpath/engine/GroupTabs.h"
#include "toolpath/engine/LayerRules.h"
#include "toolpath/engine/OutlineRegions.h"
#include "toolpath/engine/PassLinking.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathGenerator.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Z of layer k (1-based) below the start depth, in single precision.
double layerZ(int k, float layerStep, const ContourParam& param)
{
    return static_cast<double>(static_cast<float>(k) * -layerStep - param.startDepth);
}

// The rapid that closes a run of passes: up to the start height over the
// last vertex. Nothing to close in an empty list.
void closeRun(std::vector<PathVertex>& vertices, const ContourParam& param)
{
    if (vertices.empty())
        return;
    PathVertex lift = vertices.back();
    lift.z = param.startZ;
    lift.moveKind = PathVertex::kRapid;
    lift.spindleAngle = 0.0;
    lift.flag = 0;
    lift.attribute = 0;
    vertices.push_back(lift);
}

// The pocket link boundary of the helper while one pocket's rings are
// built.
class LinkBoundaryScope
{
public:
    LinkBoundaryScope(PathHelper& helper, std::vector<glm::polygon> boundary) : helper(helper)
    {
        helper.pocketLinkBoundary = std::move(boundary);
    }
    ~LinkBoundaryScope() { helper.pocketLinkBoundary.clear(); }
    LinkBoundaryScope(const LinkBoundaryScope&) = delete;
    LinkBoundaryScope& operator=(const LinkBoundaryScope&) = delete;

private:
    PathHelper& helper;
};

// What every layer call of one group shares.
struct GroupLayerCall
{
    PathHelper& helper;
    const ContourParam& param;
    PathOrders order;
    bool climb;

    void operator()(const std::vector<glm::polygon>& region, PathMode mode, double stepover,
                    double offset, float secondRadius, bool firstLayer, float layerStep,
                    bool finishing, bool retract) const
    {
        const double toolRadius =
            isToolType(param.toolType, ToolType::Engraving) ? param.tipRadius : param.toolRadius;
        helper.genOffsetPathsWithRetract(
            param, region, mode, param.useRamping, param.parallelAngle, stepover, offset,
            secondRadius, param.rampingDistance, param.rampAngle, param.rampAngle2, firstLayer,
            param.rampingZ, layerStep, climb, order, finishing, toolRadius, retract);
    }
};

// The step of the finishing call: the layer step for helical passes, else
// the finishing thickness.
float finishingStep(const ContourParam& param, float layerStep)
{
    return param.useHelix ? layerStep : param.finishStepDown;
}

// The group's layers at their single-precision heights, each raised to the
// end depth when `floored`, and the finishing call at the end depth when
// `finishing`.
DepthLayerLoop::Plan groupLayerPlan(const ContourParam& param, float layerStep, int layerCount,
                                    bool floored, bool finishing, float finishStep)
{
    const double bottom = -static_cast<double>(param.endDepth);
    DepthLayerLoop::Plan plan;
    plan.layerCount = layerCount;
    plan.layerStep = layerStep;
    plan.heightOf = [&param, layerStep, floored, bottom](int k) {
        const double z = layerZ(k, layerStep, param);
        return floored ? std::max(z, bottom) : z;
    };
    plan.finishing = finishing;
    plan.finishingHeight = bottom;
    plan.finishingStep = finishStep;
    return plan;
}

} // namespace

void PathGenerator::parseClipper_YK(std::vector<Mesh*> group, const ContourParam& param,
                                    float nextToolRadius, bool is3D)
{
    if (group.empty())
        return;
    polygons.clear();
    for (Mesh* mesh : group) {
        glm::polygon outline = getLineClipper(mesh, true);
        if (!outline.points.empty())
            polygons.push_back(std::move(outline));
    }
    if (polygons.empty())
        return;
    if (!pathHelper)
        pathHelper = std::make_shared<PathHelper>();
    clear();

    float layerStep = 0.0f;
    int layerCount = 0;
    if (!CalcDepthParams(param, layerStep, layerCount))
        return;
    PathMode mode = ParallelOneWay;
    float offset = 0.0f;
    float stepover = 0.0f;
    CalcPathParams(param, mode, offset, stepover);
    if (!param.chamferMode)
        ProcessSupports(param, group, offset);
    const PathOrders order = LayerRules::pathOrderOf(mode, param);
    GeneratePaths(param, mode, order, layerStep, layerCount, offset, stepover,
                  param.workDirection != 0, nextToolRadius, is3D);
    genGCodeGeometryToScene(param);
}

bool PathGenerator::CalcDepthParams(const ContourParam& param, float& layerStep, int& layerCount)
{
    return LayerRules::depthLayers(param, layerStep, layerCount);
}

void PathGenerator::CalcPathParams(const ContourParam& param, PathMode& mode, float& offset,
                                   float& stepover)
{
    LayerRules::pathParams(param, mode, offset, stepover);
}

void PathGenerator::SetPathOrder(int direction, PathOrders& order)
{
    order = LayerRules::pathOrder(direction);
}

int PathGenerator::CalcTotalSteps(unsigned long groups, const ContourParam& param)
{
    return LayerRules::totalSteps(groups, param);
}

float PathGenerator::CalcToolOffset(const ContourParam& param)
{
    return LayerRules::nextToolRadius(param);
}

void PathGenerator::ProcessSupports(const ContourParam& param, const std::vector<Mesh*>& group,
                                    float offset)
{
    if (param.supports.empty() || scene == nullptr)
        return;
    if (!pathHelper)
        pathHelper = std::make_shared<PathHelper>();
    GroupTabs::build(*scene, *pathHelper, param, param.supports, group, offset, GroupTabs::Rules{});
}

void PathGenerator::GeneratePaths(const ContourParam& param, PathMode mode, PathOrders order,
                                  float layerStep, int layerCount, float offset, float stepover,
                                  bool climb, float nextToolRadius, bool /*is3D*/)
{
    if (!pathHelper)
        pathHelper = std::make_shared<PathHelper>();
    PathHelper& helper = *pathHelper;
    PathContant::cengshu = layerCount + (param.enableLastLayer ? 1 : 0);
    const GroupLayerCall call{helper, param, order, climb};
    const bool finishing = param.enableLastLayer || param.useHelix;

    if (mode == Contour && param.useHelix) {
        // Each outline is cut through all its layers before the next one.
        // The offset reads one region (outer outline, then holes), so
        // outlines that lie apart are offset one region at a time.
        Utility::ClipperHelper scratch;
        std::vector<glm::polygon> rings;
        for (const std::vector<glm::polygon>& region : OffsetEngine::separateRegions(polygons)) {
            const std::vector<glm::polygon> regionRings = PathHelper::offsetPolygonClipperBase(
                scratch, region, 0.0, offset, nextToolRadius, climb, order, 1);
            rings.insert(rings.end(), regionRings.begin(), regionRings.end());
        }
        const DepthLayerLoop::Plan plan =
            groupLayerPlan(param, layerStep, layerCount, false, param.enableLastLayer, layerStep);
        for (const glm::polygon& ring : rings) {
            const std::vector<glm::polygon> region{ring};
            DepthLayerLoop::run(
                plan,
                [&](bool firstLayer, float step, bool finishingCall) {
                    call(region, Contour, 0.0, 0.0, nextToolRadius, firstLayer, step, finishingCall,
                         false);
                },
                progressStep);
            if (param.useHelixRetract) {
                call(region, Contour, 0.0, 0.0, 0.0f, false,
                     static_cast<float>(param.retractLayerDepth), false, true);
                DepthLayerLoop::advanceProgress(progressStep);
            }
        }
        return;
    }

    if (mode == OffsetPocket) {
        std::vector<glm::polygon> base = polygons;
        if (param.positionOffset != 0.0f)
            base = helper.offsetPolygonClipper(polygons, 0.0, -param.positionOffset, 0.0, climb,
                                               order, 1);
        std::vector<glm::polygon> lastRings;
        const std::vector<glm::polygon> rings = helper.offsetPolygonClipper(
            base, -stepover, offset, nextToolRadius, climb, order, 100000, &lastRings);
        genFirstClinestoMeshes();
        // The joins between rings stay where the tool centre may go: a
        // join across an island is entered afresh instead.
        Utility::ClipperHelper scratch;
        const LinkBoundaryScope links(
            helper, PathHelper::offsetPolygonClipperBase(scratch, base, 0.0,
                                                         offset + OffsetEngine::kLinkMargin, 0.0,
                                                         climb, order, 1));
        const DepthLayerLoop::Plan plan = groupLayerPlan(
            param, layerStep, layerCount, true, finishing, finishingStep(param, layerStep));
        for (const glm::polygon& ring : rings) {
            const std::vector<glm::polygon> region{ring};
            DepthLayerLoop::run(
                plan,
                [&](bool firstLayer, float step, bool finishingCall) {
                    call(region, OffsetPocket, 0.0, 0.0, nextToolRadius, firstLayer, step,
                         finishingCall, false);
                },
                progressStep);
            closeRun(helper.vertices, param);
        }
        return;
    }

    // Every outline of the group is cut at one depth before the next depth.
    DepthLayerLoop::run(
        groupLayerPlan(param, layerStep, layerCount, false, finishing,
                       finishingStep(param, layerStep)),
        [&](bool firstLayer, float step, bool finishingCall) {
            call(polygons, mode, stepover, offset, nextToolRadius, firstLayer, step, finishingCall,
                 false);
        },
        progressStep);
    closeRun(helper.vertices, param);
}
