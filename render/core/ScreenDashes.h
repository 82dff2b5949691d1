#pragma once
// The screen-space dash state shared by the flat and thick-line materials:
// per-vertex running distances in pixels, uploaded as the "distance" input.

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

class Camera;
class Geometry;
class ShaderProgram;

struct ScreenDashes
{
    // Fills `distances` from the geometry's vertices as the camera sees them
    // (model matrix not applied), grows the buffer when needed and binds the
    // "distance" input of the program from it.
    static void bind(Geometry* geometry, Camera* camera, ShaderProgram* program,
                     std::vector<float>& distances, uint32_t& buffer, int32_t& bufferBytes);
    // The running distances alone: one per point, in pixels along the points
    // in their order as the camera sees them (all 0 without a camera).
    static void fillDistances(const std::vector<glm::vec3>& points, Camera* camera,
                              std::vector<float>& distances);

    // The highlight line styles: dotted, line width, dash and gap for a state.
    struct Style
    {
        bool dotted;
        float lineWidth;
        float dashSize;
        float gapSize;

        // Copies the style into a material's fields of the same names.
        template <typename DashedMaterial> void applyTo(DashedMaterial& material) const
        {
            material.dotted = dotted;
            material.lineWidth = lineWidth;
            material.dashSize = dashSize;
            material.gapSize = gapSize;
        }
    };
    static Style styleFor(int state);
};
