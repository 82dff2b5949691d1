/*
 * Builds rectangle outlines as pairs of vertices, one pair per line. The constructors reject
 * non-finite input, lay the outline out around the origin from the half sizes a and b, and pass
 * the list to finish(), which shifts it into place, fills the attribute arrays and generates the
 * geometry. The one-radius form leaves early, without finish(), when its chord count is negative.
 * In the rounded forms sides and corner arcs alternate.
 */
#include "scene/RectGeometry.h"

#include "geometry/MathConstants.h"
#include "scene/LineListArrays.h"
#include "scene/OutlineValues.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace {

const glm::vec3 kNormal(1.0f, 0.0f, 0.0f);
const glm::vec2 kUv(1.0f, 0.0f);

// The corners' angle ranges, from the six-place turn the chord counts use
// (its half and quarter are exact); three quarters is the float nearest.
constexpr float kCornerTurn = Math::kTwoPiTo6PlacesF;
constexpr float kCornerHalfTurn = kCornerTurn * 0.5f;
constexpr float kCornerQuarterTurn = kCornerTurn * 0.25f;
constexpr float kCornerThreeQuarterTurn = static_cast<float>(1.5 * Math::kPi);

void segment(std::vector<glm::vec3>& out, float ax, float ay, float bx, float by)
{
    out.emplace_back(ax, ay, 0.0f);
    out.emplace_back(bx, by, 0.0f);
}

// A quarter of the one-radius outline: `chords` chords of step s from angle
// 0, each point given by `at(phi)`.
template <typename PointAt> void quarter(std::vector<glm::vec3>& out, int chords, PointAt at)
{
    if (chords <= 0)
        return;
    const float step = static_cast<float>(static_cast<double>(kCornerQuarterTurn) / chords);
    for (int j = 0; j < chords; ++j) {
        // Both ends come from the index, not a running sum, so a chord's end is exactly the next
        // one's start.
        out.push_back(at(static_cast<float>(j) * step));
        out.push_back(at(static_cast<float>(j + 1) * step));
    }
}

} // namespace

RectGeometry::RectGeometry(float w, float h, bool centered) : width(w), height(h)
{
    OutlineValues::requireFinite({w, h}, "RectGeometry");
    const float a = w / 2.0f;
    const float b = h / 2.0f;
    std::vector<glm::vec3> v;
    segment(v, -a, -b, -a, b);
    segment(v, -a, b, a, b);
    segment(v, a, b, a, -b);
    segment(v, a, -b, -a, -b);
    // A 4 by 2 rectangle laid out over (-2, -1)..(2, 1) is shifted by (2, 1) here when not
    // centred.
    finish(v, centered ? 0.0f : a, centered ? 0.0f : b);
}

RectGeometry::RectGeometry(float x, float y, float w, float h) : width(w), height(h)
{
    OutlineValues::requireFinite({x, y, w, h}, "RectGeometry");
    const float a = w / 2.0f;
    const float b = h / 2.0f;
    std::vector<glm::vec3> v;
    segment(v, -a, -b, a, -b);
    segment(v, a, -b, a, b);
    segment(v, a, b, -a, b);
    segment(v, -a, b, -a, -b);
    finish(v, x, y);
}

RectGeometry::RectGeometry(float x, float y, float w, float h, float r)
    : width(w), height(h), radius(r)
{
    OutlineValues::requireFinite({x, y, w, h, r}, "RectGeometry");
    // Radius 1 gives 6.283185 / 0.005 + 0.5 = 1257.137; a quarter of that is 314.28, so each
    // corner gets 314 chords.
    segments = OutlineValues::cornerChords(r);
    // Set before the early return below, so an outline without vertices has its mode too.
    drawMode = kLines;
    if (segments < 0)
        return;
    const int c = segments;
    const float a = w / 2.0f;
    const float b = h / 2.0f;
    std::vector<glm::vec3> v;
    // Four sides of two vertices, four corners of two per chord, and a possible closing pair: 2522
    // for 314 chords.
    v.reserve(8 + 4 * 2 * static_cast<std::size_t>(c) + 2);

    // Each side ends where the next arc starts. For a 4 by 2 rectangle with r = 0.5 this one ends
    // at (-2, 0.5), and the arc at phi = 0 gives x = -1.5 - 0.5 = -2 and y = 0.5.
    segment(v, -a, r - b, -a, b - r);
    quarter(v, c, [&](float phi) {
        return glm::vec3(r - a - r * std::cos(phi), b - r + r * std::sin(phi), 0.0f);
    });
    segment(v, r - a, b, a - r, b);
    quarter(v, c, [&](float phi) {
        return glm::vec3(a - r + r * std::sin(phi), b - r + r * std::cos(phi), 0.0f);
    });
    segment(v, a, b - r, a, r - b);
    quarter(v, c, [&](float phi) {
        return glm::vec3(a - r + r * std::cos(phi), r - b - r * std::sin(phi), 0.0f);
    });
    segment(v, a - r, -b, r - a, -b);
    quarter(v, c, [&](float phi) {
        return glm::vec3(r - a - r * std::sin(phi), r - b - r * std::cos(phi), 0.0f);
    });

    const glm::vec3 first = v.front();
    // The last arc may miss the first vertex by rounding, or have no chords at all when the radius
    // is tiny; an extra line then joins the ends.
    const glm::vec3 last = v.back();
    // A NaN compares unequal and closes as well.
    if (!(last.x == first.x && last.y == first.y && last.z == first.z)) {
        v.push_back(last);
        v.push_back(first);
    }
    finish(v, x, y);
}

