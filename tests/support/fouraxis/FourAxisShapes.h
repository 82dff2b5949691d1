#pragma once
// Workpieces for four-axis tests, made in code as triangle lists in model
// coordinates: a cylinder and a stepped shaft about X (the one shaft maker of
// SteppedShaftShape.h), a C-profile extruded along X (an undercut), a cube and
// a block with a square hole. Plus the planning frame the pipeline uses,
// mapping model X (the rotary axis) to planning Z.

#include "tests/support/SteppedShaftShape.h"
#include "toolpath/fouraxis/collision/MeshSlicerTriangle.h"
#include "toolpath/fouraxis/collision/PlanningFrame.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace brenwick::test::fouraxis {

using Triangles = std::vector<ToolCollision::MeshSlicerTriangle>;

// Model x -> planning z, model y -> planning x, model z -> planning y.
inline PlanningFrame rotaryAxisFrame()
{
    PlanningFrame frame;
    frame.rotation[0] = glm::vec3(0.0f, 0.0f, 1.0f);
    frame.rotation[1] = glm::vec3(1.0f, 0.0f, 0.0f);
    frame.rotation[2] = glm::vec3(0.0f, 1.0f, 0.0f);
    return frame;
}

inline Triangles trianglesFromSoup(const std::vector<glm::vec3>& v,
                                   const std::vector<uint32_t>& idx)
{
    Triangles out;
    out.reserve(idx.size() / 3);
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
        out.push_back({v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]});
    return out;
}

// Every triangle's three corners in order: the vertex soup the four-axis
// job interfaces take.
inline std::vector<glm::vec3> cornerSoup(const Triangles& triangles)
{
    std::vector<glm::vec3> soup;
    soup.reserve(3 * triangles.size());
    for (const auto& t : triangles)
        soup.insert(soup.end(), {t.v0, t.v1, t.v2});
    return soup;
}

inline Triangles shaftTriangles(const ShaftShape& shape)
{
    std::vector<glm::vec3> v;
    std::vector<uint32_t> idx;
    steppedShaftSoup(shape, v, idx);
    return trianglesFromSoup(v, idx);
}

// Radius 20 about the X axis, from x = 0 to x = 60.
inline ShaftShape cylinderShape(int facets = 720)
{
    ShaftShape shape;
    shape.sections = {{60.0f, 20.0f}};
    shape.facets = facets;
    return shape;
}

// Radii 10, 15 and 20 over 20 mm each, from x = 0 to x = 60: a simple turned part.
inline ShaftShape steppedShaftShape(int facets = 720)
{
    ShaftShape shape;
    shape.sections = {{20.0f, 10.0f}, {20.0f, 15.0f}, {20.0f, 20.0f}};
    shape.facets = facets;
    return shape;
}

// The stepped shaft's radius at height z along its axis, and the largest
// radius within reach of z either way (what a footprint of that reach
// meets).
inline float steppedShaftRadius(float z)
{
    return z < 20.0f ? 10.0f : (z < 40.0f ? 15.0f : 20.0f);
}

inline float steppedShaftEnvelope(float z, float reach)
{
    return std::max({steppedShaftRadius(std::max(z - reach, 0.0f)), steppedShaftRadius(z),
                     steppedShaftRadius(std::min(z + reach, 59.999f))});
}

