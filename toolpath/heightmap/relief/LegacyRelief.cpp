// The relief generator's older raster pipeline over its selected meshes,
// its raster pass wrappers, and the outline probes along the normals of a
// line mesh or polygon, with the text dump of a point list.
#include "toolpath/heightmap/ReliefGenerator.h"

#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/relief/LegacyRasterStages.h"

#include "geometry/SafeFileWrite.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "toolpath/engine/ActiveCoordinate.h"
#include "toolpath/slicing/MeshSlicer.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <string>

// The mesh is not used: the raster works on what the engine already holds, so triangles, footprint
// and height map must be set before the call. The two advances are the two steps that the
// pipeline's progress maximum allows for a main raster.
void ReliefGenerator::parse(Mesh*, const ContourParam& p, bool useFinishing)
{
    fbvh::FBVH& e = engine();
    e.compareTolerance = 0.02f;
    e.genToScene(e.getRemainBox(), p.reliefDirection, useFinishing ? p.finishing : false, 0);
    advance();
    genGCodeGeometryToScene(p);
    advance();
}

// One raster run covers all the meshes together, as the engine holds them already; an empty list
// passes null, which parse ignores.
void ReliefGenerator::parses(std::vector<Mesh*> meshes, const ContourParam& p, bool useFinishing)
{
    parse(meshes.empty() ? nullptr : meshes.front(), p, useFinishing);
}

// Returns 0 in either case, so the result does not tell whether anything ran.
int ReliefGenerator::parseSelected(const ContourParam& p)
{
    if (scene == nullptr)
        return 0;
    // Filled by position, so the order must follow the fields of Host. It holds references to this
    // generator's members and callbacks that capture it, which is sound as the host lives only for
    // this call.
    const LegacyRasterStages::Host host{
        engine(),
        scene,
        contourParamList,
        solidMeshes,
        vectorMeshes,
        progress,
        [this](Mesh* mesh, const ContourParam& r, bool f) { parse(mesh, r, f); },
        [this](std::vector<Mesh*> meshes, const ContourParam& r, bool f) {
            parses(std::move(meshes), r, f);
        },
        [this](const ContourParam& r) { genGCodeGeometryToScene(r); }};
    LegacyRasterStages::run(host, p, selectedMeshes);
    return 0;
}

// Probes in two passes. The first finds, for each row, where the safe height path first comes down
// to level a and where it ends; those pairs then seed finer rows, each of which gives one point of
// the result.
std::vector<glm::vec4> ReliefGenerator::calculateNormalsandPoints(Mesh* mesh, const ContourParam&,
                                                                  bool normalFlag, double a,
                                                                  double b)
{
    const glm::polygon outline = MeshSlicer::getMeshPolygon4(mesh);
    // Fewer than three points have no normals to probe along.
    if (outline.points.size() < 3)
        return {};
    const std::vector<glm::dvec2> normals =
        MeshSlicer::calculateNormals(outline.points, normalFlag);
    fbvh::FBVH& e = engine();
    const float level = float(a);
    const auto firstAtOrBelow = [level](const std::vector<glm::vec4>& row) {
        return std::find_if(row.begin(), row.end(),
                            [level](const glm::vec4& q) { return q.z <= level; });
    };

    std::vector<glm::dvec2> pairs;
    // The last argument is b / 5, so 2.0 for b = 10, against a fixed 0.05 in the second pass.
    for (const std::vector<glm::vec4>& raw :
         MeshSlicer::calculatePoints(outline.points, normals, a, b, b / 5.0)) {
        if (raw.empty())
            continue;
        const std::vector<glm::vec4> row = e.getSafeHeightPath(raw);
        const auto hit = firstAtOrBelow(row);
        // A row that never comes down to the level uses its last point for both entries, so each
        // row handled here adds exactly two.
        const glm::vec4& first = hit != row.end() ? *hit : row.back();
        pairs.emplace_back(first.x, first.y);
        pairs.emplace_back(row.back().x, row.back().y);
    }

    std::vector<glm::vec4> out;
    for (const std::vector<glm::vec4>& raw :
         MeshSlicer::calculatePoints2(pairs, normals, a, b, 0.05)) {
        if (raw.empty())
            continue;
        const std::vector<glm::vec4> row = e.getSafeHeightPath(raw);
        const auto hit = firstAtOrBelow(row);
        // A hit may lie below the level, so its z is set to the level itself: a hit at -3.02 for
        // level -3 is written as -3. A row without a hit gives its last point with its own z.
        if (hit != row.end())
            out.emplace_back(hit->x, hit->y, level, hit->w);
        else
            out.push_back(row.back());
    }
    return out;
}

// Does not ask the engine for heights: the last point of each row is taken as it is, put at height
// a and mapped through the active coordinate matrix.
std::vector<glm::vec4> ReliefGenerator::calculateNormalsandPoints(const glm::polygon& polygon,
                                                                  const ContourParam&,
                                                                  bool normalFlag, double a,
                                                                  double b)
{
    if (polygon.points.size() < 3)
        return {};
    const std::vector<glm::dvec2> normals =
        MeshSlicer::calculateNormals(polygon.points, normalFlag);
    // Without an active coordinate system the points stay as they are.
    const glm::mat4 world =
        scene != nullptr ? OffsetEngine::activeCoordinateMatrix(*scene) : glm::mat4(1.0f);
    std::vector<glm::vec4> out;
    for (const std::vector<glm::vec4>& row :
         MeshSlicer::calculatePoints(polygon.points, normals, a, b, 0.05)) {
        if (row.empty())
            continue;
        const glm::vec4 last = row.back();
        // The 1 lets the matrix's translation act on the point; the row's own w is no coordinate
        // here and is carried over unchanged below.
        const glm::vec4 mapped = world * glm::vec4(last.x, last.y, float(a), 1.0f);
        out.emplace_back(mapped.x, mapped.y, mapped.z, last.w);
    }
    return out;
}

bool saveVec4VectorText(const std::string& fileName, const std::vector<glm::vec4>& points)
{
    // fmt's fixed notation does not follow the locale: the dump reads the
    // same under every LC_NUMERIC.
    fmt::memory_buffer text;
    // The count comes first, then one line for each point, so an empty list still writes a file
    // holding 0.
    fmt::format_to(std::back_inserter(text), "{}\n", points.size());
    for (const glm::vec4& p : points)
        fmt::format_to(std::back_inserter(text), "{:.6f} {:.6f} {:.6f} {:.6f}\n", p.x, p.y, p.z,
                       p.w);
    std::string error;
    // Only success or failure reaches the caller; the error text is dropped here.
    return Utility::writeFileReplacing(fileName, text.data(), text.size(), error);
}
