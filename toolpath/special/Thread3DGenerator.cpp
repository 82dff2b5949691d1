#include "Thread3DGenerator.h"

#include "OutlineReading.h"
#include "SpecialPreview.h"
#include "ThreadWallPoints.h"

#include "ClipperHelper.h"
#include "PathHelper.h"

Thread3DGenerator::Thread3DGenerator() = default;

Thread3DGenerator::Thread3DGenerator(Scene* scene)
    : scene(scene), clipperHelper(std::make_shared<Utility::ClipperHelper>())
{
}

Thread3DGenerator::~Thread3DGenerator() = default;

int Thread3DGenerator::CreateThreadMesh(Thread3DPara&)
{
    return kNotAvailable;
}

glm::polygon Thread3DGenerator::GetPolygonFromMesh(Mesh* mesh, bool toActiveFrame)
{
    if (scene == nullptr)
        return {};
    return SpecialPaths::stepFaceOutline(*scene, mesh, toActiveFrame);
}

std::vector<glm::vec3> Thread3DGenerator::GetPointsFromMesh(Mesh* mesh)
{
    if (scene == nullptr)
        return {};
    return SpecialPaths::threadWallPoints(*scene, mesh);
}

void Thread3DGenerator::GenGCodeGeometryToScene(ContourParam param)
{
    if (scene == nullptr)
        return;
    SpecialPaths::publishPreview(*scene, pathHelper, param, gcodeMeshesUuidMap, processingTime);
}

double
Thread3DGenerator::getEstimatedProcessingTimeFromPathvertex(const std::vector<PathVertex>& vertices,
                                                            ContourParam param) const
{
    return SpecialPaths::estimateMachiningTime(vertices, param);
}
