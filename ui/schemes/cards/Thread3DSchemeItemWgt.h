#pragma once
// The scheme item card of one 3D thread item: faces of closed holes chosen
// on STEP models, the thread mill recommended for every distinct hole
// diameter, and, when the drilling switch is on, an opening tool that
// drills or mills each hole first from the thread mill's pilot diameter.
// When no drill fits, the opening turns to milling by itself. When no held
// mill has the holes' own thread, one that can cut it is offered told that
// thread, as the custom road's thread operation offers.

#include "cad/step/selection/StepFaceSelectionMap.h"
#include "model/Tool.h"
#include "project/scheme/Thread3DSchemeItemInfo.h"
#include "recommend/strategies/Thread2DRecommendParams.h"
#include "recommend/strategies/ThreadRespecification.h"
#include "ui/schemes/cards/SchemeItemCardBase.h"

#include <QList>

#include <functional>

struct Feature3DRecommendParams;
class QCheckBox;
class QLabel;
class QRadioButton;
class QScrollArea;

class Thread3DSchemeItemWgt : public SchemeItemCardBase
{
    Q_OBJECT

public:
    Thread3DSchemeItemWgt(const QString& title, const int& objectCount,
                          const std::vector<std::string>& meshIds, const QString& cutterId,
                          const QString& drillId, Interaction* facade, QWidget* parent);

    void setSchemeItemInfo(const int& objCount, const std::vector<std::string>& objIds,
                           const QString& cutterId, const QString& drillId, bool enableDrilling,
                           bool millingOpening);
    void setSchemeItemInfo(const Thread3DSchemeItemInfo& info);
    Thread3DSchemeItemInfo getSchemeItemInfo() const;
    void markToolsDirty() override;

    CutterCmbWgt* threadToolSlot() const { return threadSlot; }
    CutterCmbWgt* drillToolSlot() const { return drillSlot; }
    QList<double> diameters() const { return m_lstDiameters; }
    double minDiameter() const { return m_dMinDiameter; }
    double maxDepth() const { return m_dMaxDepth; }
    bool noValidClosedHole() const { return m_bNoValidClosedHole; }
    QString pilotHoleText() const;

    // Who answers the four questions; the defaults are the thread rules
    // and the 3D hole milling. A null member restores its default.
    struct Recommenders
    {
        std::function<ToolRecommendationResponse(const Thread2DRecommendParams&)> thread;
        std::function<ToolRecommendationResponse(const Thread2DRecommendParams&)> drillOpening;
        std::function<ToolRecommendationResponse(Feature3DRecommendParams&)> holeMilling;
        std::function<ThreadRespecification(const Thread2DRecommendParams&)> toldThread;
    };
    static void setRecommenders(Recommenders recommenders);

signals:
    void sigUpdateSupport();

public slots:
    void sltStartChooseObj(std::vector<std::string> lstObjID, QWidget* widget,
                           int emChooseType) override;
    void sltOnChooseObjEnded(bool bContour) override;
    void sltCurCutterChanged(Tool cutterInfo);
    void sltCurDrillChanged(Tool drillInfo);
    void on_chkSwitch_enableDrilling_toggled(bool checked);
    void on_btnTxtGenerateCutter_clicked();
    void on_btnTxtGenerateDrillCutter_clicked();

protected:
    void showEvent(QShowEvent* event) override;
    void updateTotalHeight() override;

private:
    void buildForm();
    void initConnections();
    void refreshThreadTool(ToolApplyMode mode, ToolRecommendationNotifyPolicy policy);
    void refreshDrillTool(ToolApplyMode mode, ToolRecommendationNotifyPolicy policy);
    void refreshMillingOpeningTool(ToolApplyMode mode, ToolRecommendationNotifyPolicy policy);
    void keepOrClearThread(ToolApplyMode mode);
    enum class ToldThreadAnswer { NotOffered, Taken, Declined };
    ToldThreadAnswer offerToldThread(const Thread2DRecommendParams& request,
                                     const ToolRecommendationResponse& response);
    void updateSelectionMetrics();
    Thread2DRecommendParams buildThreadRecommendParams() const;
    Feature3DRecommendParams buildHoleMillingRecommendParams() const;
    void switchToMillingOpeningMode();
    void updateDrillingMethodUI(bool methodChanged);
    void updatePilotHoleDiameter(double diameter);
    void showPilotOfChosenThreadTool(const Tool& tool);
    void refreshOpeningToolIfActive();
    void clearThreadToolSlot();
    void clearDrillToolSlot();
    bool isDrillToolSlotActive() const;
    bool isMillingToolSlotActive() const;
    void chooseCommitted(const std::vector<std::string>& chosen, int count) override;
    void choiceCleared() override;
    void showSelectedClosedHoleCombinationsDialog();

    QScrollArea* scrollArea = nullptr;
    QPushButton* btnRecommendThread = nullptr;
    CutterCmbWgt* threadSlot = nullptr;
    QLabel* pilotLabel = nullptr;
    QCheckBox* drillingSwitch = nullptr;
    QWidget* drillingBlock = nullptr;
    QRadioButton* radioMilling = nullptr;
    QRadioButton* radioDrill = nullptr;
    QPushButton* btnRecommendDrill = nullptr;
    CutterCmbWgt* drillSlot = nullptr;

    Tool m_threadTool;
    // The mill the user took told the holes' thread; none offered when the
    // slot holds a mill with its own thread.
    ThreadRespecification m_told;
    Tool m_drillTool;
    bool m_bEnableDrilling = true;
    bool m_bDrillMethod = false;
    double m_dMaxDepth = 0.0;
    double m_dMinDiameter = 0.0;
    QList<double> m_lstDiameters;
    bool m_bNoValidClosedHole = false;
    StepFaceSelectionMap m_mapStepFaceSelection;
};
