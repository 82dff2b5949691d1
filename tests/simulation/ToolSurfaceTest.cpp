/*
 * Checks the cutter, shank, collar and holder meshes that MillingTridexel builds from a tool
 * status alone, with no program loaded. toolStatus fills in the status, and enclosedVolume and
 * ringHeights reduce a mesh to figures that can be worked out by hand. The cutter checks rely on
 * vertex order: side rings of 36 vertices from the bottom up, then the caps. A change to that
 * order or to the number of sides breaks the counts and indices here.
 */
#include "simulation/MillingTridexel.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

using tridexel::MillingTridexel;
using tridexel::SurfaceMesh;
using ToolStatus = tridexel::MillingTridexel::Status;

namespace {

// The tip counts only for a tapered tool; otherwise the tip diameter is the full diameter,
// whatever is passed.
ToolStatus toolStatus(bool round, bool tapered, float diameter, float flute, float tip = 0.0f,
                      float angle = 0.0f)
{
    ToolStatus status;
    status.toolValid = true;
    status.toolMechanical = true;
    status.toolRoundTip = round;
    status.toolTapered = tapered;
    status.toolDiameter = diameter;
    status.fluteLength = flute;
    status.tipDiameter = tapered ? tip : diameter;
    status.toolAngle = angle;
    return status;
}

// Positive for a closed mesh whose triangles turn counter-clockwise seen
// from outside.
double enclosedVolume(const SurfaceMesh& mesh)
{
    // Sums the signed tetrahedra between the origin and each triangle. For a closed mesh the sum
    // does not depend on where the origin lies; an empty mesh gives 0.
    double volume = 0.0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::dvec3 a(mesh.vertices[mesh.indices[t]].position);
        const glm::dvec3 b(mesh.vertices[mesh.indices[t + 1]].position);
        const glm::dvec3 c(mesh.vertices[mesh.indices[t + 2]].position);
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return volume;
}

// Rounding to 1/1000 mm lets the vertices of one ring fall on a single entry despite float noise.
// The mesh must have at least ringVertices vertices.
std::set<long> ringHeights(const SurfaceMesh& mesh, std::size_t ringVertices)
{
    std::set<long> heights;
    for (std::size_t v = 0; v < ringVertices; ++v) {
        heights.insert(std::lround(mesh.vertices[v].position.z * 1000.0f));
    }
    return heights;
}

} // namespace

TEST(ToolSurface, CutterMeshesFollowTheToolKind)
{
    struct Case
    {
        const char* what;
        ToolStatus status;
        std::size_t vertices;
        std::size_t triangles;
        std::set<long> ringHeightsMilli; // heights of the side rings, 1/1000 mm
        double volume;                   // of the ideal solid
    };
    const double pi = 3.14159265358979;
    // Each cap is a centre and 36 rim vertices, so the flat mill has 2 * 36 + 2 * 37 = 146. The
    // V-bit's cone widens from radius 0.1 to 3 at 30 degrees to the axis, so it ends at 2.9 / tan
    // 30 = 5.023 mm. Empty heights skip the ring check, and volume 0 asks only for a positive one.
    const Case cases[] = {
        {"flat end mill", toolStatus(false, false, 6, 20), 146, 144, {0, 20000}, pi * 9 * 20},
        {"ball end mill",
         toolStatus(true, false, 6, 20),
         757,
         19 * 72 + 36,
         {},
         pi * 9 * 17 + 2.0 / 3.0 * pi * 27},
        {"V-bit",
         toolStatus(false, true, 6, 20, 0.2f, 30.0f),
         3 * 36 + 2 * 37,
         2 * 72 + 72,
         {0, 5023, 20000},
         0.0},
    };
    for (const Case& c : cases) {
        const SurfaceMesh mesh = MillingTridexel::toolSurface(c.status);
        EXPECT_EQ(mesh.vertices.size(), c.vertices) << c.what;
        EXPECT_EQ(mesh.indices.size(), 3 * c.triangles) << c.what;
        // Each listed height stands for one ring, so the V-bit reads 3 * 36 = 108 vertices and
        // stops before the caps.
        const std::size_t rings = c.ringHeightsMilli.size() * 36;
        if (!c.ringHeightsMilli.empty()) {
            EXPECT_EQ(ringHeights(mesh, rings), c.ringHeightsMilli) << c.what;
        }
        if (c.volume > 0.0) {
            // Polygons of 36 sides hold about 0.5 % less than the circle.
            EXPECT_NEAR(enclosedVolume(mesh), c.volume, c.volume * 0.01) << c.what;
        } else {
            EXPECT_GT(enclosedVolume(mesh), 0.0) << c.what;
        }
    }
}

