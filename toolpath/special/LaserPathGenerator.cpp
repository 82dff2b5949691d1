#include "LaserPathGenerator.h"

#include "OutlineGrouping.h"

LaserPathGenerator::PreviewMap LaserPathGenerator::generateToScene(LaserVectorParam&, int& code)
{
    code = kNotAvailable;
    return {};
}

LaserPathGenerator::PreviewMap LaserPathGenerator::generateToScene1(LaserImageParam&, int& code)
{
    code = kNotAvailable;
    return {};
}

std::pair<int, float> LaserPathGenerator::contain2D(Mesh* first, Mesh* second) const
{
    return SpecialPaths::contain2D(first, second);
}

std::vector<int> LaserPathGenerator::computeInsideOrNot(const std::vector<Mesh*>& meshes) const
{
    return SpecialPaths::computeInsideOrNot(meshes);
}

std::vector<std::vector<Mesh*>>
LaserPathGenerator::groupMeshesForOffset(const std::vector<Mesh*>& meshes) const
{
    return SpecialPaths::groupMeshesForOffset(meshes);
}
