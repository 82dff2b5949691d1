/*
 * Turns the hole faces chosen on STEP models into a thread mill and, if drilling is on, an opening
 * tool, and loads and saves that state. updateSelectionMetrics reduces the face map to distinct
 * diameters and a greatest depth, the two request builders pack these for the recommenders, and
 * the answers go into the two tool slots. The thread mill has to be settled before the opening
 * tool, because the drill request carries the mill's pilot diameter. While m_bLoading is set,
 * changes to the fields start no recommendation; m_bToolsDirty then records that one is still due,
 * and showEvent can catch up on it.
 */
#include "ui/schemes/cards/Thread3DSchemeItemWgt.h"

#include "ui/schemes/cards/CardFormParts.h"
#include "ui/schemes/cards/HoleMillingRequest.h"

#include "cad/step/selection/ClosedHoleDiameters.h"
#include "cad/step/selection/DisplayCounts.h"
#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceSelectionMaps.h"
#include "project/ProjectManager.h"
#include "recommend/Feature3DRecommendParams.h"
#include "recommend/strategies/Feature3DToolStrategy.h"
#include "recommend/strategies/Thread2DToolStrategy.h"
#include "recommend/ui/FittingThreadQuestion.h"
#include "recommend/ui/ToolRecommendationNotifier.h"
#include "recommend/ui/ToolSlotHelper.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/schemes/cards/PathControlHeaderWgt.h"
#include "widgets/MyMessageBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString thread3DToolpathName = QStringLiteral("3D Thread");
constexpr int thread3DCutterType = 6;

// The order of the four entries is the order of the members of Recommenders, since the struct is
// filled by position: thread, drillOpening, holeMilling, toldThread.
Thread3DSchemeItemWgt::Recommenders thread3DDefaultRecommenders()
{
    return {&Thread2DToolStrategy::recommendThreadSpec, &Thread2DToolStrategy::recommendOpeningTool,
            &Feature3DToolStrategy::recommendHoleMilling, &ThreadRespecification::heldMillFor};
}

// One set shared by every card in the process, built on first use. A replacement installed through
// setRecommenders therefore also reaches cards that already exist.
Thread3DSchemeItemWgt::Recommenders& thread3DRecommenders()
{
    static Thread3DSchemeItemWgt::Recommenders installed = thread3DDefaultRecommenders();
    return installed;
}

// A response can report Success and still carry just tools without an id. Those count as nothing
// found, so at least one result must name a real tool.
bool thread3DUsable(const ToolRecommendationResponse& response)
{
    return response.status == ToolRecommendationStatus::Success &&
           std::any_of(response.results.begin(), response.results.end(),
                       [](const RecommendedToolResult& r) { return !r.tool.getId().isEmpty(); });
}

} // namespace

// The widgets must exist before initConnections can connect them, and the values buildForm sets
// reach no slot because nothing is connected yet. The final call passes the member defaults,
// drilling on and milling off, so the drill radio replaces the milling one that buildForm had
// checked.
Thread3DSchemeItemWgt::Thread3DSchemeItemWgt(const QString& title, const int& objectCount,
                                             const std::vector<std::string>& meshIds,
                                             const QString& cutterId, const QString& drillId,
                                             Interaction* facade, QWidget* parent)
    : SchemeItemCardBase(title, objectCount, meshIds, facade, parent)
{
    setObjectName(QStringLiteral("Thread3DSchemeItemWgt"));
    setWindowTitle(tr("Form"));
    resize(284, 406);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCollapseForm(CollapseForm::Remembering);
    buildForm();
    initConnections();
    setChooseType(Card3DThread);
    setSchemeItemInfo(objectCount, meshIds, cutterId, drillId, m_bEnableDrilling, m_bDrillMethod);
}

// Each call sets all four members anew. Passing a set in which just thread is filled installs that
// one and puts the other three back to their defaults, even if an earlier call had replaced them;
// passing an empty set undoes every replacement.
void Thread3DSchemeItemWgt::setRecommenders(Recommenders replacement)
{
    const Recommenders real = thread3DDefaultRecommenders();
    Recommenders& installed = thread3DRecommenders();
    installed.thread = replacement.thread ? std::move(replacement.thread) : real.thread;
    installed.drillOpening =
        replacement.drillOpening ? std::move(replacement.drillOpening) : real.drillOpening;
    installed.holeMilling =
        replacement.holeMilling ? std::move(replacement.holeMilling) : real.holeMilling;
    installed.toldThread =
        replacement.toldThread ? std::move(replacement.toldThread) : real.toldThread;
}

