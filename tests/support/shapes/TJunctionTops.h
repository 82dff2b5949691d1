#pragma once
// Seeded upward-facing surfaces whose outline is known by construction,
// and the same surfaces with T-junctions: triangles split at a point of
// one edge, so that a corner lies on the middle of the neighbour's edge
// (as meshes from other programs come, a refined facet beside a coarse
// one). Two kinds: a toothed ring or disc (a gear's top; the splits fall
// on the spokes from the bore to the rim) and a plate of grid cells with
// holes inside and a height field for its top (the splits lie on slanted
// edges, off any plane).

#include "tests/support/shapes/RingArea.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace brenwick::test::shapes {

struct FacingTop
{
    std::string description;
    std::vector<glm::vec3> corners; // three per triangle, counter-clockwise from above
    // The loops' signed areas seen from above, smallest first: each hole
    // negative, the outline positive.
    std::vector<double> loopAreas;
    double outlineArea = 0.0;
};

namespace detail {

inline float uniform(std::mt19937& dice, float low, float high)
{
    return std::uniform_real_distribution<float>(low, high)(dice);
}

inline void quad(std::vector<glm::vec3>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
                 bool otherDiagonal)
{
    if (otherDiagonal)
        out.insert(out.end(), {a, b, d, b, c, d});
    else
        out.insert(out.end(), {a, b, c, a, c, d});
}

// A ring of `around` spokes from a bore (or a disc's centre) out to a
// rim of teeth, in `bands` bands between, its top rising outwards.
inline FacingTop toothedRing(std::mt19937& dice)
{
    const int teeth = std::uniform_int_distribution<int>(6, 16)(dice);
    const int perTooth = std::uniform_int_distribution<int>(2, 6)(dice);
    const int around = teeth * perTooth;
    const int bands = std::uniform_int_distribution<int>(1, 3)(dice);
    const float outer = uniform(dice, 8.0f, 40.0f);
    const float root = outer * uniform(dice, 0.75f, 0.92f);
    const bool disc = dice() % 4 == 0;
    const float bore = disc ? 0.0f : root * uniform(dice, 0.1f, 0.4f);
    const float top = uniform(dice, 2.0f, 12.0f), rise = uniform(dice, 0.0f, 0.3f);
    const glm::vec2 centre(uniform(dice, -50.0f, 150.0f), uniform(dice, -50.0f, 150.0f));
    const double kTurn = 6.283185307179586;
    const auto at = [&](int k, int band) {
        const double a = kTurn * (k % around) / around;
        const float rim = (k % perTooth) < (perTooth + 1) / 2 ? outer : root;
        const float r = bore + (rim - bore) * static_cast<float>(band) / static_cast<float>(bands);
        return glm::vec3(centre.x + r * static_cast<float>(std::cos(a)),
                         centre.y + r * static_cast<float>(std::sin(a)), top + rise * r);
    };
    FacingTop shape;
    std::vector<glm::vec3> rim, hole;
    for (int k = 0; k < around; ++k) {
        for (int band = 0; band < bands; ++band) {
            const bool diagonal = dice() % 2 == 0;
            if (disc && band == 0)
                shape.corners.insert(shape.corners.end(),
                                     {glm::vec3(centre, top), at(k, 1), at(k + 1, 1)});
            else
                quad(shape.corners, at(k, band), at(k, band + 1), at(k + 1, band + 1),
                     at(k + 1, band), diagonal);
        }
        rim.push_back(at(k, bands));
        hole.push_back(at(k, 0));
    }
    shape.outlineArea = signedRingArea(rim);
    if (!disc)
        shape.loopAreas.push_back(-signedRingArea(hole));
    shape.loopAreas.push_back(shape.outlineArea);
    shape.description = std::to_string(teeth) + " teeth of " + std::to_string(perTooth) +
                        " spokes, " + std::to_string(bands) + " bands, " +
                        (disc ? std::string("a disc") : "bore " + std::to_string(bore));
    return shape;
}

// A plate of nx by ny cells of seeded widths, its top a height field,
// some cells inside left out as holes (never two side by side or corner
// to corner, so every hole has its own loop).
inline FacingTop gridPlate(std::mt19937& dice)
{
    const int nx = std::uniform_int_distribution<int>(3, 12)(dice);
    const int ny = std::uniform_int_distribution<int>(3, 12)(dice);
    std::vector<float> xs{uniform(dice, -40.0f, 40.0f)}, ys{uniform(dice, -40.0f, 40.0f)};
    for (int i = 0; i < nx; ++i)
        xs.push_back(xs.back() + uniform(dice, 0.5f, 9.0f));
    for (int j = 0; j < ny; ++j)
        ys.push_back(ys.back() + uniform(dice, 0.5f, 9.0f));
    std::vector<float> heights(std::size_t((nx + 1) * (ny + 1)));
    for (float& h : heights)
        h = uniform(dice, 1.0f, 6.0f);
    const auto at = [&](int i, int j) {
        return glm::vec3(xs[std::size_t(i)], ys[std::size_t(j)],
                         heights[std::size_t(j * (nx + 1) + i)]);
    };
    FacingTop shape;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const bool inside = i > 0 && j > 0 && i + 1 < nx && j + 1 < ny;
            if (inside && i % 2 == 1 && j % 2 == 1 && dice() % 3 == 0) {
                shape.loopAreas.push_back(-double(xs[std::size_t(i) + 1] - xs[std::size_t(i)]) *
                                          double(ys[std::size_t(j) + 1] - ys[std::size_t(j)]));
                continue;
            }
            quad(shape.corners, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1),
                 dice() % 2 == 0);
        }
    shape.outlineArea = signedRingArea(std::vector<glm::vec2>{{xs.front(), ys.front()},
                                                              {xs.back(), ys.front()},
                                                              {xs.back(), ys.back()},
                                                              {xs.front(), ys.back()}});
    shape.loopAreas.push_back(shape.outlineArea);
    std::sort(shape.loopAreas.begin(), shape.loopAreas.end());
    shape.description = std::to_string(nx) + " x " + std::to_string(ny) + " cells, " +
                        std::to_string(shape.loopAreas.size() - 1) + " holes";
    return shape;
}

} // namespace detail

