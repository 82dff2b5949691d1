/*
 * Builds the 2D thread card's form and keeps two tool slots, thread mill and opening tool, in step
 * with the chosen objects, depths, thread type and opening method. An input change marks the tools
 * dirty or goes straight to a refresh, which packs the card's state into one request, asks the
 * recommenders shared by the cards and puts the answer into the slot. The thread slot is refreshed
 * before the opening slot, because the opening request reads the pilot diameter of the current
 * thread mill. While a record is being applied the loading flag holds the handlers' refreshes
 * back, and setSchemeItemInfo refreshes both slots at its end.
 */
#include "ui/schemes/cards/Thread2DSchemeItemWgt.h"

#include "ui/schemes/cards/CardFormParts.h"

#include "project/ProjectManager.h"
#include "recommend/Graph2DRecommendParams.h"
#include "recommend/strategies/Graph2DToolStrategy.h"
#include "recommend/strategies/Thread2DToolStrategy.h"
#include "recommend/strategies/ToolFilter.h"
#include "recommend/ui/ToolRecommendationNotifier.h"
#include "recommend/ui/ToolSlotHelper.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "widgets/CusComboBox.h"
#include "widgets/UnitDoubleSpinBox.h"
#include "workspace/Interaction.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr double threadDefaultEndDepth = 3.0;

// Adapts two strategy calls to the two-argument signature of the millingOpening recommender: the
// pocket rules pick the candidates from the pocket data, and the thread request then refines that
// answer.
ToolRecommendationResponse millingOpeningByRules(const Graph2DRecommendParams& pocket,
                                                 const Thread2DRecommendParams& request)
{
    return Thread2DToolStrategy::refineMillingOpeningRecommendation(
        Graph2DToolStrategy::recommendPocketRoughing(pocket), request);
}

// The aggregate is filled by position, so the three functions must stay in the order in which
// Recommenders declares its members; thread and drillOpening share a signature, and swapping them
// would still compile.
Thread2DSchemeItemWgt::Recommenders defaultRecommenders()
{
    return {&Thread2DToolStrategy::recommendThreadSpec, &Thread2DToolStrategy::recommendOpeningTool,
            &millingOpeningByRules};
}

// One set of recommenders serves every card. The function-local static is built on first use and
// handed out by reference, so setRecommenders changes what existing cards ask at their next
// refresh.
Thread2DSchemeItemWgt::Recommenders& threadRecommenders()
{
    static Thread2DSchemeItemWgt::Recommenders installed = defaultRecommenders();
    return installed;
}

} // namespace

// The order of steps matters. The form must exist before the connections and the styling, which
// use its widgets. The connections must exist before the first setSchemeItemInfo, since unchecking
// or checking the drilling switch there relies on its toggled handler.
Thread2DSchemeItemWgt::Thread2DSchemeItemWgt(const QString& title, const int& objCount,
                                             const std::vector<std::string>& objIds,
                                             const QList<Tool>& tools, Interaction* facade,
                                             QWidget* parent)
    : SchemeItemCardBase(title, objCount, objIds, facade, parent)
{
    setUpTwoDForm("Thread2DSchemeItemWgt", QSize(284, 379), QSize(284, 0));
    buildForm();
    startDepth->setDecimals(3);
    endDepth->setDecimals(3);
    __InitConnections();
    setSchemeItemInfo(objCount, objIds, tools, 0.0, threadDefaultEndDepth, true, Tool(), false,
                      false, Tool());
    __setStyle();
    setChooseType(Card2DThread);
}

Thread2DSchemeItemWgt::~Thread2DSchemeItemWgt() = default;

// Replaces the shared set member by member. The defaults are built anew on each call, so a null
// member goes back to the built-in rule even if another function was installed before. Slots
// already filled are not asked again here.
void Thread2DSchemeItemWgt::setRecommenders(Recommenders replacement)
{
    const Recommenders defaults = defaultRecommenders();
    Recommenders& installed = threadRecommenders();
    installed.thread = replacement.thread ? std::move(replacement.thread) : defaults.thread;
    installed.drillOpening =
        replacement.drillOpening ? std::move(replacement.drillOpening) : defaults.drillOpening;
    installed.millingOpening = replacement.millingOpening ? std::move(replacement.millingOpening)
                                                          : defaults.millingOpening;
}

