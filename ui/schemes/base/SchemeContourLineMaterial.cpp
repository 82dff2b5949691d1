#include "ui/schemes/base/SchemeContourLineMaterial.h"

SchemeContourLineMaterial::SchemeContourLineMaterial(const glm::vec3& colour)
    : WideLineMaterial("SchemeContourLineMaterial", colour, Dashes::RestartEachSegment)
{
}

Material* SchemeContourLineMaterial::clone()
{
    auto* copy = new SchemeContourLineMaterial(color);
    copyLineTo(*copy);
    return copy;
}
