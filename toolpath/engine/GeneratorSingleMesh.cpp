// PathGenerator's single-mesh pass builders: the outline of one line mesh
// becomes the layered passes of one operation, published as a preview.
// Also the PathHelper members they drive: the polygon loop with its drill
// point, and the job header of the older entry.
#include "toolpath/engine/ActiveCoordinate.h"
#include "toolpath/engine/Format.h"
#include "toolpath/engine/LonePeck.h"
#include "toolpath/engine/MeshOutlines.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/engine/SingleMeshPasses.h"

#include "render/core/MeshBasicMaterial.h"
#include "scene/DrillGeometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace OffsetEngine;

namespace {

// Has to agree between buildSingleMeshPasses, which passes it, and genPathVertexFromPolygons,
// which branches on it to make one point instead of a loop.
constexpr int kDrillPattern = 4;

glm::AABB outlineWorldBounds(Mesh* outline)
{
    // Refreshed first, so that the bounds read next follow the mesh's present geometry.
    outline->updateBoundingBox();
    return outline->getWorldBounds();
}

// The drill symbol at the centre of the outline's world box.
Mesh* addDrillSymbol(Scene& scene, const glm::AABB& outline, float size)
{
    auto* mesh = new Mesh(new DrillGeometry(size),
                          new MeshBasicMaterial(glm::vec3(0.0f, 1.0f, 1.0f), ""), MeshType::Model);
    mesh->kind = MeshType::ToolpathPart;
    addToActiveCoordinate(scene, mesh);
    mesh->setPosWorld(outline.getCenter());
    return mesh;
}

} // namespace

// --- PathHelper's members of this topic ---------------------------------------

void PathHelper::addHeaderLines(int32_t toolNumber, int32_t spindleSpeed, float safeZ, float startX,
                                float startY, float startZ)
{
    gcodeLines.push_back(Format::format("T{0} M6", toolNumber));
    gcodeLines.push_back(Format::format("S{0} M3", spindleSpeed));
    // Z goes to safeZ before the XY move and down to startZ after it, so the travel to the start
    // point happens at safeZ. Swapping these lines would move the tool sideways at whatever height
    // it had.
    gcodeLines.push_back(Format::format("G0 Z{0}", safeZ));
    gcodeLines.push_back(Format::format("G0 X{0} Y{1}", startX, startY));
    gcodeLines.push_back(Format::format("G0 Z{0}", startZ));
}

// Appends to the helper's vertices and returns a copy of the whole list, earlier calls included,
// not just the points added here. The drill pattern ignores angle and offset.
std::vector<PathVertex> PathHelper::genPathVertexFromPolygons(std::vector<glm::polygon>& polygons,
                                                              int32_t pattern, double angle,
                                                              double spacing, double offset)
{
    if (pattern == kDrillPattern) {
        // One point at the centre of all outlines, written as no G-code line.
        const float z = static_cast<float>(PathContant::working_height);
        // One box spans the points of all polygons, so several outlines still give a single point.
        // Corners at (0,0) and (10,4) give (5,2).
        glm::AABB box;
        for (const glm::polygon& polygon : polygons)
            for (const glm::dvec2& p : polygon.points)
                box.extend(glm::vec3(static_cast<float>(p.x), static_cast<float>(p.y), z));
        const glm::vec3 centre = box.getCenter();
        PathVertex v;
        v.x = centre.x;
        v.y = centre.y;
        v.z = PathContant::working_height;
        // In the drill pattern spacing is only a flag: nonzero marks a cutting move, zero a rapid.
        // buildSingleMeshPasses passes toolRadius on the way down and 0.0 on the way back up.
        v.moveKind = spacing != 0.0 ? PathVertex::kCut : PathVertex::kRapid;
        vertices.push_back(v);
    } else {
        // Each outline goes in as a temporary copy, because the same polygons are used again for
        // the next layer.
        for (const glm::polygon& polygon : polygons)
            genPathVertexFromPolygon(glm::polygon(polygon), pattern, angle, spacing, offset);
    }
    return vertices;
}

// --- PathGenerator ----------------------------------------------------------------

void PathGenerator::getPolys(const std::vector<Mesh*>& meshes)
{
    getLinesClipper(meshes);
}

