#include "ui/design/ChooseSession.h"

#include "cad/step/selection/DisplayCounts.h"
#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceSelectionMaps.h"
#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "ui/design/ChoosingState.h"
#include "ui/design/SameGroupCompletion.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/ChooseObjStepFaceSelectionSession.h"
#include "ui/objects/ObjectDlg.h"
#include "ui/schemes/Relief4DSchemeWgt.h"
#include "ui/schemes/SchemeStepWidget.h"
#include "ui/schemes/base/SchemeContourPreviewScene.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"
#include "workspace/commands/WorkspaceServices.h"

#include <QStackedWidget>

#include <algorithm>

namespace {

constexpr int kRedisplay = -1;
constexpr int kWholeObjects = 0;
constexpr int kSingleFaces = 1;
constexpr int kContourCurves = 2;

// The kinds that keep a face selection map.
bool isFaceKind(const Paths* path)
{
    if (!path)
        return false;
    switch (path->getType()) {
    case PathType::Pocket3D:
    case PathType::Contour3D:
    case PathType::Drill3D:
    case PathType::RotationRelief:
    case PathType::Thread3D:
    case PathType::Chamfer3D:
        return true;
    default:
        return false;
    }
}

std::vector<std::string> contourListOf(const Paths* path)
{
    if (const auto* contour = dynamic_cast<const Contour3DPath*>(path))
        return contour->getContourMeshList();
    if (const auto* chamfer = dynamic_cast<const Chamfer3DPath*>(path))
        return chamfer->getContourMeshList();
    return {};
}

bool isContourOrChamfer3D(const Paths* path)
{
    return path &&
           (path->getType() == PathType::Contour3D || path->getType() == PathType::Chamfer3D);
}

std::vector<std::string> uuidsOf(const std::vector<Mesh*>& meshes)
{
    std::vector<std::string> ids;
    for (const Mesh* mesh : meshes)
        if (mesh)
            ids.push_back(mesh->uuid);
    return ids;
}

using StepFaceSelection::StepFaceDisplayCountMode;

// The count a choose button shows: the face selection's count for the
// button's mode; without a mode and without chosen faces (contour curves,
// whole objects) the plain count.
int chooseDisplayCount(StepFaceDisplayCountMode mode, const std::vector<Mesh*>& meshes,
                       const StepFaceSelectionMap& map, int count)
{
    if (mode == StepFaceDisplayCountMode::Faces && map.empty())
        return count;
    return StepFaceSelection::getStepFaceDisplayCount(mode, meshes, map, count, 0);
}

// Sets a flag for the length of a scope.
class FlagScope
{
public:
    FlagScope(bool& flag, bool on) : flag(flag), on(on)
    {
        if (on)
            flag = true;
    }
    ~FlagScope()
    {
        if (on)
            flag = false;
    }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag;
    bool on;
};

} // namespace

void ChooseSession::start(std::vector<std::string> ids, QWidget* widget, int emChooseType)
{
    ProjectManager& projects = ProjectManager::getInstance();
    m_in.state.button = qobject_cast<ChooseObjBtnWgt*>(widget);
    const bool sameGroup =
        m_in.state.button && static_cast<int>(m_in.state.button->getSameGroupPickMode()) != 0;
    if (sameGroup) {
        if (m_in.facade)
            m_in.facade->buildSame2DGroupCache(m_in.state.button->getSameGroupPickMode());
        m_in.state.applyingSameGroupPick = false;
    }
    Paths* path = m_in.state.button ? m_in.state.button->getPathInfo() : nullptr;
    if (path)
        projects.setCurPath(path);
    else
        path = projects.getCurPath();
    m_in.enterMenuPolicy(path);
    if (emChooseType == kRedisplay) {
        redisplayChosenContour(path);
        return;
    }
    m_in.state.choosing = true;
    if (!m_in.facade)
        return;
    Interaction& facade = *m_in.facade;
    facade.setKeyShiftSimulation(true);
    if (emChooseType == kContourCurves) {
        FlagScope starting(m_in.state.selectingStart, sameGroup);
        facade.selectedMeshes(ids);
    }
    if (path)
        applyPickMode(path, emChooseType);
    if (emChooseType == kWholeObjects)
        SchemeContourPreviewScene::clearStepFaceVisualState(ids);
    if (emChooseType == kContourCurves) {
        // The click that opened the session is picked again.
        if (!path || path->getType() != PathType::Chamfer3D)
            facade.SetMousePick(true);
    } else {
        FlagScope starting(m_in.state.selectingStart, sameGroup);
        facade.selectedMeshes(ids);
    }

    // The chosen faces come back onto the selected STEP models.
    Paths* current = projects.getCurPath();
    const Paths::FaceSelectionMap faces =
        isFaceKind(current) ? current->getStepMeshFaceSelectionMap() : Paths::FaceSelectionMap();
    if (!facade.getScene()) {
        if (sameGroup)
            m_in.state.sameGroupSelection.clear();
        return;
    }
    for (Mesh* mesh : facade.getSelectedMeshes()) {
        if (!mesh || mesh->kind != MeshType::StepModel)
            continue;
        const auto entry = faces.find(mesh->uuid);
        if (faces.empty() || entry == faces.end() || entry->second.empty()) {
            mesh->savedPickedFace = -1;
            mesh->savedSelectedFaces.reset();
            if (!faces.empty()) {
                mesh->pickedFace = -1;
                mesh->selectedFaces.clear();
            }
            continue;
        }
        mesh->savedSelectedFaces = entry->second;
        mesh->selectedFaces = entry->second;
        mesh->savedPickedFace = entry->second.back();
        mesh->pickedFace = entry->second.back();
    }
    if (sameGroup) {
        const std::vector<Mesh*> selection = facade.getSelectedMeshes();
        m_in.state.sameGroupSelection = QList<Mesh*>(selection.begin(), selection.end());
    }
}

