#pragma once
// The scheme item card of one 2D chamfer: the chosen outlines, a start and
// an end depth, the side of the outline and one tool slot. The depth range
// alone (not the side) decides the recommended chamfer cutter.

#include "model/Tool.h"
#include "project/scheme/Chamfer2DSchemeItemInfo.h"
#include "ui/schemes/cards/SchemeItemCardBase.h"

#include <QList>

#include <functional>

struct Chamfer2DRecommendParams;
class QRadioButton;
class UnitDoubleSpinBox;

class Chamfer2DSchemeItemWgt : public SchemeItemCardBase
{
    Q_OBJECT

public:
    Chamfer2DSchemeItemWgt(const QString& title, const int& objCount,
                           const std::vector<std::string>& objIds, const QList<Tool>& tools,
                           Interaction* facade, QWidget* parent);

    // Applies the values and recommends silently, keeping `tool` when it is
    // the user's saved choice. A contour position of 1 is the inside.
    void setSchemeItemInfo(const int& objCount, const std::vector<std::string>& objIds,
                           const QList<Tool>& tools, double startDepth, double endDepth,
                           int contourPosition, Tool tool);
    void setSchemeItemInfo(const Chamfer2DSchemeItemInfo& info);
    Chamfer2DSchemeItemInfo getSchemeItemInfo() const;

    // Who answers the cards' requests; the default is the chamfer rules. A
    // null recommender restores the default.
    using Recommender = std::function<ToolRecommendationResponse(const Chamfer2DRecommendParams&)>;
    static void setRecommender(Recommender recommender);

public slots:
    void sltToolsChanged(QList<Tool> lstTools);

protected:
    ToolRecommendationResponse requestRecommendation() override;

private:
    void buildForm();
    void initConnections();
    Chamfer2DRecommendParams buildRecommendParams() const;

    UnitDoubleSpinBox* startDepth = nullptr;
    UnitDoubleSpinBox* endDepth = nullptr;
    QRadioButton* insideButton = nullptr;
    QRadioButton* outsideButton = nullptr;
};