// Creates the widgets from top to bottom and connects nothing. Adding the first combo box entry
// moves its index from -1 to 0, which would run sltInside on a half-built form if the connections
// were already made.
void Thread2DSchemeItemWgt::buildForm()
{
    scrollArea = wrapBodyInScrollArea("scrollAreaWidgetContents_3", "verticalLayout_3");
    QWidget* host = body();
    QVBoxLayout* column = bodyLayout();
    column->setObjectName(QStringLiteral("verticalLayout_1"));
    // This form gives the choose button no fixed height.
    chooser()->setMinimumHeight(0);
    chooser()->setMaximumHeight(QWIDGETSIZE_MAX);

    startDepth = new UnitDoubleSpinBox();
    startDepth->setObjectName(QStringLiteral("lineEdit_start_depth"));
    cardform::labelledBlock(host, column, "wgt_start_depth", "label_start_depth",
                            tr("Thread start depth"), startDepth);
    endDepth = new UnitDoubleSpinBox();
    endDepth->setObjectName(QStringLiteral("lineEdit_end_depth"));
    cardform::labelledBlock(host, column, "wgt_end_depth", "label_end_depth",
                            tr("Thread end depth"), endDepth);
    threadType = new CusComboBox();
    threadType->setObjectName(QStringLiteral("comboBox_threadType"));
    // The order of the entries is a rule of the class: index 0 means internal and index 1
    // external. sltInside, getSchemeItemInfo, the request and the slot check all test for index 0,
    // so a new entry must not go in front.
    threadType->addItem(tr("Internal"));
    threadType->addItem(tr("External"));
    cardform::labelledBlock(host, column, "wgt_thread_tye", "label_3", tr("Thread type"),
                            threadType);

    btnRecommendThread = cardform::recommendButton(host, "btn_RecommendThreadTool");
    column->addWidget(btnRecommendThread);

    threadSlot = cardform::toolSlot(host, "widget_cutterCmbWgt");
    cardform::labelledBlock(host, column, "wgt_thread_specifications", "label_cutterCmbWgt",
                            tr("Threaded Knife Specifications"), threadSlot);

    auto* pilotRow = new QWidget(host);
    pilotRow->setObjectName(QStringLiteral("wgt_pilot_hole_dia"));
    auto* pilotLine = new QHBoxLayout(pilotRow);
    pilotLine->setSpacing(8);
    pilotLine->setContentsMargins(0, 0, 0, 0);
    auto* pilotLabel = new QLabel(tr("Pilot hole diameter:"), pilotRow);
    pilotLabel->setObjectName(QStringLiteral("label_5"));
    pilotDiameter = new QLabel(QStringLiteral("0 mm"), pilotRow);
    pilotDiameter->setObjectName(QStringLiteral("label_diameter"));
    pilotDiameter->setMinimumHeight(20);
    pilotDiameter->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pilotLine->addWidget(pilotLabel);
    pilotLine->addWidget(pilotDiameter, 1);
    column->addWidget(pilotRow);

    auto* drillRow = new QWidget(host);
    drillRow->setObjectName(QStringLiteral("wgt_set_drill_path"));
    auto* drillLine = new QHBoxLayout(drillRow);
    drillLine->setSpacing(8);
    drillLine->setContentsMargins(0, 0, 0, 0);
    setPathLabel = new QLabel(tr("Set the drilling path"), drillRow);
    setPathLabel->setObjectName(QStringLiteral("label_SetPath"));
    setPathLabel->setMinimumHeight(20);
    drillingSwitch = new QCheckBox(drillRow);
    drillingSwitch->setObjectName(QStringLiteral("chkSwitch_SetPath"));
    drillLine->addWidget(setPathLabel);
    drillLine->addStretch(1);
    drillLine->addWidget(drillingSwitch);
    column->addWidget(drillRow);

    openingBlock = new QWidget(host);
    openingBlock->setObjectName(QStringLiteral("widget_setDrill"));
    auto* opening = new QVBoxLayout(openingBlock);
    opening->setObjectName(QStringLiteral("verticalLayout_4"));
    opening->setSpacing(8);
    opening->setContentsMargins(16, 8, 16, 8);
    auto* methodRow = new QWidget(openingBlock);
    methodRow->setObjectName(QStringLiteral("wgt_drill_method"));
    auto* methods = new QHBoxLayout(methodRow);
    methods->setContentsMargins(0, 0, 0, 0);
    // Both radio buttons end up under the same parent, which makes them exclude each other. That
    // is why reading radioMilling alone is enough to know the method.
    radioMilling = new QRadioButton(tr("Milling Cuts"), methodRow);
    radioMilling->setObjectName(QStringLiteral("radioButton_MillingCuts"));
    radioDrill = new QRadioButton(tr("Drill bit"), methodRow);
    radioDrill->setObjectName(QStringLiteral("radioButton_DrillBit"));
    radioDrill->setChecked(true);
    methods->addWidget(radioMilling);
    methods->addWidget(radioDrill);
    auto* methodLabel = new QLabel(tr("Select the drilling method"));
    methodLabel->setObjectName(QStringLiteral("label_6"));
    auto* selectMethod = new QWidget(openingBlock);
    selectMethod->setObjectName(QStringLiteral("wgt_select_drill_method"));
    auto* selectColumn = new QVBoxLayout(selectMethod);
    selectColumn->setSpacing(8);
    selectColumn->setContentsMargins(0, 0, 0, 0);
    methodLabel->setParent(selectMethod);
    methodRow->setParent(selectMethod);
    selectColumn->addWidget(methodLabel);
    selectColumn->addWidget(methodRow);
    opening->addWidget(selectMethod);
    btnRecommendOpening = cardform::recommendButton(openingBlock, "btn_RecommendTool");
    opening->addWidget(btnRecommendOpening);
    openingSlot = cardform::toolSlot(openingBlock, "widget_tool");
    opening->addWidget(openingSlot);
    column->addWidget(openingBlock);
    // Matches the drilling switch, which starts unchecked; sltSetUpToolPath shows the block when
    // the switch is turned on.
    openingBlock->hide();
}

