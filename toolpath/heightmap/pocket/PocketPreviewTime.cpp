// The preview of one pocket group: the engine's path as a "gcode_polyline"
// line list under the active coordinate system, recorded with its stage
// record, and its machining time added to the run's.
#include "toolpath/heightmap/pocket/Pocket3DGenerator.h"

#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/relief/PreviewSegments.h"

#include "scene/Mesh.h"

void Pocket3DGenerator::genGCodeGeometryToScene(ContourParam stage)
{
    if (!fbvh || scene == nullptr)
        return;
    const std::vector<glm::vec4> path = fbvh->getPathVertex();
    // A single point is no move: a preview of it would be an empty
    // toolpath in the job.
    if (path.size() < 2)
        return;
    // Segments after the last point of a cut (w above 0.5) are links: red,
    // which the G-code writer reads as rapid moves.
    const ReliefPreview::Segments segments = ReliefPreview::buildSegments(
        path, glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    Mesh* mesh = ReliefPreview::publish(*scene, segments);
    if (mesh == nullptr)
        return;
    processingTime += getEstimatedProcessingTimeFromPathvertex(path, stage);
    previewMap[toolpathIndex].push_back(mesh->uuid);
    generatedParams.push_back(std::move(stage));
}

double Pocket3DGenerator::getEstimatedProcessingTimeFromPathvertex(std::vector<glm::vec4> path,
                                                                   ContourParam param)
{
    return ReliefPreview::estimatedSeconds(path, param);
}
