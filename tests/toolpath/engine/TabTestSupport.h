#pragma once
// Paths and tabs the holding-tab tests share: flat square passes made in
// code and tabs built the way the 2.5D strategies build them.

#include "toolpath/engine/CuboidSupport.h"
#include "toolpath/engine/PathVertex.h"
#include "toolpath/engine/TriangleSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <vector>

namespace tabtest {

constexpr int32_t kRapid = PathVertex::kRapid;
constexpr int32_t kCut = PathVertex::kCut;
constexpr int32_t kRamp = PathVertex::kRamp;

// A closed pass around the square from (x, y), counter-clockwise, at height
// z, all cuts; the last vertex is not repeated (the pass closes from its
// last vertex back to its first).
inline std::vector<PathVertex> squarePass(double x, double y, double side, double z)
{
    return {{x, y, z, kCut},
            {x + side, y, z, kCut},
            {x + side, y + side, z, kCut},
            {x, y + side, z, kCut}};
}

// Tab dimensions as an operation gives them.
struct TabPlacement
{
    glm::dvec2 at{0.0};
    glm::dvec2 direction{1.0, 0.0};
    double length = 10.0;   // along the path
    double thickness = 4.0; // across the path
    double height = 1.0;
    double endDepth = 2.0;
};

// The strategies' construction: the base 0.001 below the end depth, the
// height widened by 0.001, then the two absolute heights.
template <typename Tab> std::unique_ptr<Tab> makeTab(const TabPlacement& placement)
{
    const glm::dvec3 position(placement.at.x, placement.at.y, -placement.endDepth - 0.001);
    const glm::dvec3 size(placement.length, placement.thickness, placement.height + 0.001);
    const glm::dvec3 direction(placement.direction.x, placement.direction.y, 0.0);
    std::unique_ptr<Tab> tab;
    if constexpr (std::is_same_v<Tab, TriangleSupport>)
        tab = std::make_unique<Tab>(glm::vec3(position), glm::vec3(size), glm::vec3(direction));
    else
        tab = std::make_unique<Tab>(position, size, direction);
    tab->topHeight = static_cast<float>(placement.height - placement.endDepth);
    tab->footHeight = static_cast<float>(-placement.endDepth);
    return tab;
}

inline void expectVertex(const PathVertex& v, double x, double y, double z, int32_t kind,
                         double tolerance = 1e-4)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
    EXPECT_EQ(v.moveKind, kind);
}

struct Point
{
    double x, y, z;
    int32_t kind;
};

inline void expectPath(const std::vector<PathVertex>& path, const std::vector<Point>& expected,
                       double tolerance = 1e-4)
{
    ASSERT_EQ(path.size(), expected.size());
    for (size_t i = 0; i < path.size(); ++i) {
        SCOPED_TRACE(i);
        expectVertex(path[i], expected[i].x, expected[i].y, expected[i].z, expected[i].kind,
                     tolerance);
    }
}

} // namespace tabtest