void Thread2DSchemeItemWgt::__setStyle()
{
    scrollArea->setFrameShape(QFrame::NoFrame);
    bodyLayout()->setAlignment(Qt::AlignTop);
    openingBlock->layout()->setAlignment(Qt::AlignTop);
}

// Connects each input to its handler. Handlers also run when code changes a widget, so those that
// refresh tools check the loading flag on their way.
void Thread2DSchemeItemWgt::__InitConnections()
{
    connect(threadSlot, &CutterCmbWgt::sigCutterChanged, this,
            &Thread2DSchemeItemWgt::onThreadToolChanged);
    // Choosing an opening tool is only remembered. Nothing depends on it, in contrast to the
    // thread mill, whose change brings a new opening tool.
    connect(openingSlot, &CutterCmbWgt::sigCutterChanged, this,
            [this](const Tool& tool) { m_openingTool = tool; });
    connect(threadType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Thread2DSchemeItemWgt::sltInside);
    connect(drillingSwitch, &QCheckBox::toggled, this, &Thread2DSchemeItemWgt::sltSetUpToolPath);
    // The clicked signal is used because setChecked from code does not emit it. Restoring a record
    // or falling back to milling can therefore set the radio button without starting another
    // refresh; such callers do the follow-up work themselves.
    connect(radioMilling, &QRadioButton::clicked, this,
            &Thread2DSchemeItemWgt::sltSetOpeningMethod);
    connect(radioDrill, &QRadioButton::clicked, this, &Thread2DSchemeItemWgt::sltSetOpeningMethod2);
    for (UnitDoubleSpinBox* depth : {startDepth, endDepth})
        connect(depth, QOverload<double>::of(&UnitDoubleSpinBox::valueChanged), this,
                &Thread2DSchemeItemWgt::onDepthChanged);
    connect(btnRecommendThread, &QPushButton::clicked, this,
            &Thread2DSchemeItemWgt::on_btn_RecommendThreadTool_clicked);
    connect(btnRecommendOpening, &QPushButton::clicked, this,
            &Thread2DSchemeItemWgt::on_btn_RecommendTool_clicked);
}

