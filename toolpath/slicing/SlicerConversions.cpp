// Conversions between the engine's polygons, the slicer's contours, outline
// and preview meshes, and STL models. Every mesh made here is the caller's.

#include "toolpath/slicing/MeshSlicer.h"

#include "toolpath/slicing/SlicerOutline.h"

#include "geometry/StlModel.h"
#include "render/core/GCodeMaterial.h"
#include "render/core/Geometry.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// Drops to float precision and to z = 0, so the outline and preview meshes made with it lie in one
// plane whatever height their source had.
glm::vec3 flat(const glm::dvec2& p)
{
    return {static_cast<float>(p.x), static_cast<float>(p.y), 0.0f};
}

// Segment pairs around the polygon, the first edge drawn twice, in one
// random colour, as a "gcode_polyline" mesh.
Mesh* previewMesh(const std::vector<glm::dvec2>& points)
{
    const float scale = 1.0f / 2147483648.0f;
    const float r = static_cast<float>(std::rand()) * scale;
    const float g = static_cast<float>(std::rand()) * scale;
    const float b = static_cast<float>(std::rand()) * scale;
    const std::size_t n = points.size();
    std::vector<glm::vec3> positions, colours;
    // The index runs to n inclusive and wraps by modulo. A triangle gives the pairs 0-1, 1-2, 2-0
    // and 0-1 again: eight positions and eight colours, two of each per pass. The list must not be
    // empty, as the modulo would divide by zero; polygonsToMeshs sees to that.
    for (std::size_t i = 0; i <= n; ++i) {
        positions.push_back(flat(points[i % n]));
        positions.push_back(flat(points[(i + 1) % n]));
        colours.insert(colours.end(), 2, glm::vec3(r, g, b));
    }
    auto geometry = std::make_unique<GCodeGeometry>(positions, colours);
    geometry->updateVBO();
    auto* mesh = new Mesh(geometry.release(), new GCodeMaterial(), MeshType::Model);
    mesh->kind = MeshType::Toolpath;
    mesh->name = "gcode_polyline";
    return mesh;
}

// Takes the stored normal, scaled to length one, then the normal of the winding p, q, r, and +z
// for a triangle with neither. The length limits keep a zero vector out of the divisions. With no
// stored normal, (0,0,0), (1,0,0), (0,1,0) gives (0,0,1).
glm::vec3 unitNormal(const Triangle_T& t)
{
    const glm::vec3 p(t.p0.x, t.p0.y, t.p0.z);
    const glm::vec3 q(t.p1.x, t.p1.y, t.p1.z);
    const glm::vec3 r(t.p2.x, t.p2.y, t.p2.z);
    const glm::vec3 stored(t.normal.x, t.normal.y, t.normal.z);
    const float storedLength = glm::length(stored);
    if (storedLength > 1e-12f)
        return stored / storedLength;
    const glm::vec3 cross = glm::cross(q - p, r - p);
    const float crossLength = glm::length(cross);
    if (crossLength > 1e-12f)
        return cross / crossLength;
    return {0.0f, 0.0f, 1.0f};
}

} // namespace

std::vector<Mesh*> MeshSlicer::polygonsToMeshs(const std::vector<glm::polygon>& polygons,
                                               bool preview)
{
    std::vector<Mesh*> out;
    try {
        for (const glm::polygon& polygon : polygons) {
            // A copy, because an empty polygon gets a point at the origin below. That keeps one
            // mesh per polygon, so the result's indices match the input's.
            std::vector<glm::dvec2> points = polygon.points;
            if (points.empty())
                points.emplace_back(0.0, 0.0);
            if (preview) {
                out.push_back(previewMesh(points));
                continue;
            }
            std::vector<glm::vec3> vertices;
            // Repeats the first point at the end to close the outline: a square of four points
            // becomes five vertices.
            for (std::size_t i = 0; i <= points.size(); ++i)
                vertices.push_back(flat(points[i % points.size()]));
            out.push_back(SlicerOutline::outlineMesh(vertices));
        }
    } catch (...) {
        // The vector holds plain pointers and would not free the meshes itself, so those made so
        // far are deleted before the same exception goes on to the caller.
        for (Mesh* m : out)
            delete m;
        throw;
    }
    return out;
}

