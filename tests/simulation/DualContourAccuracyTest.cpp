// How near the dual-contoured surface lies to the exact result of the cuts
// it meshes, over seeded families of level flat-end passes: the mesh may
// stray from the exact solid by no more than a fraction of a cell (the
// stock's own sweep allowance included), and the tip of a thin wedge two
// passes leave must be reached within that much too.
#include "simulation/DualContour.h"
#include "tests/simulation/StockTestSupport.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using brenwick::test::distanceToSegmentXY;
using brenwick::test::feedMove;
using tridexel::ParsedProgram;
using tridexel::SurfaceMesh;
using tridexel::TriDexelStock;

namespace {

// A level pass of a flat end: its tip height, path and radius.
struct LevelPass
{
    glm::dvec3 from;
    glm::dvec3 to;
    double radius;
};

// The stock box less the passes' sweeps: below zero inside, its size at
// most the distance to the exact surface and equal to it near the faces.
struct ExactPlate
{
    glm::dvec3 min;
    glm::dvec3 max;
    std::vector<LevelPass> passes;

    double bound(const glm::dvec3& p) const
    {
        double inside = std::max(
            {min.x - p.x, p.x - max.x, min.y - p.y, p.y - max.y, min.z - p.z, p.z - max.z});
        for (const LevelPass& pass : passes) {
            const double sweep = std::max(distanceToSegmentXY(p, pass.from, pass.to) - pass.radius,
                                          pass.from.z - p.z);
            inside = std::max(inside, -sweep);
        }
        return inside;
    }
};

TriDexelStock cutPlate(const ExactPlate& plate, double cell)
{
    TriDexelStock stock(plate.min, plate.max, cell, {});
    ParsedProgram program;
    for (const LevelPass& pass : plate.passes) {
        tridexel::MillingTool tool;
        tool.kind = 1;
        tool.radius = pass.radius;
        tool.fluteLength = 30;
        program.activeTool = tool;
        program.moves = {feedMove(pass.from, pass.to)};
        stock.cutMoves(program, 0, 1);
    }
    return stock;
}

double distanceToTriangle(const glm::dvec3& p, const glm::dvec3& a, const glm::dvec3& b,
                          const glm::dvec3& c)
{
    const glm::dvec3 n = glm::cross(b - a, c - a);
    const double area2 = glm::dot(n, n);
    if (area2 > 1e-20) {
        const glm::dvec3 q = p - n * (glm::dot(p - a, n) / area2);
        const bool within = glm::dot(glm::cross(b - a, q - a), n) >= 0.0 &&
                            glm::dot(glm::cross(c - b, q - b), n) >= 0.0 &&
                            glm::dot(glm::cross(a - c, q - c), n) >= 0.0;
        if (within) {
            return glm::length(p - q);
        }
    }
    const auto toSegment = [&](const glm::dvec3& u, const glm::dvec3& v) {
        const glm::dvec3 uv = v - u;
        const double len2 = glm::dot(uv, uv);
        const double t = len2 > 0.0 ? std::clamp(glm::dot(p - u, uv) / len2, 0.0, 1.0) : 0.0;
        return glm::length(p - (u + uv * t));
    };
    return std::min({toSegment(a, b), toSegment(b, c), toSegment(c, a)});
}

double distanceToMesh(const SurfaceMesh& mesh, const glm::dvec3& p)
{
    double nearest = HUGE_VAL;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        nearest = std::min(
            nearest, distanceToTriangle(p, glm::dvec3(mesh.vertices[mesh.indices[t]].position),
                                        glm::dvec3(mesh.vertices[mesh.indices[t + 1]].position),
                                        glm::dvec3(mesh.vertices[mesh.indices[t + 2]].position)));
    }
    return nearest;
}

// A plate whose size is no whole number of cells, cut by a band along X
// and a pass whose rounded start meets the band's edge at a sharp wedge
// (a pocket ring beside an island's corner); returns the wedge's tip.
glm::dvec3 wedgePlate(std::mt19937& random, double cell, ExactPlate& plate)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    plate.min = {0.0, 0.0, -8.0};
    plate.max = {20.0 + 7.0 * unit(random), 18.0 + 7.0 * unit(random), 0.0};
    const double depth = -2.0 - 5.0 * unit(random);
    const double radius = 1.5 + 1.5 * unit(random);
    // The band's upper edge, moved across the lattice by a part of a cell.
    const double edge = 6.0 + cell * unit(random);
    plate.passes.push_back(
        {{-1.0, edge - radius, depth}, {plate.max.x + 1.0, edge - radius, depth}, radius});
    // The pass's start lies above the edge by a part of its radius: the
    // lower that part, the sharper the wedge (30 to 75 degrees).
    const double rise = radius * (0.2 + 0.6 * unit(random));
    const glm::dvec3 start{9.0 + cell * unit(random), edge + rise, depth};
    plate.passes.push_back({start, {plate.max.x + 1.0, start.y, depth}, radius});
    const double half = std::sqrt(radius * radius - rise * rise);
    return {start.x - half, edge, (depth + 0.0) / 2.0};
}

} // namespace

// Over seeded wedges at several cells: every vertex lies within three
// quarters of a cell of the exact solid's surface (the far faces of a plate
// that is no whole number of cells included; most within a quarter) and
// the wedge's tip within 0.8 of a cell of the mesh. Placing each vertex by
// the signs' gradient inside its cell left vertices up to 1.2 cells off,
// the far faces out by up to a cell and the tip short by up to 0.85.
TEST(DualContourAccuracy, MeshFollowsTheExactCutToAFractionOfACell)
{
    for (unsigned seed = 1; seed <= 24; ++seed) {
        std::mt19937 random(seed);
        const double cells[] = {0.4, 0.6, 0.8};
        const double cell = cells[seed % 3];
        ExactPlate plate;
        const glm::dvec3 tip = wedgePlate(random, cell, plate);
        const SurfaceMesh mesh = tridexel::buildDualContourMesh(cutPlate(plate, cell), nullptr);
        ASSERT_FALSE(mesh.indices.empty());
        double farthest = 0.0;
        glm::dvec3 where(0.0);
        for (const tridexel::SurfaceVertex& v : mesh.vertices) {
            const double off = std::fabs(plate.bound(glm::dvec3(v.position)));
            if (off > farthest) {
                farthest = off;
                where = glm::dvec3(v.position);
            }
        }
        const std::string at = "seed " + std::to_string(seed) + ", cell " + std::to_string(cell);
        EXPECT_LE(farthest, 0.75 * cell)
            << at << ": vertex at (" << where.x << ", " << where.y << ", " << where.z << ")";
        EXPECT_LE(distanceToMesh(mesh, tip), 0.8 * cell)
            << at << ": tip at (" << tip.x << ", " << tip.y << ", " << tip.z << ")";
    }
}
