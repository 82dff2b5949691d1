/*
 * Turns one cutter's planned toolpaths into a line preview in the scene and into a time estimate,
 * and picks the largest of several paths. The preview and the estimate walk the toolpaths
 * separately but both depend on their order, since the gap between two neighbours becomes a
 * connection move in one and a lift with a rapid in the other.
 */
#include "toolpath/special/VCarvePreview.h"

#include "render/core/GCodeMaterial.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "toolpath/engine/ActiveCoordinate.h"

#include <cmath>

namespace vcarve {

std::string publishCarvingPreview(Scene& scene,
                                  const std::vector<ToolPathPlanner::LayerToolpath>& toolpaths)
{
    std::vector<glm::vec3> points;
    std::vector<glm::vec3> colours;
    std::vector<int32_t> kinds;
    const glm::vec3 connection(1, 0, 0), cut(0, 0, 1);
    // Points go in as independent pairs, so a polyline of 4 points gives 3 segments and 6
    // vertices. The three arrays must grow together: vertex n has its colour and kind at index n.
    auto segment = [&](const std::array<float, 3>& a, const std::array<float, 3>& b, bool cutting) {
        const glm::vec3& colour = cutting ? cut : connection;
        points.emplace_back(a[0], a[1], a[2]);
        points.emplace_back(b[0], b[1], b[2]);
        colours.push_back(colour);
        colours.push_back(colour);
        kinds.push_back(cutting ? 0 : 1);
        kinds.push_back(cutting ? 0 : 1);
    };
    bool hasLast = false;
    std::array<float, 3> last{};
    for (const ToolPathPlanner::LayerToolpath& tp : toolpaths) {
        const auto& pts = tp.points;
        if (pts.size() < 2)
            continue;
        // The comparison is exact, so even a tiny gap draws a connection.
        if (hasLast && last != pts.front())
            segment(last, pts.front(), false);
        for (size_t k = 1; k < pts.size(); ++k)
            segment(pts[k - 1], pts[k], true);
        last = pts.back();
        hasLast = true;
        // A closed toolpath ends where it began, so the next connection starts from its front
        // point. The closing segment is added only when the points don't already repeat the first
        // one.
        if (tp.closed) {
            if (pts.back() != pts.front())
                segment(pts.back(), pts.front(), true);
            last = pts.front();
        }
    }
    auto* geometry = new GCodeGeometry(points, colours);
    geometry->updateVBO();
    geometry->vertexCodes = kinds;
    auto* mesh = new Mesh(geometry, new GCodeMaterial(), MeshType::Toolpath);
    mesh->kind = MeshType::Toolpath;
    mesh->name = "gcode_polyline";
    OffsetEngine::addToActiveCoordinate(scene, mesh);
    return mesh->uuid;
}

double carvingTime(const std::vector<ToolPathPlanner::LayerToolpath>& toolpaths,
                   const ContourParam& param)
{
    double rapid = 0, cutLength = 0, plunge = 0;
    const double safeZ = param.safeZ, startX = param.startX, startY = param.startY;
    const double startZ = param.startZ;
    const double twoSteps = static_cast<double>(2.0f * param.stepDown);
    for (size_t i = 0; i < toolpaths.size(); ++i) {
        const auto& pts = toolpaths[i].points;
        for (size_t j = 0; j < pts.size(); ++j) {
            const double x = pts[j][0], y = pts[j][1], z = pts[j][2];
            if (j > 0) {
                const auto& p = pts[j - 1];
                cutLength += std::sqrt((x - p[0]) * (x - p[0]) + (y - p[1]) * (y - p[1]) +
                                       (z - p[2]) * (z - p[2]));
            } else if (i == 0) {
                // Only the very first point takes this branch. With a start position the descent
                // to the cut is timed at the plunge feed, without one at the cutting feed.
                if (param.enableStartPosition) {
                    rapid += std::hypot(x - startX, y - startY) + std::abs(startZ - safeZ);
                    plunge += std::abs(z - startZ);
                } else {
                    rapid += std::abs(startZ - safeZ);
                    cutLength += std::abs(z - startZ);
                }
            } else {
                // A toolpath without points leaves nothing to come from.
                const auto* previous = &toolpaths[i - 1].points;
                for (size_t k = i - 1; previous->empty() && k > 0; --k)
                    previous = &toolpaths[k - 1].points;
                // With only empty toolpaths before this one, the point stands in for its own
                // predecessor and the horizontal travel is zero.
                const double px = previous->empty() ? x : previous->back()[0];
                const double py = previous->empty() ? y : previous->back()[1];
                // The descent is rapid down to two layer steps above the cut and at cutting feed
                // from there. With startZ 0, stepDown 1, z -3 and a gap of 10, rapid grows by 3 +
                // 10 + 1 = 14 and cutLength by 2.
                rapid += std::abs(startZ - z) + std::hypot(x - px, y - py) +
                         std::abs(z + twoSteps - startZ);
                cutLength += twoSteps;
            }
        }
    }
    // Feeds are per minute, hence the 60: a length of 1000 at feed 500 takes 120 seconds.
    return rapid / param.maxFeedRate * 60.0 +
           cutLength / static_cast<double>(param.feedRate) * 60.0 +
           plunge / static_cast<double>(param.plungeFeedRate) * 60.0;
}

Clipper2Lib::PathD largestPath(const Clipper2Lib::PathsD& paths)
{
    const Clipper2Lib::PathD* best = nullptr;
    // Starting below zero lets a path of zero area still be chosen; on equal areas the first one
    // stays.
    double bestArea = -1;
    for (const Clipper2Lib::PathD& p : paths) {
        const double a = std::abs(Clipper2Lib::Area(p));
        if (a > bestArea) {
            bestArea = a;
            best = &p;
        }
    }
    return best != nullptr ? *best : Clipper2Lib::PathD{};
}

} // namespace vcarve