// Passes the points on as they stand: unlike polygonsToMeshs, it appends no closing point and puts
// nothing in place of an empty polygon.
Mesh* MeshSlicer::GetMeshByPolygon(const glm::polygon& polygon)
{
    std::vector<glm::vec3> vertices;
    for (const glm::dvec2& p : polygon.points)
        vertices.push_back(flat(p));
    return SlicerOutline::outlineMesh(vertices);
}

std::vector<std::vector<Mesh*>>
MeshSlicer::ContoursToMeshs(std::vector<std::vector<Contour>>& contours)
{
    std::vector<std::vector<Mesh*>> out;
    auto distance = [](const Contour& c) {
        // Contours without points have no first point: they sort last, as
        // do points that are not numbers (which would break the order).
        const float d = c.points.empty() ? INFINITY : glm::length(c.points.front());
        return std::isnan(d) ? INFINITY : d;
    };
    try {
        for (std::vector<Contour>& plane : contours) {
            // Sorts the caller's own planes in place, by the distance of each contour's first
            // point from the origin, z included. A contour starting at (1,0,0) comes before one
            // starting at (3,4,0), at distances 1 and 5. Contours at equal distance may end up in
            // either order.
            std::sort(plane.begin(), plane.end(), [&](const Contour& a, const Contour& b) {
                return distance(a) < distance(b);
            });
            // Every plane gets its list, even if it stays empty, so the outer index still names
            // the plane. Within a plane, contours without points are left out and the inner list
            // can be shorter.
            out.push_back({});
            for (const Contour& c : plane) {
                if (c.points.empty())
                    continue;
                std::vector<glm::vec3> vertices;
                for (const glm::dvec2& p : SlicerOutline::contourPolygon(c).points)
                    vertices.push_back(flat(p));
                out.back().push_back(SlicerOutline::outlineMesh(vertices));
            }
        }
    } catch (...) {
        for (auto& plane : out)
            for (Mesh* m : plane)
                delete m;
        throw;
    }
    return out;
}

std::vector<Contour> MeshSlicer::polygonsToCountours(const std::vector<glm::polygon>& polygons,
                                                     double height)
{
    const float z = static_cast<float>(height);
    std::vector<Contour> out;
    for (const glm::polygon& polygon : polygons) {
        const std::size_t n = polygon.points.size();
        if (n == 0)
            continue;
        Contour c;
        // Closes the contour by repeating its first point, all at the given height: three polygon
        // points make four contour points. Polygons without points were skipped above, so result
        // indices can run behind the input's.
        for (std::size_t j = 0; j <= n; ++j)
            c.points.emplace_back(static_cast<float>(polygon.points[j % n].x),
                                  static_cast<float>(polygon.points[j % n].y), z);
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<glm::polygon> MeshSlicer::CountoursToPolygons(const std::vector<Contour>& contours)
{
    std::vector<glm::polygon> out;
    for (const Contour& c : contours) {
        const std::size_t n = c.points.size();
        if (n == 0)
            continue;
        glm::polygon polygon; // filled member by member: no flags, empty box
        // The first point is appended without checking whether the contour is already closed. A
        // triangle that went through polygonsToCountours arrives with four points and leaves with
        // five. The height is dropped.
        for (std::size_t j = 0; j <= n; ++j)
            polygon.points.emplace_back(c.points[j % n].x, c.points[j % n].y);
        out.push_back(std::move(polygon));
    }
    return out;
}

Mesh* MeshSlicer::StlModelToMesh(const StlModel& model)
{
    std::vector<glm::vec3> positions, normals;
    std::vector<uint32_t> indices;
    for (const Triangle_T& t : model.triangles) {
        // Triangles share no vertices, so each corner can carry its own face's normal. The second
        // triangle starts at base 3 and uses indices 3, 4 and 5.
        const uint32_t base = static_cast<uint32_t>(positions.size());
        positions.emplace_back(t.p0.x, t.p0.y, t.p0.z);
        positions.emplace_back(t.p1.x, t.p1.y, t.p1.z);
        positions.emplace_back(t.p2.x, t.p2.y, t.p2.z);
        normals.insert(normals.end(), 3, unitNormal(t));
        indices.insert(indices.end(), {base, base + 1, base + 2});
    }
    auto geometry = std::make_unique<Geometry>();
    geometry->position.setData(positions); // a model without triangles throws here
    geometry->indices.setData(indices);
    geometry->normal.setData(normals);
    geometry->drawMode = Geometry::kTriangles;
    geometry->generate(true, false);
    return new Mesh(geometry.release(), nullptr, MeshType::Model);
}
