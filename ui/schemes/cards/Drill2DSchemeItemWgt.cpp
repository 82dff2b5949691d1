/*
 * Keeps the card's single tool slot in step with three inputs: the smallest hole diameter, the
 * cutting-edge depth and the processing method. The diameter is measured when a choice of holes
 * ends or read from a saved record, while the other two are read from their widgets each time a
 * request is built. Both setSchemeItemInfo overloads write their values between beginLoading and
 * finishLoading, and the method's change handler does not recommend during loading. refreshTool
 * sends the request to a replaceable recommender shared by all these cards, then either fills the
 * slot or hands over to fallBackToMilling.
 */
#include "ui/schemes/cards/Drill2DSchemeItemWgt.h"

#include "ui/schemes/cards/CardFormParts.h"

#include "project/ProjectManager.h"
#include "recommend/RecommendedToolValidity.h"
#include "recommend/strategies/Drill2DRecommendParams.h"
#include "recommend/strategies/Drill2DToolStrategy.h"
#include "recommend/ui/ToolRecommendationNotifier.h"
#include "recommend/ui/ToolSlotHelper.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "widgets/CusComboBox.h"
#include "widgets/UnitDoubleSpinBox.h"
#include "workspace/Interaction.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Returns a reference to one function-local object, so a recommender installed through
// setRecommender answers for every card of this class, including those already open.
Drill2DSchemeItemWgt::Recommender& drillRecommender()
{
    static Drill2DSchemeItemWgt::Recommender installed = &Drill2DToolStrategy::recommend;
    return installed;
}

// A captioned block of a fixed height.
void drillBlock(QWidget* parent, QVBoxLayout* column, const char* blockName, int height,
                const char* labelName, const QString& text, QWidget* field)
{
    const cardform::LabelledBlock parts =
        cardform::labelledBlock(parent, column, blockName, labelName, text, field);
    parts.block->setFixedHeight(height);
    cardform::fixCaption(parts.label);
}

// A result counts only when its tool has an id, so a list holding nothing but tools without ids is
// treated like an empty one.
bool recommendedACutter(const ToolRecommendationResponse& response)
{
    return std::any_of(
        response.results.begin(), response.results.end(),
        [](const RecommendedToolResult& result) { return !result.tool.getId().isEmpty(); });
}

} // namespace

Drill2DSchemeItemWgt::Drill2DSchemeItemWgt(const QString& title, const int& objCount,
                                           const std::vector<std::string>& objIds,
                                           const QList<Tool>& tools, Interaction* facade,
                                           QWidget* parent)
    : SchemeItemCardBase(title, objCount, objIds, facade, parent)
{
    setUpTwoDForm("Drill2DSchemeItemWgt", QSize(284, 315), QSize(284, 278));
    m_lstTools = tools;
    // The widgets have to exist before the next two calls, because initConnections and
    // setSchemeItemInfo both use methodCombo and tipDepth.
    buildForm();
    initConnections();
    setSchemeItemInfo(objCount, objIds, tools, 0, 3.0, Tool());
    setChooseType(Card2DDrill);
    updateTotalHeight();
}

void Drill2DSchemeItemWgt::setRecommender(Recommender replacement)
{
    drillRecommender() =
        replacement ? std::move(replacement) : Recommender(&Drill2DToolStrategy::recommend);
}

void Drill2DSchemeItemWgt::buildForm()
{
    QVBoxLayout* column = bodyLayout();
    body()->setMinimumHeight(240);

    methodCombo = new CusComboBox(body());
    methodCombo->setObjectName(QStringLiteral("comboBox_machining_model"));
    methodCombo->setFixedHeight(30);
    // The order of the items matters: index 0 is drilling and index 1 is milling in refreshTool,
    // in switchMachiningModelToMilling and in the saved record's machiningModel.
    methodCombo->addItem(tr("Drill"));
    methodCombo->addItem(tr("Milling "));
    drillBlock(body(), column, "wgt_process_method", 56, "label_machining_model",
               tr("Processing method"), methodCombo);

    tipDepth = new UnitDoubleSpinBox(body());
    tipDepth->setObjectName(QStringLiteral("lineEdit_tip_depth"));
    tipDepth->setFixedHeight(32);
    tipDepth->setDecimals(3);
    drillBlock(body(), column, "wgt_cutting_depth", 58, "label_tip_depth", tr("Cutting-Edge Depth"),
               tipDepth);

    addSingleToolSlot();
    toolSlot()->setFixedHeight(38);
}