TEST(ToolSurface, RingNormalsFollowTheProfile)
{
    const SurfaceMesh flat = MillingTridexel::toolSurface(toolStatus(false, false, 6, 20));
    for (std::size_t v = 0; v < 72; ++v) {
        EXPECT_FLOAT_EQ(flat.vertices[v].normal.z, 0.0f) << "flat side vertex " << v;
    }
    // The ball's lowest ring has shrunk to the pole: 36 vertices share the origin and point
    // straight down.
    const SurfaceMesh ball = MillingTridexel::toolSurface(toolStatus(true, false, 6, 20));
    for (std::size_t v = 0; v < 36; ++v) {
        EXPECT_EQ(ball.vertices[v].position, glm::vec3(0.0f)) << v;
        EXPECT_EQ(ball.vertices[v].normal, glm::vec3(0.0f, 0.0f, -1.0f)) << v;
    }
    const SurfaceMesh vbit =
        MillingTridexel::toolSurface(toolStatus(false, true, 6, 20, 0.2f, 30.0f));
    // Bottom ring: the cone normal; the cone's top ring: the cylinder's.
    EXPECT_NEAR(vbit.vertices[0].normal.z, -std::sin(30.0 * 3.14159265358979 / 180.0), 1e-5);
    EXPECT_NEAR(glm::length(glm::vec2(vbit.vertices[0].position)), 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(vbit.vertices[36].normal.z, 0.0f);
    // The bottom cap: radius 0.1 facing down.
    const std::size_t capCentre = 3 * 36;
    // The cap has vertices of its own, so its normal can differ from the cone's at the same edge;
    // its rim starts right after the centre.
    EXPECT_EQ(vbit.vertices[capCentre].normal, glm::vec3(0.0f, 0.0f, -1.0f));
    EXPECT_NEAR(glm::length(glm::vec2(vbit.vertices[capCentre + 1].position)), 0.1f, 1e-6f);
}

TEST(ToolSurface, NoToolOrAnImpossibleOne)
{
    ToolStatus none;
    EXPECT_TRUE(MillingTridexel::toolSurface(none).vertices.empty());
    const tridexel::ToolAssemblySurface assembly = MillingTridexel::toolAssemblySurface(none);
    EXPECT_TRUE(assembly.shank.vertices.empty() && assembly.collar.vertices.empty() &&
                assembly.holder.vertices.empty());
    // A tip 6 wide on a cutter 2 wide would need a cone of negative height.
    EXPECT_THROW(MillingTridexel::toolSurface(toolStatus(false, true, 2, 20, 6.0f, 30.0f)),
                 std::invalid_argument);
}

TEST(ToolSurface, AssemblyOfAMechanicalToolOnly)
{
    // A tool that is not mechanical still gets a cutter mesh, but no shank, collar or holder.
    ToolStatus laser = toolStatus(false, false, 0.2f, 1.0f);
    laser.toolMechanical = false;
    EXPECT_FALSE(MillingTridexel::toolSurface(laser).vertices.empty());
    const tridexel::ToolAssemblySurface none = MillingTridexel::toolAssemblySurface(laser);
    EXPECT_TRUE(none.shank.vertices.empty() && none.collar.vertices.empty() &&
                none.holder.vertices.empty());

    // No shank diameter and a shoulder below the flutes: one cylinder of the
    // tool radius from F to F + 7 with both caps.
    ToolStatus plain = toolStatus(false, false, 6, 20);
    plain.shoulderLength = 10.0f;
    const tridexel::ToolAssemblySurface assembly = MillingTridexel::toolAssemblySurface(plain);
    // Four vertices for each of 48 sides, plus two caps of a centre and 48 rim vertices: 290.
    EXPECT_EQ(assembly.shank.vertices.size(), 48u * 4 + 2 * 49);
    float low = 1e9f;
    float high = -1e9f;
    for (const auto& v : assembly.shank.vertices) {
        low = std::min(low, v.position.z);
        high = std::max(high, v.position.z);
        EXPECT_LE(glm::length(glm::vec2(v.position)), 3.0f + 1e-5f);
    }
    EXPECT_FLOAT_EQ(low, 20.0f);
    EXPECT_FLOAT_EQ(high, 27.0f);
    for (const SurfaceMesh* part : {&assembly.shank, &assembly.collar, &assembly.holder}) {
        EXPECT_GT(enclosedVolume(*part), 0.0);
    }
    // The holder's cone, radius 6 to 14 over 6, faces down and out.
    int cone = 0;
    for (const auto& v : assembly.holder.vertices) {
        // The radius grows by 8 over a height of 6, a slant of 10, so the normal is 0.6 outward
        // and 0.8 down.
        if (std::fabs(v.normal.z + 0.8f) < 1e-5f) {
            ++cone;
            EXPECT_GT(glm::length(glm::vec2(v.normal)), 0.59f);
        }
        EXPECT_TRUE(v.normal.z <= 0.0f || v.normal.z == 1.0f);
    }
    EXPECT_EQ(cone, 48 * 4);
}
