#include "toolpath/special/Thread3DGenerator.h"

#include "toolpath/special/OutlineReading.h"
#include "toolpath/special/SavedFaceSelections.h"
#include "toolpath/special/SpecialPreview.h"
#include "toolpath/special/ThreadCircles.h"
#include "toolpath/special/ThreadFit.h"
#include "toolpath/special/ThreadHoleReach.h"
#include "toolpath/special/ThreadPartOutline.h"
#include "toolpath/special/ThreadPasses.h"
#include "toolpath/special/ThreadWallPlan.h"
#include "toolpath/special/ThreadWallPoints.h"

#include "cad/step/selection/HoleFeatures.h"
#include "cad/step/selection/StepFaceProcessingUnit.h"
#include "cad/step/selection/ThreadWalls.h"

#include "geometry/Bvh.h"
#include "geometry/ClipperHelper.h"
#include "model/CutterReachRule.h"
#include "toolpath/engine/PathHelper.h"
#include "toolpath/engine/SceneModels.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

constexpr int kThreadWallsGoOn = 1;

// The record checks, before anything is touched: 0 when there is nothing to
// cut, a negative code, or kThreadWallsGoOn.
int threadWallRecordCheck(const std::vector<Mesh*>& meshes, const Thread3DPara& para)
{
    if (meshes.empty() || !(para.toolRadius > 0.0f))
        return 0;
    if (para.drillDiameter > para.threadSpecification)
        return -8;
    if (para.toolRadius > para.drillDiameter * 0.5)
        return -7;
    return kThreadWallsGoOn;
}

std::vector<Mesh*> unitMeshes(const std::vector<StepFaceSelection::StepFaceProcessingUnit>& units)
{
    std::vector<Mesh*> meshes;
    for (const auto& unit : units)
        meshes.push_back(unit.mesh);
    return meshes;
}

// A thread deeper in its hole than the mill stands out of its holder would
// bring the holder down onto the part around the hole's top.
std::string holderReachProblem(const SpecialPaths::ThreadWallHole& hole, const Thread3DPara& para)
{
    const double reach = cutterreach::threadMillReach(para.tool);
    const double length = std::fabs(static_cast<double>(hole.endDepth - hole.startDepth));
    if (hole.side != SpecialPaths::Inner || cutterreach::threadMillReaches(para.tool, length))
        return {};
    return fmt::format("The thread reaches {:.2f} mm down the hole at ({:.2f}, {:.2f}), but the "
                       "thread mill \"{}\" stands only {:.2f} mm out of its holder: the holder "
                       "would hit the part. Choose a thread mill that stands out at least {:.2f} "
                       "mm.",
                       length, hole.centre.x, hole.centre.y, para.tool.getToolName().toStdString(),
                       reach, length);
}

// A thread that does not fit one of the placed walls, or that the mill
// cannot reach down, is refused before the earlier previews go: the mill
// would cut air in a wider hole, or its holder hit the part.
void refuseUnfittingWalls(const SpecialPaths::ThreadWallPlan& plan, const Thread3DPara& para)
{
    if (plan.abandoned)
        return;
    // The part's outside is no hole: said before any fit, so that no
    // thread is offered for it.
    std::string outside;
    for (const SpecialPaths::ThreadPartOutlinePick& pick : plan.outlines)
        outside += (outside.empty() ? "" : "\n") +
                   SpecialPaths::partOutlineRefusal(pick.centre.x, pick.centre.y, pick.across,
                                                    pick.wholePart);
    if (!outside.empty())
        throw std::invalid_argument(outside);
    // A mill wider than a picked hole would cut into its wall: named like
    // the drill's refusals, so the user knows which hole to mend.
    std::string narrow;
    for (const SpecialPaths::ThreadWallHole& hole : plan.narrowHoles)
        narrow += (narrow.empty() ? "" : "\n") +
                  SpecialPaths::millWiderThanHole(2.0 * para.toolRadius, 2.0 * hole.radius,
                                                  hole.centre.x, hole.centre.y);
    if (!narrow.empty())
        throw std::invalid_argument(narrow);
    for (const SpecialPaths::ThreadWallHole& hole : plan.holes) {
        const bool inner = hole.side == SpecialPaths::Inner;
        const std::string misfit = SpecialPaths::threadFitProblem(
            2.0 * hole.radius, para.threadSpecification, para.pitch, para.drillDiameter, inner,
            SpecialPaths::ThreadHoleKind::ModelWall,
            fmt::format("at ({:.2f}, {:.2f})", hole.centre.x, hole.centre.y));
        // Carrying the thread that fits, so that the card can offer it.
        if (!misfit.empty())
            throw SpecialPaths::ThreadMisfit(misfit, 2.0 * hole.radius, inner,
                                             SpecialPaths::ThreadHoleKind::ModelWall);
        std::string problem = holderReachProblem(hole, para);
        if (problem.empty() && inner)
            problem = SpecialPaths::threadBelowItsHole(
                hole.centre.x, hole.centre.y, double(hole.endDepth), para.offset, para.holeReaches);
        if (!problem.empty())
            throw std::invalid_argument(problem);
    }
}

} // namespace

Thread3DGenerator::Thread3DGenerator() = default;

Thread3DGenerator::Thread3DGenerator(Scene* scene)
    : scene(scene), clipperHelper(std::make_shared<Utility::ClipperHelper>())
{
}

Thread3DGenerator::~Thread3DGenerator() = default;

