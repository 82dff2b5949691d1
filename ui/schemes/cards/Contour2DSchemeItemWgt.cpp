/*
 * Turns a contour's depths, side and chosen outlines into a recommendation request and puts the
 * answer into the card's single tool slot. Edits in the form go through the handlers set up in
 * initConnections to the base class, and refreshTool builds the request from the fields, the
 * project and the two outline measures. The slot widget, the current tool and the saved tool list
 * are kept in agreement after each refresh. Restoring a record runs between beginLoading and
 * finishLoading, so filling the fields does not ask for a new tool. The cut-through switch decides
 * whether the end depth comes from the field or from the stock.
 */
#include "ui/schemes/cards/Contour2DSchemeItemWgt.h"

#include "ui/schemes/cards/CardFormParts.h"

#include "project/ProjectManager.h"
#include "recommend/Graph2DRecommendParams.h"
#include "recommend/strategies/Graph2DToolStrategy.h"
#include "recommend/ui/ToolRecommendationNotifier.h"
#include "recommend/ui/ToolSlotHelper.h"
#include "scene/Scene.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "widgets/CusComboBox.h"
#include "widgets/UnitDoubleSpinBox.h"
#include "workspace/Interaction.h"
#include "workspace/commands/WorkspaceServices.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Used for a new card and again when cut-through is switched off.
constexpr double contourDefaultEndDepth = 3.0;

// Holds the recommender shared by all cards of this class. It is returned by reference because
// setRecommender assigns through it, and the static is set to the default rules on first use.
Contour2DSchemeItemWgt::Recommender& contourRecommender()
{
    static Contour2DSchemeItemWgt::Recommender installed = &Graph2DToolStrategy::recommendContour;
    return installed;
}

} // namespace

// The form must exist before any value is set. The tools passed in are only a starting point: the
// recommendation run by the apply ends in syncToolStateAfterRefresh, which replaces the list with
// the tool shown or empties it.
Contour2DSchemeItemWgt::Contour2DSchemeItemWgt(const QString& title, const int& objCount,
                                               const std::vector<std::string>& objIds,
                                               const QList<Tool>& tools, Interaction* facade,
                                               QWidget* parent)
    : SchemeItemCardBase(title, objCount, objIds, facade, parent)
{
    setUpTwoDForm("Contour2DSchemeItemWgt", QSize(284, 370), QSize(284, 360), 380);
    buildForm();
    endDepth->setValue(contourDefaultEndDepth);
    m_lstTools = tools;
    // The values go in before the connections exist, so only the apply's
    // own recommendation runs.
    setSchemeItemInfo(objCount, objIds, tools, 0.0, contourDefaultEndDepth, false, true,
                      ContourPosition(0));
    initConnections();
    setChooseType(CardObjects);
    applyCutThroughUiState(cutThroughSwitch->isChecked());
}

// A replacement counts for later requests of existing cards too. Slots that are already filled
// keep their tool until their next refresh.
void Contour2DSchemeItemWgt::setRecommender(Recommender replacement)
{
    contourRecommender() =
        replacement ? std::move(replacement) : Recommender(&Graph2DToolStrategy::recommendContour);
}

void Contour2DSchemeItemWgt::buildForm()
{
    QVBoxLayout* column = bodyLayout();
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    QWidget* host = body();

    auto* depths = new QVBoxLayout();
    depths->setObjectName(QStringLiteral("verticalLayout_5"));
    depths->setSpacing(12);
    startDepth = cardform::depthField(host, depths, "label_start_depth", tr("Start Depth"),
                                      "lineEdit_start_depth");
    endDepth = cardform::depthField(host, depths, "label_end_depth", tr("End Depth"),
                                    "lineEdit_end_depth");
    column->addLayout(depths);

    auto* sides = new QVBoxLayout();
    sides->setObjectName(QStringLiteral("verticalLayout_3"));
    sides->setSpacing(12);
    auto* sideLabel = new QLabel(tr("Direction of contour machining"), host);
    sideLabel->setObjectName(QStringLiteral("label_3"));
    sideCombo = new CusComboBox(host);
    sideCombo->setObjectName(QStringLiteral("comboBox"));
    // The order of the entries is a contract: the index is cast to and from ContourPosition, saved
    // in the record, and read as 0 for outside and 1 for inside when the outlines are measured.
    sideCombo->addItem(tr("Outside"));
    sideCombo->addItem(tr("Inside"));
    sideCombo->addItem(tr("On Vector"));
    sides->addWidget(sideLabel);
    sides->addWidget(sideCombo);
    column->addLayout(sides);

    tabSwitch = cardform::switchRow(host, column, "horizontalLayout", "label_enable_tab",
                                    tr("Enable Tab"), "chkSwitch_enable_tab");
    cutThroughSwitch = cardform::switchRow(host, column, "horizontalLayout_2", "label_enable_tcut",
                                           tr("Cut Through"), "chkSwitch_enable_tcut");
    {
        const QSignalBlocker quiet(cutThroughSwitch);
        cutThroughSwitch->setChecked(true);
    }
    addSingleToolSlot();
}

