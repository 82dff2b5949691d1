// The drilling, hole-pocket and outline operations of the mechanical
// builder.

#include "pcb/services/toolpath/PCBMechanicalToolpathBuilderDetail.h"

#include "model/Contour2DPath.h"
#include "model/Drill2DPath.h"
#include "model/Pocket2DPath.h"
#include "pcb/model/PCBDrillGroupInfo.h"
#include "pcb/services/toolpath/PCBClearanceHeights.h"
#include "pcb/services/toolpath/PCBToolpathBuilderShared.h"
#include "schemes/core/SchemeStrategy.h"

#include <QObject>
#include <QUuid>

#include <memory>
#include <string>
#include <vector>

using MechanicalDetail = PCBMechanicalToolpathBuilderDetail;

namespace {

// Default file, one copy of the tool, a fresh id, the tool numbers before
// the title, the meshes and the depths.
void setUpMechanicalPath(Paths& path, PathType type, const QString& defaults, const Tool& tool,
                         const QString& title, const QStringList& meshIds, double endDepthMm)
{
    path.setType(type);
    // The defaults go in before the tool, name, meshes and depths, so that the values set below
    // are the ones that remain.
    PCBClearance::loadDefaultsAndApply(path, defaults);
    // Removes whatever tools the path already holds, so the one appended next is its only tool.
    path.clearTools();
    // The path gets a copy of its own, so the caller's tool may go out of scope.
    path.appendTool(new Tool(tool));
    path.setId(QUuid::createUuid().toString().toStdString());
    // Has to follow appendTool, since the prefix is built from the path's tools.
    path.setPathName(path.getToolNumberStr() + title);
    std::vector<std::string> selected;
    for (const QString& id : meshIds)
        selected.push_back(id.toStdString());
    path.setSelectedMeshesUuid(selected);
    // Must equal the number of ids just set; an empty mesh list gives 0 and is not refused here.
    path.setSelectObjCount(static_cast<int32_t>(selected.size()));
    path.getDepth()->setStartDepth(0.0);
    path.getDepth()->setEndDepth(endDepthMm);
}

// 0.8 as "0.8", 1 as "1".
QString nominalText(const PCBDrillGroupInfo& group)
{
    return QString::number(group.nominalToolDiameterMm, 'g', 6);
}

} // namespace

// Serves both plunged holes and dowel pins: `isPin` changes only the title, so the caller must
// pass the depth that suits the kind. The caller owns the returned path.
Paths* MechanicalDetail::createRoundDrillPath(const PCBDrillGroupInfo& group, const Tool& tool,
                                              const QStringList& meshIds, double endDepthMm,
                                              bool isPin)
{
    // Held by a smart pointer until the end, so the path is freed if the set-up throws.
    auto path = std::make_unique<Drill2DPath>();
    const QString title =
        isPin ? QObject::tr("Dowel Pins") : QObject::tr("Drill %1 mm").arg(nominalText(group));
    setUpMechanicalPath(*path, PathType::Drill2D, QStringLiteral("Drill2DPath.json"), tool, title,
                        meshIds, endDepthMm);
    return path.release();
}

Paths* MechanicalDetail::createSlotPocketPath(const PCBDrillGroupInfo& group, const Tool& tool,
                                              const QStringList& meshIds, double endDepthMm)
{
    auto path = std::make_unique<Pocket2DPath>();
    setUpMechanicalPath(*path, PathType::Pocket2D, QStringLiteral("Pocket2DPath.json"), tool,
                        QObject::tr("Hole Pocket %1 mm").arg(nominalText(group)), meshIds,
                        endDepthMm);
    // These choices come after the shared set-up, so they replace what the defaults file gave.
    path->setPocketStrategy(PocketStrategy(0));
    path->setDirection(Direction(2));
    path->setPathOrder(PathOrderCLear(0));
    return path.release();
}

// Unlike the two functions above, this one loads its tool by id and so can fail: it then returns
// null with the reason in `error`. On success the caller owns the path.
Paths* MechanicalDetail::createOutlinePath(const QStringList& meshIds, const QString& toolId,
                                           PCBExecutionSide side, double endDepthMm, bool withTabs,
                                           QString* error)
{
    Tool tool;
    const QString label =
        QObject::tr("%1 board outline").arg(PCBToolpathBuilderShared::sideName(side));
    // Done before the path is created, so a missing tool leaves nothing to clean up.
    if (!loadTool(toolId, label, tool, error))
        return nullptr;
    auto path = std::make_unique<Contour2DPath>();
    setUpMechanicalPath(*path, PathType::Contour2D, QStringLiteral("Contour2DPath.json"), tool,
                        QObject::tr("Outline"), meshIds, endDepthMm);
    path->setContourPosition(ContourPosition(0));
    // Set for false as well as true, so the tab setting follows `withTabs` and not the defaults
    // file.
    path->setTab(SchemeStrategy::calculateSupportTab(withTabs));
    return path.release();
}