void ChooseSession::applyPickMode(Paths* path, int emChooseType)
{
    Interaction& facade = *m_in.facade;
    facade.SetSelectIgnore(0);
    auto wholeModels = [&facade] { facade.setStepSelectModeToAll(true, false); };
    auto singleFaces = [&facade] { facade.setStepSelectModeToAll(false, false); };
    auto contourPicking = [&] {
        singleFaces();
        // Clicks pass through the STEP models to the contour curves.
        facade.SetSelectIgnore(MeshType::StepModel);
        const std::vector<std::string> contours = contourListOf(path);
        if (contours.empty())
            return;
        facade.showOrtransparentModel(path, false);
        for (const std::string& id : contours)
            facade.showOrhideToolPath(id, true, 0);
    };
    switch (path->getType()) {
    case PathType::Pocket3D:
        if (emChooseType == kSingleFaces)
            singleFaces();
        else if (emChooseType == kWholeObjects)
            wholeModels();
        break;
    case PathType::Contour3D: {
        auto* contour = dynamic_cast<Contour3DPath*>(path);
        if (!contour)
            break;
        contour->setChooseType(emChooseType);
        if (emChooseType == kContourCurves) {
            contourPicking();
        } else if (emChooseType == kSingleFaces) {
            singleFaces();
            contour->selectModel = false;
        } else if (emChooseType == kWholeObjects) {
            wholeModels();
            contour->selectModel = true;
        }
        break;
    }
    case PathType::Drill3D:
    case PathType::Thread3D:
        singleFaces();
        break;
    case PathType::Chamfer3D: {
        auto* chamfer = dynamic_cast<Chamfer3DPath*>(path);
        if (!chamfer)
            break;
        chamfer->setChooseType(emChooseType);
        if (emChooseType == kContourCurves) {
            contourPicking();
        } else if (emChooseType == kSingleFaces) {
            singleFaces();
            chamfer->alreadyChamfer = false;
        } else if (emChooseType == kWholeObjects) {
            wholeModels();
            chamfer->alreadyChamfer = true;
        }
        break;
    }
    default:
        wholeModels();
        break;
    }
}

void ChooseSession::redisplayChosenContour(Paths* path)
{
    if (!isContourOrChamfer3D(path))
        return;
    SchemeContourPreviewScene::clearSchemePagePreviewState(
        m_in.schemePages, m_in.facade, m_in.state.sameGroupSelection, m_in.state.choosing,
        m_in.state.selectingStart);
    const std::vector<std::string> chosen = path->getSelectedMeshesUuid();
    if (chosen.empty() || !m_in.facade)
        return;
    Interaction& facade = *m_in.facade;
    const auto* contour = dynamic_cast<const Contour3DPath*>(path);
    // A chamfer cut along the model's own chamfer faces holds the models
    // themselves: ghosted, they take no click, and no other face of them
    // could be chosen again.
    const auto* chamfer = dynamic_cast<const Chamfer3DPath*>(path);
    const bool opaque =
        (contour && contour->keepModelOpaque) || (chamfer && chamfer->alreadyChamfer);
    facade.showOrtransparentModel(path, opaque);
    for (const std::string& id : chosen)
        facade.showOrhideToolPath(id, true, 0);
    facade.selectedMeshes(chosen);
    for (const std::string& id : contourListOf(path))
        if (std::find(chosen.begin(), chosen.end(), id) == chosen.end())
            facade.showOrhideToolPath(id, false, 0);
}

