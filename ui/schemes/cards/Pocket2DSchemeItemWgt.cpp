/*
 * Builds the card of one 2D pocket and keeps its tool slots in step with a recommendation. A
 * refresh ends in refreshTool, which packs the card's values into parameters, asks the recommender
 * shared by these cards and hands the answer to applyPocketRecommendation. There the answer is
 * mapped onto two positions, main and clean-up, and fillSlot writes them into the slots of the
 * tool list. m_lstTools mirrors those slots: a saved record is filled from it and the next
 * recommendation is compared with it. The corner radius and line spacing must be set before a
 * refresh, because refreshTool reads them without measuring.
 */
#include "ui/schemes/cards/Pocket2DSchemeItemWgt.h"

#include "ui/schemes/cards/CardFormParts.h"

#include "recommend/Graph2DRecommendParams.h"
#include "recommend/strategies/Graph2DToolStrategy.h"
#include "recommend/ui/ToolRecommendationNotifier.h"
#include "recommend/ui/ToolSlotHelper.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/schemes/base/ToolListWgt.h"
#include "widgets/UnitDoubleSpinBox.h"
#include "workspace/Interaction.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A result belongs to a position when either its role or its operation matches, so a response that
// fills in one of the two is still placed.
const QString pocketMainRole = QStringLiteral("roughing_main_tool");
const QString pocketMainOperation = QStringLiteral("2d_pocket_roughing");
const QString pocketCleanupRole = QStringLiteral("cleanup_small_tool");
const QString pocketCleanupOperation = QStringLiteral("2d_pocket_cleanup");

// Hands out a reference so that setRecommender can replace the function in place. There is one for
// the whole process, so a replacement reaches cards that already exist.
Pocket2DSchemeItemWgt::Recommender& pocketRecommender()
{
    static Pocket2DSchemeItemWgt::Recommender installed = &Graph2DToolStrategy::recommendPocket;
    return installed;
}

// The new field belongs to its parent widget; the returned pointer is for reading and connecting
// and must not be deleted by the caller.
UnitDoubleSpinBox* pocketDepthBlock(QWidget* parent, QVBoxLayout* column, const char* blockName,
                                    const char* labelName, const QString& text,
                                    const char* fieldName)
{
    auto* field = new UnitDoubleSpinBox(parent);
    field->setObjectName(QLatin1String(fieldName));
    field->setFixedHeight(32);
    field->setDecimals(3);
    cardform::fixCaption(
        cardform::labelledBlock(parent, column, blockName, labelName, text, field).label);
    return field;
}

// Tools are compared by id alone, first with the recommended tool and then with its alternatives,
// so a tool whose other data was edited still counts as offered.
bool offers(const RecommendedToolResult& result, const Tool& tool)
{
    if (result.tool.getId() == tool.getId())
        return true;
    return std::any_of(
        result.alternatives.begin(), result.alternatives.end(),
        [&tool](const Tool& candidate) { return candidate.getId() == tool.getId(); });
}

} // namespace

// The values are set before initConnections, so filling the fields does not report itself as an
// edit and ask for another recommendation. buildForm has to come before both, since it creates the
// widgets they use.
Pocket2DSchemeItemWgt::Pocket2DSchemeItemWgt(const QString& title, const int& objCount,
                                             const std::vector<std::string>& objIds,
                                             const QList<Tool>& initialTools, Interaction* facade,
                                             QWidget* parent)
    : SchemeItemCardBase(title, objCount, objIds, facade, parent)
{
    setUpTwoDForm("Pocket2DSchemeItemWgt", QSize(284, 332), QSize(284, 332), 600);
    buildForm();
    endDepth->setValue(3.0);
    tools->ensureFixedSlots(1);
    setSchemeItemInfo(objCount, objIds, initialTools, 0.0, 3.0);
    initConnections();
    setChooseType(Card2DPocket);
}

// An empty std::function throws when called, so a null replacement is turned into the default here
// and refreshTool can call without a check.
void Pocket2DSchemeItemWgt::setRecommender(Recommender replacement)
{
    pocketRecommender() =
        replacement ? std::move(replacement) : Recommender(&Graph2DToolStrategy::recommendPocket);
}

