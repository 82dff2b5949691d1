// The rotary relief generator's object and its entries: the earlier
// previews leave the scene, the stages run, and the progress closes however
// the run ends.
#include "toolpath/heightmap/rotary/Rotation4dGenerator.h"

#include "toolpath/heightmap/engine/Fbvh.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/ProgressScope.h"
#include "scene/Scene.h"
#include "scene/SceneMeshRemoval.h"
#include "scene/Sigs.h"

#include <algorithm>

Rotation4dGenerator::Rotation4dGenerator(Scene* scene) : scene(scene)
{
}

Rotation4dGenerator::~Rotation4dGenerator() = default;

// The pointers are kept between runs and read by every stage, so the meshes must still exist when
// a generation starts; null entries are skipped where the selection is searched for lines or
// models.
void Rotation4dGenerator::setSelectedMeshes(std::vector<Mesh*> meshes)
{
    selectedMeshes = std::move(meshes);
}

void Rotation4dGenerator::setContourParamList(std::vector<ContourParam> list)
{
    contourParamList = std::move(list);
}

// Replacing the map removes nothing from the scene by itself; the next generation deletes the
// previews listed here.
void Rotation4dGenerator::setMapGcodeMeshesUuid(const PreviewMap& map)
{
    mapGcodeMeshesUuid = map;
}

void Rotation4dGenerator::setMeshesUUIds(std::vector<std::string> uuids)
{
    meshesUuids = std::move(uuids);
}

fbvh::FBVH& Rotation4dGenerator::engine()
{
    if (!fbvh)
        fbvh = std::make_shared<fbvh::FBVH>();
    return *fbvh;
}

// A stage calls this five times. parseSelected starts the count at 1, so the first tool ends at 6
// and one further tool at 11, which matches the announced total of 6 + 5.
void Rotation4dGenerator::advance()
{
    ++progress;
    Sigs::get()->sigProgress(progress);
}

namespace {

// Takes the listed previews out of the scene (and out of its selection) and
// frees them; uuids whose mesh is gone already are skipped.
void removeRotaryPreviews(Scene* scene, const Rotation4dGenerator::PreviewMap& map)
{
    if (scene == nullptr)
        return;
    for (const auto& entry : map)
        for (const std::string& id : entry.second)
            deleteMeshFromScene(*scene, id);
}

} // namespace

Rotation4dGenerator::PreviewMap Rotation4dGenerator::generateToScene(ContourParam& param,
                                                                     int& result, bool)
{
    // Must precede the clear, since the map holds the uuids by which the old previews are found.
    removeRotaryPreviews(scene, mapGcodeMeshesUuid);
    mapGcodeMeshesUuid.clear();
    contourParams.clear();
    operationIndex = 0;
    // Makes the first preview overwrite the kept time and later ones add to it: stages of 40 and
    // 25 seconds give 65.
    timedThisGeneration = false;
    {
        // The inner block ends this object's life right after the stages, and also when one
        // throws. In that case previews already filed stay in the map, so the next run can remove
        // them.
        ProgressScope closer;
        parseSelected(param);
    }
    result = 0;
    return mapGcodeMeshesUuid;
}

Rotation4dGenerator::PreviewMap Rotation4dGenerator::generateToSceneForNew4d(ContourParam& param,
                                                                             int& result, bool)
{
    removeRotaryPreviews(scene, mapGcodeMeshesUuid);
    mapGcodeMeshesUuid.clear();
    contourParams.clear();
    operationIndex = 0;
    {
        ProgressScope closer;
        parseSelectedForNew4d(param);
    }
    result = 0;
    return mapGcodeMeshesUuid;
}

std::vector<Mesh*> Rotation4dGenerator::getAll3DMeshesFromScene()
{
    std::vector<Mesh*> all;
    if (scene == nullptr)
        return all;
    for (Mesh* node : scene->layers[scene->coordinateLayerName]) {
        if (node == nullptr)
            continue;
        node->traverse([&all](Mesh* mesh) {
            if ((mesh->kind & (MeshType::Model | MeshType::StepModel)) != 0 &&
                mesh->geometry != nullptr)
                all.push_back(mesh);
        });
    }
    return all;
}

// parseSelected limits the passes along X by the first line returned, so selection order matters;
// an empty result leaves that limit mesh null.
std::vector<Mesh*> Rotation4dGenerator::getVectorMeshesFromScene(const std::vector<Mesh*>& meshes)
{
    std::vector<Mesh*> lines;
    for (Mesh* mesh : meshes)
        if (mesh != nullptr && (mesh->kind & MeshType::Vector2D) != 0 && mesh->geometry != nullptr)
            lines.push_back(mesh);
    return lines;
}