inline FacingTop facingTop(std::uint32_t seed)
{
    std::mt19937 dice(seed * 2654435761u + 17u);
    return seed % 2 == 0 ? detail::toothedRing(dice) : detail::gridPlate(dice);
}

// The same surface with about one triangle in three split at a seeded
// point of a seeded edge, and some of the halves split again: corners on
// the middle of neighbours' edges, on both sides of some edges, rounded
// to float as a file holds them.
inline std::vector<glm::vec3> withTJunctions(const std::vector<glm::vec3>& corners,
                                             std::uint32_t seed)
{
    std::mt19937 dice(seed * 40503u + 7u);
    std::vector<glm::vec3> out;
    const auto split = [&](auto& self, glm::vec3 a, glm::vec3 b, glm::vec3 c, int depth) -> void {
        if (depth > 1 || dice() % (depth == 0 ? 3u : 2u) != 0) {
            out.insert(out.end(), {a, b, c});
            return;
        }
        // Turned so that the split edge is a-b, winding kept.
        for (unsigned turn = dice() % 3u; turn > 0; --turn) {
            const glm::vec3 first = a;
            a = b;
            b = c;
            c = first;
        }
        const glm::vec3 m = a + detail::uniform(dice, 0.2f, 0.8f) * (b - a);
        self(self, a, m, c, depth + 1);
        self(self, m, b, c, depth + 1);
    };
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
        split(split, corners[i], corners[i + 1], corners[i + 2], 0);
    return out;
}

} // namespace brenwick::test::shapes