// Applies all values under the loading flag, then refreshes the thread slot and after it the
// opening slot. The steps in between depend on each other, so new fields should be set before the
// flag is dropped.
void Thread2DSchemeItemWgt::setSchemeItemInfo(const int& objCount,
                                              const std::vector<std::string>& objIds,
                                              const QList<Tool>& tools, double start, double end,
                                              bool inside, Tool threadTool, bool setUpToolPath,
                                              bool millingOpening, Tool openingTool)
{
    setLoading(true);
    m_nObjCount = objCount;
    // Skips the copy when the caller passes the card's own list.
    if (&objIds != &m_vecObjIds)
        m_vecObjIds = objIds;
    if (tools != m_lstTools)
        m_lstTools = tools;
    // The 'g' format drops trailing zeros, so the default end depth 3.0 enters the field as "3".
    // If the field reports a change, onDepthChanged marks the tools dirty but does not refresh,
    // because the card is loading.
    startDepth->setText(QString::number(start, 'g', 6));
    endDepth->setText(QString::number(end, 'g', 6));

    const int typeIndex = inside ? 0 : 1;
    {
        // The signal is blocked and sltInside called by hand, because setCurrentIndex stays silent
        // when the index is already right. This way it runs exactly once in both cases.
        const QSignalBlocker quiet(threadType);
        threadType->setCurrentIndex(typeIndex);
    }
    sltInside(typeIndex);
    // Has to follow sltInside, which turns the drilling switch off. An external thread never gets
    // an opening path: with inside false and setUpToolPath true, drilling is false and the block
    // stays hidden.
    const bool drilling = inside && setUpToolPath;
    drillingSwitch->setChecked(drilling);
    openingBlock->setVisible(drilling);

    // A copy, so that setObjects does not work from a reference to the member it may lead to being
    // changed.
    const std::vector<std::string> ids = m_vecObjIds;
    setObjects(ids, m_nObjCount);
    // A tool that does not count as a persisted selection is replaced by an empty Tool, so later
    // checks see one form of "nothing chosen".
    m_threadTool = ToolSlotHelper::isPersistedSelection(threadTool) ? threadTool : Tool();
    m_openingTool = ToolSlotHelper::isPersistedSelection(openingTool) ? openingTool : Tool();
    if (millingOpening) {
        // setChecked does not emit clicked, so the slot is called directly. While loading it shows
        // the recommend button and plans a height update, but leaves the opening tool alone.
        radioMilling->setChecked(true);
        sltSetOpeningMethod(false);
    } else {
        radioDrill->setChecked(true);
        sltSetOpeningMethod2(false);
    }

    setLoading(false);
    setToolsDirty(true);
    // A saved tool is offered back to its slot with ApplyAndRestore, while an empty one takes a
    // fresh recommendation. The opening mode is worked out after the thread refresh and so
    // reflects what that refresh left in m_openingTool.
    const auto modeFor = [](const Tool& kept) {
        return ToolSlotHelper::isPersistedSelection(kept) ? ApplyAndRestore : ApplyFresh;
    };
    __refreshThreadTool(modeFor(m_threadTool), ToolRecommendationNotifyPolicy::Silent);
    __refreshOpeningTool(modeFor(m_openingTool), ToolRecommendationNotifyPolicy::Silent);
    setToolsDirty(false);
    if (isVisible())
        updateTotalHeight();
    else
        scheduleHeightUpdate();
}

// The measured values go into the members first, because the other overload builds its requests
// from them before it returns.
void Thread2DSchemeItemWgt::setSchemeItemInfo(const Thread2DSchemeItemInfo& info)
{
    m_dMinDiameter = info.minDiameter;
    m_fMinCornerRadius = info.minCornerRadius;
    m_fMinLineSpacing = info.minLineSpacing;
    m_bHasNonCircular = false;
    m_lstDiameters.clear();
    // The saved smallest diameter stands in for the list until the holes are measured again. With
    // 6.8 saved the list is {6.8}; with 0 it stays empty.
    if (info.minDiameter > 0.0)
        m_lstDiameters.append(info.minDiameter);
    // Before the slots are refreshed, so the first request after reopening
    // names every diameter the chosen holes have.
    m_vecObjIds = info.lstSelectMashID;
    remeasureRestoredDiameters();
    setSchemeItemInfo(info.nSelectObjCount, info.lstSelectMashID, info.lstTools, info.startDepth,
                      info.endDepth, info.inSide, info.toolSelected, info.isSetUpToolPath,
                      info.openingMethod, info.toolSelectedDrill);
    chooser()->setSameDiameter(info.sameDiameter);
}

// Works all or nothing. If the circle groups are empty or one chosen id has no mesh in the scene,
// it returns before touching anything, and the list keeps the single saved diameter with the
// non-circular flag false. A partial measurement would present some holes as the whole choice.
void Thread2DSchemeItemWgt::remeasureRestoredDiameters()
{
    if (m_vecObjIds.empty())
        return;
    Interaction* facade = this->facade();
    Scene* scene = facadeScene();
    if (!scene || facade->same2DCircleGroups.empty())
        return;
    for (const std::string& id : m_vecObjIds)
        if (!scene->getMeshById(id))
            return;
    m_lstDiameters = facade->calcSelectedDiametersFromSelected(m_vecObjIds);
    m_bHasNonCircular = facade->hasNonCircularSelected(m_vecObjIds);
}

