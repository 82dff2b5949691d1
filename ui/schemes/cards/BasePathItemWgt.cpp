#include "ui/schemes/cards/BasePathItemWgt.h"

#include "model/CutterChoice.h"

#include "recommend/RecommendedToolValidity.h"

#include "project/ProjectManager.h"
#include "recommend/ToolRecommendationAPI.h"
#include "recommend/strategies/ReliefFinishingChoice.h"
#include "recommend/strategies/ReliefFinishingToolStrategy.h"
#include "recommend/ui/ColletRemedy.h"
#include "recommend/ui/ToolRecommendationNotifier.h"
#include "recommend/ui/ToolRecommendationSession.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/schemes/base/ToolListWgt.h"
#include "ui/schemes/cards/PathControlHeaderWgt.h"
#include "widgets/MyMessageBox.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The card's height beyond its header and body.
constexpr int reliefHeightPad = 2;

ToolRecommendationResponse askRuleSet(const QString& title, const QString& stage)
{
    return ToolRecommendationAPI::recommend(title, stage, QString());
}

QList<RecommendedToolResult> finishingRules(const QList<double>& clamps, const QString& materialId)
{
    return ReliefFinishingToolStrategy().getRecommendations(clamps, materialId);
}

BasePathItemWgt::RecommendationSource& source()
{
    static BasePathItemWgt::RecommendationSource installed = askRuleSet;
    return installed;
}

BasePathItemWgt::FinishingSource& finishingSource()
{
    static BasePathItemWgt::FinishingSource installed = finishingRules;
    return installed;
}

QList<Tool> toolsOf(const QList<RecommendedToolResult>& results)
{
    QList<Tool> out;
    for (const RecommendedToolResult& result : results)
        out.append(result.tool);
    return out;
}

} // namespace

BasePathItemWgt::BasePathItemWgt(const QString& title, const int& objectCount,
                                 const std::vector<std::string>& meshIds,
                                 const QList<Tool>& initialTools, Interaction* facade,
                                 QWidget* parent)
    : SchemeItemCardBase(title, objectCount, meshIds, facade, parent)
{
    setObjectName(QStringLiteral("BasePathItemWgt"));
    resize(302, 169);
    buildForm();
    setBaseSchemeItemInfo(objectCount, meshIds, initialTools);
    __InitConnections();
    setChooseType(CardObjects);
}

void BasePathItemWgt::buildForm()
{
    outerLayout()->setObjectName(QStringLiteral("verticalLayout_2"));
    QVBoxLayout* column = bodyLayout();
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(12);
    column->setContentsMargins(16, style()->pixelMetric(QStyle::PM_LayoutTopMargin), 16, 20);
    setHeightPad(reliefHeightPad);

    auto* buttonRow = new QHBoxLayout();
    buttonRow->setObjectName(QStringLiteral("horizontalLayout"));
    btnRecommendTool = new QPushButton(tr("Recommended tools"), body());
    btnRecommendTool->setObjectName(QStringLiteral("btn_RecommendTool"));
    btnRecommendTool->setMinimumSize(200, 30);
    buttonRow->addWidget(btnRecommendTool);
    column->addLayout(buttonRow);

    tools = new ToolListWgt(body());
    tools->setObjectName(QStringLiteral("widget_tool"));
    tools->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column->addWidget(tools);
}

void BasePathItemWgt::__InitConnections()
{
    // A relief card asks to be deleted without touching the current
    // operation: it owns none.
    disconnect(header(), &PathControlHeaderWgt::sigDeleteClicked, this,
               &SchemeItemCardBase::sltDeleteClicked);
    connect(header(), &PathControlHeaderWgt::sigDeleteClicked, this,
            &SchemeItemCardBase::sigDeleteWdg);
    connect(tools, &ToolListWgt::sigHeightChanged, this,
            &SchemeItemCardBase::sltToolListHeightChanged);
    connect(tools, &ToolListWgt::sigToolsChanged, this, &BasePathItemWgt::sltToolsChanged);
    connect(btnRecommendTool, &QPushButton::clicked, this,
            &BasePathItemWgt::on_btn_RecommendTool_clicked);
}

void BasePathItemWgt::setRecommendationSource(RecommendationSource replacement)
{
    source() = replacement ? std::move(replacement) : RecommendationSource(askRuleSet);
}

void BasePathItemWgt::setFinishingSource(FinishingSource replacement)
{
    finishingSource() = replacement ? std::move(replacement) : FinishingSource(finishingRules);
}

void BasePathItemWgt::on_btn_RecommendTool_clicked()
{
    if (objectCount() < 1) {
        MyMessageBox::warning(this, tr("Warning"), tr("Please select objects"));
        return;
    }
    generateRecommendedTool(ToolRecommendationNotifyPolicy::Immediate, nullptr);
}

void BasePathItemWgt::generateRecommendedTool(ToolRecommendationNotifyPolicy policy,
                                              ToolRecommendationSession* session)
{
    if (itemStage() == QLatin1String("finishing")) {
        __generateFinishingRecommendedTool(policy);
        return;
    }
    // The header's title: a renamed card asks under its new name.
    const ToolRecommendationResponse response = source()(header()->getTitle(), itemStage());
    if (ToolRecommendationAPI::hasValidRecommendedTool(response)) {
        refusal.clear();
        setRecommendedToolList(response.results);
        return;
    }
    // Kept for the page's stop on Next, which repeats why the card has no
    // cutter (a cut deeper than any flute, ...) instead of asking for a
    // calculation that would only say the same.
    refusal = ToolRecommendationNotifier::buildUserMessage(
        ToolRecommendationNotifier::failureToReport(response));
    if (session && policy == ToolRecommendationNotifyPolicy::Deferred)
        session->report(response, policy);
    else
        ToolRecommendationNotifier::notify(this, response, policy);
}

