// Centre-to-centre alignment: the user picks one Bottom reference and then
// one Top reference, and every Bottom object moves by the XY distance
// between their centres.
#include "pcb/workflow/alignment/PCBAlignmentController.h"

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "model/Paths.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/workflow/alignment/PCBAlignmentWidget.h"
#include "pcb/workflow/alignment/PCBCenterAlignmentSession.h"
#include "pcb/workflow/alignment/PCBTopmostGraphicsMeshes.h"
#include "project/ProjectInfo.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "workspace/Interaction.h"

#include <QCoreApplication>
#include <QStackedWidget>
#include <QWidget>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <utility>
#include <vector>

namespace {

bool isBottomSideRecord(const PCBSourceRecord& record)
{
    return PCBSourceService::machinedOnSide(record, PCBExecutionSide::Bottom);
}

// XY centre of the mesh's bounds in world space, so references under different parents can be
// compared directly. The mesh must not be null.
glm::vec2 centreOf(Mesh* mesh)
{
    const glm::vec3 centre = mesh->getWorldBounds().getCenter();
    return {centre.x, centre.y};
}

// Returns identity unless a configured matrix of 16 values is stored, so the caller can always
// multiply a new move onto the result.
glm::mat4 correctionMatrix(const PCBTransformInfo& transform)
{
    glm::mat4 m(1.0f);
    if (transform.state == PCBTransformState::Configured && transform.matrix.size() == 16) {
        float* values = glm::value_ptr(m);
        for (int i = 0; i < 16; ++i)
            values[i] = float(transform.matrix.at(i));
    }
    return m;
}

// Stores the values in the column-major order correctionMatrix reads, and marks them Configured so
// that they are accepted next time.
void storeCorrection(PCBTransformInfo& transform, const glm::mat4& m)
{
    const float* values = glm::value_ptr(m);
    transform.matrix.clear();
    for (int i = 0; i < 16; ++i)
        transform.matrix.append(double(values[i]));
    transform.state = PCBTransformState::Configured;
}

} // namespace

// The session is looked up by object name among the direct children instead of being held in a
// member. Once cancelCenterAlignment deletes it, this lookup returns null straight away, and the
// other methods take that as "not active".
PCBCenterAlignmentSession* PCBAlignmentController::centerSession() const
{
    return findChild<PCBCenterAlignmentSession*>(QStringLiteral("pcbCenterAlignmentSession"),
                                                 Qt::FindDirectChildrenOnly);
}

bool PCBAlignmentController::isCenterAlignmentActive() const
{
    return hasCenterAlignmentSession();
}

// Saves what the mode is about to change, then hands over to setCenterAlignmentPickSide for the
// first pick. cancelCenterAlignment puts the saved values back.
void PCBAlignmentController::beginCenterAlignment()
{
    if (hasCenterAlignmentSession())
        return;
    PCBAlignmentWidget* page = currentAlignmentWidget();
    if (!page)
        return;
    const ProjectInfo& project = this->project();
    const SchemeInfoPCB& part = project.SchemeInfoPCB;
    // When the mode is refused, the page is told so explicitly, so that its control does not stay
    // switched on without a session behind it.
    if (page->side() != PCBExecutionSide::Bottom || !interaction ||
        project.emSchemeType != SchemeType::PCB || !project.bCurSchemeWidget ||
        part.boardMode != PCBBoardMode::DoubleSided || part.bReadOnly) {
        page->setCenterAlignmentActive(false);
        return;
    }
    Scene* scene = boardScene();
    if (!scene)
        return;
    auto* session = new PCBCenterAlignmentSession(this);
    session->page = page;
    session->pickSide = PCBExecutionSide::Bottom;
    // The pick settings and the cursor must be saved before setCenterAlignmentPickSide runs,
    // because that call overwrites all three.
    session->savedPickMode = scene->pickFilter;
    session->savedPickAllLayers = scene->pickAllLayers;
    if (viewWidget)
        session->savedCursor = viewWidget->cursor();
    // Kept as uuids, not pointers, so that a mesh removed during the session is simply skipped
    // when the selection is restored.
    for (Mesh* mesh : scene->selectedMeshes)
        if (mesh)
            session->previousSelection.push_back(mesh->uuid);
    page->setCenterAlignmentActive(true);
    selectGraphics(PCBExecutionSide::Bottom);
    emit sigCenterAlignmentRequested();
    // Comes last because it needs the session to exist and clears the current selection, which has
    // been recorded above.
    setCenterAlignmentPickSide(PCBExecutionSide::Bottom);
}

