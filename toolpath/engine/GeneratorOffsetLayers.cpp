// The layered offset passes both 2D pipelines run over their outlines.
#include "toolpath/engine/DepthLayerLoop.h"
#include "toolpath/engine/GroupTabs.h"
#include "toolpath/engine/LayerRules.h"
#include "toolpath/engine/PathGenerator.h"

// The caller must have filled polygons, because the layers are cut from that member and not from
// group, which only goes to the tabs. The passes argument is a PathHelper member function, called
// for each layer. False means that no depth layers came out and nothing was cut.
bool PathGenerator::runOffsetLayers(const std::vector<Mesh*>& group, const ContourParam& param,
                                    float nextToolRadius, const std::vector<support>& tabs,
                                    const GroupTabs::Rules& tabRules, OffsetPasses passes)
{
    if (!pathHelper)
        pathHelper = std::make_shared<PathHelper>();
    clear();

    float layerStep = 0.0f;
    int layerCount = 0;
    if (!LayerRules::olderDepthLayers(param, layerStep, layerCount))
        return false;
    PathMode mode = ParallelOneWay;
    float offset = 0.0f;
    float stepover = 0.0f;
    LayerRules::olderPathParams(param, mode, offset, stepover);
    // Tabs need the offset just worked out, and must be in the helper before the first layer runs.
    if (!param.chamferMode && scene != nullptr)
        GroupTabs::build(*scene, *pathHelper, param, tabs, group, offset, tabRules);
    const bool pocket = param.contourType == 3 || param.contourType == 4;
    const PathOrders order = pocket ? LayerRules::pathOrder(param.offsetDirection) : KeepOrder;
    const bool climb = param.workDirection != 0;
    PathHelper& helper = *pathHelper;
    // The position offset changes sign on the way in: 2 is passed as -2. The loop's finishing flag
    // is dropped, so a pass sees only its thickness and whether it is the first layer.
    DepthLayerLoop::run(
        DepthLayerLoop::olderPlan(param, layerStep, layerCount),
        [&](bool firstLayer, float thickness, bool /*finishing*/) {
            (helper.*passes)(polygons, mode, param.useRamping ? 1 : 0, firstLayer,
                             param.parallelAngle, stepover, offset, -param.positionOffset,
                             nextToolRadius, param.rampingDistance, param.rampAngle,
                             param.rampAngle2, param.rampingZ, thickness, climb, order);
        },
        progressStep);
    genFirstClinestoMeshes();
    return true;
}
