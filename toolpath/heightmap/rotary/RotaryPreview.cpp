// The rotary relief generator's preview of one tool stage: the engine's
// result path as a red-and-blue line list under the active coordinate
// system, each entry carrying the A angle code, Z flag and speed of the
// vertex it stands for, filed under the current tool; and the stage's time,
// every speed capped by how fast the A axis carries the tool round.
#include "toolpath/heightmap/rotary/Rotation4dGenerator.h"

#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/relief/PreviewSegments.h"

#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"

#include <cmath>
#include <iostream>

namespace {

// The A axis turns at most 30 x 1.0472 radians a minute (about 5 turns).
constexpr double kRotaryRadiansPerMinute = 30.0 * 1.0472;

std::vector<int32_t> asCodes(const std::vector<unsigned>& flags)
{
    return std::vector<int32_t>(flags.begin(), flags.end());
}

} // namespace

void Rotation4dGenerator::genGCodeGeometryToScene(ContourParam param)
{
    if (!fbvh || scene == nullptr)
        return;
    const std::vector<glm::vec4> path = fbvh->getPathVertex();
    // A single vertex is no move: nothing to show, nothing to time.
    if (path.size() < 2)
        return;
    const ReliefPreview::Segments segments = ReliefPreview::buildSegments(
        path, glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    std::vector<int32_t> codes =
        ReliefPreview::perEntry(fbvh->getPathFlags(), segments, path.size(), "path flag");
    std::vector<int32_t> zFlags =
        asCodes(ReliefPreview::perEntry(fbvh->getPathZFlags(), segments, path.size(), "Z flag"));
    std::vector<double> speeds =
        ReliefPreview::perEntry(fbvh->getSpeeds(), segments, path.size(), "speed");
    const double seconds = getEstimatedProcessingTimeFromPathvertex(path, param);
    Mesh* mesh = ReliefPreview::publish(*scene, segments);
    if (mesh == nullptr)
        return;
    auto* geometry = static_cast<GCodeGeometry*>(mesh->geometry.get());
    geometry->vertexCodes = std::move(codes);
    geometry->vertexFlags = std::move(zFlags);
    geometry->vertexValues = std::move(speeds);
    processingTime = timedThisGeneration ? processingTime + seconds : seconds;
    timedThisGeneration = true;
    meshesUuids.push_back(mesh->uuid);
    contourParams.push_back(param);
    mapGcodeMeshesUuid[operationIndex].push_back(mesh->uuid);
}

void Rotation4dGenerator::genGCodeGeometryToScene2(ContourParam param)
{
    genGCodeGeometryToScene(std::move(param));
}

double Rotation4dGenerator::getEstimatedProcessingTimeFromPathvertex(std::vector<glm::vec4> path,
                                                                     ContourParam param)
{
    const auto rotaryCap = [](const glm::vec4& v) {
        const double y = v.y;
        const double z = v.z;
        return std::sqrt(y * y + z * z) * kRotaryRadiansPerMinute;
    };
    const double seconds = ReliefPreview::estimatedSeconds(path, param, rotaryCap);
    std::cout << "EstimatedProcessingTimeFromPathvertex:" << seconds << std::endl;
    return seconds;
}
