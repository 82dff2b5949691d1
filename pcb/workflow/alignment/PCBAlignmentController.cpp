/*
 * Keeps the alignment pages, the project's PCB part and the board scene in step. Page signals and
 * transforms change the part, mark the project changed where a value was stored, and usually end
 * in refreshWidgets, which lays out the pins again and pushes the state into each alignment page.
 * Page changes first end a running interactive mode, then activate the side, and only then refresh
 * and set visibility and pickability. Pin placement and centre alignment are modes that outlast a
 * single call, so the entry points here check for them before touching the scene.
 */
#include "pcb/workflow/alignment/PCBAlignmentController.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/PcbSceneContext.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/toolpath/PCBBoardPlacementChecks.h"
#include "pcb/workflow/alignment/PCBAlignmentControllerPrivate.h"
#include "pcb/workflow/alignment/PCBAlignmentWidget.h"
#include "pcb/workflow/alignment/PCBEditablePinObserver.h"
#include "pcb/workflow/alignment/PCBRegistrationPinLayout.h"
#include "pcb/workflow/alignment/PCBRegistrationPinMeshes.h"
#include "pcb/workflow/alignment/PCBRegistrationPinsOverBoard.h"
#include "pcb/workflow/alignment/PCBTopBoardOnStock.h"
#include "project/ProjectInfo.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/Interaction.h"

#include <QAbstractEventDispatcher>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>

#include <cmath>

namespace {

// Compared with the version strings stored in the pin state. A double-sided project that carries
// other strings is marked changed at its next writable refresh, so editing either constant affects
// existing projects.
const char* const kLayoutRule = "horizontal_stock_y_axis_mirror_v1";
const char* const kXySemantics = "stock_front_left_inward_offset_v1";

} // namespace

// The parameter `project` is moved into projectRecord and also hides the method project(), so the
// body must use projectRecord.
PCBAlignmentController::PCBAlignmentController(Interaction* facade, ProjectRecord project,
                                               PCBPinGizmo pinGizmo, QStackedWidget* stack,
                                               QObject* parent)
    : QObject(parent), privateState(std::make_unique<PrivateState>()), interaction(facade),
      projectRecord(std::move(project)), pcbScene(facade), gizmo(std::move(pinGizmo)), pages(stack),
      viewWidget(facade ? facade->getParentWidget() : nullptr)
{
    pinObserver = new PCBEditablePinObserver(facade, projectRecord, this);
    // aboutToBlock fires each time the event loop is about to wait, which lets the observer catch
    // up once pending events are handled. A thread without an event dispatcher gives null here,
    // and the hook is then left out.
    if (QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, pinObserver,
                &PCBEditablePinObserver::onAboutToBlock);
    // Only configured here; the timer does not run until something starts it.
    movePreviewTimer = new QTimer(this);
    movePreviewTimer->setInterval(16);
    connect(movePreviewTimer, &QTimer::timeout, this,
            &PCBAlignmentController::synchronizeRegistrationPinMovePreview);

    // Three triggers lead to the same synchronization: a selection change whose flag is false, a
    // transform message, and the event loop going idle. It can therefore run very often, also when
    // nothing has moved.
    Sigs* hub = Sigs::get();
    privateState->selectionConnection =
        hub->sigSelectionChanged.connect([this](std::vector<Mesh*>, bool flag) {
            if (!flag)
                synchronizeBottomSelectionPlacement();
        });
    privateState->transformConnection = hub->sigTransform.connect(
        [this](MessageTransform) { synchronizeBottomSelectionPlacement(); });
    if (QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                &PCBAlignmentController::synchronizeBottomSelectionPlacement);
}

Scene* PCBAlignmentController::boardScene()
{
    return pcbSceneOf(pcbScene.context());
}

SchemeInfoPCB& PCBAlignmentController::pcb() const
{
    return project().SchemeInfoPCB;
}

