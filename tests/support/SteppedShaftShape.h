#pragma once
// A turned part for four-axis tests: a closed, faceted shaft of round
// sections along the X axis, each with its own radius and length, made in
// code. The facets' corners lie on the section circles; with many facets
// every radius holds to within r (1 - cos(pi / facets)). Scene-free: the
// corners and triangle indices only (SteppedShaft.h wraps them in a Mesh).

#include "geometry/MathConstants.h"

#include <glm/vec3.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

namespace brenwick::test {

struct ShaftSection
{
    float length = 0.0f;
    float radius = 0.0f;
};

struct ShaftShape
{
    std::vector<ShaftSection> sections; // from the low-X end
    float startX = 0.0f;                // where the first section begins
    glm::vec3 axis{0.0f};               // y and z of the shaft's axis (x not read)
    int facets = 720;                   // corners round each circle

    float endX() const
    {
        float x = startX;
        for (const ShaftSection& s : sections)
            x += s.length;
        return x;
    }
    // The section radius at axial position x (0 outside the shaft).
    float radiusAt(float x) const
    {
        float from = startX;
        for (const ShaftSection& s : sections) {
            if (x >= from && x <= from + s.length)
                return s.radius;
            from += s.length;
        }
        return 0.0f;
    }
};

// The shaft's corners and outward-facing triangles (three indices each): the
// sides of every section, the ring faces where the radius changes and the two
// end caps.
inline void steppedShaftSoup(const ShaftShape& shape, std::vector<glm::vec3>& v,
                             std::vector<uint32_t>& idx)
{
    const int n = shape.facets;
    const auto ring = [&](float x, float r) {
        const auto base = uint32_t(v.size());
        for (int i = 0; i < n; ++i) {
            const double a = 2.0 * Math::kPi * double(i) / double(n);
            v.emplace_back(x, shape.axis.y + float(double(r) * std::sin(a)),
                           shape.axis.z + float(double(r) * std::cos(a)));
        }
        return base;
    };
    const auto quad = [&](uint32_t a0, uint32_t b0, bool flip) {
        for (int i = 0; i < n; ++i) {
            const uint32_t j = uint32_t((i + 1) % n);
            const uint32_t a = a0 + uint32_t(i), an = a0 + j, b = b0 + uint32_t(i), bn = b0 + j;
            if (flip)
                idx.insert(idx.end(), {a, an, b, b, an, bn});
            else
                idx.insert(idx.end(), {a, b, an, an, b, bn});
        }
    };
    const auto cap = [&](float x, uint32_t rim, bool towardsPlusX) {
        const auto centre = uint32_t(v.size());
        v.emplace_back(x, shape.axis.y, shape.axis.z);
        for (int i = 0; i < n; ++i) {
            const uint32_t a = rim + uint32_t(i), an = rim + uint32_t((i + 1) % n);
            if (towardsPlusX)
                idx.insert(idx.end(), {centre, an, a});
            else
                idx.insert(idx.end(), {centre, a, an});
        }
    };
    float x = shape.startX;
    uint32_t previousEnd = 0;
    for (std::size_t s = 0; s < shape.sections.size(); ++s) {
        const ShaftSection& section = shape.sections[s];
        const uint32_t start = ring(x, section.radius);
        if (s == 0)
            cap(x, start, false);
        else
            quad(previousEnd, start, false); // the step between two radii
        const uint32_t end = ring(x + section.length, section.radius);
        quad(start, end, true);
        previousEnd = end;
        x += section.length;
    }
    if (!shape.sections.empty())
        cap(x, previousEnd, true);
}

} // namespace brenwick::test
