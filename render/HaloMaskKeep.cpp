/*
 * Compares a view with the one stored beside the kept mask, using exact equality even for the
 * matrices.
 */
#include "render/HaloMaskKeep.h"

#include "render/core/DrawnEdits.h"

const OutlineScreenRect::PixelRect* HaloMaskKeep::holdsFor(const View& view) const
{
    if (!m_held || m_seen != drawn_edits::now() || view.material != m_view.material ||
        view.viewport != m_view.viewport || view.viewProjection != m_view.viewProjection ||
        view.selected != m_view.selected)
        return nullptr;
    return &m_rect;
}

void HaloMaskKeep::beginMask()
{
    m_begun = drawn_edits::see();
}

void HaloMaskKeep::keep(const View& view, const OutlineScreenRect::PixelRect& rect)
{
    m_view = view;
    m_rect = rect;
    // Takes the count from beginMask, not the current one, so an edit made during drawing still
    // invalidates the mask.
    m_seen = m_begun;
    m_held = true;
}