void Pocket2DSchemeItemWgt::buildForm()
{
    QVBoxLayout* column = bodyLayout();
    auto* depths = new QWidget(body());
    depths->setObjectName(QStringLiteral("widget_2"));
    depths->setMinimumHeight(130);
    depths->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* depthColumn = new QVBoxLayout(depths);
    depthColumn->setSpacing(7);
    depthColumn->setContentsMargins(0, 0, 0, 0);
    startDepth = pocketDepthBlock(depths, depthColumn, "wgt_start_depth", "label_start_depth",
                                  tr("Start Depth"), "lineEdit_start_depth");
    endDepth = pocketDepthBlock(depths, depthColumn, "wgt_end_depth", "label_end_depth",
                                tr("End Depth"), "lineEdit_end_depth");
    column->addWidget(depths);
    addRecommendButton();
    tools = new ToolListWgt(body());
    tools->setObjectName(QStringLiteral("widget_tool"));
    tools->setVisibleNewCutterDelButton(true);
    tools->setVisibleBtnAddKnifeTool(true);
    column->addWidget(tools);
}

// Both depth fields share one handler: a changed depth is an input of the recommendation, not just
// a value to save.
void Pocket2DSchemeItemWgt::initConnections()
{
    connect(tools, &ToolListWgt::sigHeightChanged, this,
            &SchemeItemCardBase::sltToolListHeightChanged);
    connect(tools, &ToolListWgt::sigToolsChanged, this, &Pocket2DSchemeItemWgt::sltToolsChanged);
    connect(tools, &ToolListWgt::sigIsShowCutterPath, this,
            &Pocket2DSchemeItemWgt::sigIsShowCutterPath);
    const auto depthChanged = [this] { recommendationInputChanged(); };
    connect(startDepth, QOverload<double>::of(&UnitDoubleSpinBox::valueChanged), this,
            depthChanged);
    connect(endDepth, QOverload<double>::of(&UnitDoubleSpinBox::valueChanged), this, depthChanged);
}