void Thread3DSchemeItemWgt::buildForm()
{
    scrollArea = wrapBodyInScrollArea("scrollAreaWidgetContents_2", "verticalLayout");
    outerLayout()->setObjectName(QStringLiteral("verticalLayout_6"));
    QWidget* host = body();
    QVBoxLayout* column = bodyLayout();
    column->setObjectName(QStringLiteral("verticalLayout_1"));
    column->setSpacing(8);
    column->setContentsMargins(8, 16, 8, 16);
    column->setAlignment(Qt::AlignTop);
    cardform::objectsLabel(host, column, "label_1");

    btnRecommendThread = cardform::recommendButton(host, "btnTxtGenerateCutter");
    column->addWidget(btnRecommendThread);

    auto* threadColumn = new QVBoxLayout();
    threadColumn->setObjectName(QStringLiteral("verticalLayout_2"));
    auto* threadLabel = new QLabel(tr("Threaded cutter specifications"), host);
    threadLabel->setObjectName(QStringLiteral("label_4"));
    threadSlot = cardform::toolSlot(host, "lwCutter");
    threadColumn->addWidget(threadLabel);
    threadColumn->addWidget(threadSlot);
    column->addLayout(threadColumn);

    auto* pilotRow = new QHBoxLayout();
    pilotRow->setObjectName(QStringLiteral("horizontalLayout"));
    auto* pilotCaption = new QLabel(tr("Pilot hole diameter:"), host);
    pilotCaption->setObjectName(QStringLiteral("label_5"));
    pilotLabel = new QLabel(host);
    // Needs pilotLabel, created just above. Starting from zero shows the text for a missing mill
    // until one is chosen.
    updatePilotHoleDiameter(0.0);
    pilotLabel->setObjectName(QStringLiteral("label"));
    QFont normal = pilotLabel->font();
    normal.setWeight(QFont::Normal);
    pilotLabel->setFont(normal);
    pilotRow->addWidget(pilotCaption);
    pilotRow->addWidget(pilotLabel);
    pilotRow->addStretch(1);
    column->addLayout(pilotRow);

    auto* drillColumn = new QVBoxLayout();
    drillColumn->setObjectName(QStringLiteral("verticalLayout_3"));
    drillingSwitch = new QCheckBox(tr("Set the drilling path"), host);
    drillingSwitch->setObjectName(QStringLiteral("chkSwitch_enableDrilling"));
    drillingSwitch->setMinimumHeight(25);
    drillingSwitch->setChecked(true);
    drillColumn->addWidget(drillingSwitch);
    auto* blockColumn = new QVBoxLayout();
    blockColumn->setObjectName(QStringLiteral("verticalLayout_4"));
    drillingBlock = new QWidget(host);
    drillingBlock->setObjectName(QStringLiteral("widgetEnableDrilling"));
    drillingBlock->setMinimumHeight(0);
    auto* block = new QVBoxLayout(drillingBlock);
    block->setObjectName(QStringLiteral("verticalLayout_5"));
    block->setContentsMargins(9, 9, 9, 9);
    block->setAlignment(Qt::AlignTop);
    auto* methodLabel = new QLabel(tr("Select the drilling method"), drillingBlock);
    methodLabel->setObjectName(QStringLiteral("label_6"));
    block->addWidget(methodLabel);
    auto* methods = new QHBoxLayout();
    methods->setObjectName(QStringLiteral("horizontalLayout_2"));
    radioMilling = new QRadioButton(tr("Milling Cuts"), drillingBlock);
    radioMilling->setObjectName(QStringLiteral("rbnMilling"));
    radioMilling->setChecked(true);
    radioDrill = new QRadioButton(tr("Drill Bit"), drillingBlock);
    radioDrill->setObjectName(QStringLiteral("rbnDrill"));
    methods->addWidget(radioMilling);
    methods->addWidget(radioDrill);
    methods->addStretch(1);
    block->addLayout(methods);
    btnRecommendDrill = cardform::recommendButton(drillingBlock, "btnTxtGenerateDrillCutter");
    block->addWidget(btnRecommendDrill);
    drillSlot = cardform::toolSlot(drillingBlock, "lwDrill");
    block->addWidget(drillSlot);
    blockColumn->addWidget(drillingBlock);
    drillColumn->addLayout(blockColumn);
    column->addLayout(drillColumn);
}

void Thread3DSchemeItemWgt::initConnections()
{
    // The remembered height comes back at once; it is measured again later.
    connect(header(), &PathControlHeaderWgt::sigCollapsedToggled, this, [this](bool folded) {
        if (!folded)
            scheduleHeightUpdate();
    });
    followHoleChooseOptions();
    connect(threadSlot, &CutterCmbWgt::sigCutterChanged, this,
            &Thread3DSchemeItemWgt::sltCurCutterChanged);
    connect(drillSlot, &CutterCmbWgt::sigCutterChanged, this,
            &Thread3DSchemeItemWgt::sltCurDrillChanged);
    // The two radio buttons share a parent and so exclude each other, which makes one click fire
    // toggled twice, once for the button going off and once for the one going on. Dropping the off
    // signal handles each change of method once.
    const auto methodTurnedOn = [this](bool on) {
        if (!on)
            return;
        updateDrillingMethodUI(true);
        emit sigUpdateSupport();
    };
    connect(radioMilling, &QRadioButton::toggled, this, methodTurnedOn);
    connect(radioDrill, &QRadioButton::toggled, this, methodTurnedOn);
    connect(drillingSwitch, &QCheckBox::toggled, this,
            &Thread3DSchemeItemWgt::on_chkSwitch_enableDrilling_toggled);
    connect(btnRecommendThread, &QPushButton::clicked, this,
            &Thread3DSchemeItemWgt::on_btnTxtGenerateCutter_clicked);
    connect(btnRecommendDrill, &QPushButton::clicked, this,
            &Thread3DSchemeItemWgt::on_btnTxtGenerateDrillCutter_clicked);
}

