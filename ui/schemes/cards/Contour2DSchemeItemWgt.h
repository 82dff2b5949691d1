#pragma once
// The scheme item card of one 2D contour: start and end depth, the side the
// cutter runs on, tabs, cut-through (the end depth is then the stock
// height) and one tool slot. The chosen outlines' smallest inner corner and
// narrowest gap, measured on the current side, go to the recommender.

#include "model/OperationEnums.h"
#include "model/Tool.h"
#include "project/scheme/Contour2DSchemeItemInfo.h"
#include "ui/schemes/cards/SchemeItemCardBase.h"

#include <QList>

#include <functional>

struct Graph2DRecommendParams;
class CusComboBox;
class Mesh;
class QCheckBox;
class UnitDoubleSpinBox;

class Contour2DSchemeItemWgt : public SchemeItemCardBase
{
    Q_OBJECT

public:
    Contour2DSchemeItemWgt(const QString& title, const int& objCount,
                           const std::vector<std::string>& objIds, const QList<Tool>& tools,
                           Interaction* facade, QWidget* parent);

    // Applies the values; outside a record's apply it recommends at once.
    void setSchemeItemInfo(const int& objCount, const std::vector<std::string>& objIds,
                           const QList<Tool>& tools, double startDepth, double endDepth,
                           bool enableTab, bool cutThrough, ContourPosition position);
    // Restores a saved card, keeping the user's saved tool.
    void setSchemeItemInfo(const Contour2DSchemeItemInfo& info);
    Contour2DSchemeItemInfo getSchemeItemInfo() const;
    // The stock may have changed: the cut-through depth is read again.
    void markToolsDirty() override;

    // Who answers the cards' requests; the default is the contour rule set.
    // A null recommender restores the default.
    using Recommender = std::function<ToolRecommendationResponse(const Graph2DRecommendParams&)>;
    static void setRecommender(Recommender recommender);

    float minCornerRadius() const { return m_fMinCornerRadius; }
    float minLineSpacing() const { return m_fMinLineSpacing; }

public slots:
    void sltToolsChanged(QList<Tool> lstTools);
    void sltOnChooseObjEnded(bool bContour) override;

private slots:
    void on_chkSwitch_enable_tcut_toggled(bool checked);

protected:
    void refreshTool(ToolApplyMode mode, ToolRecommendationNotifyPolicy policy) override;
    void clearToolSlot() override;
    void choiceCleared() override;

private:
    void buildForm();
    void initConnections();
    void applyCutThroughUiState(bool on);
    double resolveMachiningEndDepth() const;
    void syncToolStateAfterRefresh();
    void updateContourFeatureMeasures(const std::vector<Mesh*>& meshes);
    void onContourPositionOrConstraintsChanged();

    UnitDoubleSpinBox* startDepth = nullptr;
    UnitDoubleSpinBox* endDepth = nullptr;
    CusComboBox* sideCombo = nullptr;
    QCheckBox* tabSwitch = nullptr;
    QCheckBox* cutThroughSwitch = nullptr;
    float m_fMinCornerRadius = -1.0f;
    float m_fMinLineSpacing = -1.0f;
};
