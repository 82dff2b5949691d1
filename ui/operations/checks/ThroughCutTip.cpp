#include "ui/operations/checks/ThroughCutTip.h"

#include "geometry/MathConstants.h"
#include "model/CutterChoice.h"
#include "model/DepthMarks.h"
#include "model/Paths.h"
#include "model/Tool.h"
#include "model/ToolType.h"
#include "project/ProjectManager.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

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

// The height of a cone from `tipDiameter` out to `diameter` at `halfAngle`
// degrees off the axis.
double coneRise(double diameter, double tipDiameter, double halfAngle)
{
    const double run = 0.5 * (diameter - std::max(0.0, tipDiameter));
    if (!(run > 0.0) || !(halfAngle > 0.0) || !(halfAngle < 90.0))
        return 0.0;
    return run / std::tan(halfAngle * Math::kRadPerDeg);
}

double halfAngleOf(const Tool& tool)
{
    return tool.getHalfAngle() > 0.0 ? tool.getHalfAngle() : 0.5 * tool.getAngle();
}

} // namespace

double tipRise(const Tool& tool)
{
    const double radius = 0.5 * tool.getDiameter();
    if (!(radius > 0.0))
        return 0.0;
    const std::int32_t type = tool.getToolType();
    if (isToolType(type, ToolType::BallNose))
        return radius;
    // A flat end is flat whatever corner its record carries (a cutter made
    // in the library starts with a corner radius of 1); a bull nose is the
    // kind with a corner.
    if (isToolType(type, ToolType::BullNose))
        return std::clamp(tool.getCornerRadius(), 0.0, radius);
    if (isConeBit(type) || isToolType(type, ToolType::TaperedBallNose))
        return coneRise(tool.getDiameter(), tool.getTipDiameter(), halfAngleOf(tool));
    if (isToolType(type, ToolType::Drill))
        return coneRise(tool.getDiameter(), 0.0, halfAngleOf(tool));
    return 0.0;
}

QString throughCutTipFinding(const Tool& tool, double endDepth, double stockHeight)
{
    if (!isChosenCutter(&tool) || !(stockHeight > 0.0) || isDepthNotSet(endDepth) ||
        endDepth < stockHeight - kThroughTolerance)
        return QString();
    // Whatever the cut goes below the bottom lowers the lip by as much.
    const double lip = tipRise(tool) - (endDepth - stockHeight);
    if (!(lip > kLipTolerance))
        return QString();
    const std::int32_t type = tool.getToolType();
    const bool pointed = isConeBit(type) || isToolType(type, ToolType::Drill);
    return tipText("\"%1\" cuts through the stock with a %2 tip: at the stock's bottom it "
                   "leaves a lip %3 mm high along the part's edge, joining the part to the "
                   "stock. Choose a flat end to cut the part free.")
        .arg(tool.getToolName(), pointed ? tipText("pointed") : tipText("rounded"),
             QString::number(lip, 'f', 2));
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
