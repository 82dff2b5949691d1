// Which clearing-tool diameters fit a region: an opening (or closing) by
// the tool radius must keep the outline count and nearly all the area.
#include "recommend/detect/NarrowestDetector.h"

#include "recommend/detect/DrawingOutlines.h"

#include "geometry/ClipperHelper.h"
#include "geometry/clipper2/Clipper2.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "toolpath/slicing/MeshSlicer.h"

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;

// Clipper keeps this many decimals, so coordinates snap to a grid of 0.01: an x of 1.234 is worked
// on as 1.23.
constexpr int kPrecision = 2;
constexpr double kMiterLimit = 2.0;

// Outlines wound one way count positive and those wound the other way negative, so a hole takes
// its area off: a 10 by 10 outline with a reversed 2 by 2 hole gives 100 - 4 = 96. The sum runs in
// double and is narrowed once at the end.
float signedArea(const PathsD& paths)
{
    double sum = 0.0;
    for (const PathD& p : paths)
        sum += Clipper2Lib::Area(p);
    return static_cast<float>(sum);
}

// A positive delta grows the material and shrinks its holes, a negative one does the reverse. The
// closing 0.0 leaves the arc tolerance to Clipper's default.
PathsD offset(const PathsD& paths, double delta, Clipper2Lib::JoinType join)
{
    return Clipper2Lib::InflatePaths(paths, delta, join, Clipper2Lib::EndType::Polygon, kMiterLimit,
                                     kPrecision, 0.0);
}

// The non-zero rule merges overlapping outlines into one and keeps a hole where the opposite
// winding cancels to zero. The result has outer outlines and holes wound in opposite senses, which
// signedArea relies on.
PathsD unite(const PathsD& paths)
{
    Clipper2Lib::ClipperD clipper(kPrecision);
    clipper.AddSubject(paths);
    PathsD united;
    clipper.Execute(Clipper2Lib::ClipType::Union, Clipper2Lib::FillRule::NonZero, united);
    return united;
}

// The united outer outlines of one slice level.
PathsD levelOutlines(const std::vector<struct Contour>& level)
{
    PathsD paths;
    for (const struct Contour& contour : level) {
        // Inner contours are left out, so a hole within a slice counts as filled.
        if (!contour.external)
            continue;
        PathD path;
        path.reserve(contour.points.size());
        for (const glm::vec3& p : contour.points)
            path.emplace_back(p.x, p.y);
        // Vertices that stray less than 0.01 from the line of their neighbours go; the last
        // argument marks the path as closed.
        paths.push_back(Clipper2Lib::SimplifyPath(path, 0.01, true));
    }
    return unite(paths);
}

} // namespace

// With growFirst this is a closing, which fills gaps narrower than twice the radius; without it,
// an opening, which wears away necks that narrow. Two squares 4 apart grown by 3 merge, so the
// count drops from 2 to 1 and the radius is refused. An empty list passes, as 0 equals 0 in both
// tests.
bool NarrowestDetector::detectSingleKniefClear(const std::vector<PathD>& paths, float radius,
                                               bool growFirst)
{
    const float before = signedArea(paths);
    const double d = growFirst ? radius : -radius;
    const PathsD united = unite(offset(paths, d, Clipper2Lib::JoinType::Round));
    // The count is compared before offsetting back, while a merged, split or vanished outline
    // still shows as a changed number of paths.
    if (united.size() != paths.size())
        return false;
    const float after = signedArea(offset(united, -d, Clipper2Lib::JoinType::Square));
    // The limit is a tenth of the starting area, so 100 may become anything from 90 to 110. The
    // starting area has to be positive, since a negative one makes the limit negative and no
    // difference can meet it.
    return std::abs(before - after) <= 0.1f * before;
}

std::vector<float> NarrowestDetector::detectSuitableClearKnief(Scene*, Mesh* mesh,
                                                               const std::vector<float>&,
                                                               const std::vector<float>& candidates,
                                                               bool outside)
{
    if (!mesh || !mesh->geometry || candidates.empty())
        return {};
    MeshSlicer slicer;
    slicer.setMesh(mesh);
    slicer.process(glm::vec3(0.0f, 0.0f, 1.0f), 1.0f, false);
    // A tool clearing from above meets at each level the material there and
    // all that stands over it: a gap under a deck or an arch is never
    // cleared from the top, so it does not narrow the tool. From the highest
    // level down, each level's outlines are united with those above.
    const std::vector<std::vector<struct Contour>>& levels = slicer.getSliceContours();
    // Only shrinks: a diameter refused at one level is not tried again lower down, and the walk
    // stops once none is left. If no level has an outer outline, the candidates come back
    // untouched and in their order.
    std::vector<float> remaining = candidates;
    PathsD shadow;
    for (auto level = levels.rbegin(); level != levels.rend() && !remaining.empty(); ++level) {
        PathsD outlines = levelOutlines(*level);
        if (outlines.empty())
            continue;
        outlines.insert(outlines.end(), shadow.begin(), shadow.end());
        // The shadow carries over to the next level, so it must be updated before the test and for
        // each level that has outlines.
        shadow = unite(outlines);
        std::vector<float> kept;
        for (float diameter : remaining)
            if (detectSingleKniefClear(shadow, diameter * 0.5f, !outside))
                kept.push_back(diameter);
        remaining.swap(kept);
    }
    return remaining;
}

