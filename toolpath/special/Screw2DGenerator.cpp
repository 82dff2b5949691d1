/*
 * Builds the milling path for threads in or around drawn circles and publishes it as a preview.
 * CreateThreadMesh is the guarded way in: it checks the record, throws for threads that do not
 * fit, removes the earlier previews and then runs the inner or outer builder. Both builders end in
 * buildThread, which measures the circles, orders them, lays out the passes and turns them into
 * vertices in pathHelper. The preview step reads that helper, so it has to come last.
 */
#include "toolpath/special/Screw2DGenerator.h"

#include "toolpath/special/OutlineReading.h"
#include "toolpath/special/SpecialPreview.h"
#include "toolpath/special/ThreadCircles.h"
#include "toolpath/special/ThreadFit.h"
#include "toolpath/special/ThreadPasses.h"

#include "geometry/ClipperHelper.h"
#include "toolpath/engine/PathHelper.h"

#include <fmt/format.h>

#include <stdexcept>

namespace {

// Must differ from 0 and from the negative codes, since callers compare with it to tell a good
// record from a result to return.
constexpr int kScrewGoOn = 1;

// The record checks of the 2D builders, in their order: 0 when there is
// nothing to cut, a negative code, or kScrewGoOn.
int screwRecordCheck(const std::vector<Mesh*>& meshes, const Screw2DPara& param)
{
    // Written as a negated comparison so that a NaN radius is refused too; the depth test below
    // does the same.
    if (meshes.empty() || !(param.toolRadius > 0.0f))
        return 0;
    if (!(param.startDepth < param.endDepth))
        return -12;
    if (param.drillDiameter > param.threadSpecification)
        return -8;
    // Compares radius with radius: a drill diameter of 5 lets a tool radius of 2.5 pass and turns
    // 2.6 into -7. Like the checks above, it holds for inner and outer threads alike.
    if (param.toolRadius > param.drillDiameter * 0.5)
        return -7;
    return kScrewGoOn;
}

// A hole the mill has no room to turn in: its edge would plunge into the
// wall.
bool tooNarrowForTheMill(const SpecialPaths::ThreadCircle& circle, const Screw2DPara& param)
{
    return !SpecialPaths::millFitsHole(2.0 * param.toolRadius, 2.0 * circle.wallRadius);
}

// A thread that does not fit one of the circles it is to be milled in is
// refused before anything is made: the mill would cut air or plough the
// core. The hole is named by its size and where the helix would go, like
// the drill's refusals.
void refuseUnfittingCircles(const std::vector<Mesh*>& meshes, const Screw2DPara& param)
{
    for (Mesh* mesh : meshes) {
        SpecialPaths::ThreadCircle circle;
        // Meshes that cannot be measured are passed over, as in buildThread, so they do not block
        // the other circles.
        if (!SpecialPaths::measureThreadCircle(mesh, circle))
            continue;
        const double x = circle.centre.x, y = circle.centre.y;
        // The mill's room is tested before the thread's fit, so a hole that fails both is reported
        // as too narrow for the mill. Outer threads skip this test.
        if (param.inside && tooNarrowForTheMill(circle, param))
            throw std::invalid_argument(SpecialPaths::millWiderThanHole(
                2.0 * param.toolRadius, 2.0 * circle.wallRadius, x, y));
        const std::string place = fmt::format("at ({:.2f}, {:.2f})", x, y);
        const std::string problem = SpecialPaths::threadFitProblem(
            2.0 * circle.wallRadius, param.threadSpecification, param.pitch, param.drillDiameter,
            param.inside, SpecialPaths::ThreadHoleKind::DrawnCircle, place);
        if (!problem.empty())
            throw SpecialPaths::ThreadMisfit(problem, 2.0 * circle.wallRadius, param.inside,
                                             SpecialPaths::ThreadHoleKind::DrawnCircle);
    }
}

} // namespace

Screw2DGenerator::Screw2DGenerator() = default;

Screw2DGenerator::Screw2DGenerator(Scene* scene)
    : scene(scene), clipperHelper(std::make_shared<Utility::ClipperHelper>())
{
}

Screw2DGenerator::~Screw2DGenerator() = default;

int Screw2DGenerator::CreateThreadMesh(Screw2DPara& param)
{
    // A pitch that would need millions of helix points is refused before
    // the earlier previews go.
    if (screwRecordCheck(selectedMeshes, param) == kScrewGoOn) {
        SpecialPaths::checkHelixSize(SpecialPaths::threadShape(param, param.inside));
        refuseUnfittingCircles(selectedMeshes, param);
    }
    // A record that failed the check still loses its earlier previews here. The builder then
    // repeats the check and returns the code.
    SpecialPaths::removePreviousPreviews(scene, gcodeMeshesUuidMap);
    threadParam = param;
    const int code = param.inside
                         ? CreateThreadMesh_In(selectedMeshes, param, param.repeatLastLayer)
                         : CreateThreadMesh_Out(selectedMeshes, param, param.repeatLastLayer);
    threadParam = param;
    return code;
}

