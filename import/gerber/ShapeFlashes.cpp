// The outlines of flashed apertures: circles, rectangles, obrounds, regular
// polygons and the primitives of aperture macros.

#include "GerberLimits.h"
#include "ObroundPoints.h"
#include "ShapeDataManager.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <cstdio>

namespace {

constexpr double kFullTurnFloat = 6.2831854820251465; // 2 pi in single precision
constexpr float kDegreeToRadian = 0.01745329238474369f;

// Parameter k of a primitive, 0 when the file did not give it.
double param(const std::vector<double>& params, std::size_t k)
{
    return k < params.size() ? params[k] : 0.0;
}

glm::dvec2 rotated(const glm::dvec2& p, float degrees, const glm::dvec2& about)
{
    const float a = static_cast<float>(degrees) * kDegreeToRadian;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const glm::dvec2 d = p - about;
    return about + glm::dvec2(d.x * c - d.y * s, d.x * s + d.y * c);
}

} // namespace

void ShapeDataManager::flashOutline(const GAperture& aperture, const glm::dvec2& at)
{
    const std::vector<double>& p = aperture.params;
    const std::string& name = aperture.name;
    const glm::vec2 centre(static_cast<float>(at.x), static_cast<float>(at.y));
    if (name == "C") {
        current.radius = 0.5 * param(p, 0);
        appendArc(centre, 0.5 * param(p, 0), 0.0, kFullTurnFloat, 0.0, true);
    } else if (name == "R") {
        const double hw = param(p, 0) / 2.0;
        const double hh = param(p, 1) / 2.0;
        appendVertex(at + glm::dvec2(-hw, -hh), 0.0);
        appendVertex(at + glm::dvec2(hw, -hh), 0.0);
        appendVertex(at + glm::dvec2(hw, hh), 0.0);
        appendVertex(at + glm::dvec2(-hw, hh), 0.0);
        appendVertex(at + glm::dvec2(-hw, -hh), 0.0);
    } else if (name == "O") {
        const std::vector<glm::dvec2> outline =
            obroundOutline(at.x, at.y, param(p, 0), param(p, 1), 1.0);
        for (const glm::dvec2& q : outline)
            appendVertex(q, 0.0);
        if (!outline.empty() && glm::distance(outline.back(), outline.front()) > 0.001)
            appendVertex(outline.front(), 0.0);
    } else if (name == "P") {
        const double count = param(p, 1);
        // A polygon of too few or too many vertices flashes nothing.
        if (!(count >= gerber::kMinPolygonVertices && count < gerber::kMaxPolygonVertices + 1))
            return;
        std::vector<glm::vec2> points =
            regularPolygonPoints(static_cast<int>(count), static_cast<float>(0.5 * param(p, 0)));
        points.push_back(points.front());
        const float degrees = static_cast<float>(param(p, 2));
        for (const glm::vec2& q : points)
            appendVertex(rotated(glm::dvec2(q), degrees, glm::dvec2(0.0)) + at, 0.0);
    } else if (!name.empty() && name[0] == 'M') {
        macroOutline(aperture, at);
    }
}

void ShapeDataManager::macroOutline(const GAperture& aperture, const glm::dvec2& at)
{
    const int count = static_cast<int>(aperture.extraNames.size());
    for (int k = 0; k <= count; ++k) {
        const std::vector<double> q = macroPrimitive(aperture, k).params;
        const int code = static_cast<int>(param(q, 0) + 0.5);
        switch (code) {
        case 1: {
            const glm::dvec2 c = glm::dvec2(param(q, 3), param(q, 4)) + at;
            appendArc(glm::vec2(static_cast<float>(c.x), static_cast<float>(c.y)),
                      static_cast<float>(0.5 * param(q, 2)), 0.0, kFullTurnFloat, 0.0, true);
            break;
        }
        case 20:
            appendVertex(glm::dvec2(param(q, 3), param(q, 4)) + at, param(q, 2));
            appendVertex(glm::dvec2(param(q, 5), param(q, 6)) + at, param(q, 2));
            break;
        case 21: {
            const double hw = param(q, 2) / 2.0;
            const double hh = param(q, 3) / 2.0;
            const glm::dvec2 c = glm::dvec2(param(q, 4), param(q, 5)) + at;
            const glm::dvec2 corners[] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}, {-hw, -hh}};
            const double rotation = param(q, 6);
            for (const glm::dvec2& corner : corners)
                appendVertex(rotation == 0.0 ? c + corner
                                             : rotated(c + corner, static_cast<float>(rotation), c),
                             0.0);
            break;
        }
        case 4: {
            const double wanted = param(q, 2);
            std::vector<glm::dvec2> points;
            // Coordinate pairs from q3 up to the rotation, the last value.
            for (std::size_t i = 3; i + 1 < q.size() && static_cast<double>(points.size()) < wanted;
                 i += 2)
                points.push_back(glm::dvec2(q[i], q[i + 1]) + at);
            if (points.empty()) {
                points.push_back(glm::dvec2(param(q, 3), param(q, 4)) + at);
            } else if (glm::distance(points.front(), points.back()) >= 0.001) {
                points.push_back(points.front());
            }
            const double rotation = q.size() > 3 ? q.back() : 0.0;
            if (rotation != 0.0 && points.size() > 1) {
                glm::dvec2 mean(0.0);
                for (std::size_t i = 0; i + 1 < points.size(); ++i)
                    mean += points[i];
                mean /= static_cast<double>(points.size() - 1);
                for (glm::dvec2& p : points)
                    p = rotated(p, static_cast<float>(rotation), mean);
            }
            for (const glm::dvec2& p : points)
                appendVertex(p, 0.0);
            break;
        }
        default:
            std::printf("not supported type:%d\n", code);
            break;
        }
        endPoly();
    }
}