QString Thread3DSchemeItemWgt::pilotHoleText() const
{
    return pilotLabel->text();
}

bool Thread3DSchemeItemWgt::isDrillToolSlotActive() const
{
    return drillingSwitch->isChecked() && radioDrill->isChecked();
}

bool Thread3DSchemeItemWgt::isMillingToolSlotActive() const
{
    return drillingSwitch->isChecked() && radioMilling->isChecked();
}

// Two decimals are shown, so 6.8 reads as 6.80mm.
void Thread3DSchemeItemWgt::updatePilotHoleDiameter(double diameter)
{
    // Without a thread mill there is no pilot to tell: a 0.00 would read as
    // a hole to drill.
    pilotLabel->setText(diameter > 0.0 ? QString::number(diameter, 'f', 2) + QStringLiteral("mm")
                                       : tr("no thread mill chosen"));
}

// A tool of another type can sit in the slot, but its drill diameter is no pilot for a thread, so
// the label then reads as if no mill were chosen.
void Thread3DSchemeItemWgt::showPilotOfChosenThreadTool(const Tool& tool)
{
    const bool threadCutter =
        ToolSlotHelper::isPersistedSelection(tool) && tool.getToolType() == thread3DCutterType;
    updatePilotHoleDiameter(threadCutter ? tool.getDrillDiameter() : 0.0);
}

// The told thread belongs to the mill in the slot, so both go together. Left behind, it could be
// saved with a later mill of the same id.
void Thread3DSchemeItemWgt::clearThreadToolSlot()
{
    m_told = ThreadRespecification();
    ToolSlotHelper::clearSlot(threadSlot, m_threadTool);
    updatePilotHoleDiameter(0.0);
}

void Thread3DSchemeItemWgt::clearDrillToolSlot()
{
    ToolSlotHelper::clearSlot(drillSlot, m_drillTool);
}

// Resets the four results first, so an early return leaves no numbers from the previous choice.
// With nothing chosen m_bNoValidClosedHole stays false; it turns true just when faces are chosen
// but yield no closed hole with a positive diameter. Callers can thus tell an empty choice from an
// unsuitable one.
void Thread3DSchemeItemWgt::updateSelectionMetrics()
{
    m_dMinDiameter = 0.0;
    m_lstDiameters.clear();
    m_bNoValidClosedHole = false;
    m_dMaxDepth = 0.0;
    if (!hasSelectedObjects() || m_mapStepFaceSelection.empty())
        return;
    const auto holes = StepFaceSelection::getSelectedClosedHoleCombinations(m_mapStepFaceSelection);
    if (holes.empty()) {
        m_bNoValidClosedHole = true;
        return;
    }
    for (const StepFaceSelection::ClosedHoleCombination& hole : holes) {
        if (hole.diameter <= 0.0)
            continue;
        // Diameters closer than 0.05 to one already listed count as the same hole size, and the
        // first one met stands for them. Met in the order 5.00, 5.03, 6.00, the list becomes 5.00
        // and 6.00.
        const bool known =
            std::any_of(m_lstDiameters.begin(), m_lstDiameters.end(),
                        [&hole](double d) { return std::fabs(d - hole.diameter) < 0.05; });
        if (!known)
            m_lstDiameters.append(hole.diameter);
        // Taken for repeated diameters too, so the depth covers the deepest hole of the whole
        // choice. Diameters 5.00 and 5.03 with depths 10 and 14 give one diameter and a depth of
        // 14.
        m_dMaxDepth = std::max(m_dMaxDepth, hole.depth);
    }
    if (m_lstDiameters.isEmpty()) {
        m_bNoValidClosedHole = true;
        m_dMaxDepth = 0.0;
        return;
    }
    // Sorting has to come before first(), which is the smallest diameter just because the list
    // ascends.
    std::sort(m_lstDiameters.begin(), m_lstDiameters.end());
    m_dMinDiameter = m_lstDiameters.first();
}

// Describes the present state of the form and the metrics, so updateSelectionMetrics must have run
// since the faces last changed. The pilot is 0.0 while no thread mill is held. The opening flag
// stands for drilling alone; a caller that wants a milled opening sets millingOpening itself.
Thread2DRecommendParams Thread3DSchemeItemWgt::buildThreadRecommendParams() const
{
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    Thread2DRecommendParams params;
    params.toolpathName = thread3DToolpathName;
    params.materialId = project.stStockInfo.materialobj.materialId;
    params.chuckDiameters = project.lstClamDiameter;
    params.isInternalThread = true;
    params.internalDiameterWindow = true;
    params.openingPathEnabled = drillingSwitch->isChecked() && radioDrill->isChecked();
    params.millingOpening = false;
    params.minHoleDiameter = m_dMinDiameter;
    params.holeDiameters = m_lstDiameters;
    params.hasNonCircularSelection = m_bNoValidClosedHole;
    params.pilotDiameter =
        ToolSlotHelper::isPersistedSelection(m_threadTool) ? m_threadTool.getDrillDiameter() : 0.0;
    params.machiningDepth = m_dMaxDepth;
    return params;
}

