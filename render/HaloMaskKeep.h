#pragma once
// Whether the selection halo's mask from the last frame still holds: the
// same selection seen from the same place in the same viewport, and no
// drawn edit (DrawnEdits) since it was drawn. A selected board layer's
// mask takes millions of segments to draw; a frame of an unchanged view
// widens the kept mask instead.

#include "render/OutlineScreenRect.h"

#include <glm/mat4x4.hpp>

#include <array>
#include <cstdint>
#include <vector>

class Mesh;
class MeshOutlineMaterial;

class HaloMaskKeep
{
public:
    struct View
    {
        std::vector<Mesh*> selected;
        glm::mat4 viewProjection{1.0f};
        std::array<int, 4> viewport{};
        const MeshOutlineMaterial* material = nullptr;
    };

    // The rectangle the kept mask was drawn for when it holds for `view`,
    // else null.
    const OutlineScreenRect::PixelRect* holdsFor(const View& view) const;
    // Marks the drawn edits seen before the mask is drawn: an edit from
    // here on makes the mask kept after it stale.
    void beginMask();
    // Keeps the mask just drawn for `view` over `rect`.
    void keep(const View& view, const OutlineScreenRect::PixelRect& rect);
    // Keeps nothing (the targets went, or nothing was drawn).
    void forget() { m_held = false; }

private:
    View m_view;
    OutlineScreenRect::PixelRect m_rect;
    std::uint64_t m_begun = 0;
    std::uint64_t m_seen = 0;
    bool m_held = false;
};
