#pragma once
// The generic scheme item card of the 3D relief scheme: objects and a list
// of tool slots that the recommender fills. Its stage ("roughing" or
// "finishing") picks the rules the recommender applies.

#include "project/scheme/BaseSchemeItemInfo.h"
#include "recommend/RecommendedToolResult.h"
#include "recommend/ToolRecommendationNotifyPolicy.h"
#include "recommend/ToolRecommendationResponse.h"
#include "ui/schemes/cards/SchemeItemCardBase.h"

#include "model/Tool.h"

#include <QList>

#include <functional>

class ToolListWgt;
class ToolRecommendationSession;

class BasePathItemWgt : public SchemeItemCardBase
{
    Q_OBJECT

public:
    // Answers a card's request for tools: its title and stage.
    using RecommendationSource =
        std::function<ToolRecommendationResponse(const QString& title, const QString& stage)>;

    BasePathItemWgt(const QString& title, const int& objectCount,
                    const std::vector<std::string>& meshIds, const QList<Tool>& tools,
                    QWidget* parent);

    // Asks the recommender for the card's tools and fills the slots on
    // success; a failure goes to `session` when one is given, else is shown
    // as the policy says.
    void generateRecommendedTool(ToolRecommendationNotifyPolicy policy,
                                 ToolRecommendationSession* session);

    QList<Tool> getCurToolList() const { return curTools; }
    // Shows the tools in the slots (made as needed) and makes them current.
    void ChangeCurToolList(const QList<Tool>& tools);
    QList<RecommendedToolResult> getRecommendedToolList() const { return recommended; }
    void setRecommendedToolList(const QList<RecommendedToolResult>& results);

    BaseSchemeItemInfo getSchemeItemInfo() const;
    // The record's objects and tools.
    void setBaseSchemeItemInfo(const BaseSchemeItemInfo& info);

    ToolListWgt* toolList() const { return tools; }

    // The recommender every card asks; the default is the general rule set.
    // A null source restores the default.
    static void setRecommendationSource(RecommendationSource source);

private:
    ToolListWgt* tools = nullptr;
    QList<Tool> curTools;
    QList<RecommendedToolResult> recommended;
};