Feature3DRecommendParams Thread3DSchemeItemWgt::buildHoleMillingRecommendParams() const
{
    return cardform::holeMillingRequest(thread3DToolpathName, objectIds(), m_mapStepFaceSelection,
                                        m_dMinDiameter, m_dMaxDepth);
}

// For the case where the holes give nothing to ask about. A restoring refresh keeps the mill the
// card holds and shows it again with its pilot; a fresh one, or a card without a mill, empties the
// slot and forgets the told thread.
void Thread3DSchemeItemWgt::keepOrClearThread(ToolApplyMode mode)
{
    if (mode == ApplyAndRestore && ToolSlotHelper::isPersistedSelection(m_threadTool)) {
        ToolSlotHelper::applyAndRestore(threadSlot, RecommendedToolResult{m_threadTool, {}, {}, {}},
                                        m_threadTool);
        updatePilotHoleDiameter(m_threadTool.getDrillDiameter());
        return;
    }
    clearThreadToolSlot();
}

// Works in steps: leave when there is nothing to ask, ask the recommender, perhaps offer a held
// mill told the thread, then fill the slot and report. It reads the stored metrics without
// recomputing them. Callers that also want an opening tool call refreshDrillTool afterwards, as
// that one reads m_threadTool.
void Thread3DSchemeItemWgt::refreshThreadTool(ToolApplyMode mode,
                                              ToolRecommendationNotifyPolicy policy)
{
    if (!hasSelectedObjects()) {
        clearThreadToolSlot();
        // An opening tool serves the chosen holes, so without any objects it goes along with the
        // thread mill.
        clearDrillToolSlot();
        return;
    }
    if (m_dMaxDepth <= 0.0) {
        keepOrClearThread(mode);
        return;
    }
    const Thread2DRecommendParams request = buildThreadRecommendParams();
    if (request.holeDiameters.isEmpty() && !request.hasNonCircularSelection) {
        keepOrClearThread(mode);
        return;
    }
    const ToolRecommendationResponse response = thread3DRecommenders().thread(request);
    // Asked when the user asks for a cutter, not over a mill the card keeps.
    const bool asking = policy == ToolRecommendationNotifyPolicy::Immediate &&
                        (mode == ApplyFresh || !ToolSlotHelper::isPersistedSelection(m_threadTool));
    // The offer opens a question to the user, so it is made just for an answer without a usable
    // tool. A silent refresh, or a restoring one on a card that holds a mill, goes straight on
    // with NotOffered.
    const ToldThreadAnswer told = asking && !thread3DUsable(response)
                                      ? offerToldThread(request, response)
                                      : ToldThreadAnswer::NotOffered;
    // offerToldThread has already filled the slot, the told thread and the pilot label. Going on
    // would put the failed response over them.
    if (told == ToldThreadAnswer::Taken)
        return;
    putIntoSlot(threadSlot, response, m_threadTool, mode);
    // A mill told a thread stays told only while the card keeps it.
    if (mode == ApplyFresh || m_threadTool.getId() != m_told.mill.getId())
        m_told = ThreadRespecification();
    // An offer declined has said all the notice would.
    if (told == ToldThreadAnswer::NotOffered)
        ToolRecommendationNotifier::notify(this, response, policy);
    // Reads m_threadTool after putIntoSlot, so the label follows the mill the card ended up with,
    // whether that is a new one or the one it kept.
    updatePilotHoleDiameter(
        ToolSlotHelper::isPersistedSelection(m_threadTool) ? m_threadTool.getDrillDiameter() : 0.0);
}

// The three answers steer refreshThreadTool. NotOffered means no held mill can be told this thread
// and the usual notice follows, Declined fills the slot from the response but skips the notice,
// and Taken ends the refresh. Nothing on the card changes before the user has agreed.
Thread3DSchemeItemWgt::ToldThreadAnswer
Thread3DSchemeItemWgt::offerToldThread(const Thread2DRecommendParams& request,
                                       const ToolRecommendationResponse& response)
{
    const ThreadRespecification offer = thread3DRecommenders().toldThread(request);
    if (!offer.offered())
        return ToldThreadAnswer::NotOffered;
    // What the recommendation found, then what the custom road's operation
    // says of the held mill, then its question.
    const QString said =
        ToolRecommendationNotifier::buildUserMessage(
            ToolRecommendationNotifier::failureToReport(response)) +
        QStringLiteral("\n\n") + offer.said + QLatin1Char(' ') +
        tr("\"%1\" turns in the hole and reaches the thread's depth: a thread mill cuts the "
           "thread it is told.")
            .arg(offer.mill.getToolName());
    if (!fittingthread::taken(this, said, offer.nominal, offer.pitch, offer.pilot))
        return ToldThreadAnswer::Declined;
    // Recorded before the slot is filled. Should the slot report its change at once,
    // sltCurCutterChanged compares the arriving id with m_told, which must by then describe the
    // new mill or the told thread would be dropped.
    m_told = offer;
    putIntoSlot(threadSlot, RecommendedToolResult{offer.respecifiedMill(), {}, {}, {}},
                m_threadTool, ApplyFresh);
    updatePilotHoleDiameter(m_threadTool.getDrillDiameter());
    return ToldThreadAnswer::Taken;
}