// The address checks skip copying a member onto itself when the caller passes the card's own
// lists. During the loading of a record no recommendation is asked for here, because the record's
// remaining values are not in place yet.
void Pocket2DSchemeItemWgt::setSchemeItemInfo(const int& objCount,
                                              const std::vector<std::string>& objIds,
                                              const QList<Tool>& given, double start, double end)
{
    m_nObjCount = objCount;
    if (&objIds != &m_vecObjIds)
        m_vecObjIds = objIds;
    if (&given != &m_lstTools)
        m_lstTools = given;
    // As text in the C locale, the way the fields read typed values.
    startDepth->setText(QString::number(start, 'g', 6));
    // Six significant digits are kept, so 12.34567 goes in as "12.3457" and 3.0 as "3".
    endDepth->setText(QString::number(end, 'g', 6));
    setObjects(m_vecObjIds, m_nObjCount);
    if (!isLoading())
        refreshToolIfDirty(true, ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
    updateTotalHeight();
}

// beginLoading comes first so that the nested call does not recommend afresh and lose the saved
// tools. The same-size flag, corner radius and line spacing follow, and the refresh comes last
// because it reads the two measurements.
void Pocket2DSchemeItemWgt::setSchemeItemInfo(const Pocket2DSchemeItemInfo& info)
{
    beginLoading(info.lstSelectMashID, info.nSelectObjCount, info.lstTools);
    setSchemeItemInfo(info.nSelectObjCount, info.lstSelectMashID, info.lstTools, info.startDepth,
                      info.endDepth);
    chooser()->setSameDiameter(info.sameSize);
    m_fMinCornerRadius = info.minCornerRadius;
    m_fMinLineSpacing = info.minLineSpacing;
    finishLoading(Tool(), ApplyAndRestore);
    // Silent, because opening a saved card is not a request the user should get a message for.
    refreshToolIfDirty(true, ApplyAndRestore, ToolRecommendationNotifyPolicy::Silent);
}

Pocket2DSchemeItemInfo Pocket2DSchemeItemWgt::getSchemeItemInfo() const
{
    Pocket2DSchemeItemInfo info;
    info.nSelectObjCount = objectCount();
    info.lstSelectMashID = objectIds();
    info.lstTools = m_lstTools;
    info.startDepth = startDepth->getValue();
    info.endDepth = endDepth->getValue();
    info.sameSize = chooser()->getSameDiameter();
    info.minCornerRadius = m_fMinCornerRadius;
    info.minLineSpacing = m_fMinLineSpacing;
    return info;
}

void Pocket2DSchemeItemWgt::markToolsDirty()
{
    // The base only flags a card without a single slot; the list refreshes
    // here, keeping the user's tools.
    SchemeItemCardBase::markToolsDirty();
    refreshToolIfDirty(true, ApplyAndRestore, ToolRecommendationNotifyPolicy::Immediate);
}

// The first argument is false here, unlike in the other refreshes of this card, and the earlier
// tools are restored, so showing the card does not count as a new choice.
void Pocket2DSchemeItemWgt::showEvent(QShowEvent* event)
{
    SchemeItemCardBase::showEvent(event);
    refreshToolIfDirty(false, ApplyAndRestore, ToolRecommendationNotifyPolicy::Silent);
}

void Pocket2DSchemeItemWgt::sltVisibilityChanged(bool isVisible)
{
    Q_UNUSED(isVisible)
}

void Pocket2DSchemeItemWgt::sltToolsChanged(QList<Tool> lstTools)
{
    m_lstTools = lstTools;
}

// Measures the shapes, tells the listeners and then recommends afresh. Without a workspace or
// scene the earlier measurements stay as they are.
void Pocket2DSchemeItemWgt::sltOnChooseObjEnded(bool bContour)
{
    if (Interaction* facade = this->facade(); facade && facade->getScene()) {
        // What was chosen: the scene's selection, or the button's ids when
        // the choice left nothing selected.
        std::vector<Mesh*> meshes = sceneSelection();
        if (meshes.empty())
            meshes = chosenMeshes();
        m_fMinCornerRadius = facade->detectRoundCorner_2D(meshes, false);
        m_fMinLineSpacing = facade->detectNarrowDist_2D(meshes, false);
    }
    emit sigEndChooseObj(bContour);
    // Posted to the event loop, so the handlers of the signal and the code that ended the choice
    // finish before the tools change. With the card as context the call is dropped if the card is
    // destroyed first.
    QTimer::singleShot(0, this, [this] {
        refreshToolIfDirty(true, ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
    });
}

void Pocket2DSchemeItemWgt::sltOnChooseObjEnded()
{
    sltOnChooseObjEnded(false);
}

// Minus one is the value both measurements have on a new card. They and the tools are reset before
// the signal, so a listener that reads the card finds it already empty.
void Pocket2DSchemeItemWgt::choiceCleared()
{
    m_fMinCornerRadius = -1.0f;
    m_fMinLineSpacing = -1.0f;
    clearToolSlot();
    emit sigClearChooseObj();
}

// One blank slot stays, so the card still has a place for a tool. Emptying m_lstTools after the
// reset also drops anything sltToolsChanged stored meanwhile.
void Pocket2DSchemeItemWgt::clearToolSlot()
{
    tools->resetFixedSlots(1);
    m_lstTools.clear();
    Tool scratch;
    ToolSlotHelper::clearSlot(tools->getIndexCutter(0), scratch);
}

// Without shapes there is nothing to ask about, so the slots are emptied and no message is raised.
// Otherwise the answer is applied before the notifier runs, so the card already shows the new
// tools when a message appears.
void Pocket2DSchemeItemWgt::refreshTool(ToolApplyMode mode, ToolRecommendationNotifyPolicy policy)
{
    if (!hasSelectedObjects()) {
        clearToolSlot();
        return;
    }
    Graph2DRecommendParams params;
    params.toolpathName = itemTitle();
    params.startDepth = startDepth->getValue();
    params.machiningEndDepth = endDepth->getValue();
    params.minCornerRadius = m_fMinCornerRadius;
    params.minLineSpacing = m_fMinLineSpacing;
    params.objectIds = objectIds();
    Graph2DToolStrategy::fillProjectContext(params);
    const ToolRecommendationResponse response = pocketRecommender()(params);
    applyPocketRecommendation(response, mode);
    ToolRecommendationNotifier::notify(this, response, policy);
}

// When several results fit one position the last one wins. The main test runs first, so a result
// with the clean-up role but the operation "2d_pocket_roughing" lands in position 0. Results that
// match neither are ignored.
std::array<RecommendedToolResult, 2>
Pocket2DSchemeItemWgt::buildPocketToolSlots(const ToolRecommendationResponse& response)
{
    std::array<RecommendedToolResult, 2> positions{RecommendedToolResult{Tool(), {}, {}, {}},
                                                   RecommendedToolResult{Tool(), {}, {}, {}}};
    // An empty id marks a position no result has filled; applyPocketRecommendation tests for it.
    positions[0].tool.setId(QString());
    positions[1].tool.setId(QString());
    for (const RecommendedToolResult& result : response.results) {
        if (result.role == pocketMainRole || result.operation == pocketMainOperation)
            positions[0] = result;
        else if (result.role == pocketCleanupRole || result.operation == pocketCleanupOperation)
            positions[1] = result;
    }
    return positions;
}

// The tool is taken by value, so nothing done to it here reaches the caller's list. The slot is
// read back after filling, because what it finally holds decides whether it is blanked and whether
// m_lstTools gets an entry; the list can therefore be shorter than the row of slots.
void Pocket2DSchemeItemWgt::fillSlot(CutterCmbWgt* slot, const RecommendedToolResult& result,
                                     Tool tool, ToolApplyMode mode)
{
    putIntoSlot(slot, result, tool, mode);
    if (!ToolSlotHelper::isPersistedSelection(slot->getCurrentTool()))
        ToolSlotHelper::clearSlot(slot, tool);
    if (ToolSlotHelper::isValidTool(slot->getCurrentTool()))
        m_lstTools.append(slot->getCurrentTool());
}

// Works in two ways. A fresh apply, or one with no earlier tool worth keeping, makes one slot for
// each valid position. Otherwise there is one slot for each kept tool, and the recommendation
// supplies what surrounds it.
void Pocket2DSchemeItemWgt::applyPocketRecommendation(const ToolRecommendationResponse& response,
                                                      ToolApplyMode mode)
{
    std::array<RecommendedToolResult, 2> positions = buildPocketToolSlots(response);
    // A copy, because m_lstTools is emptied and refilled below while the earlier tools are still
    // being read.
    const QList<Tool> prev = m_lstTools;

    // Earlier choices the new recommendation still offers are adopted.
    if (mode == ApplyAndRestore && prev.size() >= 2) {
        // Example: earlier tools A and B, main recommendation M with A among its alternatives,
        // clean-up position empty. A replaces M in position 0, and B goes into position 1 because
        // nothing there competes with it.
        for (int p = 0; p < 2; ++p) {
            const Tool& earlier = prev[p];
            if (!ToolSlotHelper::isPersistedSelection(earlier))
                continue;
            RecommendedToolResult& result = positions[std::size_t(p)];
            if (result.tool.getId().isEmpty() && result.alternatives.isEmpty()) {
                result.tool = earlier;
                continue;
            }
            const auto match = std::find_if(
                result.alternatives.begin(), result.alternatives.end(),
                [&earlier](const Tool& candidate) { return candidate.getId() == earlier.getId(); });
            if (match != result.alternatives.end())
                result.tool = earlier;
            // Even an earlier tool that is not offered is better than a position without a valid
            // tool.
            if (!ToolSlotHelper::isValidTool(result.tool))
                result.tool = earlier;
        }
    }

    QList<Tool> kept;
    for (const Tool& tool : prev)
        if (ToolSlotHelper::isValidTool(tool) || ToolSlotHelper::isPersistedSelection(tool))
            kept.append(tool);

    if (mode == ApplyFresh || kept.isEmpty()) {
        // Holds positions, not slots: if just the clean-up position is valid, the list is {1}, and
        // slot 0 shows the clean-up tool together with the second earlier tool.
        std::vector<int> valid;
        for (int p = 0; p < 2; ++p)
            if (ToolSlotHelper::isValidTool(positions[std::size_t(p)].tool))
                valid.push_back(p);
        // At least one slot remains, which is blanked below when nothing valid was recommended.
        tools->resetFixedSlots(std::max(1, int(valid.size())));
        m_lstTools.clear();
        if (valid.empty()) {
            Tool scratch;
            ToolSlotHelper::clearSlot(tools->getIndexCutter(0), scratch);
            return;
        }
        int j = 0;
        for (const int p : valid) {
            CutterCmbWgt* slot = tools->getIndexCutter(j);
            if (!slot)
                continue;
            fillSlot(slot, positions[std::size_t(p)], p < prev.size() ? prev[p] : Tool(), mode);
            ++j;
        }
        return;
    }

    tools->resetFixedSlots(kept.size());
    m_lstTools.clear();
    for (int j = 0; j < kept.size(); ++j) {
        CutterCmbWgt* slot = tools->getIndexCutter(j);
        if (!slot)
            continue;
        const Tool& tool = kept[j];
        const RecommendedToolResult* chosen = nullptr;
        // A kept tool is looked for in its own position first and then in the other one, so a main
        // tool and a clean-up tool that changed places still get the matching alternatives.
        if (j < 2 && offers(positions[std::size_t(j)], tool))
            chosen = &positions[std::size_t(j)];
        for (int other = 0; !chosen && other < 2; ++other)
            if (other != j && offers(positions[std::size_t(other)], tool))
                chosen = &positions[std::size_t(other)];
        // Offered nowhere: the first two slots use their own position, and further slots the main
        // one.
        if (!chosen)
            chosen = j < 2 ? &positions[std::size_t(j)] : &positions[0];
        fillSlot(slot, *chosen, tool, ApplyAndRestore);
    }
}