// A new method goes to its own slot, which empties the tool slot first; a new depth only reports a
// changed input and leaves the present tool for the refresh to deal with.
void Drill2DSchemeItemWgt::initConnections()
{
    connect(methodCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Drill2DSchemeItemWgt::sltMachiningModelChanged);
    connect(tipDepth, QOverload<double>::of(&UnitDoubleSpinBox::valueChanged), this,
            [this] { recommendationInputChanged(); });
}

void Drill2DSchemeItemWgt::setMachiningModelQuietly(int model)
{
    // With the combo's signals blocked, sltMachiningModelChanged does not run, so setting the
    // method from code neither clears the tool slot nor starts a recommendation. The block ends
    // when this method returns.
    const QSignalBlocker quiet(methodCombo);
    methodCombo->setCurrentIndex(model);
}

void Drill2DSchemeItemWgt::setSchemeItemInfo(const int& objCount,
                                             const std::vector<std::string>& objIds,
                                             const QList<Tool>& tools, int machiningModel,
                                             double depth, Tool tool)
{
    // The next call reads m_vecObjIds and m_nObjCount rather than the arguments, so beginLoading
    // has to come first.
    beginLoading(objIds, objCount, tools);
    setObjects(m_vecObjIds, m_nObjCount);
    tipDepth->setValue(depth);
    setMachiningModelQuietly(machiningModel);
    // A page opened with objects may show a failure while it builds.
    finishLoading(tool, ToolSlotHelper::isPersistedSelection(tool) ? ApplyAndRestore : ApplyFresh,
                  ToolRecommendationNotifyPolicy::Immediate);
}

void Drill2DSchemeItemWgt::setSchemeItemInfo(const Drill2DSchemeItemInfo& info)
{
    const Tool saved = savedToolOf(info.toolSelected, info.lstTools);
    beginLoading(info.lstSelectMashID, info.nSelectObjCount, info.lstTools);
    setObjects(m_vecObjIds, m_nObjCount);
    chooser()->setSameDiameter(info.sameDiameter);
    // The diameter comes from the record; it is measured from the scene only when a choice of
    // holes ends.
    m_dMinDiameter = info.minDiameter;
    tipDepth->setValue(info.tipDepth);
    setMachiningModelQuietly(info.machiningModel);
    finishLoading(saved);
}

Drill2DSchemeItemInfo Drill2DSchemeItemWgt::getSchemeItemInfo() const
{
    Drill2DSchemeItemInfo info;
    info.nSelectObjCount = objectCount();
    info.lstSelectMashID = objectIds();
    // The method is stored as an index, so the record does not depend on the language the combo is
    // shown in.
    info.machiningModel = methodCombo->currentIndex();
    info.tipDepth = tipDepth->getValue();
    info.sameDiameter = chooser()->getSameDiameter();
    info.minDiameter = m_dMinDiameter;
    // The tool is read from the slot itself, so the record holds what the user sees there.
    info.toolSelected = toolSlot()->getCurrentTool();
    info.lstTools = persistedSlotTools();
    return info;
}

void Drill2DSchemeItemWgt::sltToolsChanged(QList<Tool> lstTools)
{
    // Only stores the list; no recommendation starts here.
    m_lstTools = lstTools;
}

