#pragma once
// Lines of a fixed pixel width: every segment becomes a screen-space quad,
// solid or dashed, placed at the front of the depth range by the shader
// alone, so that no global depth state changes and the line shows where it
// runs inside a model. The base of the outline materials the interface
// draws over everything else; each keeps its own style fields.
//
// The program's sources are fixed at construction; the program is built in
// the first context that applies the material, its geometry buffers at the
// first bind, so these materials are made, styled, cloned and destroyed
// without a display.

#include "render/core/Material.h"

#include <glm/vec3.hpp>

class WideLineMaterial : public Material
{
public:
    struct Style
    {
        float width; // pixels
        bool dotted;
        float dash; // pixels
    };
    // 1 wider, 2 dashed, 3 dashed and wider, 4 long dashes at 4 px; any
    // other state the plain solid 2 px line.
    static Style styleOfState(int state);
    // The gap between dashes every state keeps.
    static constexpr float kGap = 5.0f; // pixels

    void generate() override;
    // Binds "position" and the index buffer, nothing else.
    void bindGeometry(Geometry* geometry) override;

protected:
    // How the dash pattern follows a line of several segments.
    enum class Dashes {
        // Each segment starts the pattern again, its quad's varyings
        // interpolated as the quad's own (perspective-correct).
        RestartEachSegment,
        // The pattern runs on from segment to segment, as along a circle of
        // equal segments; varyings interpolated in screen space.
        RunOn
    };
    WideLineMaterial(const char* materialName, const glm::vec3& colour, Dashes dashes);
    // Makes the program current and sets the camera, viewport, line and
    // colour uniforms; false without a program. Leaves blending as it is.
    bool applyLine(Camera* camera, float width, bool dotted, float dash, float gap);

    Dashes dashes;
};