std::pair<double, QString> BasePathItemWgt::colletThatServes() const
{
    if (itemStage() == QLatin1String("finishing"))
        return {0.0, QString()};
    const QString title = header()->getTitle();
    const QString stage = itemStage();
    return colletremedy::colletThatServes([&] { return source()(title, stage); });
}

int BasePathItemWgt::__resolveFinishingRecommendIndex() const
{
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        auto* list = qobject_cast<QListWidget*>(up);
        if (!list)
            continue;
        for (int row = 0; row < list->count(); ++row)
            if (list->itemWidget(list->item(row)) == this)
                return row;
        return 0;
    }
    return 0;
}

void BasePathItemWgt::__generateFinishingRecommendedTool(ToolRecommendationNotifyPolicy policy)
{
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const QList<RecommendedToolResult> results =
        finishingSource()(project.lstClamDiameter, project.stStockInfo.materialobj.materialId);
    if (results.isEmpty()) {
        reportFinishingFailure(policy);
        return;
    }
    // The first finishing card takes the first entry, the second the
    // second; cards beyond the entries take the first again.
    const int row = __resolveFinishingRecommendIndex();
    // A rule that matched no cutter hands back a blank tool (fresh id, no
    // name): the best candidate stands in for it, and with none the card
    // says that nothing fits rather than showing an empty slot.
    const RecommendedToolResult chosen =
        relieffinishing::withUsableTool(row < results.size() ? results.at(row) : results.first());
    if (!relieffinishing::holdsCutter(chosen)) {
        reportFinishingFailure(policy);
        return;
    }
    setRecommendedToolList({chosen});
}

void BasePathItemWgt::reportFinishingFailure(ToolRecommendationNotifyPolicy policy)
{
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    ToolRecommendationResponse response;
    response.status = ToolRecommendationStatus::NoMatchingTool;
    response.failure.toolpathName = header()->getTitle();
    response.failure.stage = itemStage();
    response.failure.status = ToolRecommendationStatus::NoMatchingTool;
    // Which collet or cutter would serve, after the card's own words.
    response.failure.message = relieffinishing::noCutterNotice(project.lstClamDiameter,
                                                               __resolveFinishingRecommendIndex());
    // Straight to the notifier, which shows a deferred failure at once:
    // the page's session does not collect it.
    ToolRecommendationNotifier::notify(this, response, policy);
}

void BasePathItemWgt::ChangeCurToolList(const QList<Tool>& changed)
{
    tools->ensureFixedSlots(static_cast<int>(changed.size()));
    tools->ChangeCurToolList(changed);
    m_lstTools = changed;
    updateTotalHeight();
}

void BasePathItemWgt::setRecommendedToolList(const QList<RecommendedToolResult>& results)
{
    // A role the rules found no cutter for keeps the cutter its row holds:
    // the user's pick (a cutter they added or edited) is not reset to
    // "None" by a recommendation that has nothing in its place.
    QList<RecommendedToolResult> kept = results;
    for (int row = 0; row < kept.size() && row < m_lstTools.size(); ++row)
        if (!RecommendedToolValidity::isValidTool(kept[row].tool) &&
            isChosenCutter(&m_lstTools[row])) {
            kept[row].tool = m_lstTools[row];
            kept[row].alternatives.prepend(m_lstTools[row]);
        }
    recommended = kept;
    tools->setToolList(kept);
    m_lstTools = toolsOf(kept);
    updateTotalHeight();
}

void BasePathItemWgt::offerCutters(const QList<Tool>& cutters)
{
    CutterCmbWgt* row = cutters.isEmpty() ? nullptr : tools->getIndexCutter(0);
    if (row && !RecommendedToolValidity::isValidTool(row->getCurrentTool()))
        row->setToolGroup(Tool(), cutters);
}

void BasePathItemWgt::sltToolsChanged(QList<Tool> lstTools)
{
    m_lstTools = lstTools;
}

BaseSchemeItemInfo BasePathItemWgt::getSchemeItemInfo() const
{
    BaseSchemeItemInfo info;
    info.nSelectObjCount = objectCount();
    info.lstSelectMashID = objectIds();
    info.lstTools = m_lstTools;
    return info;
}

void BasePathItemWgt::setBaseSchemeItemInfo(const int& objectCount,
                                            const std::vector<std::string>& meshIds,
                                            const QList<Tool>& newTools)
{
    m_lstTools = newTools;
    setObjects(meshIds, objectCount);
    if (!newTools.isEmpty())
        ChangeCurToolList(newTools);
    updateTotalHeight();
}

void BasePathItemWgt::setBaseSchemeItemInfo(const BaseSchemeItemInfo& info)
{
    setBaseSchemeItemInfo(info.nSelectObjCount, info.lstSelectMashID, info.lstTools);
}

void BasePathItemWgt::setRecommendedToolVisible(const bool& visible)
{
    btnRecommendTool->setVisible(visible);
}