void Drill2DSchemeItemWgt::sltMachiningModelChanged(int index)
{
    Q_UNUSED(index)
    if (!isLoading()) {
        // The old cutter was picked for the other method, so it goes before the new request.
        // During loading both steps are skipped, because finishLoading is called once all values
        // are in place.
        clearToolSlot();
        refreshTool(ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
    }
    updateTotalHeight();
}

// Measures the new choice before anyone is told that it ended. Without a facade or a scene the
// diameter keeps its former value, but the signal and the refresh still follow.
void Drill2DSchemeItemWgt::sltOnChooseObjEnded(bool bContour)
{
    if (Interaction* facade = this->facade(); facade && facade->getScene()) {
        // What was chosen: the scene's selection, or the button's ids when
        // the choice left nothing selected.
        std::vector<std::string> ids;
        for (const Mesh* mesh : sceneSelection())
            ids.push_back(mesh->uuid);
        if (ids.empty())
            ids = objectIds();
        m_dMinDiameter = facade->calcMinDiameterFromSelected(ids);
    }
    emit sigEndChooseObj(bContour);
    // The zero timer puts the refresh off until control is back in the event loop, after directly
    // connected receivers of sigEndChooseObj have finished. Passing this as the context drops the
    // call if the card is destroyed before then.
    QTimer::singleShot(0, this, [this] { recommendationInputChanged(); });
}

void Drill2DSchemeItemWgt::sltOnChooseObjEnded()
{
    sltOnChooseObjEnded(false);
}

void Drill2DSchemeItemWgt::choiceCleared()
{
    // Zero stands for no measured hole, so the diameter of the dropped choice cannot get into a
    // later request.
    m_dMinDiameter = 0.0;
    clearToolSlot();
    emit sigClearChooseObj();
}

// Reads the combo and the depth at the moment of the call. fallBackToMilling relies on this:
// called again after the switch, the same method yields a request with machiningModel 1.
Drill2DRecommendParams Drill2DSchemeItemWgt::buildRecommendParams() const
{
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    Drill2DRecommendParams params;
    params.materialId = project.stStockInfo.materialobj.materialId;
    params.chuckDiameters = project.lstClamDiameter;
    params.machiningModel = methodCombo->currentIndex();
    params.minHoleDiameter = m_dMinDiameter;
    params.machiningDepth = tipDepth->getValue();
    return params;
}

// Only NoMatchingTool leads to milling, and only under a policy that lets the user be told. For
// example, NoMatchingTool with Immediate gives true, but with Silent it gives false, so a quiet
// refresh does not change the method. Success without a usable tool gives false as well.
bool Drill2DSchemeItemWgt::shouldFallbackDrillToMilling(const ToolRecommendationResponse& response,
                                                        ToolRecommendationNotifyPolicy policy) const
{
    if (response.status == ToolRecommendationStatus::Success && recommendedACutter(response))
        return false;
    if (response.status != ToolRecommendationStatus::NoMatchingTool)
        return false;
    return policy != ToolRecommendationNotifyPolicy::Silent &&
           policy != ToolRecommendationNotifyPolicy::Suppressed;
}

void Drill2DSchemeItemWgt::refreshTool(ToolApplyMode mode, ToolRecommendationNotifyPolicy policy)
{
    if (!hasSelectedObjects()) {
        clearToolSlot();
        return;
    }
    const Drill2DRecommendParams params = buildRecommendParams();
    const ToolRecommendationResponse response = drillRecommender()(params);
    // Checking for method 0 keeps a failed milling request from falling back again.
    if (params.machiningModel == 0 && shouldFallbackDrillToMilling(response, policy)) {
        fallBackToMilling(response, policy);
        return;
    }
    // The tool passes through a local copy: putIntoSlot works on it and setCurrentTool then stores
    // the outcome in the card.
    Tool slot = currentTool();
    putIntoSlot(toolSlot(), response, slot, mode);
    setCurrentTool(slot);
    ToolRecommendationNotifier::notify(this, response, policy);
}

// Takes the response by value because the text about the switch is added to it before it is shown.
// The user can get two notices, first that no drill bit fits and then the outcome for milling. The
// milling answer is applied without another fallback check, so the method runs once per refresh.
void Drill2DSchemeItemWgt::fallBackToMilling(ToolRecommendationResponse response,
                                             ToolRecommendationNotifyPolicy policy)
{
    clearToolSlot();
    sayTurnedToMilling(response, tr("\nSwitched to milling."));
    ToolRecommendationNotifier::notify(this, response, policy);
    // The switch has to precede the next request, which takes its method from the combo.
    switchMachiningModelToMilling();
    const ToolRecommendationResponse milling = drillRecommender()(buildRecommendParams());
    Tool slot = currentTool();
    ToolSlotHelper::applyFresh(toolSlot(), milling, slot);
    setCurrentTool(slot);
    ToolRecommendationNotifier::notify(this, milling, policy);
}

void Drill2DSchemeItemWgt::switchMachiningModelToMilling()
{
    // Done quietly, because sltMachiningModelChanged would start a refresh of its own besides the
    // request fallBackToMilling is about to make.
    setMachiningModelQuietly(1);
}
