#include "ui/schemes/cards/BasePathItemWgt.h"

#include "recommend/ToolRecommendationAPI.h"
#include "recommend/ui/ToolRecommendationNotifier.h"
#include "recommend/ui/ToolRecommendationSession.h"
#include "ui/schemes/base/ToolListWgt.h"

#include <QVBoxLayout>

namespace {

ToolRecommendationResponse askRuleSet(const QString& title, const QString& stage)
{
    return ToolRecommendationAPI::recommend(title, stage, QString());
}

BasePathItemWgt::RecommendationSource& source()
{
    static BasePathItemWgt::RecommendationSource installed = askRuleSet;
    return installed;
}

} // namespace

BasePathItemWgt::BasePathItemWgt(const QString& title, const int& objectCount,
                                 const std::vector<std::string>& meshIds,
                                 const QList<Tool>& initialTools, QWidget* parent)
    : SchemeItemCardBase(title, objectCount, meshIds, parent)
{
    tools = new ToolListWgt(this);
    tools->setObjectName(QStringLiteral("wgtToolList"));
    bodyLayout()->addWidget(tools);
    connect(tools, &ToolListWgt::sigToolsChanged, this,
            [this](const QList<Tool>& changed) { curTools = changed; });
    connect(tools, &ToolListWgt::sigHeightChanged, this, [this] {
        adjustSize();
        emit sigHeightChanged(sizeHint());
    });
    if (!initialTools.isEmpty())
        ChangeCurToolList(initialTools);
}

void BasePathItemWgt::setRecommendationSource(RecommendationSource replacement)
{
    source() = replacement ? std::move(replacement) : RecommendationSource(askRuleSet);
}

void BasePathItemWgt::generateRecommendedTool(ToolRecommendationNotifyPolicy policy,
                                              ToolRecommendationSession* session)
{
    const ToolRecommendationResponse response = source()(itemTitle(), itemStage());
    if (ToolRecommendationAPI::hasValidRecommendedTool(response))
        setRecommendedToolList(response.results);
    if (!ToolRecommendationNotifier::needsFailureNotice(response))
        return;
    if (session)
        session->report(response, policy);
    else
        ToolRecommendationNotifier::notify(this, response, policy);
}

void BasePathItemWgt::ChangeCurToolList(const QList<Tool>& changed)
{
    tools->ensureFixedSlots(static_cast<int>(changed.size()));
    tools->ChangeCurToolList(changed);
    curTools = changed;
}

void BasePathItemWgt::setRecommendedToolList(const QList<RecommendedToolResult>& results)
{
    recommended = results;
    tools->setToolList(results);
    curTools = tools->getCurToolList();
}

BaseSchemeItemInfo BasePathItemWgt::getSchemeItemInfo() const
{
    BaseSchemeItemInfo info;
    info.nSelectObjCount = objectCount();
    info.lstSelectMashID = objectIds();
    info.lstTools = curTools;
    return info;
}

void BasePathItemWgt::setBaseSchemeItemInfo(const BaseSchemeItemInfo& info)
{
    setObjects(info.lstSelectMashID, info.nSelectObjCount);
    ChangeCurToolList(info.lstTools);
}
