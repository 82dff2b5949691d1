#include "ui/operations/dialogs/ChosenFaceBoxes.h"

#include "model/Paths.h"
#include "scene/Mesh.h"
#include "workspace/Interaction.h"

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include <algorithm>

namespace {

// The model's selected faces, then its picked face, ids of 1 or more once.
std::vector<int> chosenFaces(const Mesh& model)
{
    std::vector<int> faces;
    auto add = [&faces](int face) {
        if (face > 0 && std::find(faces.begin(), faces.end(), face) == faces.end())
            faces.push_back(face);
    };
    for (int32_t face : model.selectedFaces)
        add(face);
    add(model.pickedFace);
    return faces;
}

} // namespace

std::vector<glm::AABB> chosenFaceBoxes(Interaction& facade, const Paths& operation)
{
    // The selection is replaced, not added to, so that only the operation's
    // models show selected; replacing keeps their picked faces.
    facade.selectedMeshes(operation.getSelectedMeshesUuid());
    const std::vector<Mesh*> models = facade.getSelectedMeshes();
    // Depths are measured in the active coordinate system, as the
    // computation measures them, so the dialog shows the depth it will use.
    const glm::mat4 toSystem = glm::inverse(facade.GetCurrentModelWorldTransform());
    std::vector<glm::AABB> all;
    for (Mesh* model : models) {
        if (!model)
            continue;
        std::vector<std::vector<glm::vec3>> geoms;
        std::vector<glm::AABB> boxes;
        Interaction::getStepFaceGeomsAndBoxes(model, chosenFaces(*model),
                                              toSystem * model->worldMatrix, geoms, boxes);
        all.insert(all.end(), boxes.begin(), boxes.end());
    }
    return all;
}

QString faceDepthText(const std::vector<glm::AABB>& boxes, bool tops, const QString& differ)
{
    std::vector<double> depths;
    for (const glm::AABB& box : boxes)
        depths.push_back(-static_cast<double>(tops ? box.max.z : box.min.z));
    std::sort(depths.begin(), depths.end());
    depths.erase(std::unique(depths.begin(), depths.end()), depths.end());
    if (depths.empty())
        return QString();
    return depths.size() == 1 ? QString::number(depths.front(), 'g', 6) : differ;
}
