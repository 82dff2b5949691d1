#include "ui/operations/checks/ThroughCutTip.h"

#include "model/CutterChoice.h"
#include "model/DepthMarks.h"
#include "model/Paths.h"
#include "model/Tool.h"
#include "model/ToolType.h"
#include "project/ProjectManager.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QString tipText(const char* text)
{
    return QCoreApplication::translate("ThroughCutTip", text);
}

// A lip thinner than this is within what a cut through leaves anyway.
constexpr double kLipTolerance = 0.01;
// An end depth this close to the stock's height is a cut through.
constexpr double kThroughTolerance = 1e-6;

bool cutsThrough(PathType type)
{
    return type == PathType::Contour2D || type == PathType::Contour3D;
}

double ballRadius(const Tool& tool)
{
    const double radius = 0.5 * tool.getDiameter();
    if (!isToolType(tool.getToolType(), ToolType::TaperedBallNose))
        return radius;
    // A tapered ball nose ends in the ball of its tip.
    const double tip =
        tool.getCornerRadius() > 0.0 ? tool.getCornerRadius() : 0.5 * tool.getTipDiameter();
    return std::clamp(tip, 0.0, radius);
}

} // namespace

TipShape tipShape(const Tool& tool)
{
    const std::int32_t type = tool.getToolType();
    if (isToolType(type, ToolType::BallNose) || isToolType(type, ToolType::TaperedBallNose))
        return TipShape::Ball;
    if (isToolType(type, ToolType::Drill))
        return TipShape::Point;
    // A V or engraving bit with a tip of some width cuts the part free, its
    // wall at the bit's angle, as such a bit is chosen for.
    if (isConeBit(type) && !(tool.getTipDiameter() > kLipTolerance))
        return TipShape::Point;
    // A flat end is flat whatever corner its record carries (a cutter made
    // in the library starts with a corner radius of 1); a bull nose's flat
    // middle cuts the part free, a fillet of its corner left at the bottom.
    return TipShape::Flat;
}

QString throughCutTipFinding(const Tool& tool, double endDepth, double stockHeight)
{
    if (!isChosenCutter(&tool) || !(stockHeight > 0.0) || isDepthNotSet(endDepth) ||
        endDepth < stockHeight - kThroughTolerance)
        return QString();
    // Whatever the cut goes below the bottom opens the kerf there.
    const double below = endDepth - stockHeight;
    switch (tipShape(tool)) {
    case TipShape::Flat:
        return QString();
    case TipShape::Ball: {
        const double lip = ballRadius(tool) - below;
        if (!(lip > kLipTolerance))
            return QString();
        return tipText("\"%1\" ends in a ball: cut through the stock, it leaves a lip %2 mm "
                       "high along the part's bottom edge that joins the part to the stock. "
                       "Choose a flat end to cut the part free.")
            .arg(tool.getToolName(), QString::number(lip, 'f', 2));
    }
    case TipShape::Point:
        if (below > kLipTolerance)
            return QString();
        return tipText("\"%1\" comes to a point: cut through the stock, it leaves the part "
                       "joined to the stock along its bottom edge. Choose a flat end to cut "
                       "the part free.")
            .arg(tool.getToolName());
    }
    return QString();
}

QStringList throughCutTipFindings(const Paths& path, double stockHeight)
{
    QStringList findings;
    if (!cutsThrough(path.getType()))
        return findings;
    for (const Tool* tool : path.getTools()) {
        if (!tool)
            continue;
        const QString finding =
            throughCutTipFinding(*tool, path.getDepth()->getEndDepth(), stockHeight);
        if (!finding.isEmpty() && !findings.contains(finding))
            findings << finding;
    }
    return findings;
}

double projectStockHeightForCuts()
{
    const StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
    return stock.StockShape == StockShapeType::Square ? stock.height : 0.0;
}

QStringList throughCutTipFindings(const Paths& path)
{
    return throughCutTipFindings(path, projectStockHeightForCuts());
}