void Contour2DSchemeItemWgt::initConnections()
{
    // A change in the slot reduces the list to that one tool, so the saved record names the tool
    // the user sees.
    connect(toolSlot(), &CutterCmbWgt::sigCutterChanged, this, [this](const Tool& picked) {
        setCurrentTool(picked);
        m_lstTools = {picked};
    });
    // The depths, the side and cut-through are connected because they affect the request. The tab
    // switch is not: tabs are no part of the request, and the record reads the switch directly.
    const auto depthChanged = [this] { recommendationInputChanged(); };
    connect(startDepth, QOverload<double>::of(&UnitDoubleSpinBox::valueChanged), this,
            depthChanged);
    connect(endDepth, QOverload<double>::of(&UnitDoubleSpinBox::valueChanged), this, depthChanged);
    connect(sideCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { onContourPositionOrConstraintsChanged(); });
    connect(cutThroughSwitch, &QCheckBox::toggled, this,
            &Contour2DSchemeItemWgt::on_chkSwitch_enable_tcut_toggled);
}

// Switched on, the field is locked and shows the stock height; switched off, it is editable and
// starts again at the default, so an earlier typed depth is not brought back. With a stock of 20,
// on shows 20 and off shows 3.
void Contour2DSchemeItemWgt::applyCutThroughUiState(bool on)
{
    endDepth->setEnabled(!on);
    // Without the blocker the new value would trigger depthChanged and a recommendation of its
    // own, on top of the one the toggle handler asks for.
    const QSignalBlocker quiet(endDepth);
    endDepth->setValue(on ? cardform::projectStockHeight() : contourDefaultEndDepth);
}

void Contour2DSchemeItemWgt::on_chkSwitch_enable_tcut_toggled(bool checked)
{
    applyCutThroughUiState(checked);
    recommendationInputChanged();
}