int Screw2DGenerator::CreateThreadMesh_In(std::vector<Mesh*> meshes, const Screw2DPara& param,
                                          bool repeat)
{
    // The last argument, not param.inside, selects the inner or outer branches in buildThread.
    return buildThread(std::move(meshes), param, repeat, true);
}

int Screw2DGenerator::CreateThreadMesh_Out(std::vector<Mesh*> meshes, const Screw2DPara& param,
                                           bool repeat)
{
    return buildThread(std::move(meshes), param, repeat, false);
}

// A negative result does not always mean that nothing was made: -9 is only remembered while the
// remaining holes are still cut. With three circles of which one is too narrow, two are milled and
// -9 comes back.
int Screw2DGenerator::buildThread(std::vector<Mesh*> meshes, const Screw2DPara& param, bool repeat,
                                  bool inner)
{
    using namespace SpecialPaths;
    const int check = screwRecordCheck(meshes, param);
    if (check != kScrewGoOn)
        return check;
    const ThreadShape shape = threadShape(param, inner);
    checkHelixSize(shape);

    int code = 0;
    std::vector<ThreadCircle> circles;
    for (Mesh* mesh : meshes) {
        ThreadCircle circle;
        if (!measureThreadCircle(mesh, circle))
            continue;
        // Coming from CreateThreadMesh, such a hole has already thrown in refuseUnfittingCircles.
        if (inner && tooNarrowForTheMill(circle, param)) {
            code = -9;
            continue;
        }
        circles.push_back(circle);
    }

    std::vector<glm::vec3> centres;
    for (const ThreadCircle& c : circles)
        centres.push_back(c.centre);
    const glm::vec3 start = param.useStartPoint ? glm::vec3(param.startX, param.startY, param.safeZ)
                                                : glm::vec3(0.0f, 0.0f, param.safeZ);
    // The order indexes circles, not meshes, because skipped meshes leave no entry: if the second
    // of three meshes is skipped, index 1 is the third mesh.
    const std::vector<size_t> order = nearestNeighbourOrder(centres, start);

    std::vector<ThreadPass> passes;
    for (size_t k = 0; k < order.size(); ++k) {
        const ThreadCircle& c = circles[order[k]];
        // An inner helix is placed by the hole's centre and the thread shape alone, while an outer
        // one also needs the measured radius of the circle.
        const HoleLayers hole = inner ? innerHoleLayers(c.centre.x, c.centre.y, shape)
                                      : outerHoleLayers(c.centre.x, c.centre.y, c.radius, shape);
        // The two flags mark the first and last hole of the whole job; a single hole is both.
        appendHolePasses(passes, hole, k == 0, k + 1 == order.size(), repeat, shape.startZ);
    }

    outlinePolygons.clear();
    for (size_t k : order) {
        // Outlines are stored in cutting order and in active work coordinates, with empty ones
        // left out.
        glm::polygon outline = GetPolygonFromMesh(circles[k].mesh, true);
        if (!outline.points.empty())
            outlinePolygons.push_back(std::move(outline));
    }
    // Reached with no usable circle, and also without a scene, as GetPolygonFromMesh then returns
    // empty polygons. The path helper is not touched in that case.
    if (outlinePolygons.empty())
        return code;
    // The new vertices are appended to the helper below, so it has to be reset before them.
    resetThreadHelper(pathHelper);
    cleanThreadPasses(passes);
    const std::vector<PathVertex> vertices = threadPassVertices(passes, shape.startZ, inner);
    pathHelper->vertices.insert(pathHelper->vertices.end(), vertices.begin(), vertices.end());
    // Only the ContourParam part goes on to the preview, as a copy; the thread's own values are
    // already worked into the vertices.
    GenGCodeGeometryToScene(static_cast<const ContourParam&>(param));
    return code;
}

glm::polygon Screw2DGenerator::GetPolygonFromMesh(Mesh* mesh, bool toActiveFrame)
{
    if (scene == nullptr)
        return {};
    return SpecialPaths::lineMeshOutline(*scene, mesh, toActiveFrame);
}

void Screw2DGenerator::GenGCodeGeometryToScene(ContourParam param)
{
    if (scene == nullptr)
        return;
    // Publishes whatever pathHelper holds at this moment, so the vertices must be in place before
    // the call.
    SpecialPaths::publishPreview(*scene, pathHelper, param, gcodeMeshesUuidMap, processingTime);
}

// Works on the vertices passed in, not on those in pathHelper, and needs no scene.
double
Screw2DGenerator::getEstimatedProcessingTimeFromPathvertex(const std::vector<PathVertex>& vertices,
                                                           ContourParam param) const
{
    return SpecialPaths::estimateMachiningTime(vertices, param);
}
