#pragma once
// The arithmetic of placing a selection on the stock: boxes taken into the
// active coordinate system, the out-of-stock tests, where the stock centre
// lies seen from each work origin, the fitting scale, the long-axis turn,
// the turn that lays the largest flat side down and the turn that undoes a
// mesh's rotation. Pure functions; the facade applies what they compute.

#include "geometry/Aabb.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <utility>
#include <vector>

namespace stockfit {

// Out-of-stock tests allow this much beyond the stock box (millimetres).
constexpr float kStockTolerance = 0.001f;

// A world box in the space of a coordinate node whose inverse world matrix
// is given: the box spanned by its two transformed corners.
glm::AABB boxInCoordinate(const glm::AABB& world, const glm::mat4& inverseNode);

// S the stock box, B the selection box; false when either is empty.
bool outOfStockXY(const glm::AABB& stock, const glm::AABB& selection);
bool outOfStockZ(const glm::AABB& stock, const glm::AABB& selection);
// The XY rectangles are disjoint (touching is not outside); no tolerance.
bool completelyOutside2D(const glm::AABB& stock, const glm::AABB& selection);

// Where the stock's centre lies seen from work origin `originPoint` on a
// stock of width wx and depth wy, as the stock alignment uses it: values
// outside 1 to 11 count as 0.
glm::vec3 alignTarget(int originPoint, float wx, float wy);

// The centring target of the two centring operations of the transform
// dialogs for a box of extents dx, dy, dz: x, y, and the height the anchor
// goes to when there is one. `quick` chooses the quick alignment's table
// (it also levels origins 10 to 14 at height 0 and sends 12 to 14 the other
// way). Empty for an origin outside 0 to 14.
struct CentreTarget
{
    float x = 0.0f;
    float y = 0.0f;
    std::optional<float> z;
};
std::optional<CentreTarget> centreTarget(int originPoint, float dx, float dy, float dz, bool quick);

// The stock's usable extents: the length, and the width and height of a
// block or the side of the square inscribed in a round bar's section.
glm::vec3 stockExtents(bool roundBar, double length, double width, double height, double diameter);
// The uniform factor that makes a selection of `size` fill 90 % of the
// stock in its tightest direction; empty when the selection is flat in any
// direction or the factor is not a finite number above 0 (a stock of size
// 0 would shrink the model to a point), or when it is 1 within 0.0001.
std::optional<float> fitFactor(const glm::vec3& size, const glm::vec3& stock);

// The axis (1 Y, 2 Z) about which a 90° turn lays the longest extent along
// X; empty when X is already the longest (ties keep X).
std::optional<int> longAxisTurn(const glm::vec3& size);

// The world rotation that turns the direction with the largest face area
// (among +Z, -Z, +Y, -Y, +X, -X; earlier wins ties) down to -Z; empty when
// it already faces down or there is no face area. `faces` holds each
// face's normal and area.
std::optional<glm::mat4> faceDownTurn(const std::vector<std::pair<glm::vec3, float>>& faces);

// The world matrix with its rotation undone about `pivot`; empty when it
// turns by less than 0.001 degrees.
std::optional<glm::mat4> withoutRotation(const glm::mat4& world, const glm::vec3& pivot);

} // namespace stockfit
