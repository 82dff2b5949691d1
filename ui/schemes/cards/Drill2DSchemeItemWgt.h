#pragma once
// The scheme item card of one 2D drilling: the drawn holes, the processing
// method (a drill bit, or a flat end mill cutting the holes out), the
// cutting-edge depth and one tool slot. The smallest chosen hole goes to the
// recommender; when no drill bit fits, the user is told, the method becomes
// milling and a milling cutter is recommended instead.

#include "model/Tool.h"
#include "project/scheme/Drill2DSchemeItemInfo.h"
#include "ui/schemes/cards/SchemeItemCardBase.h"

#include <QList>

#include <functional>

struct Drill2DRecommendParams;
class CusComboBox;
class UnitDoubleSpinBox;

class Drill2DSchemeItemWgt : public SchemeItemCardBase
{
    Q_OBJECT

public:
    Drill2DSchemeItemWgt(const QString& title, const int& objCount,
                         const std::vector<std::string>& objIds, const QList<Tool>& tools,
                         Interaction* facade, QWidget* parent);

    // Applies the values and recommends, showing a failure at once.
    void setSchemeItemInfo(const int& objCount, const std::vector<std::string>& objIds,
                           const QList<Tool>& tools, int machiningModel, double tipDepth,
                           Tool tool);
    // Restores a saved card silently, keeping the user's saved tool.
    void setSchemeItemInfo(const Drill2DSchemeItemInfo& info);
    Drill2DSchemeItemInfo getSchemeItemInfo() const;

    double minDiameter() const { return m_dMinDiameter; }

    // Who answers the cards' requests; the default is the drilling rules.
    // A null recommender restores the default.
    using Recommender = std::function<ToolRecommendationResponse(const Drill2DRecommendParams&)>;
    static void setRecommender(Recommender recommender);

public slots:
    void sltToolsChanged(QList<Tool> lstTools);
    void sltMachiningModelChanged(int index);
    void sltOnChooseObjEnded(bool bContour) override;
    void sltOnChooseObjEnded();

protected:
    void refreshTool(ToolApplyMode mode, ToolRecommendationNotifyPolicy policy) override;
    void choiceCleared() override;

private:
    void buildForm();
    void initConnections();
    Drill2DRecommendParams buildRecommendParams() const;
    bool shouldFallbackDrillToMilling(const ToolRecommendationResponse& response,
                                      ToolRecommendationNotifyPolicy policy) const;
    void fallBackToMilling(ToolRecommendationResponse response,
                           ToolRecommendationNotifyPolicy policy);
    void switchMachiningModelToMilling();
    void setMachiningModelQuietly(int model);

    CusComboBox* methodCombo = nullptr;
    UnitDoubleSpinBox* tipDepth = nullptr;
    double m_dMinDiameter = 0.0;
};