// Prepares the scene for picking on one side. It runs when the mode starts, after the Bottom pick,
// and again if the chosen Bottom reference has disappeared. The interaction object must exist;
// beginCenterAlignment checks that before creating a session.
void PCBAlignmentController::setCenterAlignmentPickSide(PCBExecutionSide side)
{
    PCBCenterAlignmentSession* session = centerSession();
    if ((side != PCBExecutionSide::Top && side != PCBExecutionSide::Bottom) || !session)
        return;
    Scene* scene = boardScene();
    if (!scene)
        return;
    if (side == PCBExecutionSide::Top) {
        // The order is fixed: Top can't be picked until a Bottom reference is stored.
        if (session->bottomReferenceId.empty())
            return;
        session->pickSide = PCBExecutionSide::Top;
    } else {
        // The highlight is removed before the id is cleared, since the id is the only link to the
        // mesh. Going back to Bottom discards the earlier choice.
        if (Mesh* reference = scene->getMeshById(session->bottomReferenceId))
            reference->deHighlight();
        session->pickSide = PCBExecutionSide::Bottom;
        session->bottomReferenceId.clear();
    }
    if (session->page)
        session->page->setCenterAlignmentPickSide(side);
    interaction->unSelectedMeshes();
    applyVisibility(PCBExecutionSide::Bottom);

    // Candidates are rebuilt for the current side on each call, while savedIntersectable is kept
    // for the whole session.
    session->candidateIds.clear();
    const ProjectInfo& project = this->project();
    for (const PCBSourceRecord& record : project.SchemeInfoPCB.sources) {
        const bool eligible =
            record.status != PCBParseStatus::Empty && record.layerType != PCBLayerType::Ignore;
        // Both sides are visited although only one supplies candidates, because the meshes of the
        // other side must have their flag saved and then be switched off.
        for (PCBExecutionSide g : {PCBExecutionSide::Top, PCBExecutionSide::Bottom}) {
            for (Graphics* layer : PCBSourceService::graphicsForSourceSide(project, record, g)) {
                if (!layer)
                    continue;
                const bool sideMatches =
                    session->pickSide == PCBExecutionSide::Top
                        ? PCBSourceService::machinedOnSide(record, PCBExecutionSide::Top)
                        : isBottomSideRecord(record);
                // A mesh can be picked only if its record is neither empty nor ignored, its layer
                // is shown, and the record is machined on the side now being picked.
                const bool pickable =
                    eligible && g == session->pickSide && layer->getShowState() && sideMatches;
                for (const std::string& uuid : layer->getMeshesUuidList()) {
                    Mesh* mesh = scene->getMeshById(uuid);
                    if (!mesh)
                        continue;
                    mesh->traverse([&](Mesh* node) {
                        // emplace leaves an existing entry alone. That matters on the second call,
                        // when the pickable flags are already narrowed: the value from before the
                        // session survives and can be restored.
                        session->savedIntersectable.emplace(node->uuid, node->pickable);
                        if (pickable)
                            session->candidateIds.insert(node->uuid);
                    });
                }
            }
        }
    }
    // Applied after the whole walk, so the saved flags are read before any of them changes in this
    // call. Only meshes that were visited are touched.
    for (const auto& entry : session->savedIntersectable)
        if (Mesh* mesh = scene->getMeshById(entry.first))
            mesh->pickable = session->candidateIds.count(entry.first) > 0;
    if (Mesh* reference = scene->getMeshById(session->bottomReferenceId))
        reference->highlight(4, false);
    interaction->setCentertoCenterMode(3);
    interaction->setTransformType(false, false, false);
    scene->pickAllLayers = true;
    scene->pickFilter = 0;
    if (viewWidget)
        viewWidget->setCursor(Qt::CrossCursor);
    // The last argument tells whether a Bottom reference is stored: false while picking Bottom,
    // true while picking Top.
    emit sigCenterAlignmentStateChanged(true, side, !session->bottomReferenceId.empty());
    emit sigViewUpdateRequested();
}

