#pragma once
// The card of the 3D relief scheme (its roughing, finishing and contour
// items): the objects to machine and a list of tool rows that the
// recommender fills. Its stage ("roughing" or "finishing", set by the page)
// picks how it recommends: roughing and contour cards ask the general rules
// by their title, a finishing card takes the finishing recommendation of its
// row in the page's list.

#include "project/scheme/BaseSchemeItemInfo.h"
#include "recommend/RecommendedToolResult.h"
#include "recommend/ToolRecommendationNotifyPolicy.h"
#include "recommend/ToolRecommendationResponse.h"
#include "ui/schemes/cards/SchemeItemCardBase.h"

#include "model/Tool.h"

#include <QList>

#include <utility>

#include <functional>

class QPushButton;
class ToolListWgt;
class ToolRecommendationSession;

class BasePathItemWgt : public SchemeItemCardBase
{
    Q_OBJECT

public:
    // Answers a roughing or contour card's request: its title and stage.
    using RecommendationSource =
        std::function<ToolRecommendationResponse(const QString& title, const QString& stage)>;
    // The finishing recommendations for the project's clamps and material.
    using FinishingSource = std::function<QList<RecommendedToolResult>(
        const QList<double>& clampDiameters, const QString& materialId)>;

    BasePathItemWgt(const QString& title, const int& objectCount,
                    const std::vector<std::string>& meshIds, const QList<Tool>& tools,
                    Interaction* facade, QWidget* parent);

    // Recommends by stage and fills the rows on success. A roughing
    // failure goes to `session` when the policy defers and one is given;
    // a finishing failure is always shown through the notifier.
    void generateRecommendedTool(ToolRecommendationNotifyPolicy policy,
                                 ToolRecommendationSession* session);

    // What the last roughing or contour recommendation said when it found
    // no cutter, as its notice showed it; empty after one that found a cutter.
    QString recommendationRefusal() const { return refusal; }
    // A collet the set-up offers and the project lacks under which this
    // card's recommendation names a cutter, with the cutter's name; 0
    // when none does (a finishing card: never).
    std::pair<double, QString> colletThatServes() const;

    QList<Tool> getCurToolList() const { return m_lstTools; }
    // The rows select the tools in order (made as needed).
    void ChangeCurToolList(const QList<Tool>& tools);
    QList<RecommendedToolResult> getRecommendedToolList() const { return recommended; }
    // One row per entry; the card's tools become the entries' tools.
    void setRecommendedToolList(const QList<RecommendedToolResult>& results);
    // Where nothing was recommended: `cutters` listed on the first row to
    // choose from, the row left at "None". Nothing for an empty list.
    void offerCutters(const QList<Tool>& cutters);

    BaseSchemeItemInfo getSchemeItemInfo() const;
    void setBaseSchemeItemInfo(const int& objectCount, const std::vector<std::string>& meshIds,
                               const QList<Tool>& tools);
    void setBaseSchemeItemInfo(const BaseSchemeItemInfo& info);
    void setRecommendedToolVisible(const bool& visible);

    ToolListWgt* toolList() const { return tools; }
    QPushButton* reliefRecommendButton() const { return btnRecommendTool; }

    // The recommenders every card asks; the defaults are the general rule
    // set and the relief finishing rules. A null source restores its
    // default.
    static void setRecommendationSource(RecommendationSource source);
    static void setFinishingSource(FinishingSource source);

public slots:
    void sltToolsChanged(QList<Tool> lstTools);
    void on_btn_RecommendTool_clicked();

private:
    void buildForm();
    void __InitConnections();
    void __generateFinishingRecommendedTool(ToolRecommendationNotifyPolicy policy);
    int __resolveFinishingRecommendIndex() const;
    void reportFinishingFailure(ToolRecommendationNotifyPolicy policy);

    ToolListWgt* tools = nullptr;
    QPushButton* btnRecommendTool = nullptr;
    QList<RecommendedToolResult> recommended;
    QString refusal;
};
