// The 3D contour and 3D drill generation operations, and what a drill
// cannot make of its picked holes.

#include "workspace/ToolpathGeneration.h"

#include "model/Contour3DPath.h"
#include "model/Drill3DPath.h"
#include "model/Tool.h"
#include "model/ToolType.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/services/MeshDepths.h"
#include "toolpath/engine/DrillHoleFit.h"
#include "toolpath/engine/DrillNoHolePick.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/gcode/ContourParamFill.h"
#include "workspace/GenerationRun.h"
#include "workspace/RecordConversions.h"
#include "workspace/SceneSelection.h"
#include "workspace/SceneStockFit.h"
#include "workspace/StepFaceLoan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A drill's record as the hole checks read it: its point as the record
// holds it, none for a cutter that is no drill.
DrillHoleFit::DrillTool drillToolOf(const Tool& tool)
{
    DrillHoleFit::DrillTool drill;
    drill.diameter = tool.getDiameter();
    drill.fluteLength = tool.getFluteLength();
    drill.stickoutLength = tool.getStickoutLength();
    drill.halfAngle =
        tool.getToolType() == static_cast<int32_t>(ToolType::Drill) ? tool.getHalfAngle() : 0.0;
    return drill;
}

using namespace RecordConversions;

// The fields of every 3D contour run: the cutter's record, the depths and
// the operation's directions, start position and helix.
ContourParam contour3DRecord(Contour3DPath* path, Tool* tool, double endDepth)
{
    // The record is built in layers: the cutter's values first, then the path's laid over them,
    // then the lines below. The order matters, since several of those lines hand in the value p
    // already holds along with the path's own.
    ContourParam p = SetContourParam(path, GetContourParam(tool));
    // Depths grow downwards, so a positive end offset cuts deeper: an end depth of 10 with an
    // offset of 0.5 gives an endDepth of 10.5, while chamferEndDepth carries the 0.5 alone.
    p.endDepth = static_cast<float>(endDepth + path->getEndOffset());
    p.chamferEndDepth = static_cast<float>(path->getEndOffset());
    p.positionOffset = static_cast<float>(path->getPositionOffset());
    p.workDirection = copiedIn(path->getWorkDirection(), 0, 1, p.workDirection);
    p.offsetDirection = clearingDirection(path->getDirection(), p.offsetDirection);
    p.pathOrder = copiedIn(path->getPathOrder(), 0, 3, p.pathOrder);
    p.enableStartPosition = path->bEnableStartPosition;
    p.useHelix = path->contourSettings.useHelix;
    p.helixStartOffset = path->contourSettings.helixStartOffset;
    p.useHelixRetract = path->contourSettings.useHelixRetract;
    p.retractLayerDepth = path->contourSettings.retractLayerDepth;
    p.isDrill = false;
    return p;
}

// Along the outlines: the side, the holding tabs and the ramp; false when
// the ramp cannot be met.
bool contour3DAlongOutlines(Contour3DPath* path, ContourParam& p)
{
    p.contourType = contourMachiningType(path->getContourPosition(), p.contourType);
    const Tab tab = path->getTab();
    // Tabs are on for the value 2 alone, and the record holds that switch as a float. Width and
    // height are copied even when the tabs are off.
    p.tabsOn = tab.getSupportTabs() == 2 ? 1.0f : 0.0f;
    p.tabWidth = static_cast<float>(tab.getTabsWidth());
    p.tabHeight = static_cast<float>(tab.getTabsHeight());
    if (!fillContourParamRamp(p, path->getRamping()))
        return false;
    // The supports are copied once the ramp has been met. After a failure p is only partly filled,
    // and contour3D drops it by returning -3.
    const QList<support> supports = path->getSupportList();
    p.supports.assign(supports.begin(), supports.end());
    return true;
}

} // namespace

// Answers 0 without a path or generator, -5 without a cutter, -6 without a flat outline in the
// selection, -7 when the start lies below the end and -3 when the ramp cannot be met. Past these
// checks the answer is the generator's own result code.
int ToolpathGeneration::contour3D(Contour3DPath* path)
{
    PathGenerator* engine = engines.path();
    if (!path || !engine)
        return 0;
    // The loan is a named local, so it lasts until the function returns and covers both the lookup
    // of the selection and the run itself.
    StepFaceSelectionLoan loan(path);
    const QList<Tool*> tools = path->getTools();
    if (tools.isEmpty())
        return -5;
    const std::vector<Mesh*> outlines =
        selection.resolveOfKind(path->getSelectedMeshesUuid(), MeshType::Vector2D);
    if (outlines.empty())
        return -6;
    // Compared as the path holds them, before contour3DRecord adds the end offset. A start of 5
    // over an end of 3 differs by 2 and is refused; a start equal to the end gives 0 and goes on,
    // as does a start deeper by less than 0.001.
    const double start = path->getDepth()->getStartDepth();
    const double end = path->getDepth()->getEndDepth();
    // Depths grow downwards: a start below the end leaves nothing to cut.
    if (start - end >= 0.001)
        return -7;

    // The first cutter alone makes the record; further cutters of the path are not read here.
    ContourParam p = contour3DRecord(path, tools.first(), end);
    // One flag chooses between clearing the area inside the outlines and following them. It also
    // reaches contour3DRun, which treats the preview of a failed clearing differently.
    const bool clearing = path->isShowStrategy2;
    if (!(clearing ? contour3DClearing(path, p) : contour3DAlongOutlines(path, p)))
        return -3;
    p.maxFeedRate = GenerationRun::machineMaxFeedRate();
    contour3DDepthLimits(path, p);
    return contour3DRun(path, outlines, p, clearing);
}

