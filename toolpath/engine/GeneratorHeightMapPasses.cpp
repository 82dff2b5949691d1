// The flat passes the relief and 3D pocket generators drape over their
// height maps: a boundary or mesh outlines grown or shrunk by the tool
// containment, allowance and bound offset, handed to one member of the
// offset engine at height 0.

#include "toolpath/engine/ActiveCoordinate.h"
#include "toolpath/engine/HeightMapPassRules.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathGenerator.h"

#include "render/core/MeshBasicMaterial.h"
#include "scene/AxisGeometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <fmt/format.h>

#include <iostream>

using HeightMapPassRules::PassValues;

namespace {

// One ring at a signed distance (positive grows).
std::vector<glm::polygon> offsetOnce(PathHelper& helper, const std::vector<glm::polygon>& region,
                                     double distance, const PassValues& v)
{
    // An offset can swallow a narrow polygon or split it, so the list that comes back may be empty
    // or longer than the region. Callers that want one polygon have to check before taking
    // front().
    return helper.offsetPolygonClipper(region, 0.0, distance, 0.0, v.climb, v.order, 1);
}

// Subtracts the clips from the subjects. The result may be empty, when the clips cover everything,
// or hold more polygons than went in, so its indices do not match those of the subjects.
std::vector<glm::polygon> differencePolygons(const std::vector<glm::polygon>& subjects,
                                             const std::vector<glm::polygon>& clips)
{
    Utility::RingList a;
    Utility::RingList b;
    for (const glm::polygon& p : subjects)
        a.push_back(p.points);
    for (const glm::polygon& p : clips)
        b.push_back(p.points);
    std::vector<glm::polygon> out;
    for (const Utility::Ring& ring : Utility::ClipperHelper().differenceMesh(a, b))
        out.emplace_back(ring);
    return out;
}

// The region of a relief boundary: the bound offset, then the tool
// containment (0 as it is, 1 grown by twice the shrink distance, 2 by
// once; any other value leaves nothing).
std::vector<glm::polygon> reliefRegion(PathHelper& helper, std::vector<glm::polygon>& outline,
                                       const ContourParam& param, const PassValues& v)
{
    // outline is the caller's polygons member, so the bound offset is written back there and the
    // containment below starts from the moved boundary, not from the original one.
    if (param.relief_bound_offset != 0.0f)
        outline = offsetOnce(helper, outline, param.relief_bound_offset, v);
    switch (param.nToolContainment) {
    case 0:
        return outline;
    case 1:
        // The minus reverses the sign of v.shrink: a value of -3 gives a distance of 6 here and
        // the region grows by 6, while case 2 gives 3. A positive value would shrink the region
        // instead.
        return offsetOnce(helper, outline, -2.0 * v.shrink, v);
    case 2:
        return offsetOnce(helper, outline, -v.shrink, v);
    default:
        return {};
    }
}

// The red "tempmesh" line mesh of one region polygon, placed in the active
// work coordinate system.
Mesh* regionLineMesh(Scene& scene, const glm::polygon& polygon)
{
    std::vector<glm::vec3> pairs;
    const size_t n = polygon.points.size();
    // Builds separate segments, two vertices each, and the modulo joins the last point to the
    // first. Three points give six vertices: 0-1, 1-2, 2-0. An empty polygon gives none.
    for (size_t j = 0; j < n; ++j) {
        const glm::dvec2& a = polygon.points[j];
        const glm::dvec2& b = polygon.points[(j + 1) % n];
        pairs.emplace_back(static_cast<float>(a.x), static_cast<float>(a.y), 0.0f);
        pairs.emplace_back(static_cast<float>(b.x), static_cast<float>(b.y), 0.0f);
    }
    auto* mesh = new Mesh(new AxisGeometry(pairs, glm::vec3(1.0f, 0.0f, 0.0f)),
                          new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    mesh->name = "tempmesh";
    mesh->kind = MeshType::Vector2D;
    // The work coordinate matrix is multiplied from the left, so it applies after the mesh's own
    // placement. The bounding box is updated after this step so that it matches the placed mesh.
    mesh->setTransform(OffsetEngine::activeCoordinateMatrix(scene) * mesh->worldMatrix, true);
    mesh->updateBoundingBox();
    return mesh;
}

} // namespace

namespace {

// What every pass-producing builder does first: a fresh result holder,
// the values of the record, height 0. False for a step-down of 0.
bool prepareFlatPasses(std::shared_ptr<PathHelper>& helper, const ContourParam& param)
{
    // helper is the generator's own pointer, taken by reference, so a holder made here stays with
    // the generator. An existing one is reused: only the three lists below are emptied, and its
    // other state carries over.
    if (!helper)
        helper = std::make_shared<PathHelper>();
    helper->vertices.clear();
    helper->gcodeLines.clear();
    helper->supports.clear();
    // The lists are already empty at this point, so a refused record leaves no passes of an
    // earlier call behind.
    if (param.stepDown == 0.0f)
        return false;
    // working_height is shared by all builders, and parseClipperClear() leaves it at its last
    // layer, so it has to be set again before flat passes are made.
    PathContant::working_height = 0.0;
    return true;
}

} // namespace

// Turns one boundary into passes through reliefRegion() and the relief builder.
// prepareFlatPasses() must succeed first, because reliefRegion() is handed the dereferenced
// pathHelper. The result is a copy; the passes also stay in pathHelper for the accessors.
std::vector<PathVertex> PathGenerator::parseClipperRelief3D(glm::polygon boundary,
                                                            const ContourParam& param)
{
    polygons = {std::move(boundary)};
    if (!prepareFlatPasses(pathHelper, param))
        return {};
    const PassValues v = HeightMapPassRules::passValues(param, true);
    std::cout << fmt::format("shrink_distance={:g}relief_bound_offset={:g}\n", v.shrink,
                             param.relief_bound_offset);
    const std::vector<glm::polygon> region = reliefRegion(*pathHelper, polygons, param, v);
    std::cout << fmt::format("fOffset_distance={:g}shrink_distance={:g}\n", v.stepover, v.shrink);
    pathHelper->genReliefPathVertex(region, v.kind, 0, false, param.parallelAngle, v.stepover,
                                    v.shrink, 0.0, 0.0f, param.rampingDistance, param.rampAngle,
                                    param.rampAngle2, param.rampingZ, 0.0f, v.climb, v.order);
    return pathHelper->vertices;
}

// Takes the same route as parseClipperRelief3D() but hands back the rings instead of path
// vertices. With a step-down of 0 it returns before outBoundary is touched, so the caller's value
// stands.
std::vector<std::vector<glm::dvec2>>
PathGenerator::parseClipperRelief3DNew(glm::polygon boundary, const ContourParam& param,
                                       glm::polygon& outBoundary)
{
    polygons = {std::move(boundary)};
    if (!prepareFlatPasses(pathHelper, param))
        return {};
    const PassValues v = HeightMapPassRules::passValues(param, true);
    const std::vector<glm::polygon> region = reliefRegion(*pathHelper, polygons, param, v);
    std::vector<PointList> rings;
    pathHelper->genReliefPathVertexNew(rings, outBoundary, region, v.kind, 0, false,
                                       param.parallelAngle, v.stepover, v.shrink, 0.0, 0.0f,
                                       param.rampingDistance, param.rampAngle, param.rampAngle2,
                                       param.rampingZ, 0.0f, v.climb, v.order);
    // This has to follow the builder call, which also receives outBoundary: for type 4 the first
    // region polygon replaces whatever is there. With an empty region the earlier content is kept.
    if (param.contourType == 4 && !region.empty())
        outBoundary = region.front();
    return rings;
}

namespace {

// The pocket builders' outlines: one per mesh that has one.
bool collectPocketOutlines(PathGenerator& generator, const std::vector<Mesh*>& meshes)
{
    // Meshes without points are skipped, so polygons[i] need not belong to meshes[i]. The callers
    // treat the first outline found as the outer one, and a true result is what lets them use
    // polygons.front().
    generator.polygons.clear();
    for (Mesh* mesh : meshes) {
        glm::polygon outline = generator.getLineClipper(mesh, true);
        if (!outline.points.empty())
            generator.polygons.push_back(std::move(outline));
    }
    return !generator.polygons.empty();
}

// Swaps the outer outline for its reworked version and keeps the others as they are. outlines must
// not be empty, because of begin() + 1. An outer with two holes gives three polygons; if the
// rework split the outer in two there are four, and the holes start at index 2.
std::vector<glm::polygon> firstThenOthers(std::vector<glm::polygon> first,
                                          const std::vector<glm::polygon>& outlines)
{
    first.insert(first.end(), outlines.begin() + 1, outlines.end());
    return first;
}

} // namespace

std::vector<PathVertex> PathGenerator::parseClipperPocket3D(std::vector<Mesh*> meshes,
                                                            const ContourParam& param, float option)
{
    // The test stops at the first failure: without an outline pathHelper is not touched and keeps
    // its earlier passes, while a step-down of 0 empties them.
    if (!collectPocketOutlines(*this, meshes) || !prepareFlatPasses(pathHelper, param))
        return {};
    const PassValues v = HeightMapPassRules::passValues(param, false);
    // Only the outer outline is moved. The holes go to the builder at their drawn size.
    const auto region =
        firstThenOthers(offsetOnce(*pathHelper, {polygons.front()}, -2.0 * v.shrink, v), polygons);
    pathHelper->appendOffsetPathVertex(region, v.kind, 0, false, param.parallelAngle, v.stepover,
                                       v.shrink - 0.04, 0.0, option, param.rampingDistance,
                                       param.rampAngle, param.rampAngle2, param.rampingZ, 0.0f,
                                       v.climb, v.order);
    return pathHelper->vertices;
}

std::vector<PathVertex> PathGenerator::parseClipperPocket3D2(std::vector<Mesh*> meshes,
                                                             std::vector<glm::polygon> cutouts,
                                                             const ContourParam& param,
                                                             bool enlargeOuter, float option)
{
    if (!collectPocketOutlines(*this, meshes) || !prepareFlatPasses(pathHelper, param))
        return {};
    const PassValues v = HeightMapPassRules::passValues(param, false);
    // This is minus twice the offset handed to the builder below. With a shrink of -3 and an
    // allowance of 0.5 the outer grows by 1 + 6 = 7, and the builder gets -3.5.
    const double grow = enlargeOuter ? 2.0 * param.radialAllowance - 2.0 * v.shrink : 0.0;
    const std::vector<glm::polygon> outer = offsetOnce(*pathHelper, {polygons.front()}, grow, v);
    // The cutouts are taken from the outer after it was resized, so they keep their own size, and
    // the holes are added only afterwards, so the subtraction does not alter them.
    const auto region = firstThenOthers(differencePolygons(outer, cutouts), polygons);
    pathHelper->appendOffsetPathVertex(region, v.kind, 0, false, param.parallelAngle, v.stepover,
                                       v.shrink - param.radialAllowance, 0.0, option,
                                       param.rampingDistance, param.rampAngle, param.rampAngle2,
                                       param.rampingZ, 0.0f, v.climb, v.order);
    return pathHelper->vertices;
}

std::vector<PathVertex> PathGenerator::parseClipperPocket3D3(std::vector<Mesh*> meshes,
                                                             std::vector<glm::polygon>,
                                                             const ContourParam& param, bool,
                                                             float option)
{
    if (!collectPocketOutlines(*this, meshes) || !prepareFlatPasses(pathHelper, param))
        return {};
    const PassValues v = HeightMapPassRules::passValues(param, true);
    // The outlines go in as collected: the outer is not resized and nothing is subtracted before
    // the builder runs.
    pathHelper->appendOffsetPathVertex(polygons, v.kind, 0, false, param.parallelAngle, v.stepover,
                                       v.shrink - param.radialAllowance, 0.0, option,
                                       param.rampingDistance, param.rampAngle, param.rampAngle2,
                                       param.rampingZ, 0.0f, v.climb, v.order);
    return pathHelper->vertices;
}

// Returns the region as line meshes instead of cutting it. The step-down is not looked at, so a
// record with 0 still yields meshes. They are newly allocated and no pointer to them is kept here,
// so the caller takes them over. The polygons member is refilled on the way.
std::vector<Mesh*> PathGenerator::parseClipperPocket3DUpdateMesh(std::vector<Mesh*> meshes,
                                                                 std::vector<glm::polygon> cutouts,
                                                                 const ContourParam& param,
                                                                 bool enlargeOuter, bool subtract)
{
    if (!collectPocketOutlines(*this, meshes))
        return {};
    const PassValues v = HeightMapPassRules::passValues(param, false);
    // prepareFlatPasses() is not called here, since it would empty the generator's results, so the
    // height is set by hand.
    PathContant::working_height = 0.0;
    PathHelper scratch; // the generator's own passes stay as they are
    const std::vector<glm::polygon> source =
        param.finishing ? polygons : std::vector<glm::polygon>{polygons.front()};
    std::vector<glm::polygon> grown;
    if (enlargeOuter) {
        // The allowance counts twice in either case. With a shrink of -3 and an allowance of 0.5,
        // containment 2 gives 3 + 1 = 4 and any other value gives 6 + 1 = 7.
        const double shrink = param.nToolContainment == 2 ? -v.shrink : -2.0 * v.shrink;
        grown = offsetOnce(scratch, source, shrink + 2.0 * param.radialAllowance, v);
    } else {
        grown = offsetOnce(scratch, polygons, 0.0, v);
    }
    std::vector<glm::polygon> region;
    // Cutouts matter only with subtract set. The offset may have left nothing, so grown is tested
    // before front() is taken from it.
    if (!subtract)
        region = grown;
    else if (!grown.empty())
        region = differencePolygons(
            param.finishing ? grown : std::vector<glm::polygon>{grown.front()}, cutouts);
    if (!param.finishing)
        region.insert(region.end(), polygons.begin() + 1, polygons.end());
    std::vector<Mesh*> out;
    out.reserve(region.size());
    for (const glm::polygon& polygon : region)
        out.push_back(regionLineMesh(*scene, polygon));
    return out;
}

// Moves one polygon by a plain distance, without a record: climb and order keep the defaults of
// PassValues. The sign comes from outward, so 2 with outward false becomes -2 and shrinks. If the
// offset splits the polygon, only the first part is returned; if nothing is left, an empty one.
glm::polygon PathGenerator::parseClipperPolygon(glm::polygon polygon, const double& distance,
                                                bool outward)
{
    const std::vector<glm::polygon> list{std::move(polygon)};
    if (!pathHelper)
        pathHelper = std::make_shared<PathHelper>();
    clear();
    PassValues v;
    const std::vector<glm::polygon> out =
        offsetOnce(*pathHelper, list, outward ? distance : -distance, v);
    return out.empty() ? glm::polygon() : out.front();
}

glm::polygon PathGenerator::parseClipperPolygon(glm::polygon polygon, const ContourParam& param,
                                                bool flag)
{
    polygons = {std::move(polygon)};
    if (!prepareFlatPasses(pathHelper, param))
        return {};
    const PassValues v = HeightMapPassRules::passValues(param, true);
    std::vector<glm::polygon> current;
    if (param.relief_bound_offset != 0.0f) {
        current = offsetOnce(*pathHelper, polygons, param.relief_bound_offset, v);
        std::cout << fmt::format("param.relief_bound_offset != 0{:f}\n", param.relief_bound_offset);
    }
    switch (param.nToolContainment) {
    case 0:
        current = offsetOnce(*pathHelper, polygons, -1.0, v);
        std::cout << "param.relief_bound_offset == 0\n";
        break;
    case 1: {
        // The flag picks the side: with a tool radius of 3 the polygon grows by 3.03 when it is
        // set and shrinks by 3.03 when it is not.
        const float m = (flag ? 1.01f : -1.01f) * param.toolRadius;
        current = offsetOnce(*pathHelper, polygons, m, v);
        std::cout << fmt::format(flag ? "param.nToolContainment == 1,{:f}\n"
                                      : "new   param.nToolContainment == 1,{:f}\n",
                                 m);
        break;
    }
    case 2:
        current = offsetOnce(*pathHelper, polygons, -v.shrink, v);
        std::cout << "param.nToolContainment == 2\n";
        break;
    // For any other containment the result of the bound offset above stands, or nothing if that
    // offset is 0.
    default:
        break;
    }
    // An empty polygon can mean that the offset left nothing or, from the return further up, that
    // the step-down is 0. Of several parts only the first is given back.
    return current.empty() ? glm::polygon() : current.front();
}

// Lays the same region down once per layer. Nothing is emptied first, so the passes are added to
// those pathHelper already holds.
void PathGenerator::parseClipperClear(std::vector<glm::polygon> region, const ContourParam& param)
{
    const HeightMapPassRules::ClearLayers layers = HeightMapPassRules::clearLayers(param);
    if (param.stepDown == 0.0f)
        return;
    if (!pathHelper)
        pathHelper = std::make_shared<PathHelper>();
    const HeightMapPassRules::ClearPass pass = HeightMapPassRules::clearPass(param);
    auto layer = [&](double z) {
        // The height is not among the arguments of the builder; it travels through working_height
        // and must be set before each call.
        PathContant::working_height = z;
        pathHelper->appendOffsetPathVertex(region, pass.kind, 0, false, param.parallelAngle,
                                           pass.stepover, pass.offset, 0.0, 0.0f, 0.0f, 0.0f, 0.0f,
                                           0.0f, 0.0f, true, KeepOrder);
    };
    // Depths are positive in the record and negative as heights. A step of 2, a start depth of 1
    // and three layers give -3, -5 and -7; counting from 1 means no pass is made at the start
    // depth itself.
    for (int k = 1; k <= layers.count; ++k)
        layer(static_cast<double>(-(static_cast<float>(k) * layers.step) - param.startDepth));
    // This pass comes on top of the counted ones and after them, so it is the last one made: with
    // an end depth of 8, the example above ends with a pass at -8. It runs even when the count is
    // 0.
    if (param.enableLastLayer)
        layer(-static_cast<double>(param.endDepth));
}
