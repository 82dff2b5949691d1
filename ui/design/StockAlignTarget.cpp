/*
 * Pure geometry for fitting a selection to the stock. stockBoxInWork places the stock around the
 * work origin, and anchorPoint picks a point of such a box. uniformScaleRatio stands apart and
 * compares two stock sizes. Both box functions leave their output untouched when they return
 * false.
 */
#include "ui/design/StockAlignTarget.h"

#include <array>
#include <cstddef>

namespace StockAlign {

bool stockBoxInWork(float L, float W, float H, int origin, glm::AABB& box)
{
    if (origin >= 5 && origin <= 9)
        origin -= 5;
    // Only the low corner depends on the origin. Choices 0 to 4 put the top face at z = 0, while
    // 10 and 11 put z = 0 at half height. With 100 x 60 x 20 and origin 7, taken as 2, the box
    // runs from (-50, -30, -20) to (50, 30, 0).
    glm::vec3 low;
    switch (origin) {
    case 0:
        low = glm::vec3(0.0f, 0.0f, -H);
        break;
    case 1:
        low = glm::vec3(-L, 0.0f, -H);
        break;
    case 2:
        low = glm::vec3(-L / 2.0f, -W / 2.0f, -H);
        break;
    case 3:
        low = glm::vec3(0.0f, -W, -H);
        break;
    case 4:
        low = glm::vec3(-L, -W, -H);
        break;
    case 10:
        low = glm::vec3(-L / 2.0f, 0.0f, -H / 2.0f);
        break;
    case 11:
        low = glm::vec3(0.0f, -W / 2.0f, -H / 2.0f);
        break;
    default:
        return false;
    }
    box.min = low;
    box.max = low + glm::vec3(L, W, H);
    return true;
}

bool anchorPoint(const glm::AABB& box, int anchorMode, glm::vec3& point)
{
    if (anchorMode < 0 || anchorMode > 14)
        return false;
    const glm::vec3 centre = (box.min + box.max) * 0.5f;
    switch (anchorMode % 5) {
    case 0:
        point.x = centre.x;
        point.y = centre.y;
        break;
    case 1:
        point.x = box.min.x;
        point.y = box.max.y;
        break;
    case 2:
        point.x = box.min.x;
        point.y = box.min.y;
        break;
    case 3:
        point.x = box.max.x;
        point.y = box.max.y;
        break;
    default:
        point.x = box.max.x;
        point.y = box.min.y;
        break;
    }
    // Mode 8 gives position 3 and level 1, the right-back point of the top face.
    const int level = anchorMode / 5;
    point.z = level == 0 ? centre.z : level == 1 ? box.max.z : box.min.z;
    return true;
}

float uniformScaleRatio(const StockSize& previous, const StockSize& next)
{
    constexpr double squareInBar = 1.4142135623730951;
    const auto sides = [](const StockSize& s) {
        const double side = s.diameter / squareInBar;
        return std::array<double, 3>{s.length, s.block ? s.width : side, s.block ? s.height : side};
    };
    const std::array<double, 3> before = sides(previous);
    const std::array<double, 3> after = sides(next);
    bool taken = false;
    float smallest = 1.0f;
    for (std::size_t i = 0; i < 3; ++i) {
        // Written as a negated comparison so that a NaN size is skipped along with zero and
        // negative ones.
        if (!(before[i] > 0.000001))
            continue;
        // The first usable ratio replaces the starting 1, which would otherwise cap growth:
        // doubling each side gives 2. Halving only the length gives 0.5.
        const float ratio = static_cast<float>(after[i] / before[i]);
        if (!taken || ratio < smallest)
            smallest = ratio;
        taken = true;
    }
    return smallest;
}

} // namespace StockAlign
