/*
 * Turns the engine's toolpath lines into one coloured segment mesh per stage and swaps them in for
 * the previews recorded on the operation. A line belongs to a stage when its tool number equals
 * that stage's number in the job record, so the record must be the one the engine ran with. The
 * operation's uuid map names the meshes to remove, which is why the new map is stored last.
 */
#include "workspace/FourAxisStageMeshes.h"

#include "model/RotationV4DPath.h"
#include "render/core/GCodeMaterial.h"
#include "scene/AxisNodeMesh.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <algorithm>
#include <string>

namespace FourAxisDriver {

namespace {

Mesh* stageMesh(const RotationV4DPath& path, int stage, const std::vector<glm::vec3>& points,
                const std::vector<glm::vec3>& colours)
{
    auto* mesh =
        new Mesh(new GCodeGeometry(points, colours), new GCodeMaterial(), MeshType::Toolpath);
    const QByteArray name = path.getPathName().toUtf8();
    mesh->name = std::string(name.constData(), static_cast<std::size_t>(name.size())) + " stage " +
                 std::to_string(stage + 1);
    mesh->show(path.getShowState());
    return mesh;
}

} // namespace

void replaceStageMeshes(RotationV4DPath& path, Scene& scene, AxisNodeMesh* node,
                        const Path4d::GCodeJobConfig& config,
                        const std::vector<Path4d::ToolpathLine>& lines)
{
    Paths::GcodeMeshesUuidMap map;
    for (int stage = 0; stage < 3; ++stage) {
        std::vector<glm::vec3> points;
        std::vector<glm::vec3> colours;
        for (const Path4d::ToolpathLine& line : lines) {
            if (line.toolNumber != config.toolNumbers[stage])
                continue;
            const glm::vec3 colour =
                line.rapid ? glm::vec3(0.55f, 0.55f, 0.55f) : glm::vec3(0.0f, 0.0f, 1.0f);
            // Points and colours stay parallel, two of each per line: three lines give six points
            // and six colours.
            points.push_back(line.start);
            points.push_back(line.end);
            colours.push_back(colour);
            colours.push_back(colour);
        }
        // A stage without lines gets neither a mesh nor a key in the map.
        if (points.empty())
            continue;
        Mesh* mesh = stageMesh(path, stage, points, colours);
        if (node)
            node->add(mesh);
        else
            scene.add("Geometry", mesh);
        map[stage] = {mesh->uuid};
    }

    // The new previews stand before the old ones go.
    for (const auto& entry : path.getMapGcodeMeshesUuid())
        for (const std::string& id : entry.second) {
            Mesh* old = scene.getMeshById(id);
            // The preview may have left the scene since the last calculation.
            if (!old)
                continue;
            scene.remove(old);
            auto& selected = scene.selectedMeshes;
            // The selection holds raw pointers, so the mesh is dropped from it before being freed.
            selected.erase(std::remove(selected.begin(), selected.end(), old), selected.end());
            delete old; // taken out of the scene, the preview is ours to free
        }
    path.setMapGcodeMeshesUuid(map);
}

} // namespace FourAxisDriver
