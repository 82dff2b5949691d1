// The cameras of off-screen renderings and screenshots: presets, the fit of
// the orthographic window and the small-part margin.
#include "render/OffscreenFraming.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

// Boxes with known dimensions are framed, and the resulting cameras are compared with values
// worked out by hand. frameOffscreen takes the workspace camera as const and returns a new camera
// together with the margin it used, while frameBoxForScreenshot changes the camera passed to it.
// Direction and distance are read from eye minus target, and the fit from the orthographic edges.
TEST(OffscreenRenderFraming, SmallFlatPartsGetTheWideMargin)
{
    struct Case
    {
        float side;
        // Half sizes before the margin. For side 4 the diagonal is 5.657, half of it 2.8284, and
        // the height follows as 2.8284 x 600 / 800 = 2.1213.
        float halfWidth, halfHeight, margin;
    };
    // 800 x 600 from the octant: the square's diagonal spans the width.
    const Case cases[] = {{4.0f, 2.8284f, 2.1213f, 12.1f}, {40.0f, 28.284f, 21.213f, 1.1f}};
    // Its proportions differ from 800 x 600, so a window fitted to the workspace instead of the
    // output would fail the height check.
    const Camera workspace(1001.0f, 700.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        const glm::AABB part(glm::vec3(0.0f), glm::vec3(c.side, c.side, 0.0f));
        const OffscreenFraming f =
            frameOffscreen(workspace, part, 800, 600, OffscreenOctantView, true);
        EXPECT_EQ(f.margin, c.margin);
        EXPECT_FALSE(f.camera.perspective);
        // With the margin, side 4 gives a window about 68.4 wide and side 40 about 62.2. The
        // tolerance grows with the part.
        EXPECT_NEAR(f.camera.orthoRight - f.camera.orthoLeft, 2.0f * c.margin * c.halfWidth,
                    1e-3f * c.side);
        EXPECT_NEAR(f.camera.orthoTop - f.camera.orthoBottom, 2.0f * c.margin * c.halfHeight,
                    1e-3f * c.side);
        EXPECT_EQ(f.camera.up, glm::vec3(0.0f, 0.0f, 1.0f));
        const glm::vec3 centre(c.side / 2.0f, c.side / 2.0f, 0.0f);
        EXPECT_NEAR(glm::length(f.camera.target - centre), 0.0f, 1e-4f);
        // Orthographic distance: twice the largest extent.
        EXPECT_NEAR(glm::length(f.camera.eye - f.camera.target), 2.0f * c.side, 1e-3f * c.side);
        // Without the enlargement the margin stays 1.1.
        EXPECT_EQ(frameOffscreen(workspace, part, 800, 600, OffscreenOctantView, false).margin,
                  1.1f);
    }
}

TEST(OffscreenRenderFraming, PresetsGiveDirectionUpAndProjection)
{
    Camera workspace(800.0f, 600.0f);
    // The current view alone keeps this projection; the other presets must switch to orthographic.
    workspace.perspective = true;
    workspace.eye = {0.0f, 0.0f, 300.0f};
    workspace.target = {0.0f, 0.0f, 0.0f};
    workspace.up = {0.0f, 0.0f, 1.0f}; // looking straight down the up vector
    const glm::AABB part(glm::vec3(-10.0f), glm::vec3(10.0f));
    struct Case
    {
        OffscreenViewPreset preset;
        bool perspective;
        glm::vec3 direction, up;
    };
    // Each component of a unit vector along the octant diagonal, about 0.577.
    const float k = 1.0f / std::sqrt(3.0f);
    // The current view can't keep its up vector, which is parallel to the viewing direction, so +y
    // is expected instead. The value 7 is handled like the octant view.
    const Case cases[] = {
        {OffscreenCurrentView, true, {0, 0, 1}, {0, 1, 0}},
        {OffscreenTopView, false, {0, 0, 1}, {0, 1, 0}},
        {OffscreenOctantView, false, {-k, -k, k}, {0, 0, 1}},
        {static_cast<OffscreenViewPreset>(7), false, {-k, -k, k}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.preset));
        const OffscreenFraming f = frameOffscreen(workspace, part, 400, 400, c.preset, true);
        EXPECT_EQ(f.camera.perspective, c.perspective);
        const glm::vec3 d = glm::normalize(f.camera.eye - f.camera.target);
        EXPECT_NEAR(glm::length(d - c.direction), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(f.camera.up - c.up), 0.0f, 1e-6f);
        EXPECT_EQ(f.camera.nearPlane, 0.1f);
        EXPECT_EQ(f.camera.farPlane, 10000.0f);
    }
    // Perspective distance: 1.1 x the half diagonal over tan 22.5 degrees.
    const OffscreenFraming f =
        frameOffscreen(workspace, part, 400, 400, OffscreenCurrentView, true);
    // The box diagonal is 20 x sqrt(3) = 34.64, so j is 17.32 and the distance about 46.0,
    // unrelated to the workspace's 300. The enlargement is requested, yet the factor for this box
    // stays 1.1.
    const float j = 0.5f * glm::length(glm::vec3(20.0f));
    EXPECT_NEAR(glm::length(f.camera.eye - f.camera.target), 1.1f * j / 0.41421357f, 1e-2f);
}

TEST(OffscreenRenderFraming, ScreenshotLooksDownFromMinusYAtTwiceTheExtent)
{
    Camera camera(1000.0f, 500.0f);
    const glm::AABB box(glm::vec3(0.0f, 0.0f, 0.0f), glm::vec3(10.0f, 4.0f, 2.0f));
    frameBoxForScreenshot(camera, box, 1000, 500);
    EXPECT_NEAR(glm::length(camera.target - glm::vec3(5.0f, 2.0f, 1.0f)), 0.0f, 1e-5f);
    // Twice the longest side, 10; the shorter sides 4 and 2 don't count.
    EXPECT_NEAR(glm::length(camera.eye - camera.target), 20.0f, 1e-4f);
    // An offset of -14.14 along y out of a distance of 20 means a 45 degree tilt.
    EXPECT_NEAR(camera.eye.y - camera.target.y, -std::sqrt(2.0f) * 10.0f, 1e-4f);
    EXPECT_EQ(camera.up, glm::vec3(0.0f, 1.0f, 0.0f));
    // s = 19; ratio 2: 38 wide, 19 high.
    EXPECT_NEAR(camera.orthoRight - camera.orthoLeft, 38.0f, 1e-4f);
    // The height is the base size, and the width is that height times the 1000 / 500 ratio.
    EXPECT_NEAR(camera.orthoTop - camera.orthoBottom, 19.0f, 1e-4f);
    EXPECT_FALSE(camera.perspective);
}
