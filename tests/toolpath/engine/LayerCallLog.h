#pragma once
// What the offset engine was asked to build, call by call: each layer's
// parameters as the engine received them, the working height at that
// moment and the generator's rest round (0 for the first tool).

#include "toolpath/engine/LayerPasses.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/engine/PathHelper.h"

#include <memory>
#include <vector>

namespace enginetest {

struct RequestedLayer
{
    OffsetEngine::LayerCall call;
    double workingHeight = 0.0;
    int restRound = 0;
};

// Gives the generator a helper that logs every layer request into `log`.
inline void logLayerRequests(PathGenerator& generator, std::vector<RequestedLayer>& log)
{
    if (!generator.pathHelper)
        generator.pathHelper = std::make_shared<PathHelper>();
    generator.pathHelper->layerRequested = [&generator, &log](const OffsetEngine::LayerCall& call) {
        log.push_back({call, PathContant::working_height, generator.iteration});
    };
}

} // namespace enginetest