// Cancels the centre alignment without restore, unlike reset(), so that teardown does not push
// state back into the page or the selection. Pickability and pin previews are still undone because
// they live in the scene, which may outlast the controller.
PCBAlignmentController::~PCBAlignmentController()
{
    privateState->placements.clear();
    cancelCenterAlignment(false);
    restorePickability();
    hideRegistrationPinPreview(project(), boardScene());
    clearRegistrationPinMachiningPreview(boardScene());
}

// The session is recognised by its object name among the direct children, so it must be parented
// to this controller and carry exactly this name to be found.
bool PCBAlignmentController::hasCenterAlignmentSession() const
{
    return findChild<QObject*>(QStringLiteral("pcbCenterAlignmentSession"),
                               Qt::FindDirectChildrenOnly) != nullptr;
}

int PCBAlignmentController::capturedPlacementCount() const
{
    return static_cast<int>(privateState->placements.size());
}

void PCBAlignmentController::bindPage(QWidget* widget)
{
    auto* page = qobject_cast<PCBAlignmentWidget*>(widget);
    if (!page)
        return;
    connect(page, &PCBAlignmentWidget::sigCenterAlignmentRequested, this, [this](bool active) {
        if (active)
            beginCenterAlignment();
        else
            cancelCenterAlignment(true);
    });
    connect(page, &PCBAlignmentWidget::sigRegistrationPinsEnabledChanged, this,
            &PCBAlignmentController::onRegistrationPinsEnabledChanged);
    connect(page, &PCBAlignmentWidget::sigRegistrationPinDiameterChanged, this,
            &PCBAlignmentController::onRegistrationPinDiameterChanged);
    connect(page, &PCBAlignmentWidget::sigRegistrationPinOffsetChanged, this,
            &PCBAlignmentController::onRegistrationPinOffsetChanged);
    // The commit is evaluated before the placement mode ends, and its result decides whether
    // validity is announced. A stop request from a page that did not start the placement is
    // ignored.
    connect(page, &PCBAlignmentWidget::sigRegistrationPinPlacementRequested, this,
            [this, page](bool active) {
                if (active)
                    beginRegistrationPinPlacement(page);
                else if (bPlacementActive && placementPage == page)
                    finishRegistrationPinPlacement(commitRegistrationPinMove());
            });
    connect(page, &PCBAlignmentWidget::sigValidityMayHaveChanged, this,
            &PCBAlignmentController::sigValidityMayHaveChanged);
    connect(page, &PCBAlignmentWidget::sigTopReferenceVisibilityChanged, this,
            [this, page] { onTopReferenceVisibilityChanged(page); });
    connect(page, &PCBAlignmentWidget::sigAutoAlignmentRequested, this, [this, page] {
        if (page->side() == PCBExecutionSide::Bottom)
            runAutoAlignment(true);
    });
    // Gives the newly bound page the current project state at once, without showing the pin
    // preview.
    refreshWidgets(false);
}

// Null without a stack, for an index out of range and for a page of another type, so callers can
// walk through the whole stack and skip the nulls.
PCBAlignmentWidget* PCBAlignmentController::alignmentWidgetAt(int index) const
{
    if (!pages || index < 0 || index >= pages->count())
        return nullptr;
    return qobject_cast<PCBAlignmentWidget*>(pages->widget(index));
}

PCBAlignmentWidget* PCBAlignmentController::currentAlignmentWidget() const
{
    return pages ? qobject_cast<PCBAlignmentWidget*>(pages->currentWidget()) : nullptr;
}

void PCBAlignmentController::onRegistrationPinsEnabledChanged(bool enabled)
{
    if (pcb().bReadOnly)
        return;
    // Switching the pins off ends a running placement without committing the handle's position.
    if (!enabled)
        finishRegistrationPinPlacement(false);
    pcb().registrationPins.enabled = enabled;
    markChanged();
    refreshWidgets(true);
}

