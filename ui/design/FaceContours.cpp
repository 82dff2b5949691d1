/*
 * Turns the STEP models or faces chosen for a 3D contour or 3D chamfer into contour meshes, and
 * takes them away again. Generating resolves the operation's model uuids to meshes, projects them
 * through the facade and, outside the scheme route, stores the contour uuids on the path and
 * ghosts the sources. Clearing depends on that stored list to know which meshes to delete. Both
 * steps also switch which mesh kind picking ignores.
 */
#include "ui/design/FaceContours.h"

#include "ui/design/FlatFaceEdges.h"

#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/MeshUuids.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/schemes/base/SchemeContourPreviewScene.h"
#include "widgets/MyMessageBox.h"
#include "workspace/Interaction.h"

#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Projects each distinct STEP model mesh among the sources once, in
// selection order. A mesh without selected faces takes its kept faces (or
// its single kept face); the contours are appended to `contours` and each
// projected mesh's model root is noted once in `roots`. False when no
// source is a STEP model mesh.
bool projectStepFaces(const std::vector<Mesh*>& sources,
                      const std::function<std::vector<Mesh*>(Mesh*)>& project,
                      std::vector<std::string>& contours, std::vector<std::string>& roots)
{
    std::unordered_set<std::string> seen;
    std::unordered_set<std::string> seenRoots;
    bool any = false;
    for (Mesh* mesh : sources) {
        // The insertion is tested last, so null and non-STEP entries never enter the set, and a
        // mesh listed twice is projected once.
        if (!mesh || mesh->kind != MeshType::StepModel || !seen.insert(mesh->uuid).second)
            continue;
        any = true;
        // The kept faces are written to the mesh itself and stay there after the projection. Kept
        // faces {4, 7} give that selection with 7 as the picked face; without a list, a single
        // kept face counts only above 0. If neither exists the mesh is still projected, with its
        // selection empty.
        if (mesh->selectedFaces.empty()) {
            const std::vector<int32_t>& saved = *std::as_const(*mesh).savedSelectedFaces;
            if (!saved.empty()) {
                mesh->selectedFaces = saved;
                mesh->pickedFace = saved.back();
            } else if (mesh->savedPickedFace > 0) {
                mesh->pickedFace = mesh->savedPickedFace;
                mesh->selectedFaces = {mesh->savedPickedFace};
            }
        }
        for (const Mesh* contour : project(mesh))
            if (contour)
                contours.push_back(contour->uuid);
        // A mesh without a parent is its own root. The root is noted even when the projection gave
        // no contour, so the caller ghosts that model too.
        const Mesh* root = mesh->parent ? mesh->parent : mesh;
        if (seenRoots.insert(root->uuid).second)
            roots.push_back(root->uuid);
    }
    return any;
}

} // namespace

