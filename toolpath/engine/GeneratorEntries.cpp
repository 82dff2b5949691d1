// The entry points through which the generation bridge runs a 2D, 2.5D or
// 3D chamfer generation, and the generator's plain accessors. Every entry
// frames its strategy the same way: the previous previews leave the scene,
// the previous result goes, and afterwards, however the strategy ends, the
// progress is hidden and the temporary meshes are freed.

#include "toolpath/engine/GenerationFrame.h"
#include "toolpath/engine/PathGenerator.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/SceneMeshRemoval.h"
#include "scene/Sigs.h"

#include <algorithm>

namespace GenerationFrame {

void removePreviousPreviews(PathGenerator& generator)
{
    Scene* scene = generator.scene;
    if (scene != nullptr) {
        // Taken out of the scene, a preview is the generator's to free; one
        // the user deleted already is skipped.
        for (const auto& entry : generator.gcodeMeshesUuidMap)
            for (const std::string& id : entry.second)
                deleteMeshFromScene(*scene, id);
    }
    generator.gcodeMeshesUuidMap.clear();
    generator.generatedParams.clear();
    generator.pathHelper.reset();
}

void deleteMeshes(std::vector<Mesh*>& meshes)
{
    for (Mesh* mesh : meshes)
        delete mesh; // null entries are skipped by delete itself
    meshes.clear();
}

void closeGeneration(PathGenerator& generator, bool firstRings)
{
    Sigs::get()->sigProgressVisible(false);
    if (firstRings) {
        deleteMeshes(generator.firstRingMeshes);
        // The further tools belong to the operation just generated.
        generator.contourParams.clear();
    }
    // workMeshes borrows from tempMeshes.
    generator.workMeshes.clear();
    deleteMeshes(generator.tempMeshes);
}

} // namespace GenerationFrame

std::map<int, std::vector<std::string>> PathGenerator::generateToScene(ContourParam& param,
                                                                       int& result,
                                                                       bool newPipeline,
                                                                       bool pipelineFlag)
{
    GenerationFrame::removePreviousPreviews(*this);
    iteration = 0;
    GenerationFrame::runFramed(*this, true, [&] {
        result = newPipeline ? parseSelected_YK(param, pipelineFlag) : parseSelected_2D(param);
    });
    return gcodeMeshesUuidMap;
}

std::map<int, std::vector<std::string>>
PathGenerator::generateToScene3D_Chamfer(ContourParam& param, int& result, bool, bool optionA,
                                         bool optionB, std::vector<Mesh*>& lineMeshes)
{
    GenerationFrame::removePreviousPreviews(*this);
    GenerationFrame::runFramed(*this, false, [&] {
        if (!param.alreadyChamfer) {
            result = parseSelected_3DChamfer(param, optionA, optionB);
            return;
        }
        std::vector<glm::AABB> boxes;
        std::vector<float> widths;
        lineMeshes = chamferDownLines ? chamferDownLines(boxes, widths) : std::vector<Mesh*>{};
        chamferFaceWidths.clear();
        for (size_t i = 0; i < lineMeshes.size() && i < widths.size(); ++i)
            chamferFaceWidths[lineMeshes[i]] = widths[i];
        result = parseSelected_3DChamfer(boxes, lineMeshes, param, optionA, optionB);
        chamferFaceWidths.clear();
    });
    return gcodeMeshesUuidMap;
}

void PathGenerator::setSelectedMeshes(std::vector<Mesh*> meshes)
{
    selectedMeshes = std::move(meshes);
}

std::vector<std::string> PathGenerator::getMeshesUUIds() const
{
    return meshesUuids;
}

void PathGenerator::setMeshesUUIds(const std::vector<std::string>& ids)
{
    meshesUuids = ids;
}

std::map<int, std::vector<std::string>> PathGenerator::getGcodeMeshesUuidMap() const
{
    return gcodeMeshesUuidMap;
}

void PathGenerator::setGcodeMeshesUuidMap(const std::map<int, std::vector<std::string>>& map)
{
    if (&map != &gcodeMeshesUuidMap)
        gcodeMeshesUuidMap = map;
}

double PathGenerator::getProcessingTime() const
{
    return processingTime;
}

void PathGenerator::setContourParamList(std::vector<ContourParam> params)
{
    contourParams = std::move(params);
}

std::vector<ContourParam> PathGenerator::getContourParams() const
{
    return generatedParams;
}

std::vector<PathVertex> PathGenerator::getVertices() const
{
    return pathHelper ? pathHelper->vertices : std::vector<PathVertex>{};
}