// Fills pathHelper with the passes of one mesh and returns whether there is something to publish.
// A missing mesh or outline returns false before the last result is touched; a zero stepDown
// returns false after it has been cleared.
bool PathGenerator::buildSingleMeshPasses(Mesh* mesh, const ContourParam& param)
{
    if (mesh == nullptr)
        return false;
    getPolys({mesh});
    if (polygons.empty())
        return false;
    // Refuse a record that cannot make passes before the last result goes.
    const bool drilling = param.contourType == 5;
    // Keeps its default values when drilling; the build step then passes kDrillPattern, which does
    // not read the offset.
    PassPattern pattern;
    LayerPlan plan;
    if (param.stepDown != 0.0f) {
        plan = planLayers(param);
        if (!drilling)
            pattern = passPattern(param);
    }
    if (!pathHelper)
        pathHelper = std::make_shared<PathHelper>();
    clear();
    if (param.stepDown == 0.0f)
        return false;

    // The height travels through PathContant::working_height, not as an argument, so it must be
    // set before each call.
    auto build = [&](double height, double spacing) {
        PathContant::working_height = height;
        pathHelper->genPathVertexFromPolygons(polygons, drilling ? kDrillPattern : pattern.pattern,
                                              param.parallelAngle, spacing, pattern.offset);
    };
    if (!drilling) {
        for (double height : layerHeights(param))
            build(height, pattern.spacing);
        return true;
    }
    // Counts from 1, so the first layer is already one step down. With a step of 2, a startDepth
    // of 1 and a count of 3, the layers are -3, -5 and -7.
    for (int i = 1; i <= plan.count; ++i) {
        const double layer =
            static_cast<float>(static_cast<float>(i) * -plan.step) - param.startDepth;
        // Chooses what follows each plunge: 0 adds no retract, 1 returns to the fixed height
        // retractZ, 2 rises by retractDistance from the layer just reached. For a layer at -5 and
        // a distance of 2, case 2 goes back to -3. Any other value adds no point.
        switch (param.retractPosition) {
        case 0:
            build(layer, param.toolRadius);
            break;
        case 1:
            build(layer, param.toolRadius);
            build(param.retractZ, 0.0);
            break;
        case 2:
            build(layer, param.toolRadius);
            build(layer + param.retractDistance, 0.0);
            break;
        default:
            break;
        }
    }
    closeLonePeck(pathHelper->vertices);
    return true;
}

void PathGenerator::parse(Mesh* mesh, const ContourParam& param)
{
    if (!buildSingleMeshPasses(mesh, param))
        return;
    if (param.contourType == 5) {
        // The factors cancel, so the symbol's size equals toolRadius: a radius of 3 gives 3.
        Mesh* symbol =
            addDrillSymbol(*scene, outlineWorldBounds(mesh), 2.0f * param.toolRadius * 0.5f);
        gcodeMeshesUuidMap[0].push_back(symbol->uuid);
        // This record belongs to the symbol; genGCodeGeometryToScene adds another for the
        // polyline, so a drill operation can leave two.
        generatedParams.push_back(param);
    }
    genGCodeGeometryToScene(param);
}

void PathGenerator::parseNew(Mesh* mesh, const ContourParam& param, std::vector<std::string>& uuids,
                             std::vector<ContourParam>& params,
                             std::map<int, std::vector<std::string>>& uuidMap,
                             std::vector<std::vector<glm::vec4>>& polylines, glm::polygon*)
{
    if (!buildSingleMeshPasses(mesh, param))
        return;
    if (param.contourType == 5) {
        const glm::AABB box = outlineWorldBounds(mesh);
        const float width = box.max.x - box.min.x;
        const float depth = box.max.y - box.min.y;
        // Half the outline's shorter side, capped at 2.5: a 4 by 10 box gives 2, a 20 by 30 box
        // gives 2.5.
        Mesh* symbol = addDrillSymbol(*scene, box, std::min(2.5f, 0.5f * std::min(width, depth)));
        uuids.push_back(symbol->uuid);
        params.push_back(param);
        uuidMap[iteration].push_back(symbol->uuid);
    }
    genGCodeGeometryToSceneNew(param, uuids, params, uuidMap, polylines);
}

// Builds one job for several meshes, with header lines in front. It does not clear pathHelper, so
// lines and vertices are added to what the helper already holds.
void PathGenerator::parse(std::vector<Mesh*> meshes, const ContourParam& param)
{
    if (meshes.empty())
        return;
    getPolys(meshes);
    if (polygons.empty())
        return;
    // Refuse before anything is written.
    if (!(std::abs(param.spindleSpeed) < 2147483648.0f))
        throw std::invalid_argument("The spindle speed of the job header is not a whole number "
                                    "the header can hold.");
    const PassPattern pattern = olderPassPattern(param);
    const bool drilling = param.contourType == 5;
    // Drilling goes straight to the full depth in one layer: an endDepth of 5 gives the single
    // height -5.
    const std::vector<double> heights =
        drilling ? std::vector<double>{-param.endDepth} : olderLayerHeights(param);
    if (!pathHelper)
        pathHelper = std::make_shared<PathHelper>();
    pathHelper->addHeaderLines(param.toolNumber, static_cast<int32_t>(param.spindleSpeed),
                               param.safeZ, param.startX, param.startY, param.startZ);
    PathContant::safe_height = param.startDepth;
    for (double height : heights) {
        PathContant::working_height = height;
        pathHelper->genPathVertexFromPolygons(polygons, pattern.pattern, param.parallelAngle,
                                              pattern.spacing, pattern.offset);
    }
    saveGCode("gcode_debug.txt");
    // The overload without parameters, so neither generatedParams nor processingTime is updated
    // for this job.
    genGCodeGeometryToScene();
}