void FaceContours::generate(Paths* path)
{
    if (!path || !m_facade)
        return;
    Interaction& facade = *m_facade;
    auto noMesh = [this] {
        MyMessageBox::warning(m_parent, CutterPathDesignArea::tr("error"),
                              CutterPathDesignArea::tr("no mesh selected "), QMessageBox::Ok,
                              QMessageBox::NoButton);
    };
    auto ghost = [&facade](const std::vector<std::string>& ids) {
        for (const std::string& id : ids)
            facade.showOrhideStepMesh(id, false);
    };

    // Both the C++ type and the reported path type must match; otherwise control goes on to the
    // chamfer test.
    if (auto* contour = dynamic_cast<Contour3DPath*>(path);
        contour && path->getType() == PathType::Contour3D) {
        const std::vector<std::string> ids = contour->getModelMeshList();
        const int chooseType = contour->getChooseType();
        const bool schemeRoute = chooseType == 0 && contour->keepModelOpaque;
        std::vector<Mesh*> sources;
        if (schemeRoute) {
            sources = SchemeContourPreviewScene::getSceneMeshesByUUID(ids);
        } else {
            // The selection has to be set first: the next line reads it back, and the whole-model
            // projection further down is given no meshes of its own.
            facade.selectedMeshes(ids);
            sources = facade.getSelectedMeshes();
        }
        if (sources.empty()) {
            noMesh();
            return;
        }
        std::vector<std::string> contours;
        if (chooseType == 1) {
            std::vector<std::string> roots;
            // Without a STEP mesh among the sources this returns before anything is stored, so
            // earlier contours survive. STEP faces that give no outline do replace the list with
            // an empty one.
            if (!projectStepFaces(
                    sources, [&facade](Mesh* m) { return facade.Get3DModel2DProj_SelectFace(m); },
                    contours, roots))
                return;
            contour->setContourMeshList(contours);
            ghost(roots);
        } else if (chooseType == 0 && schemeRoute) {
            std::vector<std::string> previews;
            // On this route the models are not ghosted here, and picking changes only when the
            // preview succeeds.
            if (SchemeContourPreviewScene::generateSchemeContourPreview(contour, &facade, sources,
                                                                        previews))
                facade.SetSelectIgnore(MeshType::StepModel);
            return;
        } else if (chooseType == 0) {
            contours = meshUuids(facade.Get3DModel2DProj_SelectModel());
            contour->setContourMeshList(contours);
            ghost(ids);
        } else {
            // Any other choose type leaves contours, ghosting and picking as they were.
            return;
        }
        // Unlike the chamfer below, an empty result leaves the pick filter alone.
        if (!contours.empty())
            facade.SetSelectIgnore(MeshType::StepModel);
        return;
    }

    if (auto* chamfer = dynamic_cast<Chamfer3DPath*>(path);
        chamfer && path->getType() == PathType::Chamfer3D) {
        const std::vector<std::string> ids = chamfer->getModelMeshList();
        facade.selectedMeshes(ids);
        const std::vector<Mesh*> sources = facade.getSelectedMeshes();
        if (sources.empty()) {
            noMesh();
            return;
        }
        std::vector<std::string> contours;
        // A chamfer picks its route by this flag, not by the choose type: whole models are
        // projected together, faces mesh by mesh.
        if (chamfer->selectModel) {
            contours = meshUuids(facade.Get3DModel2DProj_SelectModel());
            chamfer->setContourMeshList(contours);
            ghost(ids);
        } else {
            std::vector<std::string> roots;
            if (projectStepFaces(
                    sources,
                    [&facade](Mesh* m) {
                        // A bore's rim in a picked face is an edge to chamfer too.
                        std::vector<Mesh*> found = facade.Get3DModel2DProj_SelectFace_Chamfer3D(m);
                        // boreRims reads the mesh's selected faces, which projectStepFaces has
                        // refilled by the time it calls this. The rims are already placed in the
                        // scene, so keeping their uuids is enough.
                        for (Mesh* rim : FlatFaceEdges::boreRims(facade, m))
                            found.push_back(rim);
                        return found;
                    },
                    contours, roots)) {
                chamfer->setContourMeshList(contours);
                ghost(roots);
            }
        }
        // Picking passes through the models whether or not contours came out.
        facade.SetSelectIgnore(MeshType::StepModel);
    }
}

void FaceContours::clear(Paths* path)
{
    if (!path || !m_facade)
        return;
    Interaction& facade = *m_facade;
    // Done for every kind of path, even one that holds no contours.
    facade.showOrtransparentModel(path, true);
    if (auto* contour = dynamic_cast<Contour3DPath*>(path)) {
        // The meshes go before the list is emptied, because the list names what to delete. The 0
        // below then replaces the STEP model filter set while generating.
        facade.deleteToolPathMeshes(contour->getContourMeshList());
        contour->setContourMeshList({});
        facade.SetSelectIgnore(0);
    } else if (auto* chamfer = dynamic_cast<Chamfer3DPath*>(path)) {
        facade.deleteToolPathMeshes(chamfer->getContourMeshList());
        chamfer->setContourMeshList({});
        facade.SetSelectIgnore(0);
    }
}

void FaceContours::showTempModel(const QString& key, bool show,
                                 const QMap<QString, QList<std::string>>& models)
{
    if (!m_facade || !models.contains(key))
        return;
    // value() returns the list by value, so the loop runs over its own copy.
    for (const std::string& id : models.value(key))
        m_facade->setStepShow(id, show);
}
