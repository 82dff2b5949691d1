/*
 * Runs the card of one 3D pocket, which works as roughing or finishing depending on the item
 * stage. Roughing goes by whole objects and may need a second tool for small holes; finishing goes
 * by the faces in m_mapStepFaceSelection and uses the main tool alone. Both end in
 * recommendPocketTools, which builds the parameters, asks the installed services and writes the
 * answers into the slots, with m_bRecommending keeping a second run out. Whether small holes need
 * a tool is cached under a key, which the roughing run fills and the later check before use reads
 * through requiresSmallHoleTool.
 */
#include "ui/schemes/cards/Pocket3DSchemeItemWgt.h"

#include "ui/schemes/cards/CardFormParts.h"
#include "ui/schemes/cards/Pocket3DCardServices.h"

#include "cad/step/selection/DisplayCounts.h"
#include "cad/step/selection/MaxVerticalToolMetric.h"
#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceSelectionMaps.h"
#include "project/ProjectManager.h"
#include "recommend/Feature3DRecommendParams.h"
#include "recommend/ToolRecommendationAPI.h"
#include "recommend/strategies/Feature3DToolStrategy.h"
#include "recommend/strategies/PocketRoughToolStrategy.h"
#include "recommend/ui/ColletRemedy.h"
#include "recommend/ui/ToolRecommendationNotifier.h"
#include "recommend/ui/ToolRecommendationSession.h"
#include "recommend/ui/ToolSlotHelper.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "toolpath/heightmap/pocket/PocketRoughSmallHoleMetrics.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/schemes/cards/PathControlHeaderWgt.h"
#include "widgets/MyMessageBox.h"
#include "workspace/Interaction.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <exception>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace {

const QString pocketRoughingStage = QStringLiteral("roughing");
const QString pocketFinishingStage = QStringLiteral("finishing");
// Both look-ups in showMaxVerticalToolMetricDialog share this limit, so faces and objects are
// judged alike.
constexpr double pocketVerticalMetricLimit = 3.2;

// The face meshes of one object whose clearing diameters are measured.
std::vector<Mesh*> pocketFaceMeshes(Mesh* object)
{
    std::vector<Mesh*> faces;
    std::unordered_set<std::string> taken;
    // Meshes of other kinds, without geometry or with fewer than three position entries are passed
    // over. A uuid met twice is taken once, and the order of the walk is kept.
    object->traverse([&faces, &taken](Mesh* mesh) {
        if (!mesh->geometry || mesh->geometry->position.data.size() < 3)
            return;
        if (mesh->kind != MeshType::StepModel && mesh->kind != MeshType::Model)
            return;
        if (taken.insert(mesh->uuid).second)
            faces.push_back(mesh);
    });
    return faces;
}

// The progress of a roughing run: a dialog that keeps the interface
// painted without taking input, or the installed observer.
class RoughingProgress
{
public:
    explicit RoughingProgress(QWidget* card)
    {
        // With an observer installed the dialog stays null, which close checks before touching it.
        if (Pocket3DCardServices::current().progress)
            return;
        dialog = std::make_unique<QProgressDialog>(card->window(), Qt::Window);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setModal(true);
        // Without a cancel button the run cannot be stopped halfway.
        dialog->setCancelButton(nullptr);
        dialog->setWindowTitle(
            QCoreApplication::translate("Pocket3DSchemeItemWgt", "Calculating..."));
        dialog->setLabelText(
            QCoreApplication::translate("Pocket3DSchemeItemWgt", "Calculation Processing..."));
        dialog->setRange(0, 100);
        dialog->setMinimumDuration(0);
        dialog->setMinimumWidth(420);
        // Left on, these two would let the dialog reset and hide itself on reaching 100; close
        // does that explicitly instead.
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
    }
    // Covers the ways out of a run that do not reach an explicit close.
    ~RoughingProgress() { close(); }

