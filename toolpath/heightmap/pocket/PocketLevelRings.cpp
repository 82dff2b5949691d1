/*
 * Builds a function that, for one roughing level, gathers the rings the pocket outline opens there
 * and the area they cover. It runs the generator's opening pass for the level itself and for each
 * flat floor found between it and the level above, and pools the results. Covered areas from
 * several heights are merged into one region, and the rings are clipped to the stock box last.
 */
#include "toolpath/heightmap/pocket/PocketLevelRings.h"

#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/engine/PartAboveLevel.h"
#include "toolpath/heightmap/pocket/PocketStockClip.h"

#include "geometry/Bvh.h"
#include "geometry/clipper2/Clipper2.h"
#include "toolpath/engine/PathGenerator.h"

namespace {

// The union of the pieces opened at several heights: the higher ones hold
// the lower ones, and the engine reads one even-odd list.
std::vector<glm::polygon> unionOf(const std::vector<glm::polygon>& rings)
{
    Clipper2Lib::PathsD paths;
    for (const glm::polygon& ring : rings) {
        Clipper2Lib::PathD path;
        for (const glm::dvec2& p : ring.points)
            path.emplace_back(p.x, p.y);
        paths.push_back(std::move(path));
    }
    Clipper2Lib::ClipperD clipper(4);
    clipper.AddSubject(paths);
    Clipper2Lib::PathsD united;
    // Left unmerged, a 10 by 10 square inside a 20 by 20 one would read as a hole under even-odd;
    // with both turned the same way, the union leaves only the larger square.
    clipper.Execute(Clipper2Lib::ClipType::Union, Clipper2Lib::FillRule::NonZero, united);
    std::vector<glm::polygon> out;
    for (const Clipper2Lib::PathD& path : united) {
        std::vector<glm::dvec2> points;
        for (const Clipper2Lib::PointD& p : path)
            points.emplace_back(p.x, p.y);
        out.emplace_back(points);
    }
    return out;
}

} // namespace

std::function<fbvh::LevelRings(float, float)> pocketLevelRings(PathGenerator& generator,
                                                               const ContourParam& q,
                                                               const fbvh::FBVH& engine,
                                                               const glm::AABB& stockBox)
{
    // The parameters and the stock box are copied, while generator and engine are held by
    // reference, and the engine's tree is looked up afresh at each call.
    return [&generator, q, &engine, stockBox](float level, float above) {
        fbvh::LevelRings own;
        if (!engine.meshBvh)
            return own;
        // The level's own floor, and every flat floor between it and the
        // level above, which the level's passes come down onto.
        std::vector<float> openings = fbvh::floorsBetween(*engine.meshBvh, level, above);
        openings.push_back(level);
        std::vector<glm::polygon> covered;
        for (float z : openings) {
            std::vector<glm::polygon> opened;
            const std::vector<PathVertex> rings = generator.parseClipperPocket3D3Opening(
                fbvh::partAboveLevel(*engine.meshBvh, z), q, opened);
            own.rings.insert(own.rings.end(), rings.begin(), rings.end());
            covered.insert(covered.end(), opened.begin(), opened.end());
        }
        if (covered.empty())
            return own;
        // A single height has nothing to merge, so its outlines pass through as the generator gave
        // them.
        own.covered = openings.size() == 1 ? covered : unionOf(covered);
        // Only the rings are cut to the stock; the covered region keeps its full extent.
        if (!stockBox.isEmpty() && !own.rings.empty())
            own.rings = clipPassesToStock(own.rings, {stockBox.min.x, stockBox.min.y},
                                          {stockBox.max.x, stockBox.max.y});
        return own;
    };
}
