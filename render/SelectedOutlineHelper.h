#pragma once
// The soft orange halo around the silhouettes of the selected objects,
// drawn over whatever the bound framebuffer holds. The selected meshes are
// drawn alone as a white mask at half resolution, the mask is widened by a
// separable weighted maximum (across into a second target, then down while
// compositing), and the widened band outside the mask is blended over the
// frame, fading out over three half-resolution texels. Work stays inside
// the window rectangle the selection covers, plus a margin.
//
// The mask is kept from one frame to the next while the selection, the
// view and every drawn field stay (HaloMaskKeep): a settled view only
// widens and blends it again.
//
// Targets, programs and the quad are made at the first draw that has
// something to outline; destruction hands their names to the deferred-
// release list. The outline material passed in is left with the mask's
// settings (white, alpha 1, no screen offset).

#include "render/HaloMaskKeep.h"

#include <memory>
#include <vector>

class Camera;
class FrameBuffer;
class Mesh;
class MeshOutlineMaterial;
class ScreenPassGeometry;
class ShaderProgram;

namespace Utility {

class SelectedOutlineHelper
{
public:
    SelectedOutlineHelper();
    SelectedOutlineHelper(const SelectedOutlineHelper&) = delete;
    SelectedOutlineHelper& operator=(const SelectedOutlineHelper&) = delete;
    ~SelectedOutlineHelper();

    // Draws the halo into the bound framebuffer within the current
    // viewport. Null arguments, nothing visible to outline, or a selection
    // wholly outside the viewport return before any GL state is touched
    // (the viewport is only read). Every state it changes is put back.
    void draw(Camera* camera, MeshOutlineMaterial* material, const std::vector<Mesh*>& selected);

    // Makes or resizes both targets at the half size.
    void ensureResources(int width, int height);
    void ensureShader();
    void ensureFullscreenQuad();
    void drawFullscreenQuad() const;

    // Whether the last draw widened the mask it kept instead of drawing it.
    bool maskWasKept() const { return m_maskKept; }

    std::unique_ptr<FrameBuffer> maskTarget;
    std::unique_ptr<FrameBuffer> dilateTarget;
    std::unique_ptr<ShaderProgram> dilateProgram;
    std::unique_ptr<ShaderProgram> outlineProgram;

    // Filter radius in half-resolution texels, and the halo's colour.
    static constexpr int kRadius = 3;
    static constexpr float kColour[3] = {1.0f, 0.717647f, 0.301961f};

private:
    // The selection alone, white, into `maskTarget` within the half
    // rectangle, in the half size.
    void drawMask(Camera* camera, MeshOutlineMaterial* material, const std::vector<Mesh*>& selected,
                  const OutlineScreenRect::PixelRect& half, int hw, int hh);

    std::unique_ptr<ScreenPassGeometry> quad;
    HaloMaskKeep m_keep;
    bool m_maskKept = false;
};

} // namespace Utility
