/*
 * Turns box extents and steps into index ranges for array copies, and builds the matrices and
 * pivot point for mirrored meshes. fillStockArrayRange works in floats and converts its counts to
 * whole numbers only after wholeIndex has accepted them. Both world-matrix mirrors wrap
 * mirrorScale in a change of frame, so the flip happens about the wanted point or parent axes.
 */
#include "geometry/ArrayMirror.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace arraymirror {

namespace {

// Counts beyond this cannot make an array within the copy limit; they are
// refused before any conversion to a whole number can overflow.
constexpr float kMaxIndexMagnitude = 1.0e9f;

bool wholeIndex(float value)
{
    return std::isfinite(value) && std::fabs(value) <= kMaxIndexMagnitude;
}

std::int64_t spanOf(std::int64_t begin, std::int64_t end)
{
    // An end before its begin counts as empty, so copyPositions never multiplies two negative
    // lengths into a positive count.
    return std::max<std::int64_t>(0, end - begin);
}

glm::mat4 translationBy(const glm::vec3& v)
{
    return glm::translate(glm::mat4(1.0f), v);
}

} // namespace

std::int64_t ArrayRange::copyPositions() const
{
    const std::int64_t rows = spanOf(rowBegin, rowEnd);
    const std::int64_t columns = spanOf(columnBegin, columnEnd);
    if (rows == 0 || columns == 0)
        return 0;
    // Rows [-1, 2) and columns [0, 3) hold the source, so they give 3 * 3 - 1 = 8 copies.
    const bool sourceInside = rowBegin <= 0 && 0 < rowEnd && columnBegin <= 0 && 0 < columnEnd;
    return rows * columns - (sourceInside ? 1 : 0);
}

bool usableStep(float step)
{
    return std::isfinite(step) && step > 0.0f;
}

ArrayRange customArrayRange(int countY, int countX)
{
    ArrayRange range;
    range.rowEnd = countY;
    range.columnEnd = countX;
    range.progressMaximum = static_cast<std::int64_t>(countY) + 2;
    return range;
}

ArrayRange fillStockArrayRange(const glm::AABB& grid, const glm::AABB& selection,
                               const glm::mat4& toSystem, float stepX, float stepY)
{
    ArrayRange range;
    if (!usableStep(stepX) || !usableStep(stepY)) {
        range.valid = false;
        return range;
    }
    if (grid.isEmpty() || selection.isEmpty())
        return range;
    const glm::vec3 a = glm::vec3(toSystem * glm::vec4(grid.min, 1.0f));
    const glm::vec3 b = glm::vec3(toSystem * glm::vec4(grid.max, 1.0f));
    const glm::vec3 c = glm::vec3(toSystem * glm::vec4(selection.getCenter(), 1.0f));
    const glm::vec3 half = (selection.max - selection.min) * 0.5f;
    // The transform can flip an axis, so the corners are sorted again.
    const float yMax = std::max(a.y, b.y), yMin = std::min(a.y, b.y);
    const float xMax = std::max(a.x, b.x), xMin = std::min(a.x, b.x);

    // The rounded-up quotient is an exclusive end: 100 of room above the centre, half size 10 and
    // step 30 give 3, so rows 0 to 2, and row 3, which would touch the edge, is dropped.
    const float rowEnd = std::ceil((yMax - c.y - half.y) / stepY);
    const float below = std::ceil((c.y - yMin - half.y) / stepY);
    const float columnEnd = std::ceil((xMax - c.x - half.x) / stepX);
    const float left = std::ceil((c.x - xMin - half.x) / stepX);
    if (!wholeIndex(rowEnd) || !wholeIndex(below) || !wholeIndex(columnEnd) || !wholeIndex(left)) {
        range.valid = false;
        return range;
    }
    const auto n = static_cast<std::int64_t>(below);
    const auto m = static_cast<std::int64_t>(left);
    // The count includes the source's own row: 3 begins the range at -2. Zero is taken as 1, since
    // beginning at 1 would leave out row 0.
    const std::int64_t nUsed = n != 0 ? n : 1;
    const std::int64_t mUsed = m != 0 ? m : 1;
    range.rowBegin = 1 - nUsed;
    range.rowEnd = static_cast<std::int64_t>(rowEnd);
    range.columnBegin = 1 - mUsed;
    range.columnEnd = static_cast<std::int64_t>(columnEnd);
    range.progressMaximum = range.rowEnd + nUsed + 1;
    return range;
}

glm::mat4 mirrorScale(bool horizontal)
{
    return glm::scale(glm::mat4(1.0f),
                      horizontal ? glm::vec3(-1.0f, 1.0f, 1.0f) : glm::vec3(1.0f, -1.0f, 1.0f));
}

glm::mat4 mirrorAboutPoint(const glm::mat4& world, bool horizontal, const glm::vec3& p)
{
    const glm::vec3 planar(p.x, p.y, 0.0f);
    // Applied right to left: with p.x = 5, a point at x = 7 goes to 2, then -2, then 3.
    return translationBy(planar) * mirrorScale(horizontal) * translationBy(-planar) * world;
}

glm::mat4 mirrorInFrame(const glm::mat4& world, bool horizontal, const glm::mat4& parentWorld)
{
    // Needs an invertible parentWorld, as the flip is done in the parent's own coordinates.
    return parentWorld * mirrorScale(horizontal) * glm::inverse(parentWorld) * world;
}

glm::vec3 stockMirrorPoint(const glm::vec3& origin, const glm::vec3& halfGrid,
                           const glm::vec3& selectionCentre)
{
    const double ox = origin.x, oy = origin.y;
    // An origin practically on either axis is itself the pivot. The quadrant cases below step half
    // a grid back towards zero: (50, -40) with halves (50, 40) gives (0, 0).
    if (std::fabs(ox) < 0.001 || std::fabs(oy) < 0.001)
        return glm::vec3(origin.x, origin.y, 0.0f);
    if (ox > 10 && oy > 10)
        return glm::vec3(origin.x - halfGrid.x, origin.y - halfGrid.y, 0.0f);
    if (ox < -10 && oy < -10)
        return glm::vec3(origin.x + halfGrid.x, origin.y + halfGrid.y, 0.0f);
    if (ox < -10 && oy > 10)
        return glm::vec3(origin.x + halfGrid.x, origin.y - halfGrid.y, 0.0f);
    if (ox > 10 && oy < -10)
        return glm::vec3(origin.x - halfGrid.x, origin.y + halfGrid.y, 0.0f);
    // Reached when an origin coordinate is too small for the quadrant cases, such as (5, 200).
    return glm::vec3(selectionCentre.x, selectionCentre.y, 0.0f);
}

} // namespace arraymirror
