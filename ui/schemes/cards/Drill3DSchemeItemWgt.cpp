/*
 * Recommends a drill bit or a milling cutter for holes picked as faces of a 3D model. The face
 * selection map is the source of the card's state: mesh ids, displayed count, smallest diameter
 * and greatest depth are derived from it, after holes already claimed by the project's thread
 * schemes have been taken out. The order is therefore filter, then measure, then recommend, and
 * the steps that change the map keep to it. m_bLoading holds recommendations back while a record
 * is applied, and m_bToolsDirty marks a tool that showEvent must refresh. Drilling and milling
 * have separate recommenders, and a drilling request without a match can pass on to milling.
 */
#include "ui/schemes/cards/Drill3DSchemeItemWgt.h"

#include "ui/schemes/cards/CardFormParts.h"
#include "ui/schemes/cards/HoleMillingRequest.h"

#include "cad/step/selection/ClosedHoleDiameters.h"
#include "cad/step/selection/DisplayCounts.h"
#include "cad/step/selection/LogicalClosedHoles.h"
#include "cad/step/selection/StepFaceSelectionMaps.h"
#include "project/ProjectManager.h"
#include "recommend/Feature3DRecommendParams.h"
#include "recommend/strategies/Drill2DRecommendParams.h"
#include "recommend/strategies/Drill2DToolStrategy.h"
#include "recommend/strategies/Feature3DToolStrategy.h"
#include "recommend/ui/ToolRecommendationNotifier.h"
#include "recommend/ui/ToolSlotHelper.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "widgets/CusComboBox.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The method names as the file keeps them; the combo shows their translation.
const char* const drill3DDrillingName = QT_TRANSLATE_NOOP("Drill3DSchemeItemWgt", "Drilling");
const char* const drill3DMillingName = QT_TRANSLATE_NOOP("Drill3DSchemeItemWgt", "Milling");
const QString drill3DToolpathName = QStringLiteral("3D Drill");

Drill3DSchemeItemWgt::DrillRecommender& drill3DRecommender()
{
    static Drill3DSchemeItemWgt::DrillRecommender installed = &Drill2DToolStrategy::recommend;
    return installed;
}

Drill3DSchemeItemWgt::MillingRecommender& hole3DMillingRecommender()
{
    static Drill3DSchemeItemWgt::MillingRecommender installed =
        &Feature3DToolStrategy::recommendHoleMilling;
    return installed;
}

// Needs both the Success status and at least one tool with an id; results that come with another
// status are ignored.
bool drill3DRecommendedACutter(const ToolRecommendationResponse& response)
{
    return response.status == ToolRecommendationStatus::Success &&
           std::any_of(response.results.begin(), response.results.end(),
                       [](const RecommendedToolResult& r) { return !r.tool.getId().isEmpty(); });
}