// Each value goes into its widget, from which the request and the record are later read. After
// initConnections these setters can run the change handlers, so the order of the steps matters.
void Contour2DSchemeItemWgt::setSchemeItemInfo(const int& objCount,
                                               const std::vector<std::string>& objIds,
                                               const QList<Tool>& tools, double start, double end,
                                               bool enableTab, bool cutThrough,
                                               ContourPosition position)
{
    m_nObjCount = objCount;
    // A caller may pass the card's own list, which then needs no copying.
    if (&objIds != &m_vecObjIds)
        m_vecObjIds = objIds;
    m_lstTools = tools;
    startDepth->setValue(start);
    tabSwitch->setChecked(enableTab);
    cutThroughSwitch->setChecked(cutThrough);
    sideCombo->setCurrentIndex(static_cast<int>(position));
    // The end depth comes after the switch, because the toggle handler overwrites the field. For a
    // record with cut-through off and an end depth of 5, the toggle writes 3 and this step then
    // puts 5 in its place.
    if (cutThrough) {
        applyCutThroughUiState(true);
    } else {
        endDepth->setEnabled(true);
        endDepth->setValue(end);
    }
    // The copy gives setObjects an argument that stays the same even if the member is rewritten
    // during the call.
    const std::vector<std::string> ids = m_vecObjIds;
    setObjects(ids, m_nObjCount);
    if (!isLoading())
        refreshToolIfDirty(true, ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
    updateTotalHeight();
}

// The record's first tool is the one handed to finishLoading for the slot; an empty list gives a
// default Tool.
void Contour2DSchemeItemWgt::setSchemeItemInfo(const Contour2DSchemeItemInfo& info)
{
    beginLoading(info.lstSelectMashID, info.nSelectObjCount, info.lstTools);
    const Tool first = info.lstTools.isEmpty() ? Tool() : info.lstTools.first();
    setSchemeItemInfo(info.nSelectObjCount, info.lstSelectMashID, info.lstTools, info.startDepth,
                      info.endDepth, info.enableTab, info.cutThrough,
                      ContourPosition(info.contourPosition));
    // The saved measures are taken over as they are. The side handler returns while loading, so
    // restoring the side does not measure the outlines again.
    m_fMinCornerRadius = info.minCornerRadius;
    m_fMinLineSpacing = info.minLineSpacing;
    finishLoading(first, ApplyAndRestore);
}

// Reads the widgets, not the request. With cut-through on, the saved end depth is therefore the
// stock height last written into the field.
Contour2DSchemeItemInfo Contour2DSchemeItemWgt::getSchemeItemInfo() const
{
    Contour2DSchemeItemInfo info;
    info.nSelectObjCount = objectCount();
    info.lstSelectMashID = objectIds();
    info.lstTools = m_lstTools;
    info.startDepth = startDepth->getValue();
    info.endDepth = endDepth->getValue();
    info.enableTab = tabSwitch->isChecked();
    info.cutThrough = cutThroughSwitch->isChecked();
    info.contourPosition = sideCombo->currentIndex();
    info.minCornerRadius = m_fMinCornerRadius;
    info.minLineSpacing = m_fMinLineSpacing;
    return info;
}

void Contour2DSchemeItemWgt::markToolsDirty()
{
    // With cut-through off nothing is applied here, since that would reset a typed end depth to
    // the default.
    if (cutThroughSwitch->isChecked())
        applyCutThroughUiState(true);
    SchemeItemCardBase::markToolsDirty();
}

// An empty list empties the saved tools but leaves the current tool as it was.
void Contour2DSchemeItemWgt::sltToolsChanged(QList<Tool> lstTools)
{
    m_lstTools = lstTools;
    if (!lstTools.isEmpty())
        setCurrentTool(lstTools.first());
}

// Reads the stock directly when cutting through, so the request has the present height even if the
// field was filled before the stock changed.
double Contour2DSchemeItemWgt::resolveMachiningEndDepth() const
{
    return cutThroughSwitch->isChecked() ? cardform::projectStockHeight() : endDepth->getValue();
}

// The list is emptied with the slot; otherwise getSchemeItemInfo would save a tool the card no
// longer shows.
void Contour2DSchemeItemWgt::clearToolSlot()
{
    SchemeItemCardBase::clearToolSlot();
    m_lstTools.clear();
}

// Without chosen objects there is nothing to ask about, so the slot is emptied and no notice is
// given. Otherwise the request is built, answered and shown, and the notice comes last, when the
// card already holds its final tool.
void Contour2DSchemeItemWgt::refreshTool(ToolApplyMode mode, ToolRecommendationNotifyPolicy policy)
{
    if (!hasSelectedObjects()) {
        clearToolSlot();
        return;
    }
    Graph2DRecommendParams params;
    params.toolpathName = itemTitle();
    params.startDepth = startDepth->getValue();
    params.machiningEndDepth = resolveMachiningEndDepth();
    params.minCornerRadius = m_fMinCornerRadius;
    params.minLineSpacing = m_fMinLineSpacing;
    params.objectIds = objectIds();
    Graph2DToolStrategy::fillProjectContext(params);
    const ToolRecommendationResponse response = contourRecommender()(params);
    Tool slot = currentTool();
    putIntoSlot(toolSlot(), response, slot, mode);
    setCurrentTool(slot);
    syncToolStateAfterRefresh();
    ToolRecommendationNotifier::notify(this, response, policy);
}

// The slot widget has the last word. If it shows a selection that can be saved, this becomes the
// current tool and the only one in the list; if not, all three are emptied together.
void Contour2DSchemeItemWgt::syncToolStateAfterRefresh()
{
    const Tool shown = toolSlot()->getCurrentTool();
    if (ToolSlotHelper::isPersistedSelection(shown)) {
        setCurrentTool(shown);
        m_lstTools = {shown};
        return;
    }
    clearToolSlot();
}

// Stores -1 for both measures when there are no meshes, no facade, or a side other than outside
// and inside. Index 0 measures with outside true, index 1 with outside false, and index 2, on the
// vector, gives -1 and -1.
void Contour2DSchemeItemWgt::updateContourFeatureMeasures(const std::vector<Mesh*>& meshes)
{
    Interaction* facade = this->facade();
    if (meshes.empty() || !facade) {
        m_fMinCornerRadius = -1.0f;
        m_fMinLineSpacing = -1.0f;
        return;
    }
    const int side = sideCombo->currentIndex();
    if (side == 0 || side == 1) {
        const bool outside = side == 0;
        m_fMinCornerRadius = facade->detectRoundCorner_2D(meshes, outside);
        m_fMinLineSpacing = facade->detectNarrowDist_2D(meshes, outside);
    } else {
        m_fMinCornerRadius = -1.0f;
        m_fMinLineSpacing = -1.0f;
    }
}

// The measures depend on the side, so they are taken again before the recommendation that reads
// them.
void Contour2DSchemeItemWgt::onContourPositionOrConstraintsChanged()
{
    if (isLoading() || !hasSelectedObjects())
        return;
    updateContourFeatureMeasures(chosenMeshes());
    recommendationInputChanged();
}

// An empty scene selection leaves the earlier measures standing.
void Contour2DSchemeItemWgt::sltOnChooseObjEnded(bool bContour)
{
    const std::vector<Mesh*> selected = sceneSelection();
    if (!selected.empty())
        updateContourFeatureMeasures(selected);
    emit sigEndChooseObj(bContour);
    // Runs once control is back in the event loop, after directly connected receivers of the
    // signal have finished. With the card as context, the call is dropped if the card is destroyed
    // first.
    QTimer::singleShot(0, this, [this] { recommendationInputChanged(); });
}

// The measures belong to the outlines just removed and must not reach the next request. The signal
// comes last, so receivers find the card already emptied.
void Contour2DSchemeItemWgt::choiceCleared()
{
    m_fMinCornerRadius = -1.0f;
    m_fMinLineSpacing = -1.0f;
    clearToolSlot();
    emit sigClearChooseObj();
}