RectGeometry::RectGeometry(float x, float y, float w, float h, float topLeft, float topRight,
                           float bottomRight, float bottomLeft)
    : width(w), height(h), cornerRadii{topLeft, topRight, bottomRight, bottomLeft}
{
    OutlineValues::requireFinite({x, y, w, h, topLeft, topRight, bottomRight, bottomLeft},
                                 "RectGeometry");
    drawMode = kLines;
    const float a = w / 2.0f;
    const float b = h / 2.0f;

    // Arc angles are in radians counter-clockwise from +X; the centre sits one radius in from both
    // sides.
    struct Corner
    {
        float radius;
        glm::vec2 centre;
        float start;
        float end;
    };
    // Counter-clockwise from the bottom-left corner.
    const Corner corners[4] = {
        {bottomLeft, {-a + bottomLeft, -b + bottomLeft}, kCornerHalfTurn, kCornerThreeQuarterTurn},
        {bottomRight, {a - bottomRight, -b + bottomRight}, kCornerThreeQuarterTurn, kCornerTurn},
        {topRight, {a - topRight, b - topRight}, 0.0f, kCornerQuarterTurn},
        {topLeft, {-a + topLeft, b - topLeft}, kCornerQuarterTurn, kCornerHalfTurn},
    };
    // The side from each corner to the next one.
    const glm::vec2 sides[4][2] = {
        {{-a + bottomLeft, -b}, {a - bottomRight, -b}},
        {{a, -b + bottomRight}, {a, b - topRight}},
        {{a - topRight, b}, {-a + topLeft, b}},
        {{-a, b - topLeft}, {-a, -b + bottomLeft}},
    };

    std::vector<glm::vec3> v;
    for (int k = 0; k < 4; ++k) {
        const Corner& corner = corners[k];
        if (corner.radius > 0.001f) {
            // A radius of 0.002 computes to 0.75 and truncates to 0 chords; the minimum of 1 keeps
            // the division below valid.
            const int chords = std::max(OutlineValues::cornerChords(corner.radius), 1);
            const float step = (corner.end - corner.start) / static_cast<float>(chords);
            for (int j = 0; j < chords; ++j) {
                for (int e = 0; e < 2; ++e) {
                    const float phi = corner.start + static_cast<float>(j + e) * step;
                    v.emplace_back(corner.centre.x + corner.radius * std::cos(phi),
                                   corner.centre.y + corner.radius * std::sin(phi), 0.0f);
                }
            }
        }
        // Radii that use up a side leave nothing to draw: width 4 with both bottom radii 2 makes
        // the bottom side run from x = 0 to x = 0.
        if (glm::length(sides[k][1] - sides[k][0]) > 0.001f)
            segment(v, sides[k][0].x, sides[k][0].y, sides[k][1].x, sides[k][1].y);
    }
    finish(v, x, y);
}

void RectGeometry::finish(std::vector<glm::vec3>& vertices, float x, float y)
{
    for (glm::vec3& p : vertices) {
        p.x += x;
        p.y += y;
    }
    LineListArrays::fill(*this, vertices, kNormal, kUv);
    generate(false, false);
}

Geometry* RectGeometry::clone() const
{
    auto* copy = new RectGeometry(*this);
    copy->generate(true, true);
    return copy;
}
