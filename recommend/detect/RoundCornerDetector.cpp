/*
 * Answers every 3D query with -1, without reading the meshes.
 */
#include "RoundCornerDetector.h"

float RoundCornerDetector::detect_3D(const std::vector<Mesh*>&)
{
    return -1.0f;
}