    void step(int value)
    {
        if (const auto& observer = Pocket3DCardServices::current().progress) {
            observer(value);
            return;
        }
        dialog->setValue(value);
        dialog->show();
        dialog->repaint();
        // User input is held back, so a click cannot start anything in the middle of a run. Timers
        // and other events are still delivered, which is why chooseCommitted's posted analysis
        // checks m_bRecommending.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void close()
    {
        // Called by hand and again by the destructor; the second call does nothing.
        if (!dialog || closed)
            return;
        closed = true;
        dialog->setValue(100);
        dialog->close();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    std::unique_ptr<QProgressDialog> dialog;
    bool closed = false;
};

// Sets the flag for one scope.
class RecommendingScope
{
public:
    // The end of the scope sets false rather than the former value, so scopes on the same flag
    // must not be nested. recommendPocketTools returns before creating one when the flag is
    // already set.
    explicit RecommendingScope(bool& flag) : flag(flag) { flag = true; }
    ~RecommendingScope() { flag = false; }
    RecommendingScope(const RecommendingScope&) = delete;
    RecommendingScope& operator=(const RecommendingScope&) = delete;

private:
    bool& flag;
};

// An exception with a blank text would give an empty message box, so a general sentence takes its
// place.
QString pocketExceptionText(const std::exception& e)
{
    const QString what = QString::fromUtf8(e.what()).trimmed();
    return what.isEmpty() ? QCoreApplication::translate("Pocket3DSchemeItemWgt",
                                                        "The objects could not be analysed.")
                          : what;
}

} // namespace

// Keeps the values and the order of the first list. With {3.0, 6.0} and {6.0005, 8.0} the result
// is {6.0}, as 6.0 and 6.0005 differ by less than 0.001. Values that are not finite, and those in
// the first list that are zero or negative, never match.
std::vector<float> intersectDiameterLists(const std::vector<float>& a, const std::vector<float>& b)
{
    std::vector<float> common;
    for (const float x : a) {
        if (!std::isfinite(x) || x <= 0.0f)
            continue;
        for (const float y : b)
            if (std::isfinite(y) && std::fabs(x - y) <= 0.001f) {
                common.push_back(x);
                // One match is enough; going on would add the same diameter again for a second
                // close value.
                break;
            }
    }
    return common;
}

// Finds the diameters that fit each face of each object. An object with {4, 6, 8} and one with {6,
// 8, 10} give {6, 8}. The valid flag separates two empty answers: false means the objects could
// not be judged, true means they were judged and share no diameter.
PocketSuitableDiameters detectPocketRoughSuitableDiameters(Interaction* facade,
                                                           const std::vector<std::string>& ids)
{
    PocketSuitableDiameters result;
    Scene* scene = facade ? facade->getScene() : nullptr;
    if (!scene || ids.empty())
        return result;
    const Pocket3DCardServices& services = Pocket3DCardServices::current();
    // Measurements are kept by face uuid, so a face reached through several chosen objects is
    // measured once.
    std::unordered_map<std::string, std::vector<float>> measured;
    measured.max_load_factor(1.0f);
    bool commonSet = false;
    std::vector<float> common;
    for (const std::string& id : ids) {
        Mesh* object = scene->getMeshById(id);
        // An unknown object, or below one without usable faces, makes the whole answer invalid
        // rather than being skipped, since the diameters of the rest would not be known to fit it.
        if (!object)
            return PocketSuitableDiameters();
        // Edge objects have no faces to clear and do not count; if there is nothing else, the
        // answer stays invalid.
        if (object->kind == MeshType::StepEdges)
            continue;
        const std::vector<Mesh*> faces = pocketFaceMeshes(object);
        if (faces.empty())
            return PocketSuitableDiameters();
        std::vector<float> own;
        for (std::size_t i = 0; i < faces.size(); ++i) {
            auto found = measured.find(faces[i]->uuid);
            if (found == measured.end())
                found =
                    measured.emplace(faces[i]->uuid, services.suitableDiameters(*facade, faces[i]))
                        .first;
            // The first list is taken as it stands, because intersecting with the still empty list
            // would leave nothing. commonSet does the same for the first object below.
            own = i == 0 ? found->second : intersectDiameterLists(own, found->second);
            if (own.empty())
                break;
        }
        common = commonSet ? intersectDiameterLists(common, own) : own;
        commonSet = true;
        // No later object can bring a diameter back, so the measuring stops here.
        if (common.empty())
            break;
    }
    result.valid = commonSet;
    result.diameters = common;
    return result;
}

// The connections come last, so putting the initial tool into its slot does not call the change
// handlers.
Pocket3DSchemeItemWgt::Pocket3DSchemeItemWgt(const QString& title, const int& objCount,
                                             const std::vector<std::string>& objIds,
                                             const QString& cutterId, Interaction* facade,
                                             QWidget* parent)
    : SchemeItemCardBase(title, objCount, objIds, facade, parent), m_strCutterId(cutterId)
{
    setUpThreeDForm("Pocket3DSchemeItemWgt", QSize(284, 168));
    buildForm();
    setSchemeItemInfo(objCount, objIds, cutterId);
    initConnections();
    setChooseType(Card3DPocketRoughing);
}

bool Pocket3DSchemeItemWgt::isFinishing() const
{
    return itemStage() == pocketFinishingStage;
}

void Pocket3DSchemeItemWgt::buildForm()
{
    QVBoxLayout* column = bodyLayout();
    column->setObjectName(QStringLiteral("verticalLayout_1"));
    QWidget* host = body();
    cardform::objectsLabel(host, column, "label_1");
    auto* tools = new QVBoxLayout();
    tools->setObjectName(QStringLiteral("verticalLayout_2"));
    const cardform::CutterSlotParts parts = cardform::cutterSlot(host, tools, tr("Main Tool"));
    column->addLayout(tools);
    generateButton = parts.button;
    mainList = parts.slot;

    smallHoleBox = new QWidget(host);
    smallHoleBox->setObjectName(QStringLiteral("wgtSmallHoleTool"));
    auto* smallColumn = new QVBoxLayout(smallHoleBox);
    smallColumn->setObjectName(QStringLiteral("verticalLayout_smallHoleTool"));
    smallColumn->setContentsMargins(0, 0, 0, 0);
    auto* smallLabel = new QLabel(tr("Small Hole Tool"), smallHoleBox);
    smallLabel->setObjectName(QStringLiteral("lblSmallHoleTool"));
    smallHoleList = cardform::toolSlot(smallHoleBox, "lwSmallHoleCutter");
    smallHoleList->setMinimumHeight(32);
    smallColumn->addWidget(smallLabel);
    smallColumn->addWidget(smallHoleList);
    column->addWidget(smallHoleBox);
    // An explicit hide makes isHidden() true before the card is ever shown, which is the state
    // setSmallHoleToolSlotVisible compares with.
    smallHoleBox->hide();
}

void Pocket3DSchemeItemWgt::initConnections()
{
    connect(generateButton, &QPushButton::clicked, this,
            &Pocket3DSchemeItemWgt::on_btn_RecommendTool_clicked);
    connect(mainList, &CutterCmbWgt::sigCutterChanged, this,
            &Pocket3DSchemeItemWgt::sltCurCutterChanged);
    connect(smallHoleList, &CutterCmbWgt::sigCutterChanged, this,
            &Pocket3DSchemeItemWgt::sltCurSmallHoleCutterChanged);
}

// The stage is stored first because setSmallHoleToolSlotVisible reads it. Finishing hides the
// small-hole slot but keeps its cutter id, so a return to roughing brings the slot back.
void Pocket3DSchemeItemWgt::setStage(const QString& stage)
{
    setItemStage(stage);
    setChooseType(stage == pocketFinishingStage ? Card3DPocketFinishing : Card3DPocketRoughing);
    chooser()->setStepFaceAutoSelectMode(AutoSelectNone);
    if (stage == pocketFinishingStage) {
        m_bSmallHoleToolRequired = false;
        setSmallHoleToolSlotVisible(false);
    } else if (!m_strSmallHoleCutterId.isEmpty()) {
        m_bSmallHoleToolRequired = true;
        setSmallHoleToolSlotVisible(true);
    }
}

// A request to show has no effect outside roughing, whatever the caller passes.
void Pocket3DSchemeItemWgt::setSmallHoleToolSlotVisible(bool visible)
{
    const bool show = visible && itemStage() == pocketRoughingStage;
    // True when nothing would change. isHidden() is used because isVisible() is also false while a
    // parent of the box is hidden.
    if (smallHoleBox->isHidden() != show)
        return;
    smallHoleBox->setVisible(show);
    // Heights remembered with the other state of the box no longer fit, so they are dropped before
    // the new height is worked out.
    forgetExpandedHeights();
    scheduleHeightUpdate();
}

void Pocket3DSchemeItemWgt::clearMainToolSlot()
{
    ToolSlotHelper::clearSlot(mainList, m_curTool);
    m_strCutterId.clear();
}

// The notice goes with the tool, or validateSmallHoleTool could quote it after the slot was
// cleared.
void Pocket3DSchemeItemWgt::clearSmallHoleToolSlot()
{
    ToolSlotHelper::clearSlot(smallHoleList, m_smallHoleTool);
    m_strSmallHoleCutterId.clear();
    m_smallHoleNoCutterNotice.clear();
    m_bSmallHoleToolRequired = false;
    setSmallHoleToolSlotVisible(false);
}

void Pocket3DSchemeItemWgt::showAnalysisFailure(const QString& text)
{
    MyMessageBox::warning(this, tr("Tool Recommendation"), text);
}

// Roughing first undoes what a face choice may have left behind: path info, similarity choosing,
// the current path and the face map. Finishing turns similarity choosing on and starts from the
// faces already stored.
void Pocket3DSchemeItemWgt::sltStartChooseObj(std::vector<std::string> ids, QWidget* widget,
                                              int type)
{
    Q_UNUSED(type)
    if (!isFinishing()) {
        if (auto* button = qobject_cast<ChooseObjBtnWgt*>(widget))
            button->setPathInfo(nullptr);
        StepFaceSelection::endSimilarityChoose();
        ProjectManager::getInstance().setCurPath(nullptr);
        chooser()->setStepFaceAutoSelectMode(AutoSelectNone);
        m_mapStepFaceSelection.clear();
        if (Interaction* facade = this->facade())
            facade->setStepSelectModeToAll(true, false);
        emit sigStartChooseObj(ids, widget, 0);
        return;
    }
    StepFaceSelection::beginSimilarityChoose(true);
    startFaceChoice(m_mapStepFaceSelection, ids, widget);
}

// The arguments are not needed, since the run reads the ids from the card itself.
void Pocket3DSchemeItemWgt::selectionConfirmed(const std::vector<std::string>& ids, int count)
{
    Q_UNUSED(ids)
    Q_UNUSED(count)
    recommendPocketTools();
}

// The selection is captured before the signal and before similarity choosing ends, while it is
// still there to be read.
void Pocket3DSchemeItemWgt::sltOnChooseObjEnded(bool bContour)
{
    if (!isFinishing()) {
        m_mapStepFaceSelection.clear();
    } else {
        const StepFaceSelectionMap captured =
            StepFaceSelection::captureCurrentStepFaceSelectionMap();
        // An empty capture can mean that nothing was touched or that all faces were removed. The
        // change flag tells them apart, so the stored faces are not lost in the first case.
        if (!captured.empty() || StepFaceSelection::hasCurrentChooseFaceSelectionChanged())
            m_mapStepFaceSelection = captured;
    }
    emit sigEndChooseObj(bContour);
    if (isFinishing())
        StepFaceSelection::endSimilarityChoose();
}

// Stores the confirmed objects. For finishing the number shown is worked out from the faces and
// may differ from the count passed in; for roughing that count is used as it is.
void Pocket3DSchemeItemWgt::chooseCommitted(const std::vector<std::string>& ids, int count)
{
    if (!isFinishing()) {
        m_mapStepFaceSelection.clear();
        setObjects(ids, count);
        // The analysis is put off until control returns to the event loop. It is skipped if a
        // recommendation is running, which settles the slot itself, or if the ids have changed
        // since, so an outdated choice cannot alter the slot.
        QTimer::singleShot(0, this, [this, committed = ids] {
            if (!m_bRecommending && objectIds() == committed)
                analyzeAndUpdateSmallHoleToolSlot();
        });
        return;
    }
    const StepFaceSelectionMap captured = StepFaceSelection::captureCurrentStepFaceSelectionMap();
    if (!captured.empty())
        m_mapStepFaceSelection = captured;
    Scene* scene = facadeScene();
    const std::vector<Mesh*> selected = scene ? scene->selectedMeshes : std::vector<Mesh*>();
    setObjects(ids, StepFaceSelection::getStepFaceDisplayCount(
                        StepFaceSelection::StepFaceDisplayCountMode::Pocket3DUnits, selected,
                        m_mapStepFaceSelection, count, chooser()->getObjCount()));
}

// The face map, corner radius and both tools are emptied before the signal, so listeners see a
// cleared card.
void Pocket3DSchemeItemWgt::choiceCleared()
{
    m_mapStepFaceSelection.clear();
    m_fMinCornerRadius = -1.0f;
    clearMainToolSlot();
    clearSmallHoleToolSlot();
    if (isFinishing())
        StepFaceSelection::endSimilarityChoose();
    emit sigClearChooseObj();
}

// Either service may throw, and both callers catch that. The cache is written after the analysis
// has succeeded, so a failure leaves the earlier entry whole.
bool Pocket3DSchemeItemWgt::requiresSmallHoleTool() const
{
    const std::vector<std::string> ids = objectIds();
    const Pocket3DCardServices& services = Pocket3DCardServices::current();
    const std::string key = services.requirementKey(ids);
    // An empty key never counts as a hit, so objects without a key are analysed on each call.
    if (!key.empty() && key == m_strSmallHoleRequirementKey)
        return m_bSmallHoleRequirementCached;
    const bool needed = services.unselectedSmallHoles(ids);
    // One key serves both the look-up and the store.
    m_strSmallHoleRequirementKey = key;
    m_bSmallHoleRequirementCached = needed;
    return needed;
}

// Updates the visibility and the requirement flag but not the tool in the slot. If the analysis
// fails, the slot stays as it was, because nothing is known about the new objects.
void Pocket3DSchemeItemWgt::analyzeAndUpdateSmallHoleToolSlot()
{
    if (itemStage() != pocketRoughingStage || !hasSelectedObjects()) {
        m_bSmallHoleToolRequired = false;
        setSmallHoleToolSlotVisible(false);
        return;
    }
    bool needed = false;
    try {
        needed = requiresSmallHoleTool();
    } catch (const std::exception& e) {
        showAnalysisFailure(pocketExceptionText(e));
        return;
    }
    m_bSmallHoleToolRequired = needed;
    setSmallHoleToolSlotVisible(needed);
}

// Reads the card and the project anew on each call. recommendRoughing relies on this when it
// builds the parameters again after a collet was taken.
Feature3DRecommendParams Pocket3DSchemeItemWgt::buildRecommendParams() const
{
    Feature3DRecommendParams params;
    params.toolpathName = header()->getTitle();
    params.stage = itemStage();
    params.operation = isFinishing() ? QStringLiteral("3d_feature_finishing")
                                     : QStringLiteral("3d_feature_roughing");
    params.objectIds = objectIds();
    params.faceSelection = m_mapStepFaceSelection;
    Feature3DToolStrategy::fillProjectContext(params);
    return params;
}

// The id is kept just for a persisted tool, so an answer without one leaves m_strCutterId empty
// instead of holding the former id.
void Pocket3DSchemeItemWgt::applyMainRecommendation(const ToolRecommendationResponse& response)
{
    ToolSlotHelper::applyFresh(mainList, response, m_curTool);
    m_strCutterId = ToolSlotHelper::isPersistedSelection(m_curTool) ? m_curTool.getId() : QString();
}

void Pocket3DSchemeItemWgt::applySmallHoleRecommendation(const ToolRecommendationResponse& response)
{
    ToolSlotHelper::applyFresh(smallHoleList, response, m_smallHoleTool);
    m_strSmallHoleCutterId =
        ToolSlotHelper::isPersistedSelection(m_smallHoleTool) ? m_smallHoleTool.getId() : QString();
    m_smallHoleNoCutterNotice.clear();
    // Remembers which objects the notice is about, so that validateSmallHoleTool does not quote it
    // for others.
    m_smallHoleNoticeIds = objectIds();
    if (!ToolRecommendationAPI::hasValidRecommendedTool(response))
        m_smallHoleNoCutterNotice = ToolRecommendationNotifier::buildUserMessage(
            ToolRecommendationNotifier::failureToReport(response));
}

// The roughing run processes events while it works, so this can be entered again before it has
// finished; the flag turns such a call away.
void Pocket3DSchemeItemWgt::recommendPocketTools()
{
    if (m_bRecommending)
        return;
    // Resets the flag on each way out, including an exception.
    const RecommendingScope running(m_bRecommending);
    if (!hasSelectedObjects()) {
        clearMainToolSlot();
        clearSmallHoleToolSlot();
        MyMessageBox::warning(this, tr("Warning"), tr("Please select objects"), QMessageBox::Ok);
        return;
    }
    Feature3DRecommendParams params = buildRecommendParams();
    if (isFinishing())
        recommendFinishing(params);
    else
        recommendRoughing(params);
}

// The service gets a copy it may write to, and the corner radius is read back from that copy.
// Finishing has no small-hole tool, so that slot is hidden while its stored id remains.
void Pocket3DSchemeItemWgt::recommendFinishing(Feature3DRecommendParams& params)
{
    Feature3DRecommendParams work = params;
    ToolRecommendationSession session;
    const ToolRecommendationResponse response = Pocket3DCardServices::current().finishing(work);
    m_fMinCornerRadius = work.minCornerRadius;
    rememberRecommendation(response);
    applyMainRecommendation(response);
    m_bSmallHoleToolRequired = false;
    setSmallHoleToolSlotVisible(false);
    session.report(response, ToolRecommendationNotifyPolicy::Immediate);
    session.flush(this, true);
}

// Goes through analysis, main tool, collet offer and fitting, then through changes to the card,
// the small-hole tool and the messages. Progress moves through 20, 60, 80 and 95, and closing sets
// 100.
void Pocket3DSchemeItemWgt::recommendRoughing(const Feature3DRecommendParams& params)
{
    const Pocket3DCardServices& services = Pocket3DCardServices::current();
    Feature3DRecommendParams work = params;
    ToolRecommendationSession session;
    RoughingProgress progress(this);
    progress.step(20);
    // Everything that reads the scene runs before the card changes, so an
    // analysis that fails leaves the card, its record and the tools as
    // they were.
    PocketRoughToolRecommendationBuildResult metrics;
    std::string key;
    ToolRecommendationResponse response;
    // A recommended main tool kept to the diameters that fit every object.
    const auto fitting = [&](ToolRecommendationResponse main, const QString& name) {
        // Success alone is not enough; at least one result must name a tool. Without one there is
        // nothing to fit, and the measuring of the faces is spared.
        const bool recommended =
            main.status == ToolRecommendationStatus::Success &&
            std::any_of(main.results.begin(), main.results.end(),
                        [](const RecommendedToolResult& r) { return !r.tool.getId().isEmpty(); });
        if (!recommended)
            return main;
        const PocketSuitableDiameters suitable =
            detectPocketRoughSuitableDiameters(facade(), params.objectIds);
        // The valid flag goes along with the list, so that "not measurable" is not mistaken for
        // "no diameter fits".
        return PocketRoughToolStrategy::refineMainToolBySuitableDiameters(main, suitable.diameters,
                                                                          suitable.valid, name);
    };
    try {
        metrics = services.metrics(params.objectIds);
        // Without a complete and consistent analysis the key stays empty, so requiresSmallHoleTool
        // will not trust hasSmallHoles as a cached answer and analyses again.
        if (metrics.analyzed && metrics.holeSetsConsistent)
            key = services.requirementKey(params.objectIds);
        progress.step(60);
        response = services.mainTool(work, metrics);
        // No held cutter serves, but one a collet the set-up offers would
        // hold does: offered in one step, and recommended again once taken.
        if (!colletremedy::serves(response)) {
            // Each trial builds its own parameters, so it sees the set-up as it is at that moment.
            // The pocket metrics are reused.
            const auto [collet, cutter] = colletremedy::colletThatServes([&] {
                Feature3DRecommendParams trial = buildRecommendParams();
                return fitting(services.mainTool(trial, metrics), trial.toolpathName);
            });
            // The user is asked only if a collet was found; declining keeps the first response.
            if (collet > 0.0 &&
                colletremedy::askToTake(this, params.toolpathName, collet, cutter)) {
                work = buildRecommendParams();
                response = services.mainTool(work, metrics);
            }
        }
        // Applies to the first answer as well as to the repeated one, as neither has been fitted
        // yet.
        response = fitting(response, work.toolpathName);
    } catch (const std::exception& e) {
        // The modal progress dialog has to go before the warning is shown, or it would stay open
        // around it.
        progress.close();
        showAnalysisFailure(pocketExceptionText(e));
        return;
    }
    // Stores the outcome in the cache of requiresSmallHoleTool, so the check that follows need not
    // analyse the same objects again.
    m_strSmallHoleRequirementKey = key;
    m_bSmallHoleRequirementCached = metrics.hasSmallHoles;
    m_fMinCornerRadius = work.minCornerRadius;
    rememberRecommendation(response);
    applyMainRecommendation(response);
    session.report(response, ToolRecommendationNotifyPolicy::Immediate);
    progress.step(80);
    m_bSmallHoleToolRequired = metrics.hasSmallHoles;
    setSmallHoleToolSlotVisible(m_bSmallHoleToolRequired);
    if (m_bSmallHoleToolRequired) {
        const ToolRecommendationResponse small = services.smallHoleTool(params, metrics);
        applySmallHoleRecommendation(small);
        session.report(small, ToolRecommendationNotifyPolicy::Immediate);
    } else {
        // More than hiding: a cutter id left from earlier objects would otherwise still be saved
        // with the record.
        clearSmallHoleToolSlot();
    }
    progress.step(95);
    // Closed before the messages are flushed, so they do not appear while the progress dialog is
    // up. One session carries both reports.
    progress.close();
    session.flush(this, true);
}

// A choice still in progress is ended first, so the recommendation works on settled objects.
void Pocket3DSchemeItemWgt::on_btn_RecommendTool_clicked()
{
    chooser()->forceFinishSelection();
    recommendPocketTools();
}

void Pocket3DSchemeItemWgt::sltCurCutterChanged(Tool cutterInfo)
{
    m_curTool = cutterInfo;
    m_strCutterId = cutterInfo.getId();
}

// A tool that is not a persisted selection clears the id, so it is not written into a record.
void Pocket3DSchemeItemWgt::sltCurSmallHoleCutterChanged(Tool cutterInfo)
{
    m_smallHoleTool = cutterInfo;
    m_strSmallHoleCutterId =
        ToolSlotHelper::isPersistedSelection(cutterInfo) ? cutterInfo.getId() : QString();
}

void Pocket3DSchemeItemWgt::setSchemeItemInfo(const int& objCount,
                                              const std::vector<std::string>& objIds,
                                              const QString& cutterId)
{
    setSchemeItemInfo(objCount, objIds, cardform::libraryTool(cutterId));
}

// Starts the card over with one main tool. Small-hole tool, notice and face map are dropped here,
// and the overload for a saved record puts its own back afterwards.
void Pocket3DSchemeItemWgt::setSchemeItemInfo(const int& objCount,
                                              const std::vector<std::string>& objIds,
                                              const Tool& tool)
{
    m_nObjCount = objCount;
    if (&objIds != &m_vecObjIds)
        m_vecObjIds = objIds;
    m_curTool = tool;
    m_strCutterId = tool.getId();
    mainList->clearRecommendationState();
    if (ToolSlotHelper::isPersistedSelection(m_curTool)) {
        mainList->setCurTool(m_curTool);
        // Read back because the slot's own version of the tool is the one the card goes by.
        m_curTool = mainList->getCurrentTool();
    }
    m_smallHoleTool = Tool();
    m_strSmallHoleCutterId.clear();
    m_smallHoleNoCutterNotice.clear();
    m_bSmallHoleToolRequired = false;
    smallHoleList->clearRecommendationState();
    setSmallHoleToolSlotVisible(false);
    m_mapStepFaceSelection.clear();
    // A copy, so that setObjects is not handed a reference to the member it may be replacing.
    const std::vector<std::string> ids = m_vecObjIds;
    setObjects(ids, m_nObjCount);
    updateTotalHeight();
}

// The shared overload runs first because it clears the small-hole tool and the face map; restoring
// them earlier would lose them.
void Pocket3DSchemeItemWgt::setSchemeItemInfo(const Pocket3DSchemeItemInfo& info)
{
    setSchemeItemInfo(info.nSelectObjCount, info.lstSelectMashID,
                      cardform::libraryTool(info.cutterID));
    m_smallHoleTool = Tool();
    // The id is kept even if the library has no such tool, so getSchemeItemInfo can save it again
    // unchanged.
    m_strSmallHoleCutterId = info.smallHoleCutterID;
    if (!m_strSmallHoleCutterId.isEmpty())
        m_smallHoleTool = cardform::libraryTool(m_strSmallHoleCutterId);
    // If the roughing stage is set after this call, setStage shows the slot on the strength of the
    // stored id.
    m_bSmallHoleToolRequired =
        itemStage() == pocketRoughingStage && !info.smallHoleCutterID.isEmpty();
    smallHoleList->clearRecommendationState();
    if (ToolSlotHelper::isPersistedSelection(m_smallHoleTool)) {
        smallHoleList->setCurTool(m_smallHoleTool);
        m_smallHoleTool = smallHoleList->getCurrentTool();
    }
    setSmallHoleToolSlotVisible(m_bSmallHoleToolRequired);
    m_mapStepFaceSelection = info.stepmesh_face_selection_map;
    m_fMinCornerRadius = info.minCornerRadius;
}

// The slot's tool is preferred, then the card's remembered one. For roughing the bare small-hole
// id is the last resort, while a finishing record is given no small-hole id.
Pocket3DSchemeItemInfo Pocket3DSchemeItemWgt::getSchemeItemInfo() const
{
    Pocket3DSchemeItemInfo info;
    info.nSelectObjCount = objectCount();
    info.lstSelectMashID = objectIds();
    const Tool main = mainList->getCurrentTool();
    if (ToolSlotHelper::isPersistedSelection(main))
        info.cutterID = main.getId();
    else if (ToolSlotHelper::isPersistedSelection(m_curTool))
        info.cutterID = m_curTool.getId();
    if (itemStage() == pocketRoughingStage) {
        const Tool small = smallHoleList->getCurrentTool();
        if (ToolSlotHelper::isPersistedSelection(small))
            info.smallHoleCutterID = small.getId();
        else if (ToolSlotHelper::isPersistedSelection(m_smallHoleTool))
            info.smallHoleCutterID = m_smallHoleTool.getId();
        else
            info.smallHoleCutterID = m_strSmallHoleCutterId;
    }
    info.stepmesh_face_selection_map = m_mapStepFaceSelection;
    info.minCornerRadius = m_fMinCornerRadius;
    return info;
}

// Returns true when the card may be used as it is. Both pointers may be null, and a refusal leaves
// blocking at false. Finishing passes without an analysis.
bool Pocket3DSchemeItemWgt::validateSmallHoleTool(QString* message, bool* blocking) const
{
    if (message)
        message->clear();
    if (blocking)
        *blocking = false;
    if (itemStage() != pocketRoughingStage)
        return true;
    bool needed = false;
    try {
        needed = requiresSmallHoleTool();
    } catch (const std::exception& e) {
        // Unknown is not fine: the page stops with the reason.
        if (message)
            *message = pocketExceptionText(e);
        return false;
    }
    if (!needed)
        return true;
    // Either the slot or the remembered tool is enough, in line with what getSchemeItemInfo would
    // save.
    if (ToolSlotHelper::isPersistedSelection(smallHoleList->getCurrentTool()) ||
        ToolSlotHelper::isPersistedSelection(m_smallHoleTool))
        return true;
    if (!message)
        return false;
    *message = tr("Unselected holes smaller than 3.2 mm require a Small Hole Tool. Click "
                  "Recommended tools and select the small-hole cutter.");
    // The reason of the last failed recommendation is added just for the objects it was made for;
    // after another choice it would mislead.
    if (!m_smallHoleNoCutterNotice.isEmpty() && m_smallHoleNoticeIds == objectIds())
        *message += tr(" The recommendation found none:\n%1").arg(m_smallHoleNoCutterNotice);
    return false;
}

// Prepares the chooser for both stages but opens the choice for finishing alone.
void Pocket3DSchemeItemWgt::startFaceChoose()
{
    chooser()->setChooseType(isFinishing() ? Card3DPocketFinishing : Card3DPocketRoughing);
    chooser()->setStepFaceAutoSelectMode(AutoSelectNone);
    if (isFinishing())
        chooser()->startChoose();
}

// Faces highlighted now take precedence over the stored ones and replace them on the card, so
// opening this dialog can change what is saved.
void Pocket3DSchemeItemWgt::showMaxVerticalToolMetricDialog(const std::vector<std::string>& ids)
{
    StepFaceSelectionMap faces = m_mapStepFaceSelection;
    const StepFaceSelectionMap captured = StepFaceSelection::captureCurrentStepFaceSelectionMap();
    if (!captured.empty()) {
        faces = captured;
        m_mapStepFaceSelection = captured;
    }
    StepFaceSelection::VerticalToolMetric metric;
    // Finishing with known faces measures just those. Roughing, or finishing without faces,
    // measures whole objects and therefore needs ids.
    if (isFinishing() && !faces.empty()) {
        metric = StepFaceSelection::getMaxVerticalToolMetricFromFaceSelection(
            faces, pocketVerticalMetricLimit);
    } else {
        if (ids.empty()) {
            MyMessageBox::information(this, tr("提示"), tr("未选择对象。"));
            return;
        }
        metric =
            StepFaceSelection::getMaxVerticalToolMetricFromObjects(ids, pocketVerticalMetricLimit);
    }
    if (!metric.found) {
        MyMessageBox::information(this, tr("提示"), tr("未找到有效垂面。"));
        return;
    }
    // Both values are written with three decimals, so 12.5 appears as 12.500.
    MyMessageBox::information(this, tr("提示"),
                              tr("最高垂面高度：%1 mm\n孔直径：%2 mm")
                                  .arg(metric.maxHeight, 0, 'f', 3)
                                  .arg(metric.holeDiameter, 0, 'f', 3));
}