int Thread3DGenerator::CreateThreadMesh(Thread3DPara& param)
{
    // The walls are placed first: a pitch too small for a wall's depth is
    // refused before the earlier previews go. The previews are no models,
    // so taking them out changes no placement.
    const SpecialPaths::ThreadWallPlan plan = planThread(selectedMeshes, param);
    refuseUnfittingWalls(plan, param);
    SpecialPaths::removePreviousPreviews(scene, gcodeMeshesUuidMap);
    threadParam = param;
    const int code = threadFromPlan(plan, param, param.repeatLastLayer);
    threadParam = param;
    return code;
}

int Thread3DGenerator::CreateThreadMesh_Auto(std::vector<Mesh*> meshes, Thread3DPara& para,
                                             bool repeatLastLayer)
{
    const SpecialPaths::ThreadWallPlan plan = planThread(meshes, para);
    return threadFromPlan(plan, para, repeatLastLayer);
}

SpecialPaths::ThreadWallPlan Thread3DGenerator::planThread(const std::vector<Mesh*>& meshes,
                                                           const Thread3DPara& para)
{
    using namespace SpecialPaths;
    ThreadWallPlan plan;
    const int check = threadWallRecordCheck(meshes, para);
    if (check != kThreadWallsGoOn) {
        plan.code = check;
        return plan;
    }
    SavedFaceSelections selections(meshes);
    // Any face of a hole (its floor, drill point, rim or counterbore)
    // stands for the hole: the thread goes on its bore's wall.
    for (Mesh* mesh : meshes)
        StepFaceSelection::selectHoleBores(mesh);
    const std::vector<StepFaceSelection::StepFaceProcessingUnit> units =
        StepFaceSelection::buildThreadWallProcessingUnits(meshes);

    // One hierarchy over every model of the scene, shared by all walls.
    std::shared_ptr<BVHImp::BVH> models;
    if (scene != nullptr)
        models = BVHImp::BVH::createFrom(scene, OffsetEngine::all3DModelMeshes(*scene));
    if (!models || models->triangleCount() == 0) {
        plan.code = -10;
        return plan;
    }
    const WallRayCast cast = [&models](const glm::vec3& origin, const glm::vec3& direction,
                                       float& distance) {
        return models->IntersectCPU(glm::ray{origin, direction}, &distance);
    };
    const std::vector<ThreadWallSide> sides = threadWallSides(*scene, units, cast, selections);
    return planThreadWalls(*scene, units, sides, para, selections);
}

int Thread3DGenerator::threadFromPlan(const SpecialPaths::ThreadWallPlan& plan, Thread3DPara& para,
                                      bool repeat)
{
    using namespace SpecialPaths;
    if (plan.depthsSet) {
        para.startDepth = plan.startDepth;
        para.endDepth = plan.endDepth;
    }
    if (plan.abandoned || scene == nullptr)
        return plan.code;

    std::vector<ThreadPass> passes;
    for (size_t k = 0; k < plan.holes.size(); ++k) {
        const ThreadWallHole& hole = plan.holes[k];
        const bool inner = hole.side == Inner;
        ThreadShape shape = threadShape(para, inner);
        shape.startDepth = hole.startDepth;
        shape.endDepth = hole.endDepth;
        const HoleLayers layers =
            inner ? innerHoleLayers(hole.centre.x, hole.centre.y, shape)
                  : outerHoleLayers(hole.centre.x, hole.centre.y, hole.radius, shape);
        appendHolePasses(passes, layers, k == 0, k + 1 == plan.holes.size(), repeat, shape.startZ);
    }

    outlinePolygons.clear();
    {
        SavedFaceSelections selections(unitMeshes(plan.visited));
        for (const auto& unit : plan.visited) {
            selections.select(unit.mesh, unit.faceIds);
            glm::polygon outline = GetPolygonFromMesh(unit.mesh, true);
            if (!outline.points.empty())
                outlinePolygons.push_back(std::move(outline));
        }
    }
    if (outlinePolygons.empty())
        return plan.code;
    resetThreadHelper(pathHelper);
    cleanThreadPasses(passes);
    // Every wall takes the inner thread's move kinds, bosses included.
    const std::vector<PathVertex> vertices = threadPassVertices(passes, para.startZ, true);
    pathHelper->vertices.insert(pathHelper->vertices.end(), vertices.begin(), vertices.end());
    GenGCodeGeometryToScene(static_cast<const ContourParam&>(para));
    return plan.code;
}

glm::polygon Thread3DGenerator::GetPolygonFromMesh(Mesh* mesh, bool toActiveFrame)
{
    if (scene == nullptr)
        return {};
    return SpecialPaths::stepFaceOutline(*scene, mesh, toActiveFrame);
}

std::vector<glm::vec3> Thread3DGenerator::GetPointsFromMesh(Mesh* mesh)
{
    if (scene == nullptr)
        return {};
    return SpecialPaths::threadWallPoints(*scene, mesh);
}

void Thread3DGenerator::GenGCodeGeometryToScene(ContourParam param)
{
    if (scene == nullptr)
        return;
    SpecialPaths::publishPreview(*scene, pathHelper, param, gcodeMeshesUuidMap, processingTime);
}

double
Thread3DGenerator::getEstimatedProcessingTimeFromPathvertex(const std::vector<PathVertex>& vertices,
                                                            ContourParam param) const
{
    return SpecialPaths::estimateMachiningTime(vertices, param);
}
