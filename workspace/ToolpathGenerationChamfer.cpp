// The 2D and 3D chamfer generation operations: a V-bit or engraving cutter
// offset sideways by its cone's radius at the chamfer's tip offset.

#include "workspace/ToolpathGeneration.h"

#include "model/Chamfer2DPath.h"
#include "model/Chamfer3DPath.h"
#include "model/ToolType.h"
#include "scene/MeshType.h"
#include "toolpath/engine/ChamferOffset.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/gcode/ContourParamFill.h"
#include "workspace/GenerationRun.h"
#include "workspace/RecordConversions.h"
#include "workspace/SceneSelection.h"
#include "workspace/StepFaceLoan.h"

#include <optional>

namespace {

using namespace RecordConversions;

// A template because the 2D and 3D chamfer paths are separate types with the same getters. The
// record must already be filled, since its present values are handed in beside the path's.
template <typename Chamfer> void setChamferDirections(const Chamfer* path, ContourParam& p)
{
    p.workDirection = copiedIn(path->getWorkDirection(), 0, 1, p.workDirection);
    // The offset order is fixed for chamfers instead of being read from the path as in a 3D
    // contour.
    p.offsetDirection = kOffsetOrderKept;
    p.pathOrder = copiedIn(path->getPathOrder(), 0, 3, p.pathOrder);
    p.contourType = contourMachiningType(path->getContourPosition(), p.contourType);
}

// The half angle of a V-bit (half its full angle) or an engraving cutter
// (its half angle); null for any other cutter.
std::optional<float> chamferHalfAngle(const ContourParam& p)
{
    // A V-bit's record holds the full angle, so 90 degrees gives 45; an engraving cutter's 15 is
    // already the half and is returned unchanged.
    if (isToolType(p.toolType, ToolType::VBit))
        return p.toolAngle * 0.5f;
    if (isToolType(p.toolType, ToolType::Engraving))
        return p.toolHalfAngle;
    return std::nullopt;
}

// The side offset of such a cutter; null for any other cutter or an
// unusable angle.
std::optional<float> chamferOffset(const ContourParam& p, const Tool* tool, double tipOffset)
{
    const std::optional<float> halfAngle = chamferHalfAngle(p);
    if (!halfAngle)
        return std::nullopt;
    return ChamferOffset::sideOffset(*halfAngle, tool->getTipDiameter(), tipOffset);
}

} // namespace

// Answers -6 without outlines, -5 without a cutter and -7 when the cutter gives no side offset.
// chamfer3D reports that last case as -4, so the codes cannot be read alike for both operations.
int ToolpathGeneration::chamfer2D(Chamfer2DPath* path)
{
    PathGenerator* engine = engines.path();
    if (!path || !engine)
        return 0;
    const std::vector<Mesh*> meshes =
        selection.resolveOfKind(path->getSelectedMeshesUuid(), MeshType::Vector2D);
    const QList<Tool*> tools = path->getTools();
    if (meshes.empty())
        return -6;
    if (tools.isEmpty())
        return -5;
    ContourParam p =
        GenerationRun::operationRecord(path, tools.first(), path->getEnableStartPosition());
    setChamferDirections(path, p);
    const double c = path->chamferTipOffset;
    const std::optional<float> offset = chamferOffset(p, tools.first(), c);
    if (!offset)
        return -7;
    p.positionOffset = *offset;
    // The end depth is counted from the start here, unlike in contour3D, and the tip offset moves
    // both ends down. A start of 1, an end of 3 and a tip offset of 0.5 give a startDepth of 1.5
    // and an endDepth of 4.5.
    const double start = path->getDepth()->getStartDepth();
    const double end = path->getDepth()->getEndDepth();
    p.startDepth = static_cast<float>(start + c);
    p.endDepth = static_cast<float>(start + end + c);
    // The finishing layer is switched off after operationRecord has filled the record, so nothing
    // taken from the path can bring it back.
    p.enableLastLayer = false;
    p.finishStepDown = 0.0f;
    p.chamferMode = true;

    PathGenerator& generator = *engine;
    generator.setSelectedMeshes(meshes);
    generator.setGcodeMeshesUuidMap(path->getMapGcodeMeshesUuid());
    int result = 0;
    const auto returned = generator.generateToScene(p, result, false, false);
    GenerationRun::storePreview(path, returned, generator.getGcodeMeshesUuidMap(),
                                generator.getProcessingTime(), mainScene());
    return result;
}

// The caller's meshes serve as the selection when the path is marked as already chamfered;
// otherwise the path's own outlines are looked up. In both cases the caller's list itself is also
// handed to the generator.
int ToolpathGeneration::chamfer3D(Chamfer3DPath* path, bool flag, std::vector<Mesh*>& meshes)
{
    PathGenerator* engine = engines.path();
    if (!path || !engine)
        return 0;
    StepFaceSelectionLoan loan(path);
    const QList<Tool*> tools = path->getTools();
    if (tools.isEmpty())
        return -5;
    // Working on a copy lets the selection be replaced below without changing the caller's list.
    std::vector<Mesh*> selected = meshes;
    if (!path->alreadyChamfer) {
        selected = selection.resolveOfKind(path->getSelectedMeshesUuid(), MeshType::Vector2D);
        if (selected.empty())
            return -6;
    }
    ContourParam p =
        GenerationRun::operationRecord(path, tools.first(), path->getEnableStartPosition());
    setChamferDirections(path, p);
    const double c = path->chamferTipOffset;
    const std::optional<float> offset = chamferOffset(p, tools.first(), c);
    // This return must stay ahead of the cone slope further down: an offset exists only if the
    // cutter has a half angle, and the slope reads that half angle without checking it again.
    if (!offset)
        return -4;
    p.positionOffset = *offset;
    const double start = path->getDepth()->getStartDepth();
    const double end = path->getDepth()->getEndDepth();
    p.startDepth = static_cast<float>(start + c);
    p.chamferTipOffset = static_cast<float>(c);
    p.endDepth = static_cast<float>(start + end + c);
    // Unlike endDepth, this leaves the start out: with a start of 1, an end of 3 and a tip offset
    // of 0.5 it is 3.5, where endDepth is 4.5.
    p.chamferEndDepth = static_cast<float>(end + c);
    p.enableLastLayer = false;
    p.finishStepDown = 0.0f;
    p.chamferMode = true;
    p.alreadyChamfer = path->alreadyChamfer;
    p.chamferClearance = path->chamferClearance;
    // The cone's slope, for the passes that follow an existing chamfer face.
    p.chamferConeSlope = ChamferOffset::coneSlope(*chamferHalfAngle(p)).value_or(0.0);

    PathGenerator& generator = *engine;
    generator.setSelectedMeshes(selected);
    generator.setGcodeMeshesUuidMap(path->getMapGcodeMeshesUuid());
    int result = 0;
    const auto returned = generator.generateToScene3D_Chamfer(p, result, flag, true, true, meshes);
    GenerationRun::storePreview(path, returned, generator.getGcodeMeshesUuidMap(),
                                generator.getProcessingTime(), mainScene());
    return result;
}
