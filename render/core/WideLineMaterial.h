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
    // Negative: the dim colour; the style of styleOfState, the gap kGap.
    void setHighlightState(int state) override;
    // Leaves blending as it is.
    void apply(Camera* camera) override;

    float lineWidth = 2.0f; // pixels
    float dashSize = 5.0f;  // pixels
    float gapSize = kGap;   // pixels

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
    // Whether the line is dashed: a field each subclass names itself.
    virtual bool& dashedFlag() = 0;
    // The current colour and the line style into a copy.
    void copyLineTo(WideLineMaterial& copy);

    Dashes dashes;
};
