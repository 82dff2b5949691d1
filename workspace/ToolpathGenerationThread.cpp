// The 2D and 3D thread milling and V-bit carving generation operations.

#include "workspace/ToolpathGeneration.h"

#include "model/Thread2DPath.h"
#include "model/Thread3DPath.h"
#include "model/Tool.h"
#include "model/VToolPath.h"
#include "scene/MeshType.h"
#include "toolpath/engine/DrillNoHolePick.h"
#include "toolpath/gcode/ContourParamFill.h"
#include "toolpath/special/Screw2DGenerator.h"
#include "toolpath/special/Thread3DGenerator.h"
#include "toolpath/special/VPathGenerator.h"
#include "workspace/Application.h"
#include "workspace/GenerationRun.h"
#include "workspace/RecordConversions.h"
#include "workspace/SceneSelection.h"
#include "workspace/SceneStockFit.h"
#include "workspace/StepFaceLoan.h"
#include "workspace/commands/WorkspaceServices.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace {

// The thread's radial depth per layer: from the nominal diameter down to
// the drilled hole (internal) or to the minor diameter of a 60-degree
// thread (external), shared out over the layers.
double threadLayerDepth(double nominal, double pitch, double drill, bool inside, int layers)
{
    const double minor = inside ? drill : nominal - 1.0825 * pitch;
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

template <typename Para, typename ThreadPath, typename Generator>
int runThread(const SceneSelection& selection, const SceneStockFit& stockFit, ThreadPath* path,
              Generator* generator, int kind)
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
    GenerationRun::showOnlyCuttingMoves(WorkspaceServices::get().scene(), map);
    return result;
}

} // namespace

int ToolpathGeneration::thread2D(Thread2DPath* path)
{
    Application* app = Application::this_instance;
    return runThread<Screw2DPara>(selection, stockFit, path,
                                  app ? app->screw2DGenerator.get() : nullptr, MeshType::Vector2D);
}

int ToolpathGeneration::thread3D(Thread3DPath* path)
{
    Application* app = Application::this_instance;
    return runThread<Thread3DPara>(selection, stockFit, path,
                                   app ? app->thread3DGenerator.get() : nullptr,
                                   MeshType::StepModel);
}

QStringList ToolpathGeneration::thread3DNoHoleRefusals(Thread3DPath* path)
{
    QStringList refusals;
    if (!path)
        return refusals;
    // The faces the operation holds, lent to its models for the look.
    StepFaceSelectionLoan loan(path);
    const std::vector<Mesh*> meshes =
        selection.resolveOfKind(path->getSelectedMeshesUuid(), MeshType::StepModel);
    for (const std::string& text : DrillNoHolePick::threadRefusals(meshes))
        refusals << QString::fromStdString(text);
    return refusals;
}

int ToolpathGeneration::vCarve(VToolPath* path)
{
    Application* app = Application::this_instance;
    if (!path || !app || !app->vPathGenerator)
        return 0;
    const QList<Tool*> tools = path->getTools();
    if (tools.isEmpty())
        return 0;
    // The carving goes as deep as its shapes' width asks, but never past
    // the stock's bottom nor past the shortest flute of its cutters: deeper,
    // a shank would go into the material.
    // The carving's depths count down from Z 0; a flute counts from the
    // stock's top.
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
        if (std::isfinite(limit))
            p.measuredDepthLimit = static_cast<float>(limit);
        records.push_back(std::move(p));
    }
    VPathGenerator& generator = *app->vPathGenerator;
    generator.setSelectedMeshes(selection.resolveOnce(path->getSelectedMeshesUuid()));
    generator.setGcodeMeshesUuidMap(path->getMapGcodeMeshesUuid());
    generator.setContourParamList(records);
    int result = 0;
    const auto returned = generator.generateToScene(result);
    if (result != 0)
        GenerationRun::removePreviewMeshes(WorkspaceServices::get().scene(), returned);
    else
        GenerationRun::storePreview(path, returned, generator.getGcodeMeshesUuidMap(),
                                    generator.getProcessingTime(),
                                    WorkspaceServices::get().scene());
    return result;
}

CarveDepthStop ToolpathGeneration::vCarveDepthStop() const
{
    Application* app = Application::this_instance;
    CarveDepthStop stop = carveStop;
    stop.stopped = app && app->vPathGenerator && app->vPathGenerator->stoppedAtDepthLimit();
    // A carving its shapes left shallower than the flute was held by
    // nothing; one held at a Max Depth above the flute, by that depth.
    if (!stop.stopped || app->vPathGenerator->lastDepthLimit() < stop.depthBelowZero - 1e-4)
        stop.fluteCutter.clear();
    return stop;
}
