// Top shading from the mesh's own triangles, for models whose STEP source
// is gone: vertical rays (along the frame's up in model coordinates)
// through the tessellation, projected on the plane across up.

#include "cad/step/selection/TopShading.h"
#include "cad/step/selection/TopShadingRules.h"

#include "cad/step/StepSurfaceFits.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace StepFaceSelection {

namespace {

// Corners in the (u, v, w) basis: x and y lie across up and z is the height along up, so a
// vertical ray keeps x and y fixed.
struct UvwTriangle
{
    glm::dvec3 p[3];
    glm::dvec3 normal;
};

struct UvwFace
{
    std::vector<UvwTriangle> triangles;
    // The box starts inverted, so the first corner added sets both ends.
    glm::dvec3 low{std::numeric_limits<double>::max()};
    glm::dvec3 high{-std::numeric_limits<double>::max()};
    ShadingFaceClass shading;
};

// `face` counts from 0 but `id` from 1. A face past the end of the lists simply has no neighbours.
bool isListed(const std::vector<std::vector<int32_t>>& neighbours, std::size_t face, int32_t id)
{
    if (face >= neighbours.size())
        return false;
    const std::vector<int32_t>& list = neighbours[face];
    return std::find(list.begin(), list.end(), id) != list.end();
}

// The face of a triangle's corners, or 0 when they disagree or are no
// face of the records.
int32_t triangleFace(float a, float b, float c, std::size_t faceCount)
{
    const auto valid = [faceCount](float f) {
        // Keeps the later cast to int32_t and the index face - 1 in range. The upper bound is
        // compared in double because a float cannot hold every whole number above 16777216.
        return std::isfinite(f) && f >= 1.0f && static_cast<double>(f) <= double(faceCount);
    };
    if (!valid(a) || !valid(b) || !valid(c))
        return 0;
    if (b != std::trunc(a) || c != std::trunc(b))
        return 0;
    return static_cast<int32_t>(a);
}

} // namespace

