/*
 * Changes the 3D scene for the scheme pages: it resets picking, wipes face marks, colours contours
 * and makes contour previews. It keeps no state of its own. Selection, picking modes and caches
 * live in the Interaction facade, so a call takes effect for whatever else uses that facade.
 */
#include "ui/schemes/SchemeContourPreviewScene.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "workspace/Interaction.h"

namespace SchemeContourPreviewScene {

void clearSchemePagePreviewState(QStackedWidget* pages, Interaction* facade,
                                 QList<Mesh*>& sameGroupSelection, bool& choosing,
                                 bool& selectingChooseStart)
{
    if (!pages || !facade)
        return;
    facade->unSelectedMeshes();
    facade->setStepSelectModeToAll(true, false);
    facade->SetSelectIgnore(0);
    facade->clearSame2DGroupCache();
    facade->setKeyShiftSimulation(false);
    sameGroupSelection.clear();
    choosing = false;
    selectingChooseStart = false;
}

namespace {

// Goes down through the children whatever the parent's kind, so a STEP mesh below a mesh of
// another kind is reached too. An index of -1 means no face.
void clearFaceMarks(Mesh* mesh)
{
    if (!mesh)
        return;
    if (mesh->kind == MeshType::StepModel) {
        mesh->pickedFace = -1;
        mesh->hoverFace = -1;
        mesh->selectedFaces.clear();
    }
    for (Mesh* child : mesh->children)
        clearFaceMarks(child);
}

} // namespace

void clearStepFaceVisualState(const std::vector<std::string>& ids)
{
    for (Mesh* mesh : Interaction::getInstance()->getMeshesByIds(ids))
        clearFaceMarks(mesh);
}

void applySchemeContourLineStyle(const std::vector<Mesh*>& meshes)
{
    const glm::vec3 colour(1.0f, 0.0f, 217.0f / 255.0f);
    for (Mesh* mesh : meshes)
        if (mesh)
            mesh->setColor(colour, true);
}

std::vector<Mesh*> getSceneMeshesByUUID(const std::vector<std::string>& ids)
{
    return Interaction::getInstance()->getMeshesByIds(ids);
}

bool generateSchemeContourPreview(Paths* path, Interaction* facade,
                                  const std::vector<Mesh*>& meshes, std::vector<std::string>& ids)
{
    if (!path || !facade || meshes.empty())
        return false;
    std::vector<std::string> sources;
    for (const Mesh* mesh : meshes)
        if (mesh)
            sources.push_back(mesh->uuid);
    // The projection call below takes no meshes and works on the facade's selection, so the
    // sources must be selected first.
    facade->selectedMeshes(sources);
    for (const Mesh* contour : facade->Get3DModel2DProj_SelectModel())
        if (contour)
            ids.push_back(contour->uuid);
    // Tests the whole list, which the loop only appends to, so `ids` must come in empty for true
    // to mean that a contour came out.
    return !ids.empty();
}

} // namespace SchemeContourPreviewScene