// Serves both opening methods and is the entry for most callers. With the switch off it leaves the
// drill slot as it is. Milling is handed on; drilling asks for a drill and, if none is usable and
// none is kept, falls back to milling.
void Thread3DSchemeItemWgt::refreshDrillTool(ToolApplyMode mode,
                                             ToolRecommendationNotifyPolicy policy)
{
    if (!drillingSwitch->isChecked())
        return;
    if (radioMilling->isChecked()) {
        refreshMillingOpeningTool(mode, policy);
        return;
    }
    const Thread2DRecommendParams request = buildThreadRecommendParams();
    // A drill is picked for the pilot diameter of the thread mill, so without a mill, a depth or
    // valid closed holes there is no size to ask for, and an earlier drill must not stay.
    if (request.hasNonCircularSelection || !ToolSlotHelper::isPersistedSelection(m_threadTool) ||
        m_dMaxDepth <= 0.0) {
        clearDrillToolSlot();
        return;
    }
    const ToolRecommendationResponse response = thread3DRecommenders().drillOpening(request);
    putIntoSlot(drillSlot, response, m_drillTool, mode);
    if (thread3DUsable(response)) {
        ToolRecommendationNotifier::notify(this, response, policy);
        return;
    }
    // A restoring refresh prefers the drill the card still holds to a change of method, so
    // reopening a saved item does not turn its drilling into milling while that drill is there.
    if (mode == ApplyAndRestore && ToolSlotHelper::isPersistedSelection(m_drillTool))
        return;
    // No drill fits this pilot hole: the opening is milled, whatever the
    // policy; only the milling answer is reported.
    switchToMillingOpeningMode();
    // Must follow the switch of method: refreshMillingOpeningTool returns at once unless the
    // milling radio is on.
    refreshMillingOpeningTool(mode, policy);
}

// Unlike drilling, this does not require a thread mill, as the hole milling request is built from
// the faces, the smallest diameter and the depth. It refreshes the metrics itself. When they are
// unusable, a restoring refresh shows the held tool again and any other one empties the slot.
void Thread3DSchemeItemWgt::refreshMillingOpeningTool(ToolApplyMode mode,
                                                      ToolRecommendationNotifyPolicy policy)
{
    if (m_bLoading || !isMillingToolSlotActive())
        return;
    if (!hasSelectedObjects()) {
        clearDrillToolSlot();
        return;
    }
    updateSelectionMetrics();
    if (m_dMinDiameter <= 0.0 || m_dMaxDepth <= 0.0 || m_bNoValidClosedHole) {
        if (mode == ApplyAndRestore && ToolSlotHelper::isPersistedSelection(m_drillTool))
            ToolSlotHelper::applyAndRestore(
                drillSlot, RecommendedToolResult{m_drillTool, {}, {}, {}}, m_drillTool);
        else
            clearDrillToolSlot();
        return;
    }
    Feature3DRecommendParams milling = buildHoleMillingRecommendParams();
    const ToolRecommendationResponse answer = thread3DRecommenders().holeMilling(milling);
    // The hole milling answer knows the holes but not the thread. It is narrowed with a thread
    // request, which adds the pilot diameter; millingOpening is set by hand because the builder
    // leaves it false.
    Thread2DRecommendParams request = buildThreadRecommendParams();
    request.millingOpening = true;
    const ToolRecommendationResponse refined =
        Thread2DToolStrategy::refineMillingOpeningRecommendation(answer, request);
    putIntoSlot(drillSlot, refined, m_drillTool, mode);
    ToolRecommendationNotifier::notify(this, refined, policy);
}

// Changes the method without user action. The signals are blocked because toggled would lead to
// updateDrillingMethodUI, which clears the slot and starts a recommendation of its own while
// refreshDrillTool is still running. What the blocked handler would have announced is therefore
// done here: the height and sigUpdateSupport.
void Thread3DSchemeItemWgt::switchToMillingOpeningMode()
{
    {
        const QSignalBlocker quietMilling(radioMilling);
        const QSignalBlocker quietDrill(radioDrill);
        radioMilling->setChecked(true);
        radioDrill->setChecked(false);
    }
    m_bDrillMethod = true;
    btnRecommendDrill->show();
    updateTotalHeight();
    emit sigUpdateSupport();
}