void ChooseSession::onSelectionChanged(const std::vector<Mesh*>& meshes)
{
    if (m_in.completeSameGroup(meshes))
        return;
    if (!m_in.state.choosing || !m_in.facade)
        return;
    if (m_in.state.button && m_in.state.button->supportsSameGroupPick())
        m_in.state.sameGroupSelection = QList<Mesh*>(meshes.begin(), meshes.end());
    const std::vector<std::string> ids = uuidsOf(meshes);
    int count = 0;
    m_in.facade->getMapSelectedMeshes(count);
    Paths* path = m_in.state.button && m_in.state.button->getPathInfo()
                      ? m_in.state.button->getPathInfo()
                      : ProjectManager::getInstance().getCurPath();
    const StepFaceDisplayCountMode mode =
        ChooseObjStepFaceSelectionSession::stepFaceDisplayCountMode(m_in.state.button, path);
    if (StepFaceSelection::isSimilarityChooseActive() || mode != StepFaceDisplayCountMode::Faces ||
        StepFaceSelection::hasCurrentChooseFaceSelectionChanged())
        count = chooseDisplayCount(mode, meshes,
                                   StepFaceSelection::captureStepFaceSelectionMap(meshes), count);
    m_in.handOver(ids, count, false);
}

void ChooseSession::end(bool contour)
{
    m_in.state.choosing = false;
    if (!m_in.facade)
        return;
    Interaction& facade = *m_in.facade;
    facade.setKeyShiftSimulation(false);
    const std::vector<Mesh*> meshes = facade.getSelectedMeshes();
    const std::vector<std::string> ids = uuidsOf(meshes);
    int count = 0;
    facade.getMapSelectedMeshes(count);
    Paths* path = ProjectManager::getInstance().getCurPath();
    const StepFaceDisplayCountMode mode =
        ChooseObjStepFaceSelectionSession::stepFaceDisplayCountMode(m_in.state.button, path);
    if (mode != StepFaceDisplayCountMode::Faces ||
        StepFaceSelection::hasCurrentChooseFaceSelectionChanged())
        count = chooseDisplayCount(mode, meshes, StepFaceSelectionMap(), count);
    if (m_in.state.button && m_in.state.button->supportsSameGroupPick()) {
        facade.clearSame2DGroupCache();
        m_in.state.sameGroupSelection.clear();
    }
    if (isFaceKind(path) && !contour) {
        Paths::FaceSelectionMap map;
        for (const Mesh* mesh : meshes) {
            if (!mesh || mesh->kind != MeshType::StepModel)
                continue;
            std::vector<int32_t> faces;
            for (int32_t face : mesh->selectedFaces)
                if (face > 0 && std::find(faces.begin(), faces.end(), face) == faces.end())
                    faces.push_back(face);
            if (faces.empty() && mesh->pickedFace > 0)
                faces.push_back(mesh->pickedFace);
            if (!faces.empty())
                map[mesh->uuid] = faces;
        }
        path->setStepMeshFaceSelectionMap(map);
        if (!map.empty())
            count = chooseDisplayCount(mode, meshes, map, count);
    }
    m_in.handOver(ids, count, true);

    if (contour && isContourOrChamfer3D(path)) {
        for (const std::string& id : contourListOf(path))
            facade.showOrhideToolPath(id, false, 0);
        for (const std::string& id : path->getSelectedMeshesUuid())
            facade.showOrhideToolPath(id, false, 0);
        facade.showOrtransparentModel(path, true);
    } else if (!contour && path &&
               (path->getType() == PathType::Pocket3D || path->getType() == PathType::Drill3D ||
                path->getType() == PathType::Thread3D)) {
        // The choice is kept on the models for the next session.
        for (Mesh* mesh : meshes) {
            if (!mesh || mesh->kind != MeshType::StepModel)
                continue;
            if (!mesh->selectedFaces.empty()) {
                mesh->pickedFace = mesh->selectedFaces.back();
                mesh->savedSelectedFaces = mesh->selectedFaces;
            } else {
                mesh->savedSelectedFaces.reset();
            }
            mesh->savedPickedFace = mesh->pickedFace;
        }
    }
    facade.setStepSelectModeToAll(true, false);
    facade.SetSelectIgnore(0);
    m_in.highlight(ProjectManager::getInstance().getCurPath());
    m_in.leaveMenuPolicy(true);
}