// Reads the live widgets, so edits made since the last setSchemeItemInfo are included. The tools
// come from the slots, not from m_threadTool and m_openingTool. For openingMethod, true means
// milling and false means drilling.
Thread2DSchemeItemInfo Thread2DSchemeItemWgt::getSchemeItemInfo() const
{
    Thread2DSchemeItemInfo info;
    info.nSelectObjCount = objectCount();
    info.lstSelectMashID = objectIds();
    info.lstTools = m_lstTools;
    info.startDepth = startDepth->getValue();
    info.endDepth = endDepth->getValue();
    info.inSide = threadType->currentIndex() == 0;
    info.toolSelected = threadSlot->getCurrentTool();
    info.isSetUpToolPath = drillingSwitch->isChecked();
    info.openingMethod = radioMilling->isChecked();
    info.toolSelectedDrill = openingSlot->getCurrentTool();
    info.sameDiameter = chooser()->getSameDiameter();
    info.minDiameter = m_dMinDiameter;
    info.minCornerRadius = m_fMinCornerRadius;
    info.minLineSpacing = m_fMinLineSpacing;
    return info;
}

// Refreshes at once but tries to keep the tools in use, as ApplyAndRestore is passed for both
// slots. During loading only the mark is set, since setSchemeItemInfo refreshes both slots itself
// when it finishes.
void Thread2DSchemeItemWgt::markToolsDirty()
{
    setToolsDirty(true);
    if (isLoading())
        return;
    __refreshThreadTool(ApplyAndRestore, ToolRecommendationNotifyPolicy::Immediate);
    __refreshOpeningTool(ApplyAndRestore, ToolRecommendationNotifyPolicy::Immediate);
    setToolsDirty(false);
}

void Thread2DSchemeItemWgt::sltToolsChanged(QList<Tool> lstTools)
{
    if (lstTools != m_lstTools)
        m_lstTools = lstTools;
}

// The opening slot counts only for an internal thread with the drilling switch on. Both conditions
// are read from the widgets, so the answer is current even inside their change handlers.
bool Thread2DSchemeItemWgt::__isOpeningToolSlotActive() const
{
    return threadType->currentIndex() == 0 && drillingSwitch->isChecked();
}

// Collects the request from the project, the widgets and the measured members. It is a snapshot:
// after a change of method or thread mill it must be built again.
Thread2DRecommendParams Thread2DSchemeItemWgt::__buildRecommendParams() const
{
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    Thread2DRecommendParams params;
    params.materialId = project.stStockInfo.materialobj.materialId;
    params.chuckDiameters = project.lstClamDiameter;
    params.isInternalThread = threadType->currentIndex() == 0;
    params.internalDiameterWindow = params.isInternalThread;
    params.openingPathEnabled = drillingSwitch->isChecked();
    params.millingOpening = radioMilling->isChecked();
    params.minHoleDiameter = m_dMinDiameter;
    params.holeDiameters = m_lstDiameters;
    // Falls back to the smallest diameter when no list was measured: an empty list with a minimum
    // of 6.8 gives {6.8}. With no minimum either, the list stays empty, and __refreshThreadTool
    // then does not ask for a thread mill unless the choice has non-circular shapes.
    if (params.holeDiameters.isEmpty() && m_dMinDiameter > 0.0)
        params.holeDiameters.append(m_dMinDiameter);
    params.hasNonCircularSelection = m_bHasNonCircular;
    params.minCornerRadius = m_fMinCornerRadius;
    params.minLineSpacing = m_fMinLineSpacing;
    // Without a thread mill there is no pilot hole, so the request carries 0. This reads the
    // member rather than the slot, so m_threadTool must be up to date before an opening tool is
    // asked for.
    params.pilotDiameter =
        ToolSlotHelper::isPersistedSelection(m_threadTool) ? m_threadTool.getDrillDiameter() : 0.0;
    params.machiningDepth =
        ToolFilter::machiningDepthFromRange(startDepth->getValue(), endDepth->getValue());
    return params;
}

