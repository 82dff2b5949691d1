#pragma once
// Where the stock fitting commands move a selection's gizmo anchor: the
// anchor point of the stock box in the active work coordinate system, from
// the stock's size, the coordinate system's origin choice and the anchor
// mode (level * 5 + position; level 0 middle, 1 top, 2 bottom; position 0
// centre, 1 left-back, 2 left-front, 3 right-back, 4 right-front, +Y at
// the back).

#include "geometry/Aabb.h"

#include <glm/vec3.hpp>

namespace StockAlign {

// The stock box in work coordinates for origin choice `origin` (5 to 9 as
// 0 to 4); false for a choice outside 0 to 11.
bool stockBoxInWork(float length, float width, float height, int origin, glm::AABB& box);
// The point of `box` at the anchor mode; false outside 0 to 14.
bool anchorPoint(const glm::AABB& box, int anchorMode, glm::vec3& point);

// A stock's length, width and height as its mesh is built: a round bar
// (`block` false) as the square inscribed in its section.
struct StockSize
{
    double length = 0.0;
    double width = 0.0;
    double height = 0.0;
    double diameter = 0.0;
    bool block = true;
};
// The smallest of the length, width and height ratios new / previous,
// taken where the previous size exceeds 0.000001; 1 when none is.
float uniformScaleRatio(const StockSize& previous, const StockSize& next);

} // namespace StockAlign