// Returns false only when no session exists. Every other path returns true, including clicks that
// are ignored, which tells the caller that the mode has dealt with the click.
bool PCBAlignmentController::handleCenterAlignmentPick(Mesh* mesh)
{
    PCBCenterAlignmentSession* session = centerSession();
    if (!session)
        return false;
    // A click on nothing, on a mesh that is no candidate or on a hidden one leaves the session and
    // its current step unchanged.
    if (!mesh || !session->candidateIds.count(mesh->uuid) || !mesh->visibility())
        return true;
    if (session->pickSide == PCBExecutionSide::Bottom) {
        // The id must be stored before switching to Top, because the switch is refused while it is
        // empty.
        session->bottomReferenceId = mesh->uuid;
        setCenterAlignmentPickSide(PCBExecutionSide::Top);
        return true;
    }
    Scene* scene = boardScene();
    Mesh* reference = scene ? scene->getMeshById(session->bottomReferenceId) : nullptr;
    // The reference may have been removed between the two picks; the user then starts again with
    // Bottom.
    if (!reference) {
        setCenterAlignmentPickSide(PCBExecutionSide::Bottom);
        return true;
    }
    const glm::vec2 b0 = centreOf(reference);
    const glm::vec2 t0 = centreOf(mesh);
    // Distance the Bottom side has to travel: a Bottom centre at (10, 20) and a Top centre at
    // (12.5, 19) give (2.5, -1).
    const glm::vec2 d = t0 - b0;
    // Unusable bounds would otherwise put non-finite values into the transform of each Bottom
    // mesh.
    if (!std::isfinite(d.x) || !std::isfinite(d.y))
        return true;
    ProjectInfo& project = this->project();
    // Unlike the candidates, these layers are not filtered by show state here, so the Bottom side
    // moves as a whole and not just the part on display.
    QList<Graphics*> layers;
    for (const PCBSourceRecord& record : project.SchemeInfoPCB.sources)
        if (isBottomSideRecord(record))
            layers.append(
                PCBSourceService::graphicsForSourceSide(project, record, PCBExecutionSide::Bottom));
    // Each listed mesh is moved from its current world matrix. A child listed along with its
    // parent could be shifted twice, hence only the topmost ones.
    const QList<Mesh*> meshes = collectTopmostGraphicsMeshes(layers, scene);
    if (meshes.isEmpty())
        return true;
    const glm::mat4 move = glm::translate(glm::mat4(1.0f), glm::vec3(d.x, d.y, 0.0f));
    std::vector<std::pair<Mesh*, glm::mat4>> before;
    for (Mesh* moved : meshes) {
        // The sync comes before worldMatrix is read, since both the saved copy and the new
        // transform start from that value.
        moved->syncTransform();
        before.emplace_back(moved, moved->worldMatrix);
        moved->setTransform(move * moved->worldMatrix, true);
    }
    const glm::vec2 b1 = centreOf(reference);
    // With a target of (12.5, 19), a reference still at (10, 20) is 2.5 off in X, well over the
    // 0.05 limit, so the saved matrices are put back and the session stays open for another pick.
    if (std::abs(b1.x - t0.x) > 0.05f || std::abs(b1.y - t0.y) > 0.05f) {
        // The reference did not follow: it is not one of the Bottom objects.
        for (const auto& entry : before)
            entry.first->setTransform(entry.second, true);
        return true;
    }

    SchemeInfoPCB& part = project.SchemeInfoPCB;
    // Left multiplication adds this move after the corrections already stored, so the matrix
    // describes the total shift.
    storeCorrection(part.bottomFace.manualCorrectionTransform,
                    move * correctionMatrix(part.bottomFace.manualCorrectionTransform));
    // Confirmed also keeps runAutoAlignment from replacing the user's choice, unless that run is
    // forced.
    part.bottomFace.alignmentState = PCBAlignmentState::Confirmed;
    const PCBAlignmentDatumPair pair =
        PCBSourceService::alignmentDatumPair(project, scene, nullptr);
    // Only the Top datum is needed here, so the pair need not match. If Top is not valid, the
    // previous placement stays.
    if (pair.top.valid)
        storeCorrection(
            part.topFace.placementTransform,
            glm::translate(glm::mat4(1.0f),
                           glm::vec3(float((pair.top.minX + pair.top.maxX) / 2.0),
                                     float((pair.top.minY + pair.top.maxY) / 2.0), 0.0f)));
    part.bottomFace.alignmentMessage =
        QCoreApplication::translate("PCBAlignmentController",
                                    "Bottom aligned to Top reference: X %1 mm, Y %2 mm.")
            .arg(double(d.x), 0, 'f', 3)
            .arg(double(d.y), 0, 'f', 3);
    // Toolpaths are reset whatever the distance was, whereas the automatic run does so only after
    // a real move.
    if (Coordinates* bottom = project.lstCoordinate.value(1, nullptr)) {
        for (Paths* operation : bottom->getPath()) {
            if (!operation)
                continue;
            operation->setPathState(PathState::None);
            for (const auto& entry : operation->getMapGcodeMeshesUuid())
                for (const std::string& uuid : entry.second)
                    interaction->showOrhideToolPath(uuid, false, 1);
        }
    }
    markChanged();
    // This deletes the session, so the local session pointer must not be used below this point.
    cancelCenterAlignment(true);
    refreshWidgets(false);
    emit sigValidityMayHaveChanged();
    emit sigViewUpdateRequested();
    return true;
}

