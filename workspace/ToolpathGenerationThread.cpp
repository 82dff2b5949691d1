// The 2D and 3D thread milling and V-bit carving generation operations.

#include "workspace/ToolpathGeneration.h"

#include "model/Coordinates.h"
#include "model/Drill3DPath.h"
#include "model/Thread2DPath.h"
#include "model/Thread3DPath.h"
#include "model/Tool.h"
#include "model/ToolType.h"
#include "model/VToolPath.h"
#include "project/ProjectManager.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "toolpath/engine/DrillHoleFit.h"
#include "toolpath/engine/DrillNoHolePick.h"
#include "toolpath/gcode/ContourParamFill.h"
#include "toolpath/gcode/MillingPath.h"
#include "toolpath/special/Screw2DGenerator.h"
#include "toolpath/special/Thread3DGenerator.h"
#include "toolpath/special/ThreadFit.h"
#include "toolpath/special/VPathGenerator.h"
#include "workspace/GenerationRun.h"
#include "workspace/RecordConversions.h"
#include "workspace/SceneSelection.h"
#include "workspace/SceneStockFit.h"
#include "workspace/StepFaceLoan.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

namespace {

// The thread's radial depth per layer: from the nominal diameter down to
// the drilled hole (internal) or to the minor diameter of a 60-degree
// thread (external), shared out over the layers.
double threadLayerDepth(double nominal, double pitch, double drill, bool inside, int layers)
{
    const double minor = inside ? drill : SpecialPaths::threadMinorDiameter(nominal, pitch);
    return ((nominal - minor) * 0.5) / static_cast<double>(layers);
}

// The record of a thread operation: the cutter's fields (its full angle
// halved, coolant left off), the depths and safe position, then the
// thread's own fields.
template <typename Para, typename ThreadPath> Para threadRecord(ThreadPath* path, Tool* tool)
{
    Para para;
    static_cast<ContourParam&>(para) = GetContourParam(tool);
    para.coolant = false;
    para.toolHalfAngle = static_cast<float>(tool->getAngle() * 0.5);
    const SafePosition safe = path->getSafePosition();
    para.startX = static_cast<float>(safe.getStartX());
    para.startY = static_cast<float>(safe.getStartY());
    para.startZ = static_cast<float>(safe.getStartZ());
    para.safeZ = static_cast<float>(safe.getSafeZ());
    para.startDepth = static_cast<float>(path->getDepth()->getStartDepth());
    para.endDepth = static_cast<float>(path->getDepth()->getEndDepth());
    para.enableStartPosition = path->setStartXYZ;
    para.maxFeedRate = GenerationRun::machineMaxFeedRate();

    para.tool = *tool;
    para.safePosition = safe;
    para.threadSpecification = tool->getThreadSpecification();
    para.pitch = tool->getPitch();
    para.includedAngle = path->jiaJiao;
    para.drillDiameter = tool->getDrillDiameter();
    para.leftHand = path->zuoXuan;
    para.layered = path->fenCengJiaGong;
    para.repeatLastLayer = path->ChongfuJiaGong;
    para.useStartPoint = path->setStartXYZ;
    // Never fewer than one layer: the depth is shared out over them.
    para.layerCount = path->layerCount();
    para.inside = path->inSide;
    para.offsetXY = path->offsetXY;
    para.layerDepth = threadLayerDepth(para.threadSpecification, para.pitch, para.drillDiameter,
                                       para.inside, para.layerCount);
    return para;
}

// The operations of the work system that holds `path` (the current one
// when none does).
QList<Paths*> operationsBeside(const Paths* path)
{
    ProjectManager& project = ProjectManager::getInstance();
    for (const Coordinates* system : project.getProjectInfo().lstCoordinate)
        if (system && system->getPath().contains(const_cast<Paths*>(path)))
            return system->getPath();
    const Coordinates* current = project.getCurCoordinates();
    return current ? current->getPath() : QList<Paths*>{};
}

// The holes the 3D drilling operations beside `thread` make, each with how
// deep it keeps its full diameter: as deep as the drill's tip goes (the
// pecks' depth: the hole, the stock's bottom, the depth offset) less its
// point as its record holds it; a through hole keeps it to its bottom, a
// cutter that is no drill to its floor.
std::vector<SpecialPaths::ThreadHoleReach> drilledHoleReaches(const SceneSelection& selection,
                                                              Scene* scene, const Paths* thread,
                                                              double bottom)
{
    std::vector<SpecialPaths::ThreadHoleReach> reaches;
    if (!scene)
        return reaches;
    for (Paths* op : operationsBeside(thread)) {
        auto* drilling = dynamic_cast<Drill3DPath*>(op);
        if (!drilling || op == thread || op->getTools().isEmpty() || !op->getTools().first())
            continue;
        const Tool& tool = *op->getTools().first();
        DrillHoleFit::DrillTool drill;
        drill.diameter = tool.getDiameter();
        const bool pointed = isToolType(tool.getToolType(), ToolType::Drill);
        drill.halfAngle = pointed ? tool.getHalfAngle() : 0.0;
        const double offset = std::isfinite(drilling->offset) ? drilling->offset : 0.0;
        std::vector<DrillHoleFit::DrillHole> holes;
        {
            StepFaceSelectionLoan loan(op);
            holes = DrillHoleFit::measureDrillHoles(
                *scene, selection.resolveOfKind(op->getSelectedMeshesUuid(), MeshType::StepModel));
        }
        const std::string name = op->getPathName().toStdString();
        for (const DrillHoleFit::DrillHole& hole : holes) {
            SpecialPaths::ThreadHoleReach reach;
            reach.x = hole.centre.x;
            reach.y = hole.centre.y;
            if (hole.through) {
                reach.fullDepth = std::min(hole.bottomDepth, bottom) + offset;
                reach.madeBy = fmt::format("\"{}\" drills it through", name);
            } else {
                const double tip = DrillHoleFit::tipDepth(drill, hole, bottom) + offset;
                const double point = DrillHoleFit::pointLength(drill.diameter, drill.halfAngle);
                reach.fullDepth = tip - point;
                reach.madeBy =
                    point > 0.0
                        ? fmt::format("\"{}\" drills it to {:.2f} mm with a {:g}-degree point",
                                      name, tip, std::round(20.0 * drill.halfAngle) / 10.0)
                        : fmt::format("\"{}\" cuts it flat to {:.2f} mm", name, tip);
            }
            reaches.push_back(std::move(reach));
        }
    }
    return reaches;
}

// The cutter of an operation as it leaves a bore's wall; none for a cutter
// that has no round side of its own.
std::optional<SpecialPaths::HoleCutter> holeCutterOf(const Tool& tool)
{
    const std::int32_t type = tool.getToolType();
    SpecialPaths::HoleCutter cutter;
    cutter.radius = 0.5 * tool.getDiameter();
    if (!(cutter.radius > 0.0) || isConeBit(type) || isToolType(type, ToolType::Thread) ||
        isToolType(type, ToolType::TaperedBallNose))
        return std::nullopt;
    if (isToolType(type, ToolType::Drill)) {
        cutter.drill = true;
        cutter.pointLength = DrillHoleFit::pointLength(tool.getDiameter(), tool.getHalfAngle());
        cutter.pointAngle = 2.0 * tool.getHalfAngle();
    } else if (isToolType(type, ToolType::BallNose)) {
        cutter.cornerLift = cutter.radius;
    } else if (isToolType(type, ToolType::BullNose)) {
        cutter.cornerLift = std::clamp(tool.getCornerRadius(), 0.0, cutter.radius);
    }
    return cutter;
}

// The holes the other operations beside `thread` make where it threads:
// 2D drills by their point, and every milling operation that stands
// inside a hole against its wall (a pocket, a bore milled to a floor), read
// from the toolpaths they made. The 3D drills are counted by their holes
// (drilledHoleReaches).
std::vector<SpecialPaths::ThreadHoleReach> cutHoleReaches(const SceneSelection& selection,
                                                          Scene* scene, Paths* thread)
{
    std::vector<SpecialPaths::ThreadHoleReach> reaches;
    if (!scene)
        return reaches;
    std::vector<SpecialPaths::ThreadHole> holes;
    {
        StepFaceSelectionLoan loan(thread);
        for (const DrillHoleFit::DrillHole& hole : DrillHoleFit::measureDrillHoles(
                 *scene,
                 selection.resolveOfKind(thread->getSelectedMeshesUuid(), MeshType::StepModel)))
            if (hole.diameter > 0.0)
                holes.push_back({hole.centre.x, hole.centre.y, 0.5 * hole.diameter,
                                 std::max(0.0, hole.topDepth)});
    }
    if (holes.empty())
        return reaches;
    for (Paths* op : operationsBeside(thread)) {
        if (!op || op == thread || dynamic_cast<Drill3DPath*>(op) ||
            dynamic_cast<ThreadBasePath*>(op) || op->getPathState() != PathState::Success)
            continue;
        const QList<Tool*> tools = op->getTools();
        const std::string name = op->getPathName().toStdString();
        for (const auto& [index, ids] : op->getMapGcodeMeshesUuid()) {
            const Tool* tool = index >= 0 && index < tools.size() ? tools.at(index) : nullptr;
            const std::optional<SpecialPaths::HoleCutter> cutter =
                tool ? holeCutterOf(*tool) : std::nullopt;
            if (!cutter)
                continue;
            std::vector<glm::vec3> feeds;
            for (const std::string& id : ids) {
                const Mesh* mesh = scene->getMeshById(id);
                const auto* geometry =
                    mesh ? dynamic_cast<const GCodeGeometry*>(mesh->geometry.get()) : nullptr;
                if (!geometry)
                    continue;
                try {
                    const gcode::ToolpathVertices vertices = gcode::readVertices(geometry, false);
                    for (std::size_t i = 0; i < vertices.positions->size(); ++i)
                        if (!vertices.isRapid(i))
                            feeds.push_back((*vertices.positions)[i]);
                } catch (const std::invalid_argument&) {
                    // A toolpath that cannot be read cannot be written either:
                    // its export says so.
                }
            }
            for (const SpecialPaths::ThreadHole& hole : holes)
                if (auto reach = SpecialPaths::reachOfCuts(feeds, *cutter, hole, name))
                    reaches.push_back(std::move(*reach));
        }
    }
    return reaches;
}

template <typename Para, typename ThreadPath, typename Generator>
int runThread(const SceneSelection& selection, const SceneStockFit& stockFit,
              const Reach<Scene>& mainScene, ThreadPath* path, Generator* generator, int kind)
{
    if (!path || !generator)
        return 0;
    const std::vector<Mesh*> meshes = selection.resolveOfKind(path->getSelectedMeshesUuid(), kind);
    const QList<Tool*> tools = path->getTools();
    if (tools.isEmpty())
        return -5;
    if (meshes.empty())
        return -6;
    Para para = threadRecord<Para>(path, tools.first());
    if constexpr (std::is_same_v<Para, Thread3DPara>) {
        para.offset = path->offset;
        double bottom = 0.0;
        if (stockFit.stockBottomDepth(bottom))
            para.measuredDepthLimit = static_cast<float>(bottom);
        else
            bottom = std::numeric_limits<double>::infinity();
        para.holeReaches = drilledHoleReaches(selection, mainScene(), path, bottom);
        for (SpecialPaths::ThreadHoleReach& reach : cutHoleReaches(selection, mainScene(), path))
            para.holeReaches.push_back(std::move(reach));
    }
    generator->setSelectedMeshes(meshes);
    generator->setGcodeMeshesUuidMap(path->getMapGcodeMeshesUuid());
    generator->SetContourFParamList(para);
    const int result = generator->CreateThreadMesh(para);
    // The operation names whatever the generator last reported, failed
    // runs included.
    const auto map = generator->getGcodeMeshesUuidMap();
    path->setMapGcodeMeshesUuid(map);
    path->setEstimatedProcessingTime(generator->getProcessingTime());
    GenerationRun::showOnlyCuttingMoves(mainScene(), map);
    return result;
}

} // namespace