// Fills the strategy, angle and ramp of a clearing run, and also changes the path itself by
// dropping its holding tabs. The ramp is checked first, so a clearing refused for its ramp leaves
// the tabs as they were.
bool ToolpathGeneration::contour3DClearing(Contour3DPath* path, ContourParam& p)
{
    p.contourType = pocketMachiningType(path->getPocketStrategy(), p.contourType);
    p.parallelAngle = static_cast<float>(path->getParallelAngle());
    if (!fillContourParamRamp(p, path->getRamping()))
        return false;
    // A cleared area keeps no holding tabs.
    holdingTabs.clearMarkers(path);
    // The markers are cleared above while the path still lists their uuids; the two lists are
    // emptied after that.
    path->setSupportMeshesuuid({});
    path->setSupportList({});
    return true;
}

// Adds the two measured limits to a finished record. Either may be missing, and its field then
// keeps the value it had.
void ToolpathGeneration::contour3DDepthLimits(Contour3DPath* path, ContourParam& p) const
{
    // The 0.0 is only a starting value: it is copied to the record solely when the stock's bottom
    // could be measured, so an unmeasured stock is not taken for one with its bottom at 0.
    double bottom = 0.0;
    if (stockFit.stockBottomDepth(bottom))
        p.measuredDepthLimit = static_cast<float>(bottom);
    if (path->cutsAroundWholeModels()) {
        const double lowest = meshdepths::lowestInsideOutlines(
            mainScene(), path->getModelMeshList(), path->getSelectedMeshesUuid());
        // The "no depth" mark has to be compared before the sign is turned. A measured 12.5 is
        // stored as -12.5.
        if (lowest != meshdepths::kNoDepth)
            p.modelLowestZ = static_cast<float>(-lowest);
    }
}

// Runs the generator on a finished record and decides what becomes of the preview. It fetches the
// generator again without a null check, so it may be called only after contour3D has made that
// check.
int ToolpathGeneration::contour3DRun(Contour3DPath* path, const std::vector<Mesh*>& outlines,
                                     ContourParam& p, bool clearing)
{
    PathGenerator& generator = *engines.path();
    generator.setSelectedMeshes(outlines);
    generator.setGcodeMeshesUuidMap(path->getMapGcodeMeshesUuid());
    int result = 0;
    const auto returned = generator.generateToScene(p, result, true, true);
    // A run along the outlines stores its preview whatever the result code. A clearing does so
    // only with result 0; with another code the meshes it returned are taken out of the scene
    // again and no new preview is stored on the path.
    if (!clearing || result == 0)
        GenerationRun::storePreview(path, returned, generator.getGcodeMeshesUuidMap(),
                                    generator.getProcessingTime(), mainScene());
    else
        GenerationRun::removePreviewMeshes(mainScene(), returned);
    return result;
}

// The selection is checked before the cutters, so a path lacking both answers -6, where contour3D
// would answer -5. Only STEP models count as drillable selection here, not flat outlines.
int ToolpathGeneration::drill3D(Drill3DPath* path, bool flag)
{
    PathGenerator* engine = engines.path();
    if (!path || !engine)
        return 0;
    StepFaceSelectionLoan loan(path);
    const std::vector<Mesh*> meshes =
        selection.resolveOfKind(path->getSelectedMeshesUuid(), MeshType::StepModel);
    if (meshes.empty())
        return -6;
    const QList<Tool*> tools = path->getTools();
    if (tools.isEmpty())
        return -5;

    ContourParam p = GenerationRun::operationRecord(path, tools.first(), path->enableStartPosition);
    p.contourType = kDrilling;
    // For a drill the record's position offset carries the path's depth offset, the same amount
    // drill3DDeepestHole adds to the tip depth.
    p.positionOffset = static_cast<float>(path->offset);
    p.retractPosition = copiedIn(path->getRetractPosition(), 0, 2, p.retractPosition);
    p.retractZ = static_cast<float>(path->getRetractZ());
    p.retractDistance = static_cast<float>(path->getRetractDistance());
    p.isDrill = true;
    // As in contour3DDepthLimits, the limit is set only from a stock bottom that was really
    // measured.
    double bottom = 0.0;
    if (stockFit.stockBottomDepth(bottom))
        p.measuredDepthLimit = static_cast<float>(bottom);

    PathGenerator& generator = *engine;
    generator.setSelectedMeshes(meshes);
    generator.setGcodeMeshesUuidMap(path->getMapGcodeMeshesUuid());
    int result = 0;
    const auto returned = generator.generateToScene3D_Drill(p, result, flag);
    // Stored whatever the result code, unlike a failed clearing in contour3DRun.
    GenerationRun::storePreview(path, returned, generator.getGcodeMeshesUuidMap(),
                                generator.getProcessingTime(), mainScene());
    return result;
}