// Stores the diameter and then pulls the insets back into the range where the pins still fit the
// stock.
void PCBAlignmentController::onRegistrationPinDiameterChanged(double diameterMm)
{
    if (pcb().bReadOnly)
        return;
    PCBSourceService::resetRegistrationPinsToParameters(project(), boardScene());
    PCBRegistrationPinState& pins = pcb().registrationPins;
    pins.diameterMm = diameterMm;
    const PCBRegistrationPinStockFrame frame = registrationPinStockFrame(project());
    if (frame.valid) {
        const double r = diameterMm / 2.0;
        // X is limited to half the stock width and Y to the full depth, each less the radius. On a
        // 100 x 80 stock a diameter of 3 gives r = 1.5, so X may run from 1.5 to 48.5 and Y from
        // 1.5 to 78.5; a stored X of 60 becomes 48.5.
        const double largestX = (frame.maxX - frame.minX) / 2.0 - r;
        const double largestY = (frame.maxY - frame.minY) - r;
        // When the range is empty the insets stay as they were. A diameter of 60 on the same stock
        // gives largestX = 20, below r = 30, so only the diameter changes.
        if (largestX >= r && largestY >= r) {
            // NaN means no inset has been set and becomes the smallest one. It needs its own test
            // because comparisons with NaN are false and the clamp would let it through.
            pins.datumX =
                std::isnan(pins.datumX) ? r : std::min(std::max(pins.datumX, r), largestX);
            pins.datumY =
                std::isnan(pins.datumY) ? r : std::min(std::max(pins.datumY, r), largestY);
        }
    }
    markChanged();
    refreshWidgets(true);
}

void PCBAlignmentController::onRegistrationPinOffsetChanged(double xOffsetMm, double yOffsetMm)
{
    if (pcb().bReadOnly)
        return;
    PCBSourceService::resetRegistrationPinsToParameters(project(), boardScene());
    pcb().registrationPins.datumX = xOffsetMm;
    pcb().registrationPins.datumY = yOffsetMm;
    markChanged();
    refreshWidgets(true);
}

// Only the Bottom page that is currently shown may alter the scene; a signal from a hidden page
// has no effect.
void PCBAlignmentController::onTopReferenceVisibilityChanged(PCBAlignmentWidget* page)
{
    if (!pages || pages->currentWidget() != page || page->side() != PCBExecutionSide::Bottom)
        return;
    applyVisibility(PCBExecutionSide::Bottom);
    emit sigViewUpdateRequested();
}

// Removes the pin layer when its previews no longer match the scene or the project: either one
// preview mesh cannot be resolved, or the derived layer is gone. Editable pins are exempt. Without
// a scene only the second test applies.
void PCBAlignmentController::removeStaleRegistrationPins()
{
    if (PCBSourceService::hasEditableRegistrationPins(project()) ||
        project().emSchemeType != SchemeType::PCB ||
        registrationPinMeshLists().previewUuids.isEmpty())
        return;
    if (boardScene()) {
        for (const QString& uuid : registrationPinMeshLists().previewUuids) {
            if (!resolveRegistrationPinMesh(boardScene(), uuid)) {
                deleteRegistrationPinLayer();
                return;
            }
        }
    }
    if (!PCBSourceService::derivedLayer(project(),
                                        PCBSourceService::DerivedLayer::RegistrationPins))
        deleteRegistrationPinLayer();
}