int ToolpathGeneration::thread2D(Thread2DPath* path)
{
    return runThread<Screw2DPara>(selection, stockFit, mainScene, path, engines.screw2D(),
                                  MeshType::Vector2D);
}

int ToolpathGeneration::thread3D(Thread3DPath* path)
{
    // The generator reads the walls to thread from the models' faces, which
    // the view leaves at the last card's pick: the operation's own (a guided
    // card's) are lent to them for the run, and a model it picked whole has
    // none, so that a body picked for roughing never reads as its pick.
    StepFaceSelectionLoan loan(path, WholePickedModels::SelectNoFace);
    return runThread<Thread3DPara>(selection, stockFit, mainScene, path, engines.thread3D(),
                                   MeshType::StepModel);
}

QStringList ToolpathGeneration::thread3DNoHoleRefusals(Thread3DPath* path)
{
    QStringList refusals;
    if (!path)
        return refusals;
    // The faces the operation holds, lent to its models for the look, as
    // the generation reads them.
    StepFaceSelectionLoan loan(path, WholePickedModels::SelectNoFace);
    const std::vector<Mesh*> meshes =
        selection.resolveOfKind(path->getSelectedMeshesUuid(), MeshType::StepModel);
    for (const std::string& text : DrillNoHolePick::threadRefusals(meshes))
        refusals << QString::fromStdString(text);
    return refusals;
}

