/*
 * Builds a rectangle around the copper of both sides in the frame of one side. The wanted side's
 * bounds are used as they lie, while the other side's are reduced to four corners and carried over
 * by the side mapping before both are merged. The margin is worked out separately from the outline
 * cutter and passed in by the caller, so the box itself never reads the tool library.
 */
#include "pcb/services/outline/PCBOutlineCopperBox.h"

#include "geometry/Aabb.h"
#include "library/CutterLibraryStore.h"
#include "model/Graphics.h"
#include "model/Tool.h"
#include "pcb/model/PCBSourceRecord.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/services/outline/PCBOutlineSideMapping.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/toolpath/PCBToolRecommendationService.h"
#include "project/ProjectInfo.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <QObject>

#include <algorithm>
#include <cmath>

namespace {

struct SideCopper
{
    glm::AABB box;
    QList<Mesh*> meshes;
};

// Dereferences `scene` unchecked, so the caller has to rule out null first. The box stays empty
// when the side has no eligible copper.
SideCopper copperOf(const ProjectInfo& project, PCBExecutionSide side, Scene* scene)
{
    SideCopper copper;
    for (const PCBSourceRecord& source : project.SchemeInfoPCB.sources) {
        if (source.layerType != PCBLayerType::Copper || source.executionSide != side ||
            !PCBSourceService::isMachiningEligible(source))
            continue;
        const QList<Graphics*> layers =
            PCBSourceService::graphicsForSourceSide(project, source, side);
        graphicsWorldBounds(layers, scene, copper.box);
        for (const Graphics* layer : layers)
            for (const std::string& uuid :
                 layer ? layer->getMeshesUuidList() : std::vector<std::string>())
                if (Mesh* mesh = scene->getMeshById(uuid))
                    copper.meshes.append(mesh);
    }
    return copper;
}

// All four corners are needed, not just min and max: if the mapping turns the box, other corners
// can become the extremes.
QList<glm::dvec2> corners(const glm::AABB& box)
{
    return {{box.min.x, box.min.y},
            {box.max.x, box.min.y},
            {box.max.x, box.max.y},
            {box.min.x, box.max.y}};
}

} // namespace

// A 2 mm cutter gives 2 + 2 = 4 mm; one that cannot be read, or whose diameter is zero, negative
// or not finite, gives 1 + 2 = 3 mm. A blank id is replaced by the recommended one.
double copperBoxMarginForTool(const QString& toolId)
{
    const QString id =
        toolId.trimmed().isEmpty()
            ? PCBToolRecommendationService::recommendToolId(PCBToolRole::OutlineCutting, 0.0)
            : toolId;
    Tool tool;
    double diameter = kCopperBoxDefaultCutterMm;
    if (!id.isEmpty() && CutterLibraryStore::instance().getCutterFromSql(id, tool) &&
        std::isfinite(tool.getDiameter()) && tool.getDiameter() > 0.0)
        diameter = tool.getDiameter();
    return diameter + kCopperBoxBoardMm;
}

// A side without a stored choice passes an empty id and so gets the recommended cutter.
double copperBoxMarginMm(const ProjectInfo& project, PCBExecutionSide side)
{
    const PCBOutlineFallbackState* state =
        PCBOutlineSelectionService::fallbackState(project.SchemeInfoPCB, side);
    return copperBoxMarginForTool(state ? state->toolId : QString());
}

QString copperBoxText(double marginMm)
{
    return QObject::tr("The board outline is the box around the copper of every layer, %1 mm "
                       "past it.")
        .arg(QString::number(marginMm, 'f', 2));
}

PCBCopperBox copperBoxOnSide(const ProjectInfo& project, PCBExecutionSide side, Scene* scene,
                             double marginMm)
{
    PCBCopperBox result;
    if (!scene) {
        result.message = QObject::tr("The workspace scene is not available.");
        return result;
    }
    // Any side other than Bottom is paired with Bottom.
    const PCBExecutionSide other =
        side == PCBExecutionSide::Bottom ? PCBExecutionSide::Top : PCBExecutionSide::Bottom;
    const SideCopper own = copperOf(project, side, scene);
    const SideCopper far = copperOf(project, other, scene);
    QList<glm::dvec2> points;
    double z = 0.0;
    if (!own.box.isEmpty()) {
        points = corners(own.box);
        z = own.box.max.z;
    }
    if (!far.box.isEmpty()) {
        // The other side's meshes go along with its corners because the mapping is worked out from
        // both.
        QList<glm::dvec2> carried = corners(far.box);
        const PCBOutlineSideMapping mapping =
            mapContourToSide(project, far.meshes, other, side, carried, far.box.max.z, scene);
        // The height comes from the wanted side's own copper when there is some; the mapped height
        // only stands in for it.
        if (own.box.isEmpty())
            z = mapping.z;
        points += carried;
    }
    if (points.isEmpty()) {
        result.message = QObject::tr("No copper layer is loaded to draw the board outline around.");
        return result;
    }
    // Own copper over x 0 to 50, y 0 to 30 and carried copper over x 10 to 60, y 5 to 35 merge to
    // 0 to 60 by 0 to 35; a margin of 3 makes that -3 to 63 by -3 to 38. Starting from the first
    // point is possible because an empty list has already returned.
    double minX = points.front().x, maxX = minX, minY = points.front().y, maxY = minY;
    for (const glm::dvec2& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const double m = marginMm;
    result.points = {
        {minX - m, minY - m}, {maxX + m, minY - m}, {maxX + m, maxY + m}, {minX - m, maxY + m}};
    result.z = z;
    result.valid = true;
    return result;
}
