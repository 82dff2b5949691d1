#pragma once
// Views for the 3D transform gizmo's tests: orthographic cameras over a
// 200 x 200 pixel viewport showing 200 x 200 world units (one unit a pixel),
// with the gizmo state reset and the staging batches ready.

#include "render/gizmo/Gizmo3D.h"
#include "render/gizmo/Gizmo3DFrame.h"
#include "render/gizmo/Gizmo3DState.h"
#include "render/gizmo/ImRender.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

struct Gizmo3DTestView
{
    glm::mat4 view{1.0f};
    glm::mat4 projection = glm::ortho(-100.0f, 100.0f, -100.0f, 100.0f, -2000.0f, 2000.0f);

    // From above (+z), x to the right and y up on screen.
    static Gizmo3DTestView top()
    {
        return {glm::lookAt(glm::vec3(0, 0, 100), glm::vec3(0), glm::vec3(0, 1, 0))};
    }
    // From the front (-y), x to the right and z up.
    static Gizmo3DTestView front()
    {
        return {glm::lookAt(glm::vec3(0, -100, 0), glm::vec3(0), glm::vec3(0, 0, 1))};
    }
    // From the side (+x), y to the left and z up.
    static Gizmo3DTestView side()
    {
        return {glm::lookAt(glm::vec3(100, 0, 0), glm::vec3(0), glm::vec3(0, 0, 1))};
    }

    const float* v() const { return glm::value_ptr(view); }
    const float* p() const { return glm::value_ptr(projection); }

    glm::vec2 pixelOf(const glm::vec3& world) const
    {
        glm::vec2 pixel(-1.0f);
        projectToScreen(projection * view, world, pixel);
        return pixel;
    }

    bool over(int mode, Object::Transform& t, glm::vec2 mouse, int lock = 0) const
    {
        return isMouseOverGizmo(v(), p(), false, mode, &t, lock, mouse, false);
    }

    bool draw(int mode, Object::Transform& t, bool button, glm::vec2 mouse, int lock = 0) const
    {
        return DrawGizmo3D(v(), p(), button, mode, &t, lock, mouse, false);
    }
};

// Fresh gizmo state: a 200 x 200 viewport and size 1, so the gizmo scale is
// 40 world units (40 pixels).
class Gizmo3DTest : public ::testing::Test
{
protected:
    static constexpr float kScale = 40.0f;

    void SetUp() override
    {
        gizmo3DState() = Gizmo3DState();
        SetGizmoViewportSize(200, 200);
        SetGizmoSize(1.0f);
        ImRender::RenderCommand::Init();
    }
    void TearDown() override
    {
        ImRender::RenderCommand::Release();
        gizmo3DState() = Gizmo3DState();
    }
};