// Has three outcomes. Without chosen objects both slots are emptied, because an opening tool has
// no use without a thread mill. With known diameters or a non-circular choice the recommender is
// asked. With objects but no measurements, a kept tool may stay and otherwise the slot is emptied.
void Thread2DSchemeItemWgt::__refreshThreadTool(ToolApplyMode mode,
                                                ToolRecommendationNotifyPolicy policy)
{
    if (!hasSelectedObjects()) {
        __clearThreadToolSlot();
        __clearOpeningToolSlot();
        return;
    }
    const Thread2DRecommendParams request = __buildRecommendParams();
    if (!request.holeDiameters.isEmpty() || request.hasNonCircularSelection) {
        const ToolRecommendationResponse response = threadRecommenders().thread(request);
        putIntoSlot(threadSlot, response, m_threadTool, mode);
        ToolRecommendationNotifier::notify(this, response, policy);
        __updateThreadDiameterLabel(m_threadTool);
        return;
    }
    // The objects are chosen but their sizes are unknown, so there is nothing to ask. A kept tool
    // is put back as the sole candidate, which lets a reopened card still show it.
    if (mode == ApplyAndRestore && ToolSlotHelper::isPersistedSelection(m_threadTool)) {
        const RecommendedToolResult onlyKept{m_threadTool, {}, QString(), QString()};
        ToolSlotHelper::applyAndRestore(threadSlot, onlyKept, m_threadTool);
        __updateThreadDiameterLabel(m_threadTool);
        return;
    }
    __clearThreadToolSlot();
}

// Expects the thread slot to be settled first. An inactive slot is left as it is; a non-circular
// choice or a missing thread mill empties it. Milling and drilling then go to different
// recommenders.
void Thread2DSchemeItemWgt::__refreshOpeningTool(ToolApplyMode mode,
                                                 ToolRecommendationNotifyPolicy policy)
{
    if (!__isOpeningToolSlotActive())
        return;
    const Thread2DRecommendParams request = __buildRecommendParams();
    if (request.hasNonCircularSelection || !ToolSlotHelper::isPersistedSelection(m_threadTool)) {
        __clearOpeningToolSlot();
        return;
    }
    if (request.millingOpening) {
        const ToolRecommendationResponse response = __recommendMillingOpening(request);
        putIntoSlot(openingSlot, response, m_openingTool, mode);
        ToolRecommendationNotifier::notify(this, response, policy);
        return;
    }
    ToolRecommendationResponse response = threadRecommenders().drillOpening(request);
    if (!__shouldFallbackDrillToMilling(response, policy)) {
        putIntoSlot(openingSlot, response, m_openingTool, mode);
        ToolRecommendationNotifier::notify(this, response, policy);
        return;
    }
    // The fallback keeps a fixed order: empty the slot, tell the user that no drill fits and that
    // the method changes, switch the radio button, then ask for a milling tool. The milling answer
    // gets its own notification.
    __clearOpeningToolSlot();
    sayTurnedToMilling(response, tr("\nSwitched to milling pocket opening."));
    ToolRecommendationNotifier::notify(this, response, policy);
    __switchOpeningMethodToMilling();
    // The request is built again because the earlier one still says drilling; after the switch
    // millingOpening is true.
    const ToolRecommendationResponse milling = __recommendMillingOpening(__buildRecommendParams());
    ToolSlotHelper::applyFresh(openingSlot, milling, m_openingTool);
    ToolRecommendationNotifier::notify(this, milling, policy);
}

// Does nothing while loading, or when the tools are clean and force is false. The thread slot
// comes first since the opening request takes its pilot diameter from it. The dirty mark is
// cleared at the end even if a slot was skipped.
void Thread2DSchemeItemWgt::__refreshToolsIfDirty(bool force, ToolApplyMode threadMode,
                                                  ToolApplyMode openingMode, bool skipOpening,
                                                  bool skipThread,
                                                  ToolRecommendationNotifyPolicy policy)
{
    if (isLoading() || !(force || areToolsDirty()))
        return;
    if (!skipThread)
        __refreshThreadTool(threadMode, policy);
    if (!skipOpening)
        __refreshOpeningTool(openingMode, policy);
    setToolsDirty(false);
}

