/*
 * Computes boxes, targets, scales and turns for placing a selection on the stock, from its
 * arguments alone: nothing is stored between calls and nothing is moved here. The out-of-stock
 * tests compare two boxes that must already share one coordinate system, which boxInCoordinate can
 * bring about. centreTarget takes its X and Y from alignTarget for origins 0 to 9 and has its own
 * rules above that. An empty optional means that there is nothing to do or that the input cannot
 * be used. faceDownTurn yields a bare rotation without a pivot, whereas withoutRotation yields a
 * complete replacement world matrix.
 */
#include "geometry/StockFit.h"
#include "geometry/MathConstants.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace stockfit {

glm::AABB boxInCoordinate(const glm::AABB& world, const glm::mat4& inverseNode)
{
    glm::AABB box;
    if (world.isEmpty())
        return box;
    // The fourth component 1 lets the matrix's translation act. A turn can swap which corner is
    // lower: a quarter turn about Z takes (0, 0) and (10, 4) to (0, 0) and (-4, 10), so the points
    // extend the box instead of becoming its min and max.
    box.extend(glm::vec3(inverseNode * glm::vec4(world.min, 1.0f)));
    box.extend(glm::vec3(inverseNode * glm::vec4(world.max, 1.0f)));
    return box;
}

bool outOfStockXY(const glm::AABB& stock, const glm::AABB& selection)
{
    if (stock.isEmpty() || selection.isEmpty())
        return false;
    // With a stock edge at 100, a selection reaching 100.0005 still fits and one reaching 100.002
    // is out.
    const float t = kStockTolerance;
    return selection.min.x < stock.min.x - t || selection.max.x > stock.max.x + t ||
           selection.min.y < stock.min.y - t || selection.max.y > stock.max.y + t;
}

bool outOfStockZ(const glm::AABB& stock, const glm::AABB& selection)
{
    if (stock.isEmpty() || selection.isEmpty())
        return false;
    const float t = kStockTolerance;
    return selection.min.z < stock.min.z - t || selection.max.z > stock.max.z + t;
}

bool completelyOutside2D(const glm::AABB& stock, const glm::AABB& selection)
{
    if (stock.isEmpty() || selection.isEmpty())
        return false;
    // A gap along one axis is enough to separate the rectangles.
    return stock.min.x > selection.max.x || selection.min.x > stock.max.x ||
           selection.max.y < stock.min.y || stock.max.y < selection.min.y;
}

// Origins 6 to 9 repeat 1 to 4, and 5 shares the default with 0. On a 100 by 60 stock, origin 4
// gives (-50, -30).
glm::vec3 alignTarget(int originPoint, float wx, float wy)
{
    const float hx = wx / 2.0f;
    const float hy = wy / 2.0f;
    switch (originPoint) {
    case 1:
    case 6:
        return {-hx, hy, 0.0f};
    case 2:
    case 7:
        return {0.0f, 0.0f, 0.0f};
    case 3:
    case 8:
        return {hx, -hy, 0.0f};
    case 4:
    case 9:
        return {-hx, -hy, 0.0f};
    case 10:
        return {0.0f, hy, 0.0f};
    case 11:
        return {hx, 0.0f, 0.0f};
    default:
        return {hx, hy, 0.0f};
    }
}

std::optional<CentreTarget> centreTarget(int originPoint, float dx, float dy, float dz, bool quick)
{
    if (originPoint < 0 || originPoint > 14)
        return std::nullopt;
    CentreTarget target;
    if (originPoint <= 9) {
        const glm::vec3 xy = alignTarget(originPoint, dx, dy);
        target.x = xy.x;
        target.y = xy.y;
        target.z = -dz / 2.0f;
        return target;
    }
    // Rotary origins sit on the stock's axis: the stock is centred in Z.
    if (originPoint == 10)
        target.y = dy / 2.0f;
    else if (originPoint == 11 || quick)
        target.x = dx / 2.0f;
    else
        target.x = -dx / 2.0f;
    // Without `quick`, z stays empty for origins 10 to 14. For dx 100, origin 12 gives x 50 and z
    // 0 when quick, otherwise x -50 and no z.
    if (quick)
        target.z = 0.0f;
    return target;
}

glm::vec3 stockExtents(bool roundBar, double length, double width, double height, double diameter)
{
    if (roundBar) {
        // A square's diagonal is its side times the root of 2, so a 50 bar gives about 35.36.
        const double side = diameter / 1.4142135623730951;
        return glm::vec3(static_cast<float>(length), static_cast<float>(side),
                         static_cast<float>(side));
    }
    return glm::vec3(static_cast<float>(length), static_cast<float>(width),
                     static_cast<float>(height));
}

