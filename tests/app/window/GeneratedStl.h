#pragma once
// Closed ASCII STL solids the roads open through the menu, drawn from a
// seed: a height field (a bump and a groove over a sloping ground) and a
// ring standing on its face, as a housing or a bearing lies (elliptic,
// with an off-centre bore); and a plain disc or rod. Sizes in millimetres,
// the solid's lowest corner at the origin (a round solid's axis through it).

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace generatedstl {

// One facet of a, b, c (counter-clockwise seen from outside) in STL text.
inline void appendFacet(QByteArray& text, glm::vec3 a, glm::vec3 b, glm::vec3 c)
{
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    text += "facet normal " + QByteArray::number(n.x) + " " + QByteArray::number(n.y) + " " +
            QByteArray::number(n.z) + "\nouter loop\n";
    for (const glm::vec3& v : {a, b, c})
        text += "vertex " + QByteArray::number(v.x) + " " + QByteArray::number(v.y) + " " +
                QByteArray::number(v.z) + "\n";
    text += "endloop\nendfacet\n";
}

inline QString writeSolid(const QString& path, const QByteArray& facets)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("solid generated\n" + facets + "endsolid generated\n");
    return path;
}

// A closed height field over width x depth, its heights from 0 to `height`.
inline QString writeHeightFieldStl(const QString& path, float width, float depth, float height,
                                   uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const glm::vec2 bump(width * (0.25f + 0.5f * unit(random)),
                         depth * (0.25f + 0.5f * unit(random)));
    const float grooveAt = depth * (0.2f + 0.6f * unit(random));
    const float ground = 0.3f + 0.3f * unit(random); // of the height
    const int nx = 32, ny = 20;
    const auto z = [&](int i, int j) {
        const float x = width * float(i) / float(nx), y = depth * float(j) / float(ny);
        const float d = glm::length(glm::vec2(x, y) - bump) / (0.3f * std::min(width, depth));
        float h = ground * (0.5f + 0.5f * x / width) + (1.0f - ground) * std::exp(-d * d);
        if (std::abs(y - grooveAt) < depth / float(ny))
            h *= 0.4f;
        // The highest point stands at the height exactly.
        if (i == int(bump.x / width * float(nx) + 0.5f) &&
            j == int(bump.y / depth * float(ny) + 0.5f))
            h = 1.0f;
        return std::min(1.0f, h) * height;
    };
    QByteArray text;
    const auto facet = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) { appendFacet(text, a, b, c); };
    const auto at = [&](int i, int j, float h) {
        return glm::vec3(width * float(i) / float(nx), depth * float(j) / float(ny), h);
    };
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            facet(at(i, j, z(i, j)), at(i + 1, j, z(i + 1, j)), at(i + 1, j + 1, z(i + 1, j + 1)));
            facet(at(i, j, z(i, j)), at(i + 1, j + 1, z(i + 1, j + 1)), at(i, j + 1, z(i, j + 1)));
            facet(at(i, j, 0), at(i + 1, j + 1, 0), at(i + 1, j, 0));
            facet(at(i, j, 0), at(i, j + 1, 0), at(i + 1, j + 1, 0));
        }
    for (int i = 0; i < nx; ++i) {
        facet(at(i, 0, 0), at(i + 1, 0, 0), at(i + 1, 0, z(i + 1, 0)));
        facet(at(i, 0, 0), at(i + 1, 0, z(i + 1, 0)), at(i, 0, z(i, 0)));
        facet(at(i + 1, ny, 0), at(i, ny, 0), at(i, ny, z(i, ny)));
        facet(at(i + 1, ny, 0), at(i, ny, z(i, ny)), at(i + 1, ny, z(i + 1, ny)));
    }
    for (int j = 0; j < ny; ++j) {
        facet(at(0, j + 1, 0), at(0, j, 0), at(0, j, z(0, j)));
        facet(at(0, j + 1, 0), at(0, j, z(0, j)), at(0, j + 1, z(0, j + 1)));
        facet(at(nx, j, 0), at(nx, j + 1, 0), at(nx, j + 1, z(nx, j + 1)));
        facet(at(nx, j, 0), at(nx, j + 1, z(nx, j + 1)), at(nx, j, z(nx, j)));
    }
    return writeSolid(path, text);
}

// A ring `height` high whose outline is the ellipse filling width x depth,
// with an elliptic bore of a third to a half of it, off the middle by up
// to a tenth, drawn from the seed.
inline QString writeRingStl(const QString& path, float width, float depth, float height,
                            uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const glm::vec2 half(width / 2.0f, depth / 2.0f);
    const float bore = 0.33f + 0.17f * unit(random);
    const glm::vec2 boreAt = half + glm::vec2(width, depth) * (0.1f * (unit(random) - 0.5f));
    const int n = 96;
    const auto outer = [&](int k, float z) {
        const float a = 6.2831853f * float(k % n) / float(n);
        return glm::vec3(half.x + half.x * std::cos(a), half.y + half.y * std::sin(a), z);
    };
    const auto inner = [&](int k, float z) {
        const float a = 6.2831853f * float(k % n) / float(n);
        return glm::vec3(boreAt.x + bore * half.x * std::cos(a),
                         boreAt.y + bore * half.y * std::sin(a), z);
    };
    QByteArray text;
    for (int k = 0; k < n; ++k) {
        appendFacet(text, outer(k, 0), outer(k + 1, 0), outer(k + 1, height));
        appendFacet(text, outer(k, 0), outer(k + 1, height), outer(k, height));
        appendFacet(text, inner(k + 1, 0), inner(k, 0), inner(k, height));
        appendFacet(text, inner(k + 1, 0), inner(k, height), inner(k + 1, height));
        appendFacet(text, outer(k, height), outer(k + 1, height), inner(k + 1, height));
        appendFacet(text, outer(k, height), inner(k + 1, height), inner(k, height));
        appendFacet(text, outer(k + 1, 0), outer(k, 0), inner(k, 0));
        appendFacet(text, outer(k + 1, 0), inner(k, 0), inner(k + 1, 0));
    }
    return writeSolid(path, text);
}

// A round solid `across` wide and `along` long in 48 facets: a disc
// standing on its face (along Z), or a rod along X, as a bar holds it.
inline QString writeRoundStl(const QString& path, float across, float along, bool alongX)
{
    constexpr int kSides = 48;
    const float r = across / 2.0f;
    const auto at = [&](int k, float h) {
        const float a = 6.2831853f * float(k % kSides) / float(kSides);
        const float u = r * std::cos(a), v = r * std::sin(a);
        return alongX ? glm::vec3(h, u, v) : glm::vec3(u, v, h);
    };
    const auto axis = [&](float h) { return alongX ? glm::vec3(h, 0, 0) : glm::vec3(0, 0, h); };
    QByteArray facets;
    for (int k = 0; k < kSides; ++k) {
        appendFacet(facets, at(k, 0), at(k + 1, 0), at(k + 1, along));
        appendFacet(facets, at(k, 0), at(k + 1, along), at(k, along));
        appendFacet(facets, axis(0), at(k + 1, 0), at(k, 0));
        appendFacet(facets, axis(along), at(k, along), at(k + 1, along));
    }
    return writeSolid(path, facets);
}

} // namespace generatedstl