// Ends the mode. Pickable flags, reference highlight, centre mode and cursor are put back in
// either case; restore adds the page state, visibility, pick settings, earlier selection and
// signals.
void PCBAlignmentController::cancelCenterAlignment(bool restore)
{
    PCBCenterAlignmentSession* session = centerSession();
    if (!session)
        return;
    // Copied out because they are needed after the session is deleted. QPointer covers a page that
    // is destroyed in the meantime.
    const QPointer<PCBAlignmentWidget> page = session->page;
    const int pickMode = session->savedPickMode;
    const bool pickAllLayers = session->savedPickAllLayers;
    Scene* scene = boardScene();
    std::vector<Mesh*> selection;
    if (scene) {
        for (const auto& entry : session->savedIntersectable)
            if (Mesh* mesh = scene->getMeshById(entry.first))
                mesh->pickable = entry.second;
        if (Mesh* reference = scene->getMeshById(session->bottomReferenceId))
            reference->deHighlight();
        if (interaction)
            interaction->setCentertoCenterMode(0);
        for (const std::string& uuid : session->previousSelection)
            if (Mesh* mesh = scene->getMeshById(uuid))
                selection.push_back(mesh);
    }
    if (viewWidget)
        viewWidget->setCursor(session->savedCursor);
    // Deleted before any signal is emitted, so a slot that looks for the session no longer finds
    // one.
    delete session;
    if (!restore)
        return;
    if (page)
        page->setCenterAlignmentActive(false);
    emit sigCenterAlignmentStateChanged(false, PCBExecutionSide::Bottom, false);
    // Visibility is reapplied only if the user is still on this page; otherwise it would override
    // what another page shows.
    if (page && pages && pages->currentWidget() == page)
        applyVisibility(PCBExecutionSide::Bottom);
    if (scene) {
        scene->pickAllLayers = pickAllLayers;
        scene->pickFilter = pickMode;
        scene->selectMeshes(selection, true);
    }
    emit sigViewUpdateRequested();
}