std::optional<float> fitFactor(const glm::vec3& size, const glm::vec3& stock)
{
    const glm::vec3 extent = glm::abs(size);
    if (extent.x < 0.0001f || extent.y < 0.0001f || extent.z < 0.0001f)
        return std::nullopt;
    // The smallest ratio wins so that no direction overflows: size 200, 50, 20 in stock 100, 100,
    // 50 gives 0.45, 1.8 and 2.25, hence 0.45.
    const float factor =
        std::min({0.9f * stock.x / extent.x, 0.9f * stock.y / extent.y, 0.9f * stock.z / extent.z});
    if (!std::isfinite(factor) || !(factor > 0.0f) || std::abs(factor - 1.0f) < 0.0001f)
        return std::nullopt;
    return factor;
}

std::optional<int> longAxisTurn(const glm::vec3& size)
{
    const glm::vec3 s = glm::abs(size);
    if (s.x >= s.y && s.x >= s.z)
        return std::nullopt;
    // Y is brought to X by turning about Z, and Z by turning about Y; when Y and Z tie, Y is
    // taken.
    return s.y >= s.z ? 2 : 1;
}

std::optional<glm::mat4> faceDownTurn(const std::vector<std::pair<glm::vec3, float>>& faces)
{
    const glm::vec3 directions[6] = {{0, 0, 1},  {0, 0, -1}, {0, 1, 0},
                                     {0, -1, 0}, {1, 0, 0},  {-1, 0, 0}};
    float sums[6] = {0, 0, 0, 0, 0, 0};
    for (const auto& face : faces) {
        const glm::vec3& normal = face.first;
        const float area = face.second;
        if (glm::length(normal) < 0.000001f || area < 1e-9f)
            continue;
        const glm::vec3 n = glm::normalize(normal);
        int best = 0;
        float bestDot = glm::dot(n, directions[0]);
        for (int i = 1; i < 6; ++i) {
            const float dot = glm::dot(n, directions[i]);
            if (dot > bestDot) {
                bestDot = dot;
                best = i;
            }
        }
        // A face counts with its full area if its normal lies within about 45.6° of an axis. The
        // normal (1, 1, 1) reaches only 0.577 and is left out.
        if (bestDot > 0.7f)
            sums[best] += area;
    }
    int chosen = 0;
    for (int i = 1; i < 6; ++i)
        if (sums[i] > sums[chosen])
            chosen = i;
    if (sums[chosen] < 0.000001f)
        return std::nullopt;
    const glm::vec3 down(0.0f, 0.0f, -1.0f);
    const glm::vec3 d = directions[chosen];
    const float c = glm::dot(d, down);
    if (c > 0.99f)
        return std::nullopt;
    // Straight up is opposite to down, so the cross product below would vanish and give no axis; X
    // serves for the half turn.
    if (c < -0.99f)
        return glm::rotate(glm::mat4(1.0f), Math::kPiF, glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::vec3 axis = glm::cross(d, down);
    if (glm::length(axis) < 0.000001f)
        return std::nullopt;
    return glm::rotate(glm::mat4(1.0f), std::acos(std::clamp(c, -1.0f, 1.0f)),
                       glm::normalize(axis));
}

std::optional<glm::mat4> withoutRotation(const glm::mat4& world, const glm::vec3& pivot)
{
    glm::mat3 basis(world);
    for (int i = 0; i < 3; ++i) {
        // Dividing each column by its length removes the scale, which would otherwise distort the
        // quaternion; a zero column is left alone to avoid dividing by zero.
        const float length = glm::length(basis[i]);
        basis[i] /= length == 0.0f ? 1.0f : length;
    }
    glm::quat rotation = glm::quat_cast(basis);
    const float magnitude = glm::length(rotation);
    rotation = magnitude == 0.0f ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : rotation / magnitude;
    const float vectorLength = glm::length(glm::vec3(rotation.x, rotation.y, rotation.z));
    // Near w = 1 acos loses small angles in float precision, so half-angles under about 0.5
    // radians come from the vector part. Taking |w| there also gives a small angle when w is near
    // -1, the same rotation with its sign flipped.
    const float angle = std::abs(rotation.w) > 0.87758255f
                            ? 2.0f * std::asin(std::min(vectorLength, 1.0f))
                            : 2.0f * std::acos(std::clamp(rotation.w, -1.0f, 1.0f));
    if (angle < 1.7453292e-05f)
        return std::nullopt;
    // Applied right to left: the world matrix, pivot to the origin, inverse rotation, and back.
    // The pivot is therefore a world-space point, and it stays where it is.
    return glm::translate(glm::mat4(1.0f), pivot) * glm::mat4_cast(glm::inverse(rotation)) *
           glm::translate(glm::mat4(1.0f), -pivot) * world;
}

} // namespace stockfit
