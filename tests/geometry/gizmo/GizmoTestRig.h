#pragma once
// A camera, a screen and a mouse for driving the gizmo library without a
// display: frames of fed input, the library's drawing recorded. The
// library keeps one process-wide context; the rig resets it per test.

#include "tests/geometry/gizmo/RecordingDrawSink.h"

#include "geometry/gizmo/GizmoContext.h"
#include "geometry/gizmo/GizmoInput.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <gtest/gtest.h>

struct GizmoTestRig
{
    static constexpr float kWidth = 800.0f;
    static constexpr float kHeight = 600.0f;

    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    RecordingDrawSink sink;
    float mouseX = 0.0f, mouseY = 0.0f;
    bool buttonDown = false;

    GizmoTestRig() { reset(); }
    ~GizmoTestRig()
    {
        ImGuizmo::SetDrawSink(nullptr);
        ImGuizmo::SetInput(ImGuizmo::GizmoInput());
    }

    void reset()
    {
        ImGuizmo::Context() = ImGuizmo::GizmoContext();
        ImGuizmo::SetInput(ImGuizmo::GizmoInput());
        ImGuizmo::SetRect(0.0f, 0.0f, kWidth, kHeight);
        ImGuizmo::SetDrawSink(&sink);
        lookFrom(glm::vec3(10.0f, 8.0f, 12.0f));
    }

    // A perspective camera at `eye` looking at the origin, Y up.
    void lookFrom(const glm::vec3& eye, const glm::vec3& target = glm::vec3(0.0f))
    {
        view = glm::lookAt(eye, target, glm::vec3(0.0f, 1.0f, 0.0f));
        projection = glm::perspective(glm::radians(45.0f), kWidth / kHeight, 0.1f, 100.0f);
    }

    const float* viewPtr() const { return glm::value_ptr(view); }
    const float* projectionPtr() const { return glm::value_ptr(projection); }

    // Pixel position of a world point, y down, computed with glm alone.
    glm::vec2 screenOf(const glm::vec3& world) const
    {
        const glm::vec4 clip = projection * view * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {(ndc.x * 0.5f + 0.5f) * kWidth, (1.0f - (ndc.y * 0.5f + 0.5f)) * kHeight};
    }

    // Starts a frame with the mouse at `p`; `clicked` when the button went
    // down in this frame.
    void frame(glm::vec2 p, bool down, bool clicked = false)
    {
        ImGuizmo::GizmoInput input;
        input.DisplayWidth = kWidth;
        input.DisplayHeight = kHeight;
        input.MouseDeltaX = p.x - mouseX;
        input.MouseDeltaY = p.y - mouseY;
        input.MouseX = mouseX = p.x;
        input.MouseY = mouseY = p.y;
        input.MouseDown = buttonDown = down;
        input.MouseClicked = clicked;
        input.DrawListWindowHovered = true;
        ImGuizmo::SetInput(input);
        sink.primitives.clear();
    }
    void hover(glm::vec2 p) { frame(p, false); }
    void press(glm::vec2 p) { frame(p, true, true); }
    void dragTo(glm::vec2 p) { frame(p, true); }
    void release(glm::vec2 p) { frame(p, false); }
};

inline glm::mat4 matrixOf(const float* m)
{
    return glm::make_mat4(m);
}

inline ::testing::AssertionResult nearVec(const glm::vec3& actual, const glm::vec3& expected,
                                          float tolerance)
{
    if (glm::length(actual - expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}