// Runs in two stages: the layout is derived first, then the result is pushed into the pages. The
// second stage also runs for a read-only project, which shows its stored values unchanged.
void PCBAlignmentController::refreshWidgets(bool showPinPreview)
{
    if (!pages)
        return;
    removeStaleRegistrationPins();
    bool anyPage = false;
    for (int i = 0; i < pages->count() && !anyPage; ++i)
        anyPage = alignmentWidgetAt(i) != nullptr;
    if (!anyPage) {
        hideRegistrationPinPreview(project(), boardScene());
        return;
    }
    SchemeInfoPCB& part = pcb();
    const PCBBoardMode mode = part.boardMode;
    const PCBRegistrationPinStockFrame frame = registrationPinStockFrame(project());
    if (!part.bReadOnly) {
        PCBRegistrationPinState& pins = part.registrationPins;
        const bool doubleSided = mode == PCBBoardMode::DoubleSided;
        // Determined before the layout call receives the same pins. Only a differing version
        // string marks the project changed below, so an ordinary refresh does not.
        const bool layoutChanged = doubleSided && (pins.layoutRuleVersion != kLayoutRule ||
                                                   pins.xySemanticsVersion != kXySemantics);
        glm::AABB board;
        const bool boardKnown = PCBBoardPlacement::boardWorldBounds(project(), boardScene(), board);
        applyRegistrationPinLayout(projectRecord, boardScene(), pins, doubleSided, frame,
                                   boardKnown ? &board : nullptr);
        if (PCBSourceService::hasEditableRegistrationPins(project()))
            PCBSourceService::synchronizeEditableRegistrationPins(projectRecord, boardScene());
        else
            updateRegistrationPinMachiningPreview(boardScene(), pins, frame);
        if (layoutChanged)
            markChanged();
    }
    const QString pinsOverBoard = registrationPinsOverBoardText(project(), boardScene());
    PCBAlignmentWidget* current = nullptr;
    for (int i = 0; i < pages->count(); ++i) {
        PCBAlignmentWidget* page = alignmentWidgetAt(i);
        if (!page)
            continue;
        const PCBExecutionSide side = page->side();
        page->setContext(mode, side,
                         side == PCBExecutionSide::Top && mode == PCBBoardMode::DoubleSided);
        page->setReadOnly(part.bReadOnly);
        page->setRegistrationPinStockState(frame.valid);
        page->setAlignmentState(side == PCBExecutionSide::Bottom ? part.bottomFace : part.topFace);
        page->setRegistrationPinState(part.registrationPins);
        page->setRegistrationPinWarning(side == PCBExecutionSide::Top ? pinsOverBoard : QString());
        page->setRegistrationPinPlacementActive(bPlacementActive && placementPage == page);
        if (pages->currentWidget() == page)
            current = page;
    }
    // The preview shows only if the caller wants it and the current page is not the Bottom
    // alignment page; with no alignment page current, the caller's wish alone decides.
    setRegistrationPinPreviewVisible(showPinPreview &&
                                     (!current || current->side() == PCBExecutionSide::Top));
}

// The order matters: interactive modes end while the old side is still active, and the new page's
// visibility and pickability are applied last, after the general restore and the refresh.
void PCBAlignmentController::handlePageChanged(int index, PCBExecutionSide side)
{
    PCBAlignmentWidget* page = alignmentWidgetAt(index);
    if (hasCenterAlignmentSession())
        cancelCenterAlignment(true);
    // Staying on the Top page that started the placement keeps it running; any other change
    // commits the handle's position and ends it.
    if (bPlacementActive && !(side == PCBExecutionSide::Top && page == placementPage))
        finishRegistrationPinPlacement(commitRegistrationPinMove());
    // Read before activateExecutionSide, which may change the board mode. The Bottom is
    // auto-aligned only if the project is double-sided afterwards and was double-sided or
    // SingleBottom before.
    const PCBBoardMode modeBefore = pcb().boardMode;
    restorePickability();
    if (side == PCBExecutionSide::Top || side == PCBExecutionSide::Bottom)
        PCBSourceService::activateExecutionSide(projectRecord, side, pcbScene.context());
    // A board its files place off the stock is put on it before its pins
    // are laid; the Bottom is aligned to it again.
    if (side == PCBExecutionSide::Top && page && placeTopBoardOnStock(project(), boardScene())) {
        refreshTopPlacementAlignment();
        markChanged();
    }
    if (side == PCBExecutionSide::Bottom && page &&
        (modeBefore == PCBBoardMode::SingleBottom || modeBefore == PCBBoardMode::DoubleSided) &&
        pcb().boardMode == PCBBoardMode::DoubleSided)
        runAutoAlignment(false);
    restoreGraphicsVisibility();
    refreshWidgets(side == PCBExecutionSide::Top);
    if (page) {
        applyVisibility(page->side());
        applyPickability(page->side());
    }
}

