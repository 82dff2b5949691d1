#pragma once
// The G-code preview model the 3D workspace owns and draws in each frame.
// Loading a program into it belongs to the G-code preview page, which does
// not exist yet; until then there is nothing to draw.

#include <glm/mat4x4.hpp>

namespace Controller {

class GcodeViewer
{
public:
    GcodeViewer() = default;
    GcodeViewer(const GcodeViewer&) = delete;
    GcodeViewer& operator=(const GcodeViewer&) = delete;
    virtual ~GcodeViewer() = default;

    // Draws the loaded program with the view's matrices.
    void render(const glm::mat4& view, const glm::mat4& projection);
};

} // namespace Controller
