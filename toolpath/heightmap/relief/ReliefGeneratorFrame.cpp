// The relief generator's object and its entry: the earlier previews leave
// the scene, the pipeline is chosen, and the progress closes however the
// run ends.
#include "toolpath/heightmap/ReliefGenerator.h"

#include "toolpath/heightmap/engine/Fbvh.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/ProgressScope.h"
#include "scene/Scene.h"
#include "scene/SceneMeshRemoval.h"
#include "scene/Sigs.h"

#include <algorithm>

ReliefGenerator::ReliefGenerator(Scene* scene) : scene(scene)
{
}

ReliefGenerator::~ReliefGenerator() = default;

fbvh::FBVH& ReliefGenerator::engine()
{
    if (!fbvh)
        fbvh = std::make_shared<fbvh::FBVH>();
    return *fbvh;
}

void ReliefGenerator::advance(int by)
{
    progress += by;
    Sigs::get()->sigProgress(progress);
}

namespace {

// Takes the listed previews out of the scene (and out of its selection) and
// frees them; uuids whose mesh the user deleted meanwhile are skipped.
void removePreviews(Scene* scene, const ReliefGenerator::PreviewMap& map)
{
    if (scene == nullptr)
        return;
    for (const auto& entry : map)
        for (const std::string& id : entry.second)
            deleteMeshFromScene(*scene, id);
}

} // namespace

ReliefGenerator::PreviewMap ReliefGenerator::generateToScene(ContourParam& param, int& result, bool)
{
    removePreviews(scene, mapGcodeMeshesUuid);
    mapGcodeMeshesUuid.clear();
    contourParams.clear();
    operationIndex = 0;
    stagesWithPasses = 0;
    // The generation's time is the sum of its previews' times.
    processingTime = 0.0;
    {
        ProgressScope closer;
        if (param.restMachining && !param.prePaths.isEmpty())
            parseSelectedNewNewResidualMaterials(param);
        else if (param.contourType == 4)
            parseSelectedNew(param);
        else
            parseSelectedNewNew(param);
    }
    result = 0;
    return mapGcodeMeshesUuid;
}

void ReliefGenerator::notePasses(bool pathVertex, const std::vector<std::vector<glm::dvec2>>& lines)
{
    if (pathVertex ? !reliefPasses.empty() : !lines.empty())
        ++stagesWithPasses;
}

std::vector<Mesh*> ReliefGenerator::getAll3DMeshesFromScene()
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

std::vector<Mesh*> ReliefGenerator::getUpdatedSceneSelectedMeshes()
{
    std::vector<Mesh*> out;
    Mesh* remembered = nullptr;
    for (Mesh* mesh : selectedMeshes) {
        if (mesh == nullptr)
            continue;
        if (mesh->kind == MeshType::Model || mesh->kind == MeshType::Vector2D) {
            out.push_back(mesh);
        } else if (mesh->kind == MeshType::StepModel) {
            Mesh* parent = mesh->parent;
            if (parent == nullptr)
                continue; // a face mesh without its model machines nothing
            if (remembered != nullptr && (parent == remembered || parent == mesh))
                continue;
            out.push_back(parent);
            remembered = parent;
        }
    }
    return out;
}
