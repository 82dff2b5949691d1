/*
 * Answers all three radius queries with the same negative constant and reads neither the meshes
 * nor the other arguments.
 */
#include "RoundCornerDetector.h"

namespace {
constexpr float kNoCorner = -1.0f;
}

float RoundCornerDetector::detect_2D(const std::vector<Mesh*>&, bool)
{
    return kNoCorner;
}

float RoundCornerDetector::detect_3D(const std::vector<Mesh*>&)
{
    return kNoCorner;
}

float RoundCornerDetector::detectVerticalFace_3D(const std::vector<Mesh*>&, float, bool)
{
    return kNoCorner;
}
