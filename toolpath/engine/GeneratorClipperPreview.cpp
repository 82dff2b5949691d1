// Offset previews computed straight with the contour service, without
// toolpath logic: cyan rings of each selected mesh, or yellow rings and
// filled regions of grouped outlines.

#include "toolpath/engine/ActiveCoordinate.h"
#include "toolpath/engine/PathGenerator.h"

#include "render/core/GCodeMaterial.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <cmath>
#include <iostream>

namespace {

// Offsets up to this size, of either sign, count as no offset in generatePathClipper.
constexpr double kNoOffset = 1e-6;
// The number of levels generateToSceneClipper asks for on each outline.
constexpr int kPreviewRings = 100;

// The ring's points, its last point once more and its first: the preview
// runs round the ring and on to the next one. Nothing for fewer than two
// points.
void appendClosedRing(std::vector<glm::vec3>& out, const Utility::Ring& ring)
{
    // Returns before `back()` and `front()` are reached, which an empty ring does not have.
    if (ring.size() < 2)
        return;
    auto at = [](const glm::dvec2& p) {
        return glm::vec3(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
    };
    for (const glm::dvec2& p : ring)
        out.push_back(at(p));
    // Points A, B, C come out as A B C C A, and the next ring's first point follows that final A.
    out.push_back(at(ring.back()));
    out.push_back(at(ring.front()));
}

// Every point gets the same colour, and without points the mesh carries an empty geometry. The
// mesh is already in the active work system when it is returned, so callers must not add it again.
Mesh* clipperPreviewMesh(Scene& scene, const std::vector<glm::vec3>& points,
                         const glm::vec3& colour)
{
    auto* geometry = points.empty()
                         ? new GCodeGeometry()
                         : new GCodeGeometry(points, std::vector<glm::vec3>(points.size(), colour));
    auto* mesh = new Mesh(geometry, new GCodeMaterial(), MeshType::Model);
    mesh->kind = MeshType::Toolpath;
    mesh->name = "gcode_clipper";
    OffsetEngine::addToActiveCoordinate(scene, mesh);
    return mesh;
}

// The outline's own `closed` flag picks the contour routine; levels and offset pass through
// unchanged.
Utility::RingList offsetOutline(const Utility::ClipperHelper& helper, const glm::polygon& outline,
                                int levels, double offset)
{
    return outline.closed ? helper.genContourClosedFast(outline.points, levels, offset)
                          : helper.genContourOpenFast(outline.points, levels, offset);
}

// Unlike appendClosedRing, this repeats no point at the end and keeps rings of a single point.
std::vector<glm::vec3> shapeOf(const Utility::Ring& ring)
{
    std::vector<glm::vec3> shape;
    for (const glm::dvec2& p : ring)
        shape.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
    return shape;
}

} // namespace

std::vector<std::string> PathGenerator::generateToSceneClipper(ContourParam& param)
{
    meshesUuids.clear();
    if (scene == nullptr)
        return meshesUuids;
    const double offset = param.positionOffset;
    for (Mesh* mesh : selectedMeshes) {
        // A null entry ends the run: meshes before it keep their previews, later ones get none.
        if (mesh == nullptr)
            break;
        // Refills the shared `polygons` for this mesh alone, so it has to come before the loop
        // that reads them.
        getLinesClipper({mesh});
        std::cout << "clipper test\n";
        std::vector<glm::vec3> points;
        for (const glm::polygon& outline : polygons)
            for (const Utility::Ring& ring :
                 offsetOutline(*clipperHelper, outline, kPreviewRings, offset))
                appendClosedRing(points, ring);
        // All rings of one mesh share a single preview. A mesh that yields no rings still gets
        // one, with empty geometry.
        clipperPreviewMesh(*scene, points, glm::vec3(0.0f, 1.0f, 1.0f));
    }
    return meshesUuids;
}

std::vector<std::string> PathGenerator::generatePathClipper(const std::vector<Mesh*>& meshes,
                                                            ContourParam& param, int passes)
{
    // Cleared before the scene test, so a call without a scene returns an empty list and not the
    // ids of an earlier run.
    meshesUuids.clear();
    if (scene == nullptr)
        return meshesUuids;
    const double offset = param.positionOffset;
    const bool offsetting = std::abs(offset) > kNoOffset;
    for (const auto& group : groupMeshesForOffset(meshes, true)) {
        std::vector<glm::polygon> outlines;
        for (Mesh* member : group)
            outlines.push_back(getLineClipper(member, true));
        std::vector<std::vector<glm::vec3>> shapes;
        std::vector<glm::vec3> polyline;
        // A lone outline may be open or closed and is asked for twice `passes` levels, so 3 passes
        // ask for 6.
        if (outlines.size() == 1) {
            const Utility::RingList rings =
                offsetOutline(*clipperHelper, outlines.front(), 2 * passes, offset);
            for (size_t k = 0; k < rings.size(); ++k) {
                // Without a real offset only the first ring becomes a shape, however many come
                // back.
                if (offsetting || k == 0)
                    shapes.push_back(shapeOf(rings[k]));
                appendClosedRing(polyline, rings[k]);
            }
        } else {
            // Rings and flags match by index. A group of three gets positive, negative, negative,
            // so the member that comes first decides the roles.
            Utility::RingList rings;
            std::vector<Utility::EdgeFlag> flags;
            for (size_t k = 0; k < outlines.size(); ++k) {
                rings.push_back(outlines[k].points);
                flags.push_back(k == 0 ? Utility::EdgeFlagPositive : Utility::EdgeFlagNegative);
            }
            for (const Utility::Ring& ring :
                 clipperHelper->genContourClosed(rings, flags, passes, offset)) {
                shapes.push_back(shapeOf(ring));
                appendClosedRing(polyline, ring);
            }
        }
        Mesh* filled = buildFilledMeshesFromShapes(shapes, 4, false, 2);
        // Without a real offset the group shows only its filled mesh. Otherwise the line's id goes
        // in ahead of the filled mesh's, so two groups give line, filled, line, filled.
        if (!polyline.empty() && offsetting) {
            Mesh* line = clipperPreviewMesh(*scene, polyline, glm::vec3(1.0f, 1.0f, 0.0f));
            meshesUuids.push_back(line->uuid);
        } else {
            std::cout << "no polyline can be generated\n";
        }
        // The yellow line was placed by clipperPreviewMesh; the filled mesh is placed here.
        OffsetEngine::addToActiveCoordinate(*scene, filled);
        meshesUuids.push_back(filled->uuid);
    }
    return meshesUuids;
}
