#pragma once
// The depth-layer loop that every 2D strategy runs for one group: set the
// working height of each layer, have the offset engine cut it, then the
// optional finishing layer, and count one progress step per engine call.
// The strategies differ in how a layer's height is formed and which
// engine member cuts it; both come in from the caller.

#include <functional>

struct ContourParam;

namespace DepthLayerLoop {

// The layers of one group.
struct Plan
{
    // Layers 1 .. layerCount, each `layerStep` thick.
    int layerCount = 0;
    float layerStep = 0.0f;
    // The Z of layer k (1-based), written to PathContant::working_height
    // before its call.
    std::function<double(int)> heightOf;
    // A finishing call after the layers, at `finishingHeight` with
    // `finishingStep` as its thickness.
    bool finishing = false;
    double finishingHeight = 0.0;
    float finishingStep = 0.0f;
};

// One call of the offset engine at the current working height: whether it
// is the first layer, the layer's thickness, and whether it is the
// finishing call.
using LayerCall = std::function<void(bool firstLayer, float layerStep, bool finishing)>;

// The drill and chamfer pipeline's plan: layer k at -(start depth + k x
// step) in double precision, and an enabled finishing layer at the end
// depth, as thick as the record's finishing thickness.
Plan olderPlan(const ContourParam& param, float layerStep, int layerCount);

// Runs the plan's calls in order. PathContant::working_height keeps the
// last call's height.
void run(const Plan& plan, const LayerCall& call, int& progressStep);

// One engine call's worth of progress: raises the step and sends it
// (nothing is heard while the progress signal is blocked).
void advanceProgress(int& progressStep);

} // namespace DepthLayerLoop