// Works on the chosen faces instead of slices: their triangles are flattened onto the xy plane of
// the current coordinate frame, united into outlines, and each candidate is tested once against
// the result.
std::vector<float>
NarrowestDetector::detectSuitableClearKnief2(Scene* scene, Mesh* mesh,
                                             const std::vector<float>& faceIds,
                                             const std::vector<float>& candidates, bool outside)
{
    if (!scene || !mesh || !mesh->geometry || faceIds.empty() || candidates.empty())
        return {};
    // Stays the identity when the scene has no current frame, which leaves the points in world
    // space.
    glm::mat4 toFrame(1.0f);
    if (AxisNodeMesh* frame = scene->getCoordinateById(scene->currentCoordinateId))
        toFrame = glm::inverse(frame->worldMatrix);
    const glm::mat4 transform = toFrame * mesh->worldMatrix;
    const Geometry& geometry = *mesh->geometry;
    const std::vector<float>& faceOf = geometry.face_id.data;
    if (faceOf.empty())
        return {};
    // Face numbers are stored as floats, so they are matched within a small tolerance.
    auto chosen = [&](float face) {
        return std::any_of(faceIds.begin(), faceIds.end(),
                           [&](float id) { return std::abs(id - face) <= 1e-6f; });
    };
    // A ring here is the run of triangle corners of one face in index order, not its boundary; the
    // unions below turn these into outlines. The map hands them on by ascending face number.
    std::map<int, Utility::Ring> rings;
    for (uint32_t index : geometry.indices.data) {
        if (index >= geometry.position.data.size() || index >= faceOf.size())
            continue;
        const int face = static_cast<int>(faceOf[index]);
        if (!chosen(static_cast<float>(face)))
            continue;
        const glm::vec4 p = transform * glm::vec4(geometry.position.data[index], 1.0f);
        rings[face].emplace_back(p.x, p.y);
    }
    Utility::RingList list;
    for (auto& [face, ring] : rings)
        list.push_back(std::move(ring));
    const Utility::ClipperHelper helper;
    const int count = static_cast<int>(list.size());
    const Utility::RingList united = helper.unionMeshes2(helper.unionMeshes(list, count), count);
    PathsD outlines;
    for (const Utility::Ring& ring : united) {
        PathD path;
        for (const glm::dvec2& p : ring)
            path.emplace_back(p.x, p.y);
        outlines.push_back(std::move(path));
    }
    std::vector<float> kept;
    for (float value : candidates)
        if (detectSingleKniefClear(outlines, value, outside))
            kept.push_back(value);
    return kept;
}

float NarrowestDetector::detectKniefClearArea(const std::vector<Mesh*>& meshes, float radius,
                                              bool outside)
{
    std::vector<PathD> paths;
    for (const Mesh* mesh : meshes)
        if (mesh && mesh->geometry && !mesh->geometry->position.data.empty()) {
            PathD path = detect::worldOutline(*mesh);
            if (detect::allFinite(path))
                paths.push_back(std::move(path));
        }
    // Largest first; equal areas keep their order.
    std::stable_sort(paths.begin(), paths.end(), [](const PathD& a, const PathD& b) {
        // The winding of the incoming outlines is not settled yet, so the sizes are compared
        // without sign.
        return std::abs(Clipper2Lib::Area(a)) > std::abs(Clipper2Lib::Area(b));
    });
    std::vector<bool> grouped(paths.size(), false);
    const double w = outside ? radius : -radius;
    float total = 0.0f;
    // Because of the sort, the first ungrouped path is the largest left and acts as the outer
    // outline of its group; only smaller or equal ones after it can lie inside.
    for (size_t g = 0; g < paths.size(); ++g) {
        if (grouped[g])
            continue;
        grouped[g] = true;
        PathsD group{paths[g]};
        for (size_t k = g + 1; k < paths.size(); ++k) {
            // Containment is judged by the first point alone, and a point on the edge does not
            // count as inside.
            if (grouped[k] || paths[k].empty() ||
                Clipper2Lib::PointInPolygon(paths[k].front(), paths[g]) !=
                    Clipper2Lib::PointInPolygonResult::IsInside)
                continue;
            grouped[k] = true;
            // Reversed so that it subtracts as a hole, given that it came in wound like its outer
            // outline. Being marked as grouped, it never starts a group of its own, so changing it
            // in place is harmless to later rounds.
            std::reverse(paths[k].begin(), paths[k].end());
            group.push_back(paths[k]);
        }
        const float before = signedArea(group);
        const PathsD back = offset(offset(group, w, Clipper2Lib::JoinType::Square), -w,
                                   Clipper2Lib::JoinType::Square);
        // Positive where closing fills gaps, negative where opening removes material. A 10 by 10
        // outline with a 4 by 4 hole starts at 84; closing by 3 makes the hole vanish, so about 16
        // is added.
        total += signedArea(back) - before;
    }
    return total;
}
