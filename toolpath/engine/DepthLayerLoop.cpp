/*
 * Steps through a group's depth layers, handing each height to the engine call through the shared
 * PathContant::working_height. That value must therefore be set before the call, and progress is
 * counted only after the call returns.
 */
#include "toolpath/engine/DepthLayerLoop.h"

#include "toolpath/engine/ContourParam.h"
#include "toolpath/engine/PathContant.h"

#include "scene/Sigs.h"

namespace DepthLayerLoop {

void advanceProgress(int& progressStep)
{
    ++progressStep;
    Sigs::get()->sigProgress(progressStep);
}

Plan olderPlan(const ContourParam& param, float layerStep, int layerCount)
{
    Plan plan;
    plan.layerCount = layerCount;
    plan.layerStep = layerStep;
    const double start = param.startDepth;
    // Captures copies, so the plan may outlive param. With start 1 and step 0.5, layer 2 lies at
    // -2.
    plan.heightOf = [start, layerStep](int k) {
        return -(start + k * static_cast<double>(layerStep));
    };
    plan.finishing = param.enableLastLayer;
    plan.finishingHeight = -static_cast<double>(param.endDepth);
    plan.finishingStep = param.finishStepDown;
    return plan;
}

void run(const Plan& plan, const LayerCall& call, int& progressStep)
{
    for (int k = 1; k <= plan.layerCount; ++k) {
        PathContant::working_height = plan.heightOf(k);
        call(k == 1, plan.layerStep, false);
        advanceProgress(progressStep);
    }
    // Runs even when layerCount is 0, and never counts as the first layer.
    if (plan.finishing) {
        PathContant::working_height = plan.finishingHeight;
        call(false, plan.finishingStep, true);
        advanceProgress(progressStep);
    }
}

} // namespace DepthLayerLoop