// Describes the opening as a 2D pocket over the same objects and depths as the thread. Depths and
// ids come from the card, the corner radius and line spacing from the request, so both
// descriptions agree.
ToolRecommendationResponse
Thread2DSchemeItemWgt::__recommendMillingOpening(const Thread2DRecommendParams& request) const
{
    Graph2DRecommendParams pocket;
    pocket.toolpathName = QStringLiteral("2D Pocket");
    pocket.startDepth = startDepth->getValue();
    pocket.machiningEndDepth = endDepth->getValue();
    pocket.minCornerRadius = request.minCornerRadius;
    pocket.minLineSpacing = request.minLineSpacing;
    pocket.objectIds = objectIds();
    Graph2DToolStrategy::fillProjectContext(pocket);
    return threadRecommenders().millingOpening(pocket, request);
}

// Falls back only when no drill matches and the user may be told. In a silent refresh, such as
// reopening a saved card, the method stays on drilling even without a matching drill, so a saved
// choice is not changed unnoticed.
bool Thread2DSchemeItemWgt::__shouldFallbackDrillToMilling(
    const ToolRecommendationResponse& response, ToolRecommendationNotifyPolicy policy) const
{
    return response.status == ToolRecommendationStatus::NoMatchingTool &&
           policy != ToolRecommendationNotifyPolicy::Silent &&
           policy != ToolRecommendationNotifyPolicy::Suppressed;
}

void Thread2DSchemeItemWgt::__switchOpeningMethodToMilling()
{
    radioMilling->setChecked(true);
    btnRecommendOpening->show();
    if (!isLoading())
        scheduleHeightUpdate();
}

// Shows the pilot diameter with up to six significant digits: 6.8 gives "6.8 mm", 5.0 gives "5 mm"
// and 10.1234567 gives "10.1235 mm". Without a tool the label is empty rather than zero.
void Thread2DSchemeItemWgt::__updateThreadDiameterLabel(const Tool& tool)
{
    if (!ToolSlotHelper::isPersistedSelection(tool)) {
        pilotDiameter->clear();
        return;
    }
    pilotDiameter->setText(QString::number(tool.getDrillDiameter(), 'g', 6) +
                           QStringLiteral(" mm"));
}

void Thread2DSchemeItemWgt::__clearThreadToolSlot()
{
    ToolSlotHelper::clearSlot(threadSlot, m_threadTool);
    pilotDiameter->clear();
}

void Thread2DSchemeItemWgt::__clearOpeningToolSlot()
{
    ToolSlotHelper::clearSlot(openingSlot, m_openingTool);
}

