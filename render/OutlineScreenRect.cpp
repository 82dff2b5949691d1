/*
 * Projects the eight box corners of each visible mesh under the selection to window pixels,
 * gathers their extremes in one ProjectedBounds, and turns that into a clipped integer rectangle
 * with a margin. screenRect starts the recursive visit at each selected mesh, then reads the two
 * flags to choose between nothing, the whole viewport and a tight rectangle. halfRect carries such
 * a rectangle over to the half-size grid. It is arithmetic only, without OpenGL calls.
 */
#include "render/OutlineScreenRect.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <glm/common.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace OutlineScreenRect {

namespace {

// Starts inverted, min at the largest float and max at the lowest, so the first finite corner
// replaces both. inFront tells that min and max hold at least one corner, crossing that some
// corner had no usable projection.
struct ProjectedBounds
{
    glm::vec2 min{std::numeric_limits<float>::max()};
    glm::vec2 max{-std::numeric_limits<float>::max()};
    bool inFront = false;
    bool crossing = false;
};

// A box that is flat on an axis passes. An inverted one fails, and so does one with a NaN, since
// comparisons with NaN are false.
bool boxValid(const glm::AABB& box)
{
    return box.min.x <= box.max.x && box.min.y <= box.max.y && box.min.z <= box.max.z;
}

void visit(Mesh* mesh, const glm::mat4& viewProjection, int width, int height,
           ProjectedBounds& bounds)
{
    if (!mesh || !mesh->visibility())
        return;
    if (mesh->geometry && boxValid(mesh->geometry->bounds)) {
        const glm::AABB& box = mesh->geometry->bounds;
        const glm::mat4 toClip = viewProjection * mesh->worldMatrix;
        // Bits 0, 1 and 2 of the counter choose max or min on x, y and z: corner 5 (binary 101) is
        // max.x, min.y, max.z.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec4 point((corner & 1) ? box.max.x : box.min.x,
                                  (corner & 2) ? box.max.y : box.min.y,
                                  (corner & 4) ? box.max.z : box.min.z, 1.0f);
            const glm::vec4 clip = toClip * point;
            // Under perspective, w is 0 in the camera plane and negative behind it; dividing by it
            // would overflow or mirror the point.
            if (clip.w <= 1e-5f) {
                bounds.crossing = true;
                continue;
            }
            const float sx = static_cast<float>(width) * (clip.x / clip.w * 0.5f + 0.5f);
            const float sy = static_cast<float>(height) * (clip.y / clip.w * 0.5f + 0.5f);
            if (std::isfinite(sx) && std::isfinite(sy)) {
                bounds.min = glm::min(bounds.min, glm::vec2(sx, sy));
                bounds.max = glm::max(bounds.max, glm::vec2(sx, sy));
                bounds.inFront = true;
            } else {
                bounds.crossing = true;
            }
        }
    }
    // Reached even when this mesh has no geometry or an invalid box, so a pure group node still
    // contributes its children.
    for (Mesh* child : mesh->children)
        visit(child, viewProjection, width, height, bounds);
}

} // namespace

bool eligible(const Mesh* mesh)
{
    return mesh && mesh->visibility() && (mesh->kind & MeshType::Vector2D) == 0;
}

bool anyEligible(const std::vector<Mesh*>& selected)
{
    return std::any_of(selected.begin(), selected.end(), eligible);
}

std::optional<PixelRect> screenRect(const glm::mat4& viewProjection,
                                    const std::vector<Mesh*>& selected, int width, int height)
{
    ProjectedBounds bounds;
    for (Mesh* mesh : selected)
        if (mesh && (mesh->kind & MeshType::Vector2D) == 0)
            visit(mesh, viewProjection, width, height, bounds);
    if (!bounds.inFront && !bounds.crossing)
        return std::nullopt;
    if (bounds.crossing)
        return PixelRect{0, 0, width, height};
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    if (bounds.max.x < 0.0f || bounds.max.y < 0.0f || bounds.min.x > w || bounds.min.y > h)
        return std::nullopt;
    // Clamp in float before converting: a far corner may project beyond
    // any int.
    const auto low = [](float v) {
        // Clamping to the margin before subtracting it keeps the result at 0 or above: 3.7 gives 8
        // - 8 = 0, and 20.6 gives 20 - 8 = 12.
        return static_cast<int>(std::max(std::floor(v), static_cast<float>(kMargin))) - kMargin;
    };
    const auto high = [](float v, int side) {
        return static_cast<int>(std::min(std::ceil(v) + kMargin, static_cast<float>(side)));
    };
    const PixelRect rect{low(bounds.min.x), low(bounds.min.y), high(bounds.max.x, width),
                         high(bounds.max.y, height)};
    if (rect.x0 >= rect.x1 || rect.y0 >= rect.y1)
        return std::nullopt;
    return rect;
}

int halfSide(int side)
{
    return (side + 1) / 2;
}

PixelRect halfRect(const PixelRect& rect, int width, int height)
{
    const int hw = halfSide(width), hh = halfSide(height);
    // The scale is the true ratio, not 0.5, so that the far edge lands on the far edge: for width
    // 1281 it is 641/1281, and x1 = 1281 becomes 641. The min with hw below also catches a product
    // that rounds just above it.
    const float sx = static_cast<float>(hw) / static_cast<float>(width);
    const float sy = static_cast<float>(hh) / static_cast<float>(height);
    return PixelRect{std::max(static_cast<int>(std::floor(static_cast<float>(rect.x0) * sx)), 0),
                     std::max(static_cast<int>(std::floor(static_cast<float>(rect.y0) * sy)), 0),
                     std::min(static_cast<int>(std::ceil(static_cast<float>(rect.x1) * sx)), hw),
                     std::min(static_cast<int>(std::ceil(static_cast<float>(rect.y1) * sy)), hh)};
}

} // namespace OutlineScreenRect
