/*
 * Turns the meshes chosen for an operation into contour meshes in the main scene, styles them,
 * stores their uuids on the operation and selects them from a zero-delay timer. The operation's
 * flags decide which contours are made: through holes, outer outlines or every ring of the
 * projection. Outer outlines are tried per connected STEP component first and per root object
 * second. Mesh pointers are used only within one call; across calls and timer turns the contours
 * are known by uuid and looked up again, so a mesh that has gone is skipped. A clear raises the
 * shared counter, and a timer still waiting compares its copy with it before selecting.
 */
#include "ui/schemes/base/SchemeContourPreviewScene.h"

#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/schemes/base/ContourNestingParity.h"
#include "ui/schemes/base/SchemeContourLineMaterial.h"

#include "cad/step/selection/StepConnectedComponents.h"
#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "model/Graphics.h"
#include "model/Paths.h"
#include "project/ProjectInfo.h"
#include "project/ProjectManager.h"
#include "render/core/SharedLineLooks.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/engine/PreviewPolyline.h"
#include "toolpath/heightmap/pocket/PocketRoughBuilder.h"
#include "workspace/Interaction.h"
#include "workspace/WorkspaceView.h"

#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <set>

namespace SchemeContourPreviewScene {

namespace {

// Raised in clearSchemePagePreviewState and nowhere else. Deferred selections test it for
// equality: one queued at 4 no longer runs once the counter reads 5.
std::uint64_t generationCounter = 0;

// The projections' colour; the preview restyles what they make anyway.
const glm::vec3 kProjectionColour(1.0f, 0.0f, 0.0f);

// The scene and the generator of the facade's workspace.
Scene* mainScene()
{
    // Can be null, so the callers here test the result before they use it.
    return Interaction::getInstance()->getScene();
}

// Looked up again for each preview instead of being kept. previewContours tests it for null once
// and hands it on as a reference, so the helpers below need no test of their own.
PathGenerator* generator()
{
    return Interaction::getInstance()->view().pathGenerator();
}

// Visitor for Mesh::traverse. Highlight and bounding box are cleared on every kind of mesh, the
// face fields on STEP models alone.
void clearMarks(Mesh* mesh)
{
    mesh->deHighlight();
    mesh->setBoundingMeshVisible(false);
    if (mesh->kind != MeshType::StepModel)
        return;
    mesh->pickedFace = -1;
    mesh->hoverFace = -1;
    mesh->selectedFaces.clear();
    // The saved copies go together with the live marks; otherwise they would still hold faces that
    // the live state has dropped.
    mesh->savedPickedFace = -1;
    mesh->savedSelectedFaces.reset();
}

// Nulls are left out, so the result can be shorter than the input and its positions need not
// match.
std::vector<std::string> uuidsOf(const std::vector<Mesh*>& meshes)
{
    std::vector<std::string> ids;
    for (const Mesh* mesh : meshes)
        if (mesh)
            ids.push_back(mesh->uuid);
    return ids;
}

// Callers must not use the pointers afterwards; those below either return something else or let
// the list go out of scope.
void deleteContours(Interaction* facade, const std::vector<Mesh*>& contours)
{
    if (!contours.empty())
        facade->deleteToolPathMeshes(uuidsOf(contours));
}

// The meshes grouped by their topmost ancestor: groups in order of first
// appearance, members in input order, repeats and nulls dropped.
std::vector<std::vector<Mesh*>> rootObjectGroups(const std::vector<Mesh*>& meshes)
{
    std::vector<std::vector<Mesh*>> groups;
    // Runs parallel to groups: roots[i] is the ancestor shared by groups[i]. Meshes a1, b1, a2
    // under roots A, B, A give {a1, a2} and {b1}. A map keyed by pointer would lose the order of
    // first appearance.
    std::vector<const Mesh*> roots;
    std::set<const Mesh*> seen;
    for (Mesh* mesh : meshes) {
        if (!mesh || !seen.insert(mesh).second)
            continue;
        const Mesh* root = mesh;
        // A mesh without a parent is its own root and can still collect later meshes that lie
        // below it.
        while (root->parent)
            root = root->parent;
        const auto found = std::find(roots.begin(), roots.end(), root);
        if (found == roots.end()) {
            roots.push_back(root);
            groups.push_back({mesh});
        } else {
            groups[static_cast<std::size_t>(found - roots.begin())].push_back(mesh);
        }
    }
    return groups;
}

// One connected component of a STEP object is one outline: the largest of
// its faces' projection. Empty when the analysis does not hold up or a
// component projects to nothing, so the caller falls back.
std::vector<Mesh*> stepComponentContours(PathGenerator& generate, Interaction* facade,
                                         const std::vector<std::string>& modelIds)
{
    const StepFaceSelection::StepConnectedComponentsAnalysis analysis =
        StepFaceSelection::analyzeStepConnectedComponentsFromObjects(modelIds);
    Scene* scene = mainScene();
    if (!analysis.analyzed || !analysis.hasMultipleComponents || !scene)
        return {};
    // All components are checked before the first one is projected, so leaving from this loop has
    // no contours to clean up.
    int counted = 0;
    for (const auto& object : analysis.objects)
        for (const auto& component : object.components) {
            if (!scene->getMeshById(component.meshUuid) || component.faceIds.empty())
                return {};
            ++counted;
        }
    // The components listed must add up to the total the analysis reports. With a total of 3 and
    // only two listed, one outline would be missing without notice, so the whole result is
    // refused.
    if (counted != analysis.componentCount)
        return {};
    std::vector<Mesh*> result;
    for (const auto& object : analysis.objects)
        for (const auto& component : object.components) {
            const std::vector<int> faces(component.faceIds.begin(), component.faceIds.end());
            const std::vector<Mesh*> made = generate.generateContour2DByProjectMeshFaces_DozIr(
                scene->getMeshById(component.meshUuid), faces, kProjectionColour, false,
                PathGenerator::LargestContour);
            // All or nothing: if the third component yields no contour, those of the first two are
            // deleted. Left in place, they would lie beside the outlines the caller then makes by
            // its other route.
            if (made.empty()) {
                deleteContours(facade, result);
                return {};
            }
            result.insert(result.end(), made.begin(), made.end());
        }
    return result;
}

// The outer boundaries (and islands in holes) of one root object's
// projection; its single largest ring when the nesting cannot be trusted.
std::vector<Mesh*> groupOuterContours(PathGenerator& generate, Interaction* facade,
                                      const std::vector<Mesh*>& group)
{
    std::vector<Mesh*> rings = generate.generateContour2DByProjectMesh_DozIr(
        group, kProjectionColour, false, PathGenerator::AllContours);
    // No ring or a single one has no nesting to judge.
    if (rings.size() <= 1)
        return rings;
    const ContourNestingParity parity =
        classifyByNestingParity(generate.computeInsideOrNot(rings, false), rings.size());
    if (!parity.accepted) {
        // The rejected rings are removed before the group is projected again, or they would remain
        // next to the single largest ring.
        deleteContours(facade, rings);
        return generate.generateContour2DByProjectMesh_DozIr(group, kProjectionColour, false,
                                                             PathGenerator::LargestContour);
    }
    std::vector<Mesh*> kept;
    std::vector<Mesh*> holes;
    // keep[i] answers for rings[i], so the order of the rings must not change between the
    // classification and this loop. For an outline with a hole and an island in that hole, the
    // hole is deleted and the other two are returned.
    for (std::size_t i = 0; i < rings.size(); ++i)
        (parity.keep[i] ? kept : holes).push_back(rings[i]);
    deleteContours(facade, holes);
    return kept;
}

// The two routes are never mixed: the result comes wholly from the STEP components of modelIds or
// wholly from the projection of meshes.
std::vector<Mesh*> outerContours(PathGenerator& generate, Interaction* facade,
                                 const std::vector<Mesh*>& meshes,
                                 const std::vector<std::string>& modelIds)
{
    std::vector<Mesh*> result = stepComponentContours(generate, facade, modelIds);
    if (!result.empty())
        return result;
    // Each root object is projected on its own, so nesting is judged within one object. Projected
    // together, a small part standing inside the outline of a larger one could pass for its hole.
    for (const std::vector<Mesh*>& group : rootObjectGroups(meshes)) {
        const std::vector<Mesh*> made = groupOuterContours(generate, facade, group);
        result.insert(result.end(), made.begin(), made.end());
    }
    return result;
}

// innerContourOnly is tested first and wins when outerContourOnly is set too;
// smallHoleInnerContourOnly counts only together with it. With neither of the first two set, all
// rings of the projection are returned. Without a generator the result is empty in every mode, the
// hole modes included.
std::vector<Mesh*> previewContours(Contour3DPath& path, Interaction* facade,
                                   const std::vector<Mesh*>& meshes,
                                   const std::vector<std::string>& modelIds)
{
    PathGenerator* generate = generator();
    if (!generate)
        return {};
    if (path.innerContourOnly)
        return path.smallHoleInnerContourOnly
                   ? PocketRoughBuilder::buildSmallHoleThroughContours(meshes)
                   : PocketRoughBuilder::buildLargeHoleThroughContours(meshes);
    if (path.outerContourOnly)
        return outerContours(*generate, facade, meshes, modelIds);
    return generate->generateContour2DByProjectMesh_DozIr(meshes, kProjectionColour, false,
                                                          PathGenerator::AllContours);
}

// One deferred selection; the second turn re-selects after the page has
// handled the selection change the first one caused.
void runDeferredSelection(const std::vector<std::string>& modelIds,
                          const std::vector<std::string>& contourIds, std::uint64_t generation,
                          bool again)
{
    // The lists are captured by value because the caller's vectors may be gone when the timer
    // fires.
    QTimer::singleShot(0, [modelIds, contourIds, generation, again] {
        if (generation != generationCounter)
            return;
        selectSchemeContourSceneMeshes(modelIds, contourIds);
        // The second turn gets the generation of the original request, not a fresh reading, so a
        // clear between the two turns stops it as well. It passes false, which ends the chain
        // after two selections.
        if (again && !contourIds.empty())
            runDeferredSelection(modelIds, contourIds, generation, false);
    });
}

// The operations bound to the choose buttons of all pages, each once.
std::vector<Paths*> boundOperations(QStackedWidget& pages)
{
    // Several buttons can be bound to one operation; the search keeps it from being hidden twice.
    // Buttons without an operation are skipped.
    std::vector<Paths*> operations;
    for (int index = 0; index < pages.count(); ++index) {
        QWidget* page = pages.widget(index);
        if (!page)
            continue;
        for (const ChooseObjBtnWgt* button : page->findChildren<ChooseObjBtnWgt*>()) {
            Paths* operation = button->getPathInfo();
            if (operation &&
                std::find(operations.begin(), operations.end(), operation) == operations.end())
                operations.push_back(operation);
        }
    }
    return operations;
}

std::vector<std::string> projectModelMeshIds()
{
    std::vector<std::string> ids;
    // Only answers whether an id was seen before; the vector keeps the order of the models, which
    // the set would sort away.
    std::set<std::string> seen;
    for (const Graphics* model : ProjectManager::getInstance().getProjectInfo().lst3DModels) {
        if (!model)
            continue;
        for (const std::string& id : model->getMeshesUuidList())
            if (!id.empty() && seen.insert(id).second)
                ids.push_back(id);
    }
    return ids;
}

} // namespace

// Two equal readings mean that no clear has happened in between.
std::uint64_t previewGeneration()
{
    return generationCounter;
}

// The list and both flags are the caller's own variables, changed through references. With null
// pages or a null facade they keep their values, although the counter has already moved on.
void clearSchemePagePreviewState(QStackedWidget* pages, Interaction* facade,
                                 QList<Mesh*>& sameGroupSelection, bool& choosing,
                                 bool& selectingChooseStart)
{
    ++generationCounter;
    if (!pages || !facade)
        return;
    for (Paths* operation : boundOperations(*pages))
        hideChoosePreviewContours(operation, facade);
    // Covers the models of the whole project, since marks may also sit on models that no bound
    // operation refers to.
    clearStepFaceVisualState(projectModelMeshIds());
    facade->unSelectedMeshes();
    facade->setStepSelectModeToAll(true, false);
    facade->SetSelectIgnore(0);
    facade->clearSame2DGroupCache();
    sameGroupSelection.clear();
    choosing = false;
    facade->setKeyShiftSimulation(false);
    selectingChooseStart = false;
    // Sent last, so a listener it runs finds the flags down and the group list empty.
    Sigs::get()->sigSelectionChanged({}, false);
}

// Unknown ids are skipped. Each mesh found is walked with its descendants, so the id of a parent
// is enough to clear a whole assembly.
void clearStepFaceVisualState(const std::vector<std::string>& ids)
{
    Scene* scene = mainScene();
    if (!scene)
        return;
    for (const std::string& id : ids)
        if (Mesh* mesh = scene->getMeshById(id))
            mesh->traverse(clearMarks);
}

void applySchemeContourLineStyle(const std::vector<Mesh*>& meshes)
{
    const glm::vec3 colour = OffsetEngine::colorHexToVec3(kContourColour);
    for (Mesh* mesh : meshes) {
        if (!mesh)
            continue;
        Material* replaced = mesh->material;
        // Each mesh gets a material of its own, because the dashed flag lives in the material and
        // a later restyle deletes the one it finds. The new one is in place before the old one is
        // deleted, so the mesh never points to freed memory.
        mesh->material = new SchemeContourLineMaterial(colour);
        // A look shared by many nodes stays for the others.
        if (!SharedLineLooks::isShared(replaced))
            delete replaced;
    }
}

// A repeated id gives a repeated mesh, and skipped ids shorten the result, so positions need not
// match those of ids.
std::vector<Mesh*> getSceneMeshesByUUID(const std::vector<std::string>& ids)
{
    std::vector<Mesh*> meshes;
    Scene* scene = mainScene();
    if (!scene)
        return meshes;
    for (const std::string& id : ids)
        if (Mesh* mesh = scene->getMeshById(id))
            meshes.push_back(mesh);
    return meshes;
}

// Entries already in ids are kept and stored with the new ones: two old uuids and three new
// contours put five on the operation.
bool generateSchemeContourPreview(Contour3DPath* path, Interaction* facade,
                                  const std::vector<Mesh*>& meshes, std::vector<std::string>& ids)
{
    if (!path || !facade || meshes.empty())
        return false;
    const std::vector<std::string> modelIds = path->getModelMeshList();
    const std::vector<Mesh*> contours = previewContours(*path, facade, meshes, modelIds);
    applySchemeContourLineStyle(contours);
    for (const std::string& id : uuidsOf(contours))
        ids.push_back(id);
    // Stored even when empty, so the operation does not go on naming the contours of an earlier
    // preview.
    path->setContourMeshList(ids);
    clearStepFaceVisualState(modelIds);
    facade->unSelectedMeshes();
    facade->showOrtransparentModel(path, true);
    if (ids.empty())
        return false;
    // Reached only with something to select; after a failed preview the operation keeps its former
    // selection and object count.
    path->setSelectedMeshesUuid(ids);
    path->setSelectObjCount(static_cast<int>(ids.size()));
    selectSchemeContourSceneMeshesLater(modelIds, ids);
    return true;
}

void selectSchemeContourSceneMeshes(const std::vector<std::string>& modelIds,
                                    const std::vector<std::string>& contourIds)
{
    clearStepFaceVisualState(modelIds);
    Interaction* facade = Interaction::getInstance();
    facade->unSelectedMeshes();
    if (contourIds.empty()) {
        Sigs::get()->sigSelectionChanged({}, false);
        return;
    }
    for (const std::string& id : contourIds)
        facade->showOrhideToolPath(id, true, 0);
    // Looked up only now, since contours may have been deleted between the request and this turn.
    const std::vector<Mesh*> contours = getSceneMeshesByUUID(contourIds);
    Scene* scene = mainScene();
    if (contours.empty() || !scene)
        return;
    scene->selectMeshes(contours, false);
    for (Mesh* contour : contours)
        contour->highlight(2, false);
}

void selectSchemeContourSceneMeshesLater(const std::vector<std::string>& modelIds,
                                         const std::vector<std::string>& contourIds)
{
    // The counter is read when the request is made. Read inside the timer, it would always match
    // and no clear could cancel anything.
    runDeferredSelection(modelIds, contourIds, generationCounter, true);
}

void hideChoosePreviewContours(Paths* path, Interaction* facade)
{
    if (!path || !facade)
        return;
    std::vector<std::string> contours;
    // Both the class and the type value must agree; an operation whose type says something else is
    // left alone, even if the cast succeeds.
    if (auto* contour = dynamic_cast<Contour3DPath*>(path);
        contour && path->getType() == PathType::Contour3D)
        contours = contour->getContourMeshList();
    else if (auto* chamfer = dynamic_cast<Chamfer3DPath*>(path);
             chamfer && path->getType() == PathType::Chamfer3D)
        contours = chamfer->getContourMeshList();
    else
        return;
    for (const std::string& id : contours)
        facade->showOrhideToolPath(id, false, 0);
    // Also runs when the operation has no contours, so its models are brought back in that case
    // too.
    facade->showOrtransparentModel(path, true);
    facade->unSelectedMeshes();
}

} // namespace SchemeContourPreviewScene
