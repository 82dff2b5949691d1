#pragma once
// The scheme item card of one 2D thread milling: the drawn circles (holes of
// an internal thread, bosses of an external one), the thread's depths and
// type, and a recommended thread mill. An internal thread may also get an
// opening path that drills or mills the hole first; its tool follows the
// pilot-hole diameter of the thread mill, so every new thread mill brings a
// new opening tool. When no drill fits, the user is told and the opening is
// milled instead.

#include "model/Tool.h"
#include "project/scheme/Thread2DSchemeItemInfo.h"
#include "recommend/strategies/Thread2DRecommendParams.h"
#include "ui/schemes/cards/SchemeItemCardBase.h"

#include <QList>

#include <functional>

struct Graph2DRecommendParams;
class CusComboBox;
class QCheckBox;
class QEvent;
class QLabel;
class QRadioButton;
class QScrollArea;
class UnitDoubleSpinBox;

class Thread2DSchemeItemWgt : public SchemeItemCardBase
{
    Q_OBJECT

public:
    Thread2DSchemeItemWgt(const QString& title, const int& objCount,
                          const std::vector<std::string>& objIds, const QList<Tool>& tools,
                          Interaction* facade, QWidget* parent);
    ~Thread2DSchemeItemWgt() override;

    // Applies the values; both slots are refreshed once at the end, quietly.
    void setSchemeItemInfo(const int& objCount, const std::vector<std::string>& objIds,
                           const QList<Tool>& tools, double startDepth, double endDepth,
                           bool inside, Tool threadTool, bool setUpToolPath, bool millingOpening,
                           Tool openingTool);
    // Restores a saved card. The record keeps only the smallest diameter;
    // when the scene's circle groups know every chosen object, the whole
    // diameter list and the non-circular flag are measured again.
    void setSchemeItemInfo(const Thread2DSchemeItemInfo& info);
    Thread2DSchemeItemInfo getSchemeItemInfo() const;

    void markToolsDirty() override;

    // The request both slots are recommended from.
    Thread2DRecommendParams recommendParams() const { return __buildRecommendParams(); }
    CutterCmbWgt* threadToolSlot() const { return threadSlot; }
    CutterCmbWgt* openingToolSlot() const { return openingSlot; }

    // Who answers the cards' three questions; the defaults are the thread
    // rules and the pocket roughing narrowed to the pilot hole. A null
    // member restores its default.
    struct Recommenders
    {
        std::function<ToolRecommendationResponse(const Thread2DRecommendParams&)> thread;
        std::function<ToolRecommendationResponse(const Thread2DRecommendParams&)> drillOpening;
        std::function<ToolRecommendationResponse(const Graph2DRecommendParams&,
                                                 const Thread2DRecommendParams&)>
            millingOpening;
    };
    static void setRecommenders(Recommenders recommenders);

public slots:
    void sltToolsChanged(QList<Tool> lstTools);
    void sltOnChooseObjEnded(bool bContour = false) override;
    void sltInside(int index);
    void sltSetUpToolPath(bool isSetUpToolPath);
    void sltSetOpeningMethod(bool open);
    void sltSetOpeningMethod2(bool open);
    void on_btn_RecommendThreadTool_clicked();
    void on_btn_RecommendTool_clicked();

protected:
    void showEvent(QShowEvent* event) override;
    void choiceCleared() override;

private:
    void buildForm();
    void __InitConnections();
    void __setStyle();
    void __refreshThreadTool(ToolApplyMode mode, ToolRecommendationNotifyPolicy policy);
    void __refreshOpeningTool(ToolApplyMode mode, ToolRecommendationNotifyPolicy policy);
    void __refreshToolsIfDirty(bool force, ToolApplyMode threadMode, ToolApplyMode openingMode,
                               bool skipOpening, bool skipThread,
                               ToolRecommendationNotifyPolicy policy);
    Thread2DRecommendParams __buildRecommendParams() const;
    ToolRecommendationResponse
    __recommendMillingOpening(const Thread2DRecommendParams& request) const;
    bool __shouldFallbackDrillToMilling(const ToolRecommendationResponse& response,
                                        ToolRecommendationNotifyPolicy policy) const;
    void __switchOpeningMethodToMilling();
    void __updateThreadDiameterLabel(const Tool& tool);
    void __clearThreadToolSlot();
    void __clearOpeningToolSlot();
    bool __isOpeningToolSlotActive() const;
    void __resetOpeningToolAndRefresh();
    void onThreadToolChanged(const Tool& tool);
    void onDepthChanged();
    void remeasureRestoredDiameters();

    QScrollArea* scrollArea = nullptr;
    QWidget* scrollContents = nullptr;
    UnitDoubleSpinBox* startDepth = nullptr;
    UnitDoubleSpinBox* endDepth = nullptr;
    CusComboBox* threadType = nullptr;
    QPushButton* btnRecommendThread = nullptr;
    CutterCmbWgt* threadSlot = nullptr;
    QLabel* pilotDiameter = nullptr;
    QLabel* setPathLabel = nullptr;
    QCheckBox* drillingSwitch = nullptr;
    QWidget* openingBlock = nullptr;
    QRadioButton* radioMilling = nullptr;
    QRadioButton* radioDrill = nullptr;
    QPushButton* btnRecommendOpening = nullptr;
    CutterCmbWgt* openingSlot = nullptr;

    Tool m_threadTool;
    Tool m_openingTool;
    double m_dMinDiameter = 0.0;
    QList<double> m_lstDiameters;
    bool m_bHasNonCircular = false;
    float m_fMinCornerRadius = -1.0f;
    float m_fMinLineSpacing = -1.0f;
};