// Names the deepest hole, with two measures that may belong to different holes. Say A has its top
// at 0 and is reached to 20, and B has its top at 15 and is reached to 30: tipDepth becomes 30,
// from B, but inMaterial becomes 20, from A, and A is the name returned. Without holes the name is
// empty. Without holes or a cutter neither output is written, so callers must set them beforehand.
QString ToolpathGeneration::drill3DDeepestHole(Drill3DPath* path, double* tipDepth,
                                               double* inMaterial)
{
    Scene* scene = mainScene();
    if (!path || !scene)
        return QString();
    StepFaceSelectionLoan loan(path);
    const std::vector<Mesh*> meshes =
        selection.resolveOfKind(path->getSelectedMeshesUuid(), MeshType::StepModel);
    const std::vector<DrillHoleFit::DrillHole> holes =
        DrillHoleFit::measureDrillHoles(*scene, meshes);
    // As deep as the pecks go in each hole: its floor, the drill's own point
    // in a drill-pointed hole, past the bottom by the point in a through
    // one, the depth offset on top.
    double bottom = std::numeric_limits<double>::infinity();
    if (double stock = 0.0; stockFit.stockBottomDepth(stock))
        bottom = stock;
    // Without a cutter the holes are still ranked, by their own bottom depth instead of by the
    // drill's reach.
    const Tool* tool = path->getTools().isEmpty() ? nullptr : path->getTools().first();
    const DrillHoleFit::DrillTool drill = tool ? drillToolOf(*tool) : DrillHoleFit::DrillTool{};
    // An offset that is not a number would make every comparison of reaches false, and the first
    // hole would then win whatever its depth; such an offset counts as 0.
    const double offset = std::isfinite(path->offset) ? path->offset : 0.0;
    const auto reach = [&](const DrillHoleFit::DrillHole& hole) {
        return tool ? DrillHoleFit::tipDepth(drill, hole, bottom) + offset : hole.bottomDepth;
    };
    // Of equally deep holes the first one is kept. An empty list gives the end iterator, which the
    // next check turns into an empty name, so the later search can use its result without asking
    // again.
    const auto deepest =
        std::max_element(holes.begin(), holes.end(),
                         [&](const auto& a, const auto& b) { return reach(a) < reach(b); });
    if (deepest == holes.end())
        return QString();
    if (tipDepth && tool)
        *tipDepth = reach(*deepest);
    if (!inMaterial || !tool)
        return QString::fromStdString(DrillHoleFit::holeName(*deepest));
    // Below each hole's own top, as the drill's flute meets the material.
    const auto below = [&](const DrillHoleFit::DrillHole& hole) {
        // A top above zero counts as zero. With a reach of 10, a top at 4 leaves 6 in the
        // material, while a top at -3 leaves 10 and not 13.
        return reach(hole) - std::max(0.0, hole.topDepth);
    };
    const auto deepestBelow =
        std::max_element(holes.begin(), holes.end(),
                         [&](const auto& a, const auto& b) { return below(a) < below(b); });
    *inMaterial = below(*deepestBelow);
    return QString::fromStdString(DrillHoleFit::holeName(*deepestBelow));
}

// Appends to both lists without clearing them, so a caller may gather the findings of several
// checks. Findings about the picks come first, those about the measured holes after them.
void ToolpathGeneration::drill3DFindings(Drill3DPath* path, QStringList& refusals,
                                         QStringList& notes)
{
    Scene* scene = mainScene();
    if (!path || !scene || path->getTools().isEmpty())
        return;
    StepFaceSelectionLoan loan(path);
    const std::vector<Mesh*> meshes =
        selection.resolveOfKind(path->getSelectedMeshesUuid(), MeshType::StepModel);
    const DrillHoleFit::DrillTool drill = drillToolOf(*path->getTools().first());
    // Infinity means that no stock bottom limits the holes, and it stays when the stock cannot be
    // measured.
    double bottom = std::numeric_limits<double>::infinity();
    double stock = 0.0;
    if (stockFit.stockBottomDepth(stock))
        bottom = stock;
    const DrillHoleFit::Findings picks = DrillNoHolePick::findings(meshes);
    for (const std::string& text : picks.refusals)
        refusals << QString::fromStdString(text);
    for (const std::string& text : picks.notes)
        notes << QString::fromStdString(text);
    const DrillHoleFit::Findings found =
        DrillHoleFit::drillFindings(drill, DrillHoleFit::measureDrillHoles(*scene, meshes), bottom);
    for (const std::string& text : found.refusals)
        refusals << QString::fromStdString(text);
    for (const std::string& text : found.notes)
        notes << QString::fromStdString(text);
}
