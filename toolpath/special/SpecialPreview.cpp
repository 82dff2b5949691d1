#include "toolpath/special/SpecialPreview.h"

#include "toolpath/engine/ActiveCoordinate.h"
#include "toolpath/engine/PathHelper.h"
#include "toolpath/engine/PreviewPolyline.h"
#include "toolpath/engine/TimeEstimate.h"

#include <glm/vec3.hpp>

#include "render/core/GCodeMaterial.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <glm/matrix.hpp>

#include <iostream>
#include <utility>

namespace SpecialPaths {

namespace {

struct SpecialPolyline
{
    std::vector<glm::vec3> points;
    std::vector<glm::vec3> colours;
    std::vector<int32_t> kinds;
    std::vector<double> angles;
};

// Every move as a segment coloured by the vertex it ends on (blue onto a
// cut, red otherwise); the first point is marked 1. A cut followed by a
// rapid (thread and knife rules: or a ramp) gets zero-length segments at
// both ends, marked 1 around a ramp. The blade angles are listed only when
// asked for (the knife's writer alone reads them).
SpecialPolyline specialPolyline(const std::vector<PathVertex>& v, bool laser, bool angles)
{
    const glm::vec3 red(1.0f, 0.0f, 0.0f), blue(0.0f, 0.0f, 1.0f);
    SpecialPolyline out;
    auto add = [&](const PathVertex& p, const glm::vec3& colour, int32_t kind) {
        out.points.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y),
                                static_cast<float>(p.z));
        out.colours.push_back(colour);
        out.kinds.push_back(kind);
        if (angles)
            out.angles.push_back(p.spindleAngle);
    };
    // Two points a move, four more where a cut ends: sized once, so the
    // lists of a long fill do not grow by copying.
    std::size_t count = 0;
    for (size_t k = 0; k + 1 < v.size(); ++k)
        count += v[k].moveKind == PathVertex::kCut && v[k + 1].moveKind != PathVertex::kCut ? 6 : 2;
    out.points.reserve(count);
    out.colours.reserve(count);
    out.kinds.reserve(count);
    if (angles)
        out.angles.reserve(count);
    for (size_t k = 0; k + 1 < v.size(); ++k) {
        const PathVertex& a = v[k];
        const PathVertex& b = v[k + 1];
        const glm::vec3 colour = b.moveKind == PathVertex::kCut ? blue : red;
        add(a, colour, k == 0 ? 1 : 0);
        const bool toRapid = b.moveKind == PathVertex::kRapid;
        const bool toRamp = b.moveKind == PathVertex::kRamp;
        if (a.moveKind == PathVertex::kCut && (toRapid || (toRamp && !laser))) {
            const int32_t kind = toRamp ? 1 : 0;
            add(a, colour, kind);
            add(a, colour, kind);
            add(b, colour, kind);
            add(b, colour, kind);
        }
        add(b, colour, 0);
    }
    return out;
}

} // namespace

void removePreviousPreviews(Scene* scene, PreviewMap& map)
{
    if (map.empty())
        return;
    if (scene != nullptr) {
        for (const auto& [key, ids] : map) {
            (void)key;
            for (const std::string& id : ids) {
                if (Mesh* mesh = scene->getMeshById(id))
                    scene->remove(mesh);
            }
        }
    }
    map.clear();
}

double estimateMachiningTime(const std::vector<PathVertex>& vertices, const ContourParam& param)
{
    return OffsetEngine::estimateProcessingTime(vertices, param);
}

Mesh* publishPreview(Scene& scene, const std::shared_ptr<PathHelper>& helper,
                     const ContourParam& param, PreviewMap& map, double& processingTime,
                     PreviewRules rules)
{
    if (!helper)
        return nullptr;
    return publishPreview(scene, helper->vertices, param, map, processingTime, rules, 0);
}

Mesh* publishPreview(Scene& scene, const std::vector<PathVertex>& vertices,
                     const ContourParam& param, PreviewMap& map, double& processingTime,
                     PreviewRules rules, int key)
{
    if (vertices.empty()) {
        std::cout << "no valid vertices generated!" << std::flush;
        return nullptr;
    }
    const bool laser = rules == PreviewRules::Laser;
    const std::vector<PathVertex> kept = OffsetEngine::collapseRepeatedRapids(vertices, laser);
    if (!laser)
        processingTime = estimateMachiningTime(kept, param);
    const bool knife = rules == PreviewRules::Knife;
    SpecialPolyline line = specialPolyline(kept, laser, knife);

    // A single vertex still gives a (pointless) preview the operation names.
    auto* geometry = line.points.empty()
                         ? new GCodeGeometry()
                         : new GCodeGeometry(std::move(line.points), std::move(line.colours));
    // No upload here: the mesh made below uploads its geometry.
    geometry->vertexCodes = std::move(line.kinds);
    if (knife)
        geometry->vertexValues = std::move(line.angles);
    auto* mesh = new Mesh(geometry, new GCodeMaterial(), MeshType::Toolpath);
    mesh->kind = MeshType::Toolpath;
    mesh->name = "gcode_polyline";
    OffsetEngine::addToActiveCoordinate(scene, mesh);
    map[key].push_back(mesh->uuid);
    return mesh;
}

glm::mat4 toActiveFrame(Scene& scene)
{
    return glm::inverse(OffsetEngine::activeCoordinateMatrix(scene));
}

} // namespace SpecialPaths