// A closed prism: the counter-clockwise outline (u, v) with its cap
// triangulation, swept from w0 to w1 (its sides in `segments` equal steps);
// place(u, v, w) gives the model point.
template <typename Place>
Triangles prism(const std::vector<glm::vec2>& outline,
                const std::vector<std::array<int, 3>>& capTriangles, float w0, float w1,
                Place place, int segments = 1)
{
    Triangles out;
    const std::size_t n = outline.size();
    for (int k = 0; k < segments; ++k) {
        const float s0 = k == 0 ? w0 : w0 + (w1 - w0) * float(k) / float(segments);
        const float s1 = k + 1 == segments ? w1 : w0 + (w1 - w0) * float(k + 1) / float(segments);
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec2 a = outline[i];
            const glm::vec2 b = outline[(i + 1) % n];
            const glm::vec3 a0 = place(a.x, a.y, s0), b0 = place(b.x, b.y, s0);
            const glm::vec3 a1 = place(a.x, a.y, s1), b1 = place(b.x, b.y, s1);
            out.push_back({a0, b0, b1});
            out.push_back({a0, b1, a1});
        }
    }
    for (const auto& t : capTriangles) {
        const glm::vec2 p = outline[std::size_t(t[0])], q = outline[std::size_t(t[1])],
                        r = outline[std::size_t(t[2])];
        out.push_back({place(p.x, p.y, w0), place(r.x, r.y, w0), place(q.x, q.y, w0)});
        out.push_back({place(p.x, p.y, w1), place(q.x, q.y, w1), place(r.x, r.y, w1)});
    }
    return out;
}

// An axis-aligned box from lo to hi.
inline Triangles boxTriangles(const glm::vec3& lo, const glm::vec3& hi)
{
    const std::vector<glm::vec2> square{{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    return prism(square, {{0, 1, 2}, {0, 2, 3}}, lo.z, hi.z,
                 [](float u, float v, float w) { return glm::vec3(u, v, w); });
}

inline Triangles unitCube()
{
    return boxTriangles(glm::vec3(0.0f), glm::vec3(1.0f));
}

// A C-profile in the YZ plane, open towards +Y, extruded along X from 0 to
// length (its sides in `segments` steps): width w, height h, wall t. Its
// inner faces are an undercut for a cutter coming from outside.
inline Triangles cProfile(float w = 20.0f, float h = 30.0f, float t = 5.0f, float length = 40.0f,
                          int segments = 1)
{
    const float y0 = -w / 2.0f, z0 = -h / 2.0f;
    const std::vector<glm::vec2> outline{
        {y0, z0},         {y0 + w, z0},         {y0 + w, z0 + t},
        {y0 + t, z0 + t}, {y0 + t, z0 + h - t}, {y0 + w, z0 + h - t},
        {y0 + w, z0 + h}, {y0, z0 + h}};
    const std::vector<std::array<int, 3>> caps{{0, 1, 2}, {0, 2, 3}, {0, 3, 4},
                                               {0, 4, 7}, {4, 5, 6}, {4, 6, 7}};
    return prism(
        outline, caps, 0.0f, length, [](float u, float v, float w) { return glm::vec3(w, u, v); },
        segments);
}

// A square block [-outer, outer]^2 x [0, height] with a square through hole
// [-inner, inner]^2 along Z; closed, outward-facing.
inline Triangles holedBlock(float outer = 10.0f, float inner = 4.0f, float height = 5.0f)
{
    const auto corner = [](float r, int i) {
        const float u[4] = {-r, r, r, -r};
        const float v[4] = {-r, -r, r, r};
        return glm::vec2(u[i % 4], v[i % 4]);
    };
    const auto at = [](glm::vec2 p, float z) { return glm::vec3(p.x, p.y, z); };
    Triangles out;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 o0 = corner(outer, i), o1 = corner(outer, i + 1);
        const glm::vec2 i0 = corner(inner, i), i1 = corner(inner, i + 1);
        // Outer wall facing out, hole wall facing into the hole.
        out.push_back({at(o0, 0.0f), at(o1, 0.0f), at(o1, height)});
        out.push_back({at(o0, 0.0f), at(o1, height), at(o0, height)});
        out.push_back({at(i0, 0.0f), at(i1, height), at(i1, 0.0f)});
        out.push_back({at(i0, 0.0f), at(i0, height), at(i1, height)});
        // Top ring facing +Z, bottom ring facing -Z.
        out.push_back({at(o0, height), at(o1, height), at(i1, height)});
        out.push_back({at(o0, height), at(i1, height), at(i0, height)});
        out.push_back({at(o0, 0.0f), at(i1, 0.0f), at(o1, 0.0f)});
        out.push_back({at(o0, 0.0f), at(i0, 0.0f), at(i1, 0.0f)});
    }
    return out;
}

} // namespace brenwick::test::fouraxis
