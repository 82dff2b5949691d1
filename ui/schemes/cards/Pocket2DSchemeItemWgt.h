#pragma once
// The scheme item card of one 2D pocket: the closed shapes to clear, start
// and end depth, and a tool list with a main roughing tool and, where the
// shapes need one, a smaller clean-up tool. Recommending again keeps the
// tools the user picked wherever the new recommendation still offers them.

#include "model/Tool.h"
#include "project/scheme/Pocket2DSchemeItemInfo.h"
#include "recommend/RecommendedToolResult.h"
#include "ui/schemes/cards/SchemeItemCardBase.h"

#include <QList>

#include <array>
#include <functional>
#include <string>
#include <vector>

struct Graph2DRecommendParams;
class CutterCmbWgt;
class ToolListWgt;
class UnitDoubleSpinBox;

class Pocket2DSchemeItemWgt : public SchemeItemCardBase
{
    Q_OBJECT

public:
    Pocket2DSchemeItemWgt(const QString& title, const int& objCount,
                          const std::vector<std::string>& objIds, const QList<Tool>& tools,
                          Interaction* facade, QWidget* parent);

    // Applies the values; outside a record's apply it recommends afresh.
    void setSchemeItemInfo(const int& objCount, const std::vector<std::string>& objIds,
                           const QList<Tool>& tools, double startDepth, double endDepth);
    // Restores a saved card; its saved tools come back where still offered.
    void setSchemeItemInfo(const Pocket2DSchemeItemInfo& info);
    Pocket2DSchemeItemInfo getSchemeItemInfo() const;
    void markToolsDirty() override;

    void setMinCornerRadius(float value) { m_fMinCornerRadius = value; }
    float getMinCornerRadius() const { return m_fMinCornerRadius; }
    void setMinLineSpacing(float value) { m_fMinLineSpacing = value; }
    float getMinLineSpacing() const { return m_fMinLineSpacing; }
    ToolListWgt* toolList() const { return tools; }

    // Who answers the cards' requests; the default is the pocket rule set.
    // A null recommender restores the default.
    using Recommender = std::function<ToolRecommendationResponse(const Graph2DRecommendParams&)>;
    static void setRecommender(Recommender recommender);

    // The two slot positions a response maps onto: main, then clean-up.
    static std::array<RecommendedToolResult, 2>
    buildPocketToolSlots(const ToolRecommendationResponse& response);

signals:
    void sigIsShowCutterPath(std::string strPathID, std::vector<int> vecCutterIndex, bool bShow);

public slots:
    void sltVisibilityChanged(bool isVisible);
    void sltToolsChanged(QList<Tool> lstTools);
    void sltOnChooseObjEnded(bool bContour) override;
    void sltOnChooseObjEnded();

protected:
    void refreshTool(ToolApplyMode mode, ToolRecommendationNotifyPolicy policy) override;
    void clearToolSlot() override;
    void showEvent(QShowEvent* event) override;
    void choiceCleared() override;

private:
    void buildForm();
    void initConnections();
    void applyPocketRecommendation(const ToolRecommendationResponse& response, ToolApplyMode mode);
    void fillSlot(CutterCmbWgt* slot, const RecommendedToolResult& result, Tool tool,
                  ToolApplyMode mode);

    UnitDoubleSpinBox* startDepth = nullptr;
    UnitDoubleSpinBox* endDepth = nullptr;
    ToolListWgt* tools = nullptr;
    float m_fMinCornerRadius = -1.0f;
    float m_fMinLineSpacing = -1.0f;
};
