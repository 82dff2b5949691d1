#pragma once
// The scheme item card of one 3D drill item: faces of closed holes chosen
// on STEP models, the processing method and one tool. The smallest
// diameter and the deepest hole of the choice go to the recommender: a
// drill bit when drilling, a hole-milling cutter when milling. Holes a 3D
// thread item claims leave this card's choice (threading comes first), and
// when no drill bit fits the card says so and turns to milling.

#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceSelectionMap.h"
#include "model/Tool.h"
#include "project/scheme/Drill3DSchemeItemInfo.h"
#include "ui/schemes/cards/SchemeItemCardBase.h"

#include <functional>

struct Drill2DRecommendParams;
struct Feature3DRecommendParams;
class CusComboBox;
class CutterCmbWgt;
class QPushButton;

class Drill3DSchemeItemWgt : public SchemeItemCardBase
{
    Q_OBJECT

public:
    Drill3DSchemeItemWgt(const QString& title, const int& objCount,
                         const std::vector<std::string>& objIds, const QString& cutterId,
                         Interaction* facade, QWidget* parent);

    // `drillMethod` is the method's name ("Drilling", "Milling") or its
    // translation, in any case; other texts leave the method as it is.
    void setSchemeItemInfo(const int& objCount, const std::vector<std::string>& objIds,
                           const QString& cutterId, const QString& drillMethod);
    void setSchemeItemInfo(const Drill3DSchemeItemInfo& info);
    // The method is written by its name, never translated, so a project
    // opened in another language keeps it.
    Drill3DSchemeItemInfo getSchemeItemInfo() const;
    void markToolsDirty() override;

    CutterCmbWgt* cutterSlot() const { return toolList; }
    QString cutterId() const { return m_strCutterId; }
    double minDiameter() const { return m_dMinDiameter; }
    double maxDepth() const { return m_dMaxDepth; }
    bool isDrillingMethod() const;

    // Who answers the drilling and the hole-milling requests; the defaults
    // are the drilling and the 3D feature rules. Null restores a default.
    using DrillRecommender =
        std::function<ToolRecommendationResponse(const Drill2DRecommendParams&)>;
    using MillingRecommender = std::function<ToolRecommendationResponse(Feature3DRecommendParams&)>;
    static void setRecommenders(DrillRecommender drill, MillingRecommender milling);

signals:
    void sigUpdateSupport();

public slots:
    void on_btn_RecommendTool_clicked();
    void sltCurCutterChanged(Tool cutterInfo);
    void sltStartChooseObj(std::vector<std::string> lstObjID, QWidget* widget,
                           int emChooseType) override;
    void sltOnChooseObjEnded(bool bContour) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void initConnections();
    void refreshRecommendedTools(ToolApplyMode mode, ToolRecommendationNotifyPolicy policy);
    void refreshRecommendedDrillTools(ToolApplyMode mode, ToolRecommendationNotifyPolicy policy);
    void refreshRecommendedMillingTools(ToolApplyMode mode, ToolRecommendationNotifyPolicy policy);
    // Puts a response into the slot and follows it with the cutter id.
    void applyResponse(const ToolRecommendationResponse& response, ToolApplyMode mode,
                       ToolRecommendationNotifyPolicy policy);
    // No measure to ask with: a restore keeps the saved tool, else empty.
    void keepOrClear(ToolApplyMode mode);
    bool shouldFallbackDrillToMilling(const ToolRecommendationResponse& response,
                                      ToolRecommendationNotifyPolicy policy) const;
    void switchMachiningModelToMilling();
    static std::vector<StepFaceSelection::LogicalClosedHoleId> threadClaimedHoles();
    bool applyThreadPrioritySelectionFilter();
    void updateSelectionMetrics();
    void syncSelectionSummaryFromFaceMap();
    Drill2DRecommendParams buildDrillRecommendParams() const;
    Feature3DRecommendParams buildHoleMillingRecommendParams() const;
    void clearRecommendedTools();
    void onMethodChanged(int index);
    void chooseCommitted(const std::vector<std::string>& ids, int count) override;
    void choiceCleared() override;

    QString m_strCutterId;
    QString m_strDrillMethod;
    double m_dMinDiameter = 0.0;
    double m_dMaxDepth = 0.0;
    StepFaceSelectionMap m_mapStepFaceSelection;
    CusComboBox* methodCombo = nullptr;
    QPushButton* generateButton = nullptr;
    CutterCmbWgt* toolList = nullptr;
};