// The method index a saved text names: its source name or the running
// translation, ignoring case; -1 for anything else.
int drill3DMethodIndexOf(const QString& text)
{
    const char* const names[] = {drill3DDrillingName, drill3DMillingName};
    for (int i = 0; i < 2; ++i) {
        const QString source = QLatin1String(names[i]);
        // Uses the same translation context as the tr calls that fill the combo, so a text taken
        // from the combo is recognised. A translation from a language that is not running matches
        // neither name and gives -1.
        const QString shown = QCoreApplication::translate("Drill3DSchemeItemWgt", names[i]);
        if (text.compare(source, Qt::CaseInsensitive) == 0 ||
            text.compare(shown, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// A mesh can stay in the map with an empty face set; it is left out here so that it does not count
// as chosen.
std::vector<std::string> drill3DMeshesWithFaces(const StepFaceSelectionMap& map)
{
    std::vector<std::string> ids;
    for (const auto& [uuid, faces] : map)
        if (!faces.empty())
            ids.push_back(uuid);
    return ids;
}

} // namespace

Drill3DSchemeItemWgt::Drill3DSchemeItemWgt(const QString& title, const int& objCount,
                                           const std::vector<std::string>& objIds,
                                           const QString& cutterId, Interaction* facade,
                                           QWidget* parent)
    : SchemeItemCardBase(title, objCount, objIds, facade, parent), m_strCutterId(cutterId)
{
    setUpThreeDForm("Drill3DSchemeItemWgt", QSize(284, 218));
    buildForm();
    // The values are set before initConnections, so changes made to the combo and the tool list
    // here do not reach this card's slots for them.
    setSchemeItemInfo(objCount, objIds, m_strCutterId, m_strDrillMethod);
    initConnections();
    setChooseType(Card3DDrill);
}

// Each argument is handled on its own: passing a drilling recommender and a null milling one
// installs the first and restores the default for the second.
void Drill3DSchemeItemWgt::setRecommenders(DrillRecommender drill, MillingRecommender milling)
{
    drill3DRecommender() =
        drill ? std::move(drill) : DrillRecommender(&Drill2DToolStrategy::recommend);
    hole3DMillingRecommender() =
        milling ? std::move(milling)
                : MillingRecommender(&Feature3DToolStrategy::recommendHoleMilling);
}

void Drill3DSchemeItemWgt::buildForm()
{
    QVBoxLayout* column = bodyLayout();
    QWidget* host = body();
    cardform::objectsLabel(host, column, "label_1");

    auto* method = new QVBoxLayout();
    auto* methodLabel = new QLabel(tr("Processing Method"), host);
    methodLabel->setObjectName(QStringLiteral("label_11"));
    methodCombo = new CusComboBox(host);
    methodCombo->setObjectName(QStringLiteral("comboBox_method"));
    methodCombo->setMinimumWidth(50);
    // The order must match drill3DMethodIndexOf, which returns 0 for drilling and 1 for milling,
    // and switchMachiningModelToMilling, which selects index 1.
    methodCombo->addItem(tr(drill3DDrillingName));
    methodCombo->addItem(tr(drill3DMillingName));
    method->addWidget(methodLabel);
    method->addWidget(methodCombo);
    column->addLayout(method);

    auto* tools = new QVBoxLayout();
    const cardform::CutterSlotParts parts = cardform::cutterSlot(host, tools, tr("List of Tools"));
    column->addLayout(tools);
    generateButton = parts.button;
    toolList = parts.slot;
}

void Drill3DSchemeItemWgt::initConnections()
{
    followHoleChooseOptions();
    connect(toolList, &CutterCmbWgt::sigCutterChanged, this,
            &Drill3DSchemeItemWgt::sltCurCutterChanged);
    connect(generateButton, &QPushButton::clicked, this,
            &Drill3DSchemeItemWgt::on_btn_RecommendTool_clicked);
    connect(methodCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Drill3DSchemeItemWgt::onMethodChanged);
}

// Whatever is neither the first item nor shown as the source name counts as milling, so exactly
// one of the two refresh paths applies at any time.
bool Drill3DSchemeItemWgt::isDrillingMethod() const
{
    return methodCombo->currentIndex() == 0 ||
           methodCombo->currentText().compare(QLatin1String(drill3DDrillingName),
                                              Qt::CaseInsensitive) == 0;
}

// Collects the holes held by the thread schemes in the project data. A hole picked on a thread
// card counts here once it is stored in that data.
std::vector<StepFaceSelection::LogicalClosedHoleId> Drill3DSchemeItemWgt::threadClaimedHoles()
{
    std::vector<StepFaceSelection::LogicalClosedHoleId> claimed;
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    for (const Thread3DSchemeItemInfo& thread : project.SchemeInfo3DCNC.lstThread3DScheme) {
        const auto holes = StepFaceSelection::collectSelectedLogicalClosedHoleIds(
            thread.stepmesh_face_selection_map);
        claimed.insert(claimed.end(), holes.begin(), holes.end());
    }
    // Sorting comes first because std::unique removes only neighbouring duplicates: holes B, A, B
    // become A, B, B and then A, B.
    std::sort(claimed.begin(), claimed.end());
    claimed.erase(std::unique(claimed.begin(), claimed.end()), claimed.end());
    return claimed;
}

// Takes the thread holes out of this card's map and returns true only if that removed something,
// which tells callers that the metrics and the tool are out of date. Ids and count are
// synchronised in either case.
bool Drill3DSchemeItemWgt::applyThreadPrioritySelectionFilter()
{
    const StepFaceSelectionMap filtered =
        StepFaceSelection::excludeLogicalClosedHolesFromSelectionMap(m_mapStepFaceSelection,
                                                                     threadClaimedHoles());
    // Must be compared before the assignment, after which both maps are equal.
    const bool changed = filtered != m_mapStepFaceSelection;
    m_mapStepFaceSelection = filtered;
    syncSelectionSummaryFromFaceMap();
    return changed;
}

void Drill3DSchemeItemWgt::syncSelectionSummaryFromFaceMap()
{
    // The ids name meshes while the count is in display units, so the two numbers may differ, for
    // instance when several holes lie on one mesh.
    m_vecObjIds = drill3DMeshesWithFaces(m_mapStepFaceSelection);
    m_nObjCount =
        StepFaceSelection::countStepFaceSelectionDisplayUnits(m_mapStepFaceSelection, true);
    setObjects(m_vecObjIds, m_nObjCount);
}

// Finds the tightest limits over all chosen holes, so diameter and depth may come from different
// ones. Holes of 6 by 10, 4 by 25 and 0 by 30 (diameter by depth) give a diameter of 4, as the
// zero is skipped, and a depth of 30. Both stay 0 when nothing is chosen or no closed hole is
// found, and the refresh methods take that as not measurable.
void Drill3DSchemeItemWgt::updateSelectionMetrics()
{
    m_dMinDiameter = 0.0;
    m_dMaxDepth = 0.0;
    if (objectCount() < 1 || objectIds().empty() || m_mapStepFaceSelection.empty())
        return;
    for (const StepFaceSelection::ClosedHoleCombination& hole :
         StepFaceSelection::getSelectedClosedHoleCombinations(m_mapStepFaceSelection)) {
        // A stored diameter of 0 means none was found yet, so the first positive one is taken
        // whatever its size.
        if (hole.diameter > 0.0 && (m_dMinDiameter <= 0.0 || hole.diameter < m_dMinDiameter))
            m_dMinDiameter = hole.diameter;
        if (hole.depth > m_dMaxDepth)
            m_dMaxDepth = hole.depth;
    }
}

Drill2DRecommendParams Drill3DSchemeItemWgt::buildDrillRecommendParams() const
{
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    Drill2DRecommendParams params;
    params.toolpathName = drill3DToolpathName;
    params.materialId = project.stStockInfo.materialobj.materialId;
    params.chuckDiameters = project.lstClamDiameter;
    // Fixed at drilling, because only the drilling refresh builds this request; milling uses
    // buildHoleMillingRecommendParams.
    params.machiningModel = 0;
    params.minHoleDiameter = m_dMinDiameter;
    params.machiningDepth = m_dMaxDepth;
    return params;
}

Feature3DRecommendParams Drill3DSchemeItemWgt::buildHoleMillingRecommendParams() const
{
    return cardform::holeMillingRequest(drill3DToolpathName, objectIds(), m_mapStepFaceSelection,
                                        m_dMinDiameter, m_dMaxDepth);
}

void Drill3DSchemeItemWgt::clearRecommendedTools()
{
    ToolSlotHelper::clearSlot(toolList, m_curTool);
    // The id mirrors m_curTool, so the two are emptied together.
    m_strCutterId.clear();
}

void Drill3DSchemeItemWgt::refreshRecommendedTools(ToolApplyMode mode,
                                                   ToolRecommendationNotifyPolicy policy)
{
    if (isDrillingMethod())
        refreshRecommendedDrillTools(mode, policy);
    else
        refreshRecommendedMillingTools(mode, policy);
}

// Common end of both refresh paths. The cutter id follows m_curTool if that is a saved or valid
// tool. Otherwise it is cleared when the response offers no cutter, and kept when it does.
void Drill3DSchemeItemWgt::applyResponse(const ToolRecommendationResponse& response,
                                         ToolApplyMode mode, ToolRecommendationNotifyPolicy policy)
{
    putIntoSlot(toolList, response, m_curTool, mode);
    if (ToolSlotHelper::isPersistedSelection(m_curTool) || ToolSlotHelper::isValidTool(m_curTool))
        m_strCutterId = m_curTool.getId();
    else if (!drill3DRecommendedACutter(response))
        m_strCutterId.clear();
    ToolRecommendationNotifier::notify(this, response, policy);
    // Cleared after a failure too, so showing the card again does not repeat a request that was
    // already answered.
    m_bToolsDirty = false;
}

// Handles holes that cannot be measured, for which no request can be made. When restoring, a saved
// tool is put back as if it were the only result; in every other case the slot is emptied. Either
// way the card is no longer dirty.
void Drill3DSchemeItemWgt::keepOrClear(ToolApplyMode mode)
{
    if (mode == ApplyAndRestore && ToolSlotHelper::isPersistedSelection(m_curTool)) {
        ToolSlotHelper::applyAndRestore(toolList, RecommendedToolResult{m_curTool, {}, {}, {}},
                                        m_curTool);
        m_strCutterId = m_curTool.getId();
    } else {
        clearRecommendedTools();
    }
    m_bToolsDirty = false;
}

void Drill3DSchemeItemWgt::refreshRecommendedDrillTools(ToolApplyMode mode,
                                                        ToolRecommendationNotifyPolicy policy)
{
    // Returning here leaves m_bToolsDirty as it was, so a refresh held back by loading can still
    // be made up for later.
    if (m_bLoading || !isDrillingMethod())
        return;
    if (!hasSelectedObjects()) {
        clearRecommendedTools();
        m_bToolsDirty = false;
        return;
    }
    // The metrics are worked out afresh from the map, since the request built below reads only the
    // stored members.
    updateSelectionMetrics();
    if (m_dMinDiameter <= 0.0) {
        keepOrClear(mode);
        return;
    }
    ToolRecommendationResponse response = drill3DRecommender()(buildDrillRecommendParams());
    if (!shouldFallbackDrillToMilling(response, policy)) {
        applyResponse(response, mode, policy);
        return;
    }
    // The notice goes out while the combo still shows drilling, and the switch follows. It has to
    // come before the milling refresh, which returns at once as long as drilling is selected.
    // ApplyFresh replaces the caller's mode because the slot has just been emptied.
    clearRecommendedTools();
    sayTurnedToMilling(response, tr("\nSwitched to milling."));
    ToolRecommendationNotifier::notify(this, response, policy);
    switchMachiningModelToMilling();
    refreshRecommendedMillingTools(ApplyFresh, policy);
}

void Drill3DSchemeItemWgt::refreshRecommendedMillingTools(ToolApplyMode mode,
                                                          ToolRecommendationNotifyPolicy policy)
{
    if (m_bLoading || isDrillingMethod())
        return;
    if (!hasSelectedObjects()) {
        clearRecommendedTools();
        m_bToolsDirty = false;
        return;
    }
    updateSelectionMetrics();
    // Milling needs a depth as well as a diameter, whereas the drilling path goes on with a depth
    // of 0.
    if (m_dMinDiameter <= 0.0 || m_dMaxDepth <= 0.0) {
        keepOrClear(mode);
        return;
    }
    Feature3DRecommendParams params = buildHoleMillingRecommendParams();
    applyResponse(hole3DMillingRecommender()(params), mode, policy);
}

// The policy check protects the user's method: markToolsDirty and showEvent refresh with Silent,
// so a missing drill bit found there leaves the combo on drilling. With Immediate, NoMatchingTool
// leads to milling.
bool Drill3DSchemeItemWgt::shouldFallbackDrillToMilling(const ToolRecommendationResponse& response,
                                                        ToolRecommendationNotifyPolicy policy) const
{
    if (drill3DRecommendedACutter(response))
        return false;
    if (response.status != ToolRecommendationStatus::NoMatchingTool)
        return false;
    return policy != ToolRecommendationNotifyPolicy::Silent &&
           policy != ToolRecommendationNotifyPolicy::Suppressed;
}

// The blocked signal keeps onMethodChanged from starting a second recommendation. The other things
// that slot does on a change, storing the method text and emitting sigUpdateSupport, therefore
// have to be done here.
void Drill3DSchemeItemWgt::switchMachiningModelToMilling()
{
    {
        const QSignalBlocker quiet(methodCombo);
        methodCombo->setCurrentIndex(1);
    }
    m_strDrillMethod = methodCombo->currentText();
    emit sigUpdateSupport();
}

// Ignores the ids it is given and opens the choice with the card's own faces. Thread holes are
// filtered out first, so the choice does not start with holes that now belong to a thread, and the
// same holes are then excluded from picking.
void Drill3DSchemeItemWgt::sltStartChooseObj(std::vector<std::string> lstObjID, QWidget* widget,
                                             int emChooseType)
{
    Q_UNUSED(lstObjID)
    Q_UNUSED(emChooseType)
    if (applyThreadPrioritySelectionFilter()) {
        updateSelectionMetrics();
        m_bToolsDirty = true;
    }
    const auto claimed = threadClaimedHoles();
    StepFaceSelection::beginThreadHoleChoose(true, chooser()->getSameDiameter(),
                                             chooser()->getSameDepth(), false);
    // The callback holds claimed by reference, so it may run only while this method is still
    // active.
    startFaceChoice(m_mapStepFaceSelection, m_vecObjIds, widget, [&claimed] {
        StepFaceSelection::setThreadHoleChooseExcludedLogicalHoleIds(claimed);
    });
}

void Drill3DSchemeItemWgt::sltOnChooseObjEnded(bool bContour)
{
    // The selection is captured before endSimilarityChoose and the signal, so receivers of
    // sigEndChooseObj find the new map in place. Ids, count and metrics are brought up to date in
    // chooseCommitted.
    m_mapStepFaceSelection = StepFaceSelection::excludeLogicalClosedHolesFromSelectionMap(
        StepFaceSelection::captureCurrentStepFaceSelectionMap(), threadClaimedHoles());
    StepFaceSelection::endSimilarityChoose();
    emit sigEndChooseObj(bContour);
}

// Does not use the ids and count passed in; both are derived again from the filtered face map,
// which may hold fewer holes than were committed.
void Drill3DSchemeItemWgt::chooseCommitted(const std::vector<std::string>& ids, int count)
{
    Q_UNUSED(ids)
    Q_UNUSED(count)
    applyThreadPrioritySelectionFilter();
    updateSelectionMetrics();
    // Set before the refresh so that the mark survives if loading makes the refresh return early;
    // showEvent then picks it up.
    m_bToolsDirty = true;
    refreshRecommendedTools(ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
}

void Drill3DSchemeItemWgt::choiceCleared()
{
    // Map and metrics are reset together, otherwise a later request could carry the sizes of holes
    // no longer chosen. The signal goes out last, when the card is already empty.
    m_mapStepFaceSelection.clear();
    m_dMinDiameter = 0.0;
    m_dMaxDepth = 0.0;
    StepFaceSelection::endSimilarityChoose();
    clearRecommendedTools();
    emit sigClearChooseObj();
}

// Runs for a method change made by the user. Picking drilling may still end on milling: if no
// drill bit matches, the refresh moves the combo on and changes m_strDrillMethod again before this
// slot finishes.
void Drill3DSchemeItemWgt::onMethodChanged(int index)
{
    Q_UNUSED(index)
    m_strDrillMethod = methodCombo->currentText();
    generateButton->show();
    if (!m_bLoading)
        refreshRecommendedTools(ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
    updateTotalHeight();
    emit sigUpdateSupport();
}

void Drill3DSchemeItemWgt::sltCurCutterChanged(Tool cutterInfo)
{
    // Keeps the user's pick as the current tool, which is the one a later refresh with
    // ApplyAndRestore tries to retain.
    m_curTool = cutterInfo;
    m_strCutterId = cutterInfo.getId();
}

void Drill3DSchemeItemWgt::on_btn_RecommendTool_clicked()
{
    if (warnUnlessChosen(objectCount() >= 1))
        refreshRecommendedTools(ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
}

// Refreshes at once, even if the card is hidden, keeping a saved tool where possible and showing
// no message. The mark stays set only if the refresh was held back.
void Drill3DSchemeItemWgt::markToolsDirty()
{
    m_bToolsDirty = true;
    refreshRecommendedTools(ApplyAndRestore, ToolRecommendationNotifyPolicy::Silent);
}

void Drill3DSchemeItemWgt::showEvent(QShowEvent* event)
{
    SchemeItemCardBase::showEvent(event);
    // A thread scheme may have claimed some of these holes while the card was hidden, so the
    // filter runs at each showing and a change forces a new recommendation.
    if (applyThreadPrioritySelectionFilter()) {
        updateSelectionMetrics();
        m_bToolsDirty = true;
    }
    if (m_bToolsDirty)
        refreshRecommendedTools(ApplyAndRestore, ToolRecommendationNotifyPolicy::Silent);
}

void Drill3DSchemeItemWgt::setSchemeItemInfo(const int& objCount,
                                             const std::vector<std::string>& objIds,
                                             const QString& cutterId, const QString& drillMethod)
{
    m_nObjCount = objCount;
    if (&objIds != &m_vecObjIds)
        m_vecObjIds = objIds;
    m_strCutterId = cutterId;
    m_strDrillMethod = drillMethod;
    // New ids arrive without faces, so the former map no longer fits them. While a record is
    // applied the map is left alone, as the calling overload replaces it afterwards.
    if (!m_bLoading)
        m_mapStepFaceSelection.clear();
    if (!cutterId.isEmpty())
        m_curTool = cardform::libraryTool(cutterId);
    const int method = drill3DMethodIndexOf(m_strDrillMethod);
    // An unknown method text leaves the combo at its present item.
    if (method >= 0) {
        const QSignalBlocker quiet(methodCombo);
        methodCombo->setCurrentIndex(method);
    }
    // A copy, so that setObjects is not handed a reference to the card's own list.
    const std::vector<std::string> ids = m_vecObjIds;
    setObjects(ids, m_nObjCount);
    if (!m_bLoading) {
        generateButton->show();
        refreshRecommendedTools(ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
        updateTotalHeight();
    }
}

void Drill3DSchemeItemWgt::setSchemeItemInfo(const Drill3DSchemeItemInfo& info)
{
    // While this is set, the overload called below neither clears the face map nor recommends.
    m_bLoading = true;
    // The overload below skips the lookup for an empty id and would leave the former tool in
    // place, so the tool is replaced here whatever the id.
    m_curTool = cardform::libraryTool(info.cutterID);
    setSchemeItemInfo(info.nSelectObjCount, info.lstSelectMashID, info.cutterID, info.drillMethod);
    chooser()->setSameDiameter(info.sameDiameter);
    chooser()->setSameDepth(info.sameDepth);
    // Has to precede the filter, which works on this map and derives ids and count from it; these
    // then supersede the values passed from the record above.
    m_mapStepFaceSelection = info.stepmesh_face_selection_map;
    applyThreadPrioritySelectionFilter();
    updateSelectionMetrics();
    generateButton->show();
    updateTotalHeight();
    m_bToolsDirty = true;
    // Must be reset before the refresh, since both refresh methods return at once while loading.
    m_bLoading = false;
    refreshRecommendedTools(ToolSlotHelper::isPersistedSelection(m_curTool) ? ApplyAndRestore
                                                                            : ApplyFresh,
                            ToolRecommendationNotifyPolicy::Silent);
}

// Filters a copy, so saving leaves the card itself unchanged. Count, ids and map all come from
// that copy and therefore agree with each other in the record.
Drill3DSchemeItemInfo Drill3DSchemeItemWgt::getSchemeItemInfo() const
{
    const StepFaceSelectionMap filtered =
        StepFaceSelection::excludeLogicalClosedHolesFromSelectionMap(m_mapStepFaceSelection,
                                                                     threadClaimedHoles());
    Drill3DSchemeItemInfo info;
    info.nSelectObjCount = StepFaceSelection::countStepFaceSelectionDisplayUnits(filtered, true);
    info.lstSelectMashID = drill3DMeshesWithFaces(filtered);
    // The tool shown in the slot takes precedence and m_curTool is the substitute; if neither is a
    // saved selection, no cutter id is written.
    const Tool shown = toolList->getCurrentTool();
    if (ToolSlotHelper::isPersistedSelection(shown))
        info.cutterID = shown.getId();
    else if (ToolSlotHelper::isPersistedSelection(m_curTool))
        info.cutterID = m_curTool.getId();
    // Writes the untranslated name, so the record can be read whatever language the program runs
    // in.
    info.drillMethod = QLatin1String(isDrillingMethod() ? drill3DDrillingName : drill3DMillingName);
    info.sameDiameter = chooser()->getSameDiameter();
    info.sameDepth = chooser()->getSameDepth();
    info.stepmesh_face_selection_map = filtered;
    return info;
}
