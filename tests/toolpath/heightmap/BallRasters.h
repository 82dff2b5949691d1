#pragma once
// Raster passes of the ball-nose finishing tests over a rectangle of the
// engine's scene, on both roads into the engine: region lines the engine
// samples itself, and the same lines as a prepared toolpath.

#include "geometry/Polygon.h"
#include "toolpath/engine/PathVertex.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace heightmaptest {

// Straight lines `spacing` apart across the field at `angle`, each
// reaching halfLength on either side of the centre line, the outermost
// halfWidth from it, each cut to the box from keepLo to keepHi.
struct RasterField
{
    glm::dvec2 centre{0.0};
    double halfLength = 12.0;
    double halfWidth = 9.0;
    double spacing = 0.37;
    glm::dvec2 keepLo{-1e9};
    glm::dvec2 keepHi{1e9};

    // The part of a to b inside the box; false where none is.
    bool kept(glm::dvec2& a, glm::dvec2& b) const
    {
        double t0 = 0.0, t1 = 1.0;
        const glm::dvec2 d = b - a;
        for (int axis = 0; axis < 2; ++axis) {
            if (std::fabs(d[axis]) < 1e-12) {
                if (a[axis] < keepLo[axis] || a[axis] > keepHi[axis])
                    return false;
                continue;
            }
            double enter = (keepLo[axis] - a[axis]) / d[axis];
            double leave = (keepHi[axis] - a[axis]) / d[axis];
            if (enter > leave)
                std::swap(enter, leave);
            t0 = std::max(t0, enter);
            t1 = std::min(t1, leave);
        }
        if (t1 - t0 < 1e-9)
            return false;
        const glm::dvec2 from = a;
        a = from + t0 * d;
        b = from + t1 * d;
        return true;
    }

    template <typename Each> void eachLine(float angle, Each each) const
    {
        const glm::dvec2 along(std::cos(angle), std::sin(angle));
        const glm::dvec2 across(-along.y, along.x);
        for (double v = -halfWidth; v <= halfWidth; v += spacing) {
            glm::dvec2 a = centre + halfLength * -along + v * across;
            glm::dvec2 b = centre + halfLength * along + v * across;
            if (kept(a, b))
                each(a, b);
        }
    }
};

// The engine's path over the field's lines given as point pairs.
inline std::vector<glm::vec4> regionRaster(fbvh::FBVH& engine, const RasterField& field,
                                           float angle)
{
    std::vector<std::vector<glm::dvec2>> lines(1);
    field.eachLine(angle, [&](const glm::dvec2& a, const glm::dvec2& b) {
        lines[0].push_back(a);
        lines[0].push_back(b);
    });
    glm::polygon none;
    testing::internal::CaptureStderr();
    engine.genToSceneNew({}, none, lines, true, false, 0, true);
    testing::internal::GetCapturedStderr();
    return engine.pathVertex;
}

// The same lines as a prepared toolpath: a rapid to each line's start, a
// cut to its end.
inline std::vector<glm::vec4> preparedRaster(fbvh::FBVH& engine, const RasterField& field,
                                             float angle)
{
    std::vector<PathVertex> list;
    field.eachLine(angle, [&](const glm::dvec2& a, const glm::dvec2& b) {
        PathVertex start;
        start.x = a.x, start.y = a.y, start.z = 0.0;
        start.moveKind = PathVertex::kRapid;
        PathVertex end = start;
        end.x = b.x, end.y = b.y;
        end.moveKind = PathVertex::kCut;
        list.push_back(start);
        list.push_back(end);
    });
    testing::internal::CaptureStderr();
    engine.genToScene(list, true, false, 0);
    testing::internal::GetCapturedStderr();
    return engine.pathVertex;
}

} // namespace heightmaptest
