/*
 * Turns a height-map result path into a coloured line list, puts that list into the scene as a
 * preview mesh, and estimates the path's machining time. Drawing and timing both tell links from
 * cuts with isLink, so they agree on where the tool leaves the material. buildSegments makes the
 * lists that publish takes, while estimatedSeconds works from the raw path and needs neither of
 * them.
 */
#include "toolpath/heightmap/relief/PreviewSegments.h"

#include "render/core/GCodeMaterial.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "toolpath/engine/ActiveCoordinate.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace ReliefPreview {
namespace {

bool isLink(const glm::vec4& v)
{
    return v.w > 0.5f; // false for NaN
}

void append(Segments& out, const std::vector<glm::vec4>& path, std::size_t i,
            const glm::vec3& colour)
{
    out.positions.emplace_back(path[i]);
    out.colours.push_back(colour);
    out.sources.push_back(i);
}

} // namespace

Segments buildSegments(const std::vector<glm::vec4>& path, const glm::vec3& link,
                       const glm::vec3& cut)
{
    Segments out;
    // Comparing i + 1 with the size avoids size() - 1, which would wrap round on an empty path.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const glm::vec3 colour = isLink(path[i]) ? link : cut;
        append(out, path, i, colour);
        // With the appends before and after, the pairs are (i, i), (i, i + 1) and (i + 1, i + 1).
        // For w values 0, 1, 0 the sources come out as 0, 1, 1, 1, 1, 2, 2, 2. A next vertex with
        // w 0.1 gets the single plain segment.
        if (isLink(path[i]) && path[i + 1].w == 0.0f) {
            append(out, path, i, colour);
            append(out, path, i, colour);
            append(out, path, i + 1, colour);
            append(out, path, i + 1, colour);
        }
        append(out, path, i + 1, colour);
    }
    return out;
}

std::vector<int32_t> startFlags(const Segments& segments)
{
    std::vector<int32_t> flags(segments.positions.size(), 0);
    // front() on an empty vector is undefined.
    if (!flags.empty())
        flags.front() = 1;
    return flags;
}

namespace {

double distance3(const glm::vec4& a, const glm::vec4& b)
{
    // Widened before subtracting, so the differences are not rounded to float.
    const double dx = double(a.x) - double(b.x);
    const double dy = double(a.y) - double(b.y);
    const double dz = double(a.z) - double(b.z);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double distanceXY(double ax, double ay, double bx, double by)
{
    return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
}

// Seconds for `length` at `speed` limited by the cap at `at`; nothing for
// a speed or a result that cannot be a time.
double term(double length, double speed, const SpeedCap& cap, const glm::vec4& at)
{
    // The cap comes before the check below, so an infinite speed still gives a time where a limit
    // holds. 100 mm at 600 mm/min take 10 s, or 20 s under a limit of 300.
    if (cap) {
        const double limit = cap(at);
        if (std::isfinite(limit) && limit > 0.0 && limit < speed)
            speed = limit;
    }
    if (!std::isfinite(speed) || speed <= 0.0)
        return 0.0;
    const double seconds = length / speed * 60.0;
    return std::isfinite(seconds) ? seconds : 0.0;
}

} // namespace

double estimatedSeconds(const std::vector<glm::vec4>& path, const ContourParam& param,
                        const SpeedCap& cap)
{
    const std::size_t n = path.size();
    if (n < 2)
        return 0.0;
    const double F = param.feedRate;
    const double P = param.plungeFeedRate;
    const double R = param.maxFeedRate;
    const double h = param.stepDown;
    const double startZ = param.startZ;

    const glm::vec4& first = path[0];
    double T = term(std::abs(startZ - double(param.safeZ)), R, cap, first) +
               term(std::abs(double(first.z) - startZ), P, cap, first);
    if (param.enableStartPosition)
        T += term(distanceXY(param.startX, param.startY, first.x, first.y), R, cap, first);

    double L = distance3(path[0], path[1]);
    // The loop below starts at the second step, so a lone step is timed here.
    if (n == 2)
        return T + term(L, F, cap, first);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const glm::vec4& a = path[i];
        const glm::vec4& b = path[i + 1];
        // L gathers the length of a cutting run; reaching a link vertex times the run and starts
        // the next from zero.
        if (isLink(b)) {
            L += distance3(a, b);
            T += term(L, F, cap, a);
            L = 0.0;
        } else if (isLink(a)) {
            // With startZ 5, an entry at z -3 and a step-down of 1, the descent is 6 mm at the
            // feed to z -1, then 2 mm at the plunge feed.
            T += term(std::abs(startZ - double(a.z)), R, cap, a) +
                 term(distanceXY(a.x, a.y, b.x, b.y), R, cap, a) +
                 term(std::abs(double(b.z) + 2.0 * h - startZ), F, cap, a) +
                 term(2.0 * h, P, cap, a);
            L = 0.0;
        } else {
            L += distance3(a, b);
            // No link vertex follows to close the last run, so it is timed here.
            if (i == n - 2)
                T += term(L, F, cap, a);
        }
    }
    return T;
}

Mesh* publish(Scene& scene, const Segments& segments)
{
    if (segments.positions.empty())
        return nullptr;
    auto* geometry = new GCodeGeometry(segments.positions, segments.colours);
    geometry->updateVBO();
    geometry->vertexCodes = startFlags(segments);
    auto* mesh = new Mesh(geometry, new GCodeMaterial(), MeshType::Model);
    // Set before the mesh joins the scene, where the relief code picks out models by their kind.
    mesh->kind = MeshType::Toolpath;
    mesh->name = "gcode_polyline";
    OffsetEngine::addToActiveCoordinate(scene, mesh);
    return mesh;
}

} // namespace ReliefPreview