void ChooseSession::clear()
{
    Paths* path = ProjectManager::getInstance().getCurPath();
    if (path)
        path->clearStepMeshFaceSelectionMap();
    if (m_in.facade) {
        Interaction& facade = *m_in.facade;
        for (Mesh* mesh : facade.getSelectedMeshes()) {
            if (!mesh || mesh->kind != MeshType::StepModel)
                continue;
            mesh->savedPickedFace = -1;
            mesh->savedSelectedFaces.reset();
        }
        facade.unSelectedMeshes();
        facade.setKeyShiftSimulation(false);
        facade.clearSame2DGroupCache();
    }
    m_in.state.choosing = false;
    m_in.state.sameGroupSelection.clear();
    m_in.handOver({}, 0, true);
    if (m_in.facade)
        m_in.facade->setStepSelectModeToAll(true, false);
    m_in.highlight(path);
    // While the button's popup stays open the restrictions stay with it.
    if (isWidgetSessionFinished())
        m_in.leaveMenuPolicy(true);
}

void ChooseSession::closeDialog(Paths* path)
{
    if (!path) {
        ChooseObjStepFaceSelectionSession::endStepFaceSimilarityChooseSession();
        return;
    }
    if (m_in.facade) {
        Interaction& facade = *m_in.facade;
        if (isContourOrChamfer3D(path))
            for (const std::string& id : contourListOf(path))
                facade.showOrhideToolPath(id, false, 0);
        facade.showOrtransparentModel(path, true);
        facade.setStepSelectModeToAll(true, false);
        facade.SetSelectIgnore(0);
        facade.unSelectedMeshes();
    }
    if (m_in.state.button && m_in.state.button->getPathInfo() == path) {
        m_in.state.button = nullptr;
        m_in.state.choosing = false;
        if (m_in.facade)
            m_in.facade->setKeyShiftSimulation(false);
    }
    m_in.leaveMenuPolicy(true);
}

bool ChooseSession::isWidgetSessionFinished() const
{
    if (!m_in.state.button)
        return true;
    if (m_in.state.button->isDialogOpen())
        return false;
    return m_in.state.button->getIsEndChoose();
}

bool ChooseSession::allowObjectListPickByPathType(PathType type)
{
    switch (type) {
    case PathType::Pocket3D:
    case PathType::Contour3D:
    case PathType::Drill3D:
    case PathType::Thread3D:
    case PathType::Chamfer3D:
        return false;
    default:
        return true;
    }
}

bool ChooseSession::allowObjectListPick(const Paths* path) const
{
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    if (project.emSchemeType == SchemeType::CNC3D)
        return false;
    if (schemePageUp())
        return m_in.schemePageAllowsObjectList();
    return path && allowObjectListPickByPathType(path->getType());
}

bool ChooseSession::schemePageUp() const
{
    return m_in.rightPanel->currentIndex() == 0 && m_in.schemePages->currentIndex() >= 1;
}

void ChooseSession::syncObjectDlgTab(Paths* path)
{
    if (!m_in.objectDlg)
        return;
    constexpr int kModelsList = 0;
    constexpr int kLayersList = 1;
    int kind = -1;
    if (path) {
        kind = static_cast<int>(path->getType());
    } else {
        QWidget* page = m_in.schemePages->currentWidget();
        if (auto* step = qobject_cast<SchemeStepWidget*>(page))
            kind = static_cast<int>(step->pagePathType());
        else
            kind = qobject_cast<Relief4DSchemeWgt*>(page) ? static_cast<int>(PathType::Rotation4D)
                                                          : -1;
    }
    const SchemeType scheme = ProjectManager::getInstance().getProjectInfo().emSchemeType;
    const bool models =
        kind == static_cast<int>(PathType::Relief3D) ||
        kind == static_cast<int>(PathType::RotationRelief) ||
        kind == static_cast<int>(PathType::Rotation4D) ||
        (kind == static_cast<int>(PathType::Contour3D) && scheme == SchemeType::Relief3D);
    m_in.objectDlg->currentButtonClicked(models ? kModelsList : kLayersList);
}
