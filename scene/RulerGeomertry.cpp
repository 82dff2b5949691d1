/*
 * Builds a grid on the plane y = -depth, with darker lines at tens and labelled ones at hundreds.
 * The constructor and changeTo() share rebuild(), where generateVertices() writes positions and
 * colours and returns the count that sizes the other arrays. The labels go into FontUtil's shared
 * list, which is cleared before it is refilled, so whatever another caller had put there is
 * dropped.
 */
#include "scene/RulerGeomertry.h"

#include "render/core/FontUtil.h"
#include "scene/LineListArrays.h"
#include "scene/OutlineValues.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

const glm::vec3 kCorner(0.5f, 0.5f, 0.5f);
const glm::vec3 kMajor(0.3f, 0.3f, 0.3f);
const glm::vec3 kMinor(0.1f, 0.1f, 0.1f);
const glm::vec3 kXLabel(1.0f, 1.0f, 0.0f);
const glm::vec3 kYLabel(0.0f, 1.0f, 1.0f);
const glm::vec3 kRight(1.0f, 0.0f, 0.0f);
const glm::vec3 kUp(0.0f, 0.0f, 1.0f);

// The axis letter and the whole coordinate; "%.0f" prints no separator, so
// the text does not depend on the locale. Adding +0 turns -0 into 0.
std::string label(char axis, float value)
{
    // The longest finite float takes 39 digits; with the letter, a sign and the terminator that is
    // 42 characters.
    char text[64];
    std::snprintf(text, sizeof text, "%c%.0f", axis, static_cast<double>(value + 0.0f));
    return text;
}

} // namespace

RulerGeomertry::RulerGeomertry(const glm::vec4& area, float depth)
{
    rebuild(area, depth);
}

void RulerGeomertry::changeTo(const glm::vec4& area, float depth)
{
    rebuild(area, depth);
}

void RulerGeomertry::rebuild(const glm::vec4& area, float depth)
{
    // Throws before any member or label is touched, so a rejected changeTo() leaves the ruler as
    // it was.
    OutlineValues::requireFinite({area.x, area.y, area.z, area.w, depth}, "RulerGeomertry");
    planeHeight = -depth;
    const int count = generateVertices(area);
    normal.setData(std::vector<glm::vec3>(static_cast<std::size_t>(count), glm::vec3(0, 1, 0)));
    uv.setData(std::vector<glm::vec2>(static_cast<std::size_t>(count), glm::vec2(0.5f, 0.5f)));
    indices.setData(LineListArrays::sequentialIndices(static_cast<std::size_t>(count)));
    drawMode = kLines;
    generate(true, false);
}

int RulerGeomertry::generateVertices(const glm::vec4& area)
{
    // The area holds two ranges, not a corner and a size; its second range becomes z in the
    // vertices.
    const float x0 = area.x, x1 = area.y, y0 = area.z, y1 = area.w;
    const float h = planeHeight;
    std::vector<FontUtil::Text3D>& labels = FontUtil::get().texts3D;
    labels.clear();

    std::vector<glm::vec3> points;
    std::vector<glm::vec3> colours;
    auto add = [&](float x, float z, const glm::vec3& colour) {
        points.emplace_back(x, h, z);
        colours.push_back(colour);
    };
    auto addLabel = [&](const glm::vec3& at, std::string text, const glm::vec3& colour, int hAlign,
                        int vAlign) {
        labels.push_back({at, std::move(text), colour, hAlign, vAlign, kRight, kUp});
    };

    add(x0, y0, kCorner);
    add(x0, y0, kCorner);
    add(x1, y0, kCorner);
    add(x1, y0, kCorner);

    // Each loop walks in float as the lines always have; it also stops when a
    // step no longer moves the float or after kMaxLines lines.
    if (x1 >= x0) {
        int lines = 0;
        for (float u = x0; u <= x1 && lines < kMaxLines; u += 100.0f, ++lines) {
            const float H = std::trunc(u / 100.0f) * 100.0f;
            add(H, y0 + (y1 - y0), kMajor);
            addLabel({H, h, y0}, label('X', H), kXLabel, 2, 0);
            addLabel({H, h, y0 + (y1 - y0)}, label('X', H), kXLabel, 2, 2);
            add(H, y0, kMajor);
            // From 2147483648 upward neighbouring floats are at least 256 apart, so adding 100
            // rounds back to u and the walk would repeat one line.
            if (u + 100.0f == u)
                break;
        }
    }
    {
        int lines = 0;
        for (float v = x0 + 1.0f; v < x1 && lines < kMaxLines; v += 10.0f, ++lines) {
            const float J = std::trunc(v / 10.0f);
            // J counts tens, and multiples of ten are left to the hundred lines. From x0 = 0 the
            // walk visits 1, 11, 21 and so on; 1 gives J = 0 and 101 gives J = 10, and both are
            // skipped.
            if (std::fmod(J, 10.0f) != 0.0f) {
                add(10.0f * J, y0 + (y1 - y0), kMinor);
                add(10.0f * J, y0, kMinor);
            }
            if (v + 10.0f == v)
                break;
        }
    }
    if (y1 >= y0) {
        int lines = 0;
        // Rows at constant Y, running across the x range: y0 = 0 and y1 = 250 give 0, 100 and 200.
        for (float d = y0; d <= y1 && lines < kMaxLines; d += 100.0f, ++lines) {
            const float Y = std::trunc(d / 100.0f) * 100.0f;
            add(x0 + (x1 - x0), Y, kMajor);
            addLabel({x0, h, Y}, label('Y', Y), kYLabel, 0, 2);
            addLabel({x0 + (x1 - x0), h, Y}, label('Y', Y), kYLabel, 2, 2);
            add(x0, Y, kMajor);
            if (d + 100.0f == d)
                break;
        }
    }
    {
        int lines = 0;
        for (float v = y0 + 1.0f; v < y1 && lines < kMaxLines; v += 10.0f, ++lines) {
            const float J = std::trunc(v / 10.0f);
            if (std::fmod(J, 10.0f) != 0.0f) {
                add(x0 + (x1 - x0), 10.0f * J, kMinor);
                add(x0, 10.0f * J, kMinor);
            }
            if (v + 10.0f == v)
                break;
        }
    }

    position.setData(points);
    color.setData(colours);
    // add() appends a position and a colour together, so this count fits both arrays.
    return static_cast<int>(points.size());
}

Geometry* RulerGeomertry::clone() const
{
    // Copied without going through rebuild(), so the shared label list is not refilled here.
    auto* copy = new RulerGeomertry(*this);
    copy->generate(true, true);
    return copy;
}
