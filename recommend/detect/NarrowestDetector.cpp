#include "NarrowestDetector.h"

#include "OpenCLManager.h"

namespace {
constexpr float kNoGap = -1.0f;
}

NarrowestDetector::NarrowestDetector() = default;

NarrowestDetector::~NarrowestDetector()
{
    if (opencl)
        opencl->cleanup();
}

float NarrowestDetector::detect(const std::vector<Mesh*>&, bool)
{
    return kNoGap;
}

std::vector<float> NarrowestDetector::detectSuitableClearKnief(Scene*, Mesh*,
                                                               const std::vector<float>&,
                                                               const std::vector<float>&, bool)
{
    return {};
}