// A tool for one method does not suit the other, so a change of method empties the slot before
// asking anew. Choosing the drill can end on milling again, when refreshDrillTool finds no drill
// and switches back.
void Thread3DSchemeItemWgt::updateDrillingMethodUI(bool methodChanged)
{
    btnRecommendDrill->show();
    if (methodChanged) {
        if (radioDrill->isChecked()) {
            if (!m_bLoading && drillingSwitch->isChecked()) {
                clearDrillToolSlot();
                refreshDrillTool(ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
            }
        } else {
            clearDrillToolSlot();
            if (!m_bLoading)
                refreshMillingOpeningTool(ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
        }
    }
    if (!m_bLoading)
        updateTotalHeight();
}

// Runs after the thread mill has changed, so the old opening tool goes first. Milling is asked in
// either case; a drill is asked for just when a mill supplies the pilot, and otherwise the slot
// stays empty.
void Thread3DSchemeItemWgt::refreshOpeningToolIfActive()
{
    if (m_bLoading || !drillingSwitch->isChecked())
        return;
    clearDrillToolSlot();
    if (radioMilling->isChecked())
        refreshMillingOpeningTool(ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
    else if (ToolSlotHelper::isPersistedSelection(m_threadTool))
        refreshDrillTool(ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
}

// The order matters: m_threadTool must hold the new mill before the opening tool is refreshed,
// since buildThreadRecommendParams reads the pilot from it. Choosing a mill with another id also
// ends the told thread, which was meant for the earlier one.
void Thread3DSchemeItemWgt::sltCurCutterChanged(Tool cutterInfo)
{
    if (cutterInfo.getId() != m_told.mill.getId())
        m_told = ThreadRespecification();
    m_threadTool = cutterInfo;
    showPilotOfChosenThreadTool(cutterInfo);
    if (ToolSlotHelper::isPersistedSelection(cutterInfo))
        refreshOpeningToolIfActive();
    else
        clearDrillToolSlot();
}

void Thread3DSchemeItemWgt::sltCurDrillChanged(Tool drillInfo)
{
    m_drillTool = drillInfo;
}

// Turning the switch on asks for an opening tool at once; turning it off hides the block but keeps
// the tool. During loading no tool is asked for and m_bToolsDirty stays set, which leaves the
// refresh to the code that is loading or to showEvent.
void Thread3DSchemeItemWgt::on_chkSwitch_enableDrilling_toggled(bool checked)
{
    drillingBlock->setVisible(checked);
    m_bToolsDirty = true;
    if (!m_bLoading) {
        if (checked)
            refreshDrillTool(ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
        m_bToolsDirty = false;
    }
    if (checked)
        updateTotalHeight();
    else
        scheduleHeightUpdate();
    emit sigUpdateSupport();
}

// A click asks with ApplyFresh and Immediate, the pair under which refreshThreadTool may offer a
// told thread even though the card already holds a mill.
void Thread3DSchemeItemWgt::on_btnTxtGenerateCutter_clicked()
{
    if (!warnUnlessChosen(hasSelectedObjects()))
        return;
    refreshThreadTool(ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
}

void Thread3DSchemeItemWgt::on_btnTxtGenerateDrillCutter_clicked()
{
    if (!warnUnlessChosen(hasSelectedObjects()))
        return;
    if (drillingSwitch->isChecked())
        refreshDrillTool(ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
}

// Starts the similarity choice with the chooser's same-diameter and same-depth options before the
// face choice itself begins. sltOnChooseObjEnded and choiceCleared both end it again.
void Thread3DSchemeItemWgt::sltStartChooseObj(std::vector<std::string> lstObjID, QWidget* widget,
                                              int emChooseType)
{
    Q_UNUSED(emChooseType)
    StepFaceSelection::beginThreadHoleChoose(true, chooser()->getSameDiameter(),
                                             chooser()->getSameDepth(), false);
    startFaceChoice(m_mapStepFaceSelection, lstObjID, widget);
}

void Thread3DSchemeItemWgt::sltOnChooseObjEnded(bool bContour)
{
    // Captured before the choice is ended, while the current selection is still the one the user
    // made. chooseCommitted and the metrics work from this copy.
    m_mapStepFaceSelection = StepFaceSelection::captureCurrentStepFaceSelectionMap();
    StepFaceSelection::endSimilarityChoose();
    emit sigEndChooseObj(bContour);
}

// Ignores both arguments and derives the objects from the captured face map. Then the order is
// fixed: metrics, thread mill, opening tool, each step using the result of the one before.
void Thread3DSchemeItemWgt::chooseCommitted(const std::vector<std::string>& chosen, int count)
{
    Q_UNUSED(chosen)
    Q_UNUSED(count)
    std::vector<std::string> ids;
    // A model can remain in the map with no faces left. With two faces on one model and none on
    // another, just the first becomes an object of the card.
    for (const auto& [uuid, faces] : m_mapStepFaceSelection)
        if (!faces.empty())
            ids.push_back(uuid);
    setObjects(ids,
               StepFaceSelection::countStepFaceSelectionDisplayUnits(m_mapStepFaceSelection, true));
    updateSelectionMetrics();
    m_bToolsDirty = true;
    if (!m_bLoading) {
        refreshThreadTool(ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
        if (drillingSwitch->isChecked())
            refreshDrillTool(ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
        m_bToolsDirty = false;
    }
}

// Resets the metrics by hand to the state of an empty choice, including m_bNoValidClosedHole, so a
// later request does not describe holes that are no longer chosen.
void Thread3DSchemeItemWgt::choiceCleared()
{
    m_mapStepFaceSelection.clear();
    m_dMinDiameter = 0.0;
    m_lstDiameters.clear();
    m_bNoValidClosedHole = false;
    m_dMaxDepth = 0.0;
    StepFaceSelection::endSimilarityChoose();
    clearThreadToolSlot();
    clearDrillToolSlot();
    emit sigClearChooseObj();
}

// Fills the fields with m_bLoading set, then asks for fresh tools unless an outer load is running.
// The earlier value of the flag is put back rather than false, because the overload below calls
// this in the middle of its own loading and does the refresh itself.
void Thread3DSchemeItemWgt::setSchemeItemInfo(const int& objCount,
                                              const std::vector<std::string>& objIds,
                                              const QString& cutterId, const QString& drillId,
                                              bool enableDrilling, bool millingOpening)
{
    const bool wasLoading = m_bLoading;
    m_bLoading = true;
    m_nObjCount = objCount;
    if (&objIds != &m_vecObjIds)
        m_vecObjIds = objIds;
    m_bEnableDrilling = enableDrilling;
    m_bDrillMethod = millingOpening;
    // An empty id, or one the library does not know, leaves the present mill in place. A known one
    // ends the told thread, since the library entry comes with its own.
    if (!cutterId.isEmpty()) {
        const Tool known = cardform::libraryTool(cutterId);
        if (!known.getId().isEmpty()) {
            m_threadTool = known;
            m_told = ThreadRespecification();
        }
    }
    if (!drillId.isEmpty()) {
        const Tool known = cardform::libraryTool(drillId);
        if (!known.getId().isEmpty())
            m_drillTool = known;
    }
    drillingSwitch->setChecked(enableDrilling);
    {
        // Blocked because turning milling on would reach updateDrillingMethodUI, which empties the
        // drill slot even during loading and would undo the drill set above.
        const QSignalBlocker quietMilling(radioMilling);
        const QSignalBlocker quietDrill(radioDrill);
        radioMilling->setChecked(millingOpening);
        radioDrill->setChecked(!millingOpening);
    }
    // Passes a copy, so setObjects does not read from the very member it may be rewriting.
    const std::vector<std::string> ids = m_vecObjIds;
    setObjects(ids, m_nObjCount);
    btnRecommendDrill->show();
    showPilotOfChosenThreadTool(m_threadTool);
    m_bLoading = wasLoading;
    m_bToolsDirty = true;
    updateSelectionMetrics();
    if (m_bLoading)
        return;
    refreshThreadTool(ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
    if (drillingSwitch->isChecked())
        refreshDrillTool(ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
    m_bToolsDirty = false;
}

// Restores a saved item. Both tools are looked up before the inner call, so an id the library
// lacks replaces the tool of the previous item instead of leaving it. The face map arrives after
// that call, which is why the metrics are computed again here. The refreshes are silent, as the
// user did not ask for a recommendation.
void Thread3DSchemeItemWgt::setSchemeItemInfo(const Thread3DSchemeItemInfo& info)
{
    m_bLoading = true;
    m_threadTool = cardform::libraryTool(info.cutterID);
    m_drillTool = cardform::libraryTool(info.drillID);
    setSchemeItemInfo(info.nSelectObjCount, info.lstSelectMashID, info.cutterID, info.drillID,
                      info.bEnableDrilling, info.bDrillMethod);
    // The thread the card told its mill comes back with it.
    if (info.toldNominal > 0.0 && ToolSlotHelper::isPersistedSelection(m_threadTool)) {
        // Has to follow the inner call, which forgets the told thread on finding the mill. A saved
        // pilot of 0 falls back to the mill's own drill diameter: with toldPilot 0 and a mill of
        // 6.8, the pilot is 6.8.
        m_told.mill = m_threadTool;
        m_told.nominal = info.toldNominal;
        m_told.pitch = info.toldPitch;
        m_told.pilot = info.toldPilot > 0.0 ? info.toldPilot : m_threadTool.getDrillDiameter();
        m_threadTool = m_told.respecifiedMill();
        showPilotOfChosenThreadTool(m_threadTool);
    }
    chooser()->setSameDiameter(info.sameDiameter);
    chooser()->setSameDepth(info.sameDepth);
    m_mapStepFaceSelection = info.stepmesh_face_selection_map;
    m_bToolsDirty = true;
    // Must be off before the refreshes below, because refreshMillingOpeningTool does nothing
    // during loading and a milled opening would get no tool.
    m_bLoading = false;
    const bool threadSaved = ToolSlotHelper::isPersistedSelection(m_threadTool);
    // Noted before the thread refresh, which can empty the drill slot and so hide that the item
    // was saved with a drill.
    const bool drillSaved = ToolSlotHelper::isPersistedSelection(m_drillTool);
    updateSelectionMetrics();
    refreshThreadTool(threadSaved ? ApplyAndRestore : ApplyFresh,
                      ToolRecommendationNotifyPolicy::Silent);
    if (drillingSwitch->isChecked())
        refreshDrillTool(drillSaved ? ApplyAndRestore : ApplyFresh,
                         ToolRecommendationNotifyPolicy::Silent);
    m_bToolsDirty = false;
    if (isVisible())
        updateTotalHeight();
    else
        scheduleHeightUpdate();
}

// Reads the form's widgets rather than m_bEnableDrilling and m_bDrillMethod, so changes made by
// the user are included.
Thread3DSchemeItemInfo Thread3DSchemeItemWgt::getSchemeItemInfo() const
{
    Thread3DSchemeItemInfo info;
    info.nSelectObjCount = objectCount();
    info.lstSelectMashID = objectIds();
    info.stepmesh_face_selection_map = m_mapStepFaceSelection;
    info.bEnableDrilling = drillingSwitch->isChecked();
    // True stands for milling and false for the drill bit, matching the millingOpening argument
    // that setSchemeItemInfo receives from this field.
    info.bDrillMethod = radioMilling->isChecked();
    info.sameDiameter = chooser()->getSameDiameter();
    info.sameDepth = chooser()->getSameDepth();
    const Tool shown = threadSlot->getCurrentTool();
    if (ToolSlotHelper::isPersistedSelection(shown))
        info.cutterID = shown.getId();
    else if (ToolSlotHelper::isPersistedSelection(m_threadTool))
        info.cutterID = m_threadTool.getId();
    // The told thread is saved just with the mill it was told to. If the slot shows another id,
    // the three values keep what the info starts with.
    if (m_told.offered() && !info.cutterID.isEmpty() && info.cutterID == m_told.mill.getId()) {
        info.toldNominal = m_told.nominal;
        info.toldPitch = m_told.pitch;
        info.toldPilot = m_told.pilot;
    }
    // The drill comes from the slot alone, without the fallback to a member that the cutter has.
    // Its id is stored even when the switch is off.
    const Tool drill = drillSlot->getCurrentTool();
    if (ToolSlotHelper::isPersistedSelection(drill))
        info.drillID = drill.getId().trimmed();
    return info;
}

// Asks again while letting the card keep its tools. During loading it just leaves the mark, and
// the refresh happens at the end of the load or when the card is next shown.
void Thread3DSchemeItemWgt::markToolsDirty()
{
    m_bToolsDirty = true;
    if (m_bLoading)
        return;
    refreshThreadTool(ApplyAndRestore, ToolRecommendationNotifyPolicy::Immediate);
    if (drillingSwitch->isChecked())
        refreshDrillTool(ApplyAndRestore, ToolRecommendationNotifyPolicy::Immediate);
    m_bToolsDirty = false;
}

// Catches up on a refresh that was put off during loading. It is silent, so merely showing a card
// raises no notice.
void Thread3DSchemeItemWgt::showEvent(QShowEvent* event)
{
    SchemeItemCardBase::showEvent(event);
    if (!m_bLoading && m_bToolsDirty) {
        refreshThreadTool(ApplyAndRestore, ToolRecommendationNotifyPolicy::Silent);
        if (drillingSwitch->isChecked())
            refreshDrillTool(ApplyAndRestore, ToolRecommendationNotifyPolicy::Silent);
        m_bToolsDirty = false;
    }
}

// Brings the drilling block in line with the switch before the base class works out the height. A
// folded card is left alone, since showing the block would bring back part of the hidden body.
void Thread3DSchemeItemWgt::updateTotalHeight()
{
    if (!isCollapsed())
        drillingBlock->setVisible(drillingSwitch->isChecked());
    SchemeItemCardBase::updateTotalHeight();
}

void Thread3DSchemeItemWgt::showSelectedClosedHoleCombinationsDialog()
{
    if (m_mapStepFaceSelection.empty()) {
        MyMessageBox::information(this, tr("提示"), tr("未选择孔。"), QMessageBox::Ok);
        return;
    }
    const auto holes = StepFaceSelection::getSelectedClosedHoleCombinations(m_mapStepFaceSelection);
    if (holes.empty()) {
        MyMessageBox::information(this, tr("提示"), tr("未找到有效的闭合孔。"), QMessageBox::Ok);
        return;
    }
    QString text;
    int i = 0;
    for (const StepFaceSelection::ClosedHoleCombination& hole : holes)
        text += tr("孔组合 %1\n类型：%2\n直径：%3 mm\n半径：%4 mm\n深度：%5 mm\n数量：%6\n\n")
                    .arg(++i)
                    .arg(hole.blind ? tr("盲孔") : tr("通孔"))
                    .arg(hole.diameter, 0, 'f', 3)
                    .arg(hole.diameter * 0.5, 0, 'f', 3)
                    .arg(hole.depth, 0, 'f', 3)
                    .arg(hole.count);
    MyMessageBox::information(this, tr("选中孔信息"), text, QMessageBox::Ok);
}