int ToolpathGeneration::vCarve(VToolPath* path)
{
    VPathGenerator* engine = engines.vCarve();
    if (!path || !engine)
        return 0;
    const QList<Tool*> tools = path->getTools();
    if (tools.isEmpty())
        return 0;
    // The carving goes as deep as its shapes' width asks, but never past
    // the stock's bottom nor past the shortest flute of its cutters: deeper,
    // a shank would go into the material.
    // The planner's depths count down from Z 0, and the work origin may
    // lie anywhere in the block (on its bottom, say): the carving starts at
    // the stock's top, its Start Depth below that. A flute counts from the
    // stock's top too.
    carveStop = CarveDepthStop{};
    const glm::AABB stock = stockFit.stockBox();
    const double top = stock.isEmpty() ? 0.0 : static_cast<double>(stock.max.z);
    double limit = std::numeric_limits<double>::infinity();
    if (double bottom = 0.0; stockFit.stockBottomDepth(bottom))
        limit = bottom;
    for (const Tool* tool : tools) {
        const double flute = tool ? tool->getFluteLength() : 0.0;
        if (std::isfinite(flute) && flute > 0.0 && flute - top < limit &&
            (carveStop.fluteCutter.isEmpty() || flute < carveStop.flute)) {
            carveStop.flute = flute;
            carveStop.fluteCutter = tool->getToolName();
            carveStop.depthBelowZero = flute - top;
        }
    }
    if (!carveStop.fluteCutter.isEmpty())
        limit = carveStop.depthBelowZero;
    std::vector<ContourParam> records;
    for (Tool* tool : tools) {
        ContourParam p = GenerationRun::operationRecord(path, tool, false);
        p.pathOrder = RecordConversions::copiedIn(path->getPathOrder(), 0, 3, p.pathOrder);
        p.startDepth -= static_cast<float>(top);
        if (std::isfinite(limit))
            p.measuredDepthLimit = static_cast<float>(limit);
        records.push_back(std::move(p));
    }
    VPathGenerator& generator = *engine;
    generator.setSelectedMeshes(selection.resolveOnce(path->getSelectedMeshesUuid()));
    generator.setGcodeMeshesUuidMap(path->getMapGcodeMeshesUuid());
    generator.setContourParamList(records);
    int result = 0;
    const auto returned = generator.generateToScene(result);
    if (result != 0)
        GenerationRun::removePreviewMeshes(mainScene(), returned);
    else
        GenerationRun::storePreview(path, returned, generator.getGcodeMeshesUuidMap(),
                                    generator.getProcessingTime(), mainScene());
    return result;
}

CarveDepthStop ToolpathGeneration::vCarveDepthStop() const
{
    VPathGenerator* engine = engines.vCarve();
    CarveDepthStop stop = carveStop;
    stop.stopped = engine && engine->stoppedAtDepthLimit();
    // A carving its shapes left shallower than the flute was held by
    // nothing; one held at a Max Depth above the flute, by that depth.
    if (!stop.stopped || engine->lastDepthLimit() < stop.depthBelowZero - 1e-4)
        stop.fluteCutter.clear();
    return stop;
}