// Clears the old opening tool before asking, so a tool meant for the previous pilot hole or method
// cannot survive. It returns early while loading, which protects an opening tool that is being
// restored.
void Thread2DSchemeItemWgt::__resetOpeningToolAndRefresh()
{
    if (isLoading() || !__isOpeningToolSlotActive())
        return;
    __clearOpeningToolSlot();
    __refreshOpeningTool(ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
}

void Thread2DSchemeItemWgt::onThreadToolChanged(const Tool& tool)
{
    // Stored before anything else, because the opening refresh below reads the pilot diameter from
    // this member.
    m_threadTool = tool;
    __updateThreadDiameterLabel(tool);
    if (!ToolSlotHelper::isPersistedSelection(tool)) {
        __clearOpeningToolSlot();
        return;
    }
    // The opening tool follows the pilot hole of the thread mill in use.
    __resetOpeningToolAndRefresh();
}

// Each depth change asks for both tools afresh, as the machining depth is part of the request. The
// mark is set first, since the refresh is called without force and would otherwise return.
void Thread2DSchemeItemWgt::onDepthChanged()
{
    setToolsDirty(true);
    __refreshToolsIfDirty(false, ApplyFresh, ApplyFresh, false, false,
                          ToolRecommendationNotifyPolicy::Immediate);
}

// Measures the new choice at once but refreshes the tools later. Without a facade the earlier
// measurements stay as they are.
void Thread2DSchemeItemWgt::sltOnChooseObjEnded(bool bContour)
{
    const std::vector<Mesh*> selected = sceneSelection();
    if (selected.empty()) {
        m_dMinDiameter = 0.0;
        m_lstDiameters.clear();
        m_bHasNonCircular = false;
    } else if (Interaction* facade = this->facade()) {
        std::vector<std::string> ids;
        for (Mesh* mesh : selected)
            ids.push_back(mesh->uuid);
        m_dMinDiameter = facade->calcMinDiameterFromSelected(ids);
        m_lstDiameters = facade->calcSelectedDiametersFromSelected(ids);
        m_bHasNonCircular = facade->hasNonCircularSelected(ids);
        m_fMinCornerRadius = facade->detectRoundCorner_2D(selected, false);
        m_fMinLineSpacing = -1.0f;
    }
    emit sigEndChooseObj(bContour);
    // Zero delay moves the refresh to the next pass of the event loop, after the slots directly
    // connected to sigEndChooseObj have run. With the card as context object, the call is dropped
    // if the card is deleted before then.
    QTimer::singleShot(0, this, [this] {
        setToolsDirty(true);
        __refreshToolsIfDirty(false, ApplyFresh, ApplyFresh, false, false,
                              ToolRecommendationNotifyPolicy::Immediate);
    });
}

void Thread2DSchemeItemWgt::choiceCleared()
{
    m_dMinDiameter = 0.0;
    m_fMinCornerRadius = -1.0f;
    m_fMinLineSpacing = -1.0f;
    m_lstDiameters.clear();
    m_bHasNonCircular = false;
    {
        // Emptying the thread slot could otherwise report a tool change and run
        // onThreadToolChanged in the middle of the clearing. The blockers cover just the two slots
        // and end with the scope, so the card's own signal below still goes out.
        const QSignalBlocker quietThread(threadSlot);
        const QSignalBlocker quietOpening(openingSlot);
        __clearThreadToolSlot();
        __clearOpeningToolSlot();
    }
    emit sigClearChooseObj();
}

// Every change of type turns the opening path off, including a return to internal, so the user has
// to switch it on again. With the path off, the opening slot is inactive and refreshing the thread
// slot is enough.
void Thread2DSchemeItemWgt::sltInside(int index)
{
    const bool internal = index == 0;
    setPathLabel->setVisible(internal);
    drillingSwitch->setVisible(internal);
    if (!internal)
        openingBlock->hide();
    if (drillingSwitch->isChecked())
        drillingSwitch->setChecked(false); // runs sltSetUpToolPath(false)
    openingBlock->hide();
    if (!isLoading()) {
        setToolsDirty(true);
        __refreshThreadTool(ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
        setToolsDirty(false);
    }
    updateTotalHeight();
}

// Turning the switch on asks for an opening tool. Turning it off hides the block, and the refresh
// returns at once because the slot is inactive, so the tool in it stays. While loading, the dirty
// mark is left set.
void Thread2DSchemeItemWgt::sltSetUpToolPath(bool isSetUpToolPath)
{
    openingBlock->setVisible(isSetUpToolPath);
    setToolsDirty(true);
    if (!isLoading()) {
        __refreshOpeningTool(ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
        setToolsDirty(false);
    }
    updateTotalHeight();
}

void Thread2DSchemeItemWgt::sltSetOpeningMethod(bool open)
{
    // The argument plays no part: the method is read from radioMilling when the request is built.
    // This lets both radio buttons share the same steps.
    Q_UNUSED(open)
    btnRecommendOpening->show();
    __resetOpeningToolAndRefresh();
    scheduleHeightUpdate();
}

void Thread2DSchemeItemWgt::sltSetOpeningMethod2(bool open)
{
    sltSetOpeningMethod(open);
}

// The button asks regardless of the dirty mark and takes the fresh recommendation over the tool in
// use. With nothing chosen it stops before the refresh, which would empty both slots.
void Thread2DSchemeItemWgt::on_btn_RecommendThreadTool_clicked()
{
    if (!warnUnlessChosen(hasSelectedObjects()))
        return;
    __refreshThreadTool(ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
}

void Thread2DSchemeItemWgt::on_btn_RecommendTool_clicked()
{
    if (!__isOpeningToolSlotActive())
        return;
    if (!warnUnlessChosen(hasSelectedObjects()))
        return;
    __refreshOpeningTool(ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
}

// Catches up on tools still marked dirty when the card appears. It is silent and tries to keep the
// current tools, so showing a card neither notifies the user nor switches drilling to milling.
void Thread2DSchemeItemWgt::showEvent(QShowEvent* event)
{
    SchemeItemCardBase::showEvent(event);
    if (!isLoading() && areToolsDirty()) {
        __refreshThreadTool(ApplyAndRestore, ToolRecommendationNotifyPolicy::Silent);
        __refreshOpeningTool(ApplyAndRestore, ToolRecommendationNotifyPolicy::Silent);
        setToolsDirty(false);
    }
}