// Checks whether the Top's stored placement still matches the board's measured centre. If not, the
// Bottom's alignment result no longer holds and goes back to NotChecked, so that even an unforced
// run may align it again.
void PCBAlignmentController::refreshTopPlacementAlignment()
{
    SchemeInfoPCB& part = pcb();
    const PCBAlignmentDatumPair pair =
        PCBSourceService::alignmentDatumPair(project(), boardScene(), nullptr);
    const PCBTransformInfo& placement = part.topFace.placementTransform;
    bool kept = pair.top.valid && placement.state == PCBTransformState::Configured &&
                placement.matrix.size() == 16;
    if (kept) {
        const double centreX = (pair.top.minX + pair.top.maxX) / 2.0;
        const double centreY = (pair.top.minY + pair.top.maxY) / 2.0;
        // Elements 12 and 13 are the X and Y translation of a column-major 4x4 matrix; the size
        // test above keeps at() in range. Both sides are compared at float precision: for bounds 0
        // to 50 the centre is 25, so a stored 25.00005 is kept and 25.001 is not.
        kept = std::abs(double(float(placement.matrix.at(12))) - centreX) <= 1e-4 &&
               std::abs(double(float(placement.matrix.at(13))) - centreY) <= 1e-4;
    }
    if (kept)
        return;
    part.bottomFace.alignmentState = PCBAlignmentState::NotChecked;
    part.bottomFace.alignmentAlgorithmVersion.clear();
    part.bottomFace.alignmentMessage.clear();
    markChanged();
}

void PCBAlignmentController::refreshAfterTransform()
{
    synchronizeBottomSelectionPlacement();
    // During centre alignment the remaining updates wait, so the pages and outlines are not
    // rebuilt under the session.
    if (hasCenterAlignmentSession())
        return;
    // A transform counts as a pin move during placement, or when the first preview mesh, the drag
    // handle, is selected outside it.
    bool pinMove = bPlacementActive;
    if (!pinMove) {
        const QList<Mesh*> previews = registrationPinPreviewMeshes(boardScene());
        Scene* scene = boardScene();
        if (scene && !previews.isEmpty() && previews.first()) {
            const auto& selected = scene->selectedMeshes;
            pinMove =
                std::find(selected.begin(), selected.end(), previews.first()) != selected.end();
        }
    }
    // If no insets were stored, the transform is handled below like any other.
    if (pinMove && commitRegistrationPinMove()) {
        if (bPlacementActive) {
            finishRegistrationPinPlacement(true);
        } else {
            refreshWidgets(true);
            emit sigValidityMayHaveChanged();
            emit sigViewUpdateRequested();
        }
        return;
    }
    PCBAlignmentWidget* current = currentAlignmentWidget();
    if (current) {
        if (current->side() == PCBExecutionSide::Top &&
            pcb().boardMode == PCBBoardMode::DoubleSided)
            refreshTopPlacementAlignment();
        PCBSourceService::synchronizeSharedOutlineRepresentations(projectRecord, pcbScene.context(),
                                                                  nullptr);
        refreshWidgets(true);
        return;
    }
    PCBSourceService::synchronizeSharedOutlineRepresentations(projectRecord, pcbScene.context(),
                                                              nullptr);
}

void PCBAlignmentController::restoreProjectState(const QString& path)
{
    Q_UNUSED(path);
    reset();
}

// Discards a pin drag in progress, whereas prepareForToolpathGeneration commits it.
void PCBAlignmentController::reset()
{
    privateState->placements.clear();
    cancelCenterAlignment(true);
    finishRegistrationPinPlacement(false);
    restorePickability();
    hideRegistrationPinPreview(project(), boardScene());
    clearRegistrationPinMachiningPreview(boardScene());
}

// The pending pin move is committed before the outlines are synchronized, so a drag still open
// when generation begins is not lost. Afterwards the scene is freed of the pages' pickability,
// visibility and pin preview.
void PCBAlignmentController::prepareForToolpathGeneration()
{
    cancelCenterAlignment(true);
    if (bPlacementActive)
        finishRegistrationPinPlacement(commitRegistrationPinMove());
    PCBSourceService::synchronizeSharedOutlineRepresentations(projectRecord, pcbScene.context(),
                                                              nullptr);
    restorePickability();
    restoreGraphicsVisibility();
    hideRegistrationPinPreview(project(), boardScene());
    emit sigViewUpdateRequested();
}