// Every check that can fail comes before the first write to the records, so a false return leaves
// them and elapsedMs as they were. Keep new checks above the loop that clears the flags.
bool computeTopShadingFromMesh(Mesh* mesh, std::vector<StepFaceRecord>& records,
                               const StepFaceFrame& frame, double* elapsedMs,
                               double verticalAngleDeg, double coneAngleDeg)
{
    const auto started = std::chrono::steady_clock::now();
    if (mesh == nullptr || mesh->geometry == nullptr || records.empty())
        return false;
    const Geometry& g = *mesh->geometry;
    const std::vector<glm::vec3>& positions = g.position.data;
    const std::vector<float>& ids = g.face_id.data;
    if (positions.empty() || ids.size() != positions.size())
        return false;
    const glm::dvec3 w = glm::normalize(glm::dvec3(frame.frameUpInModel));
    // Normalizing a zero up vector gives NaN, which is caught here.
    if (!std::isfinite(w.x) || !std::isfinite(w.y) || !std::isfinite(w.z))
        return false;
    const glm::dvec3 u = perpendicularUnitVector(w);
    // With u a unit vector across w, this completes a right-handed basis. The projection is then a
    // pure rotation, so distances and the normals taken from projected corners stay true.
    const glm::dvec3 v = glm::cross(w, u);

    std::vector<glm::dvec3> projected(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const glm::dvec3 p(positions[i]);
        // One bad vertex rejects the whole mesh, even if no triangle uses it.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
        projected[i] = {glm::dot(p, u), glm::dot(p, v), glm::dot(p, w)};
    }
    const std::vector<uint32_t>& indices = g.indices.data;
    // Without indices, each three consecutive positions form a triangle.
    const bool indexed = !indices.empty();
    const std::size_t corners = indexed ? indices.size() : positions.size();
    if (corners % 3 != 0)
        return false;
    std::vector<UvwFace> faces(records.size());
    for (std::size_t t = 0; t < corners; t += 3) {
        std::size_t k[3];
        for (std::size_t j = 0; j < 3; ++j) {
            k[j] = indexed ? indices[t + j] : t + j;
            if (k[j] >= positions.size())
                return false;
        }
        const int32_t face = triangleFace(ids[k[0]], ids[k[1]], ids[k[2]], records.size());
        // A triangle that cannot be given to one face fails the whole computation instead of being
        // skipped, since a missing triangle could hide a blocker.
        if (face == 0)
            return false;
        UvwTriangle tri{{projected[k[0]], projected[k[1]], projected[k[2]]}, {}};
        const glm::dvec3 n = glm::cross(tri.p[1] - tri.p[0], tri.p[2] - tri.p[0]);
        const double length = glm::length(n);
        // The length is twice the area. Degenerate triangles are left out because they have no
        // usable normal; a face made only of them stays empty and is rejected below.
        if (!(length > 1e-15))
            continue;
        tri.normal = n / length;
        UvwFace& f = faces[static_cast<std::size_t>(face) - 1];
        for (const glm::dvec3& p : tri.p) {
            f.low = glm::min(f.low, p);
            f.high = glm::max(f.high, p);
        }
        f.triangles.push_back(tri);
    }
    // Orientation is judged from the axes turned into the frame, while the surface kind comes from
    // the model records.
    const std::vector<StepFaceRecord> inFrame = recordsAxesInFrame(records, frame.modelToFrame);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Records must lie in id order without gaps, because the code below takes index k as face
        // id k + 1. A face without triangles could neither be sampled nor block.
        if (records[i].faceIndex != static_cast<int32_t>(i + 1) || faces[i].triangles.empty())
            return false;
        faces[i].shading =
            classifyShadingFace(inFrame[i], records[i], verticalAngleDeg, coneAngleDeg);
    }
    for (StepFaceRecord& r : records) {
        r.topShaded = false;
        // -1 stands for no blocker.
        r.topShadingFaceIndex = -1;
    }

    const std::vector<std::vector<int32_t>>& neighbours = mesh->stepFaceCache->stepFaceNeighbours;
    for (std::size_t s = 0; s < faces.size(); ++s) {
        const UvwFace& face = faces[s];
        const bool level = face.shading.orientation == horizontalPlane;
        const std::size_t wanted = level ? 7 : 9;
        const std::size_t count = face.triangles.size();
        // Spreads the samples over the triangle list: 100 triangles with 9 wanted give a step of
        // 11, so 0, 11, up to 88. With 17 the step is 1 and the first nine are taken.
        const std::size_t step = std::max<std::size_t>(1, count / wanted);
        const double lift = level ? 0.01 : 0.05;
        std::size_t taken = 0;
        for (std::size_t t = 0; t < count && taken < wanted; t += step, ++taken) {
            const UvwTriangle& tri = face.triangles[t];
            // Off the face along its normal, so the face never blocks itself.
            glm::dvec3 sample = (tri.p[0] + tri.p[1] + tri.p[2]) / 3.0 + 0.1 * tri.normal;
            // An upward level triangle at height 5 is sampled at 5.11, from 0.1 along the normal
            // plus 0.01.
            sample.z += lift;
            double best = std::numeric_limits<double>::max();
            int32_t blocker = -1;
            for (std::size_t k = 0; k < faces.size(); ++k) {
                const UvwFace& other = faces[k];
                // Cheap rejection by box: the ray must pass through the face's u, v extent, and
                // some part of the face must be higher than the sample.
                if (k == s || sample.x < other.low.x || sample.x > other.high.x ||
                    sample.y < other.low.y || sample.y > other.high.y || !(other.high.z > sample.z))
                    continue;
                const bool adjacent = isListed(neighbours, s, static_cast<int32_t>(k + 1));
                // Rules that need no hit distance are applied here, before any triangle is tested.
                if (dropsBlockerFace(face.shading, other.shading, records[k].surfaceKind, adjacent))
                    continue;
                for (const UvwTriangle& b : other.triangles) {
                    const glm::dvec2 e1(b.p[1] - b.p[0]);
                    const glm::dvec2 e2(b.p[2] - b.p[0]);
                    const double cross = e1.x * e2.y - e1.y * e2.x;
                    // Skips triangles seen edge-on from above. The limit scales with the edge
                    // lengths, and it also keeps zero out of the divisions below.
                    if (std::abs(cross) <= 1e-12 * glm::length(e1) * glm::length(e2))
                        continue;
                    const glm::dvec2 d(sample.x - b.p[0].x, sample.y - b.p[0].y);
                    // Barycentric weights of the sample in the projected triangle. For corners
                    // (0,0), (4,0), (0,4) and d = (1,1), cross is 16 and both weights are 0.25;
                    // corner heights 10, 14, 10 then give height 11. The small tolerance keeps a
                    // ray on a shared edge from slipping between two triangles.
                    const double beta = (d.x * e2.y - d.y * e2.x) / cross;
                    const double gamma = (e1.x * d.y - e1.y * d.x) / cross;
                    if (beta < -1e-10 || gamma < -1e-10 || beta + gamma > 1.0000000001)
                        continue;
                    const double height =
                        b.p[0].z + beta * (b.p[1].z - b.p[0].z) + gamma * (b.p[2].z - b.p[0].z);
                    const double distance = height - sample.z;
                    // The nearest hit wins. A dropped blend hit leaves best alone, so a farther
                    // face can still shade the sample.
                    if (distance > 0.001 && distance < best &&
                        !dropsBlendHitAt(face.shading, other.shading, records[k], distance)) {
                        best = distance;
                        blocker = static_cast<int32_t>(k + 1);
                    }
                }
            }
            // One blocked sample is enough to shade the face, and the blocker nearest to that
            // sample is the one recorded.
            if (blocker != -1) {
                records[s].topShaded = true;
                records[s].topShadingFaceIndex = blocker;
                break;
            }
        }
    }
    if (elapsedMs != nullptr)
        *elapsedMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
    return true;
}

} // namespace StepFaceSelection
