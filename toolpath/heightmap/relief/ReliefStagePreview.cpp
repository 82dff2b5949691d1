// The relief generator's preview of one stage: the engine's result path as
// a red-and-blue line list under the active coordinate system, filed under
// the current operation index, its time added to the generation's.
#include "toolpath/heightmap/ReliefGenerator.h"

#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/relief/PreviewSegments.h"

#include "scene/Mesh.h"

void ReliefGenerator::genGCodeGeometryToScene(ContourParam param)
{
    if (!fbvh || scene == nullptr)
        return;
    const std::vector<glm::vec4> path = fbvh->getPathVertex();
    // A single vertex is no move: nothing to show, nothing to time.
    if (path.size() < 2)
        return;
    const ReliefPreview::Segments segments = ReliefPreview::buildSegments(
        path, glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    Mesh* mesh = ReliefPreview::publish(*scene, segments);
    if (mesh == nullptr)
        return;
    processingTime += getEstimatedProcessingTimeFromPathvertex(path, param);
    meshesUuids.push_back(mesh->uuid);
    contourParams.push_back(param);
    mapGcodeMeshesUuid[operationIndex].push_back(mesh->uuid);
}

double ReliefGenerator::getEstimatedProcessingTimeFromPathvertex(std::vector<glm::vec4> path,
                                                                 ContourParam param)
{
    return ReliefPreview::estimatedSeconds(path, param);
}
