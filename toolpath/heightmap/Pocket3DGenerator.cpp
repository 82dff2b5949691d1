/*
 * Every call returns at once with an empty or null result, touching neither the scene nor the kept
 * preview map.
 */
#include "Pocket3DGenerator.h"

Pocket3DGenerator::PreviewMap Pocket3DGenerator::generateToScene(ContourParam&, int& result, bool)
{
    // Negative, so the empty map cannot pass for success.
    result = kNotAvailable;
    return {};
}

std::vector<Mesh*> Pocket3DGenerator::getAll3DMeshesFromScene()
{
    return {};
}

std::vector<Mesh*> Pocket3DGenerator::getMeshesFromPolygonList_AllYK(std::vector<Mesh*>, Mesh*)
{
    return {};
}

Mesh* Pocket3DGenerator::getMeshesFromPolygonList_AllYK_Chamfer3D(Mesh*)
{
    return nullptr;
}
