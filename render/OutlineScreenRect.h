#pragma once
// Where the selection halo is drawn: the window rectangle that the selected
// meshes cover, widened by the halo's margin, and its counterpart in the
// half-resolution targets. Only visible meshes with valid bounds count, a
// hidden node hides its subtree, and 2D graphics get no halo.

#include <glm/mat4x4.hpp>

#include <optional>
#include <vector>

class Mesh;

namespace OutlineScreenRect {

// Pixels [x0, x1) x [y0, y1), origin at the lower left of the viewport.
struct PixelRect
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const PixelRect& o) const
    {
        return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
    }
};

// Pixels of margin around the projected bounds.
constexpr int kMargin = 8;

// Non-null, visible and not a 2D graphic.
bool eligible(const Mesh* mesh);
bool anyEligible(const std::vector<Mesh*>& selected);

// The rectangle of a viewport of `width` by `height` pixels that the halo
// of `selected` may touch, or nothing when it would draw nothing. When a
// corner of a selected box lies at or behind the camera plane the whole
// viewport is taken, since projected bounds mean nothing then.
std::optional<PixelRect> screenRect(const glm::mat4& viewProjection,
                                    const std::vector<Mesh*>& selected, int width, int height);

// The half-resolution size, odd sides rounded up: 1281 gives 641.
int halfSide(int side);

// `rect` in the half-resolution grid, rounded outwards.
PixelRect halfRect(const PixelRect& rect, int width, int height);

} // namespace OutlineScreenRect
