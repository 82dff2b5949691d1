// The camera's view transition: stepped by frame times, ending exactly on the
// end orientation, finite for every pair of unit quaternions.
#include "render/core/Camera.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace {

// NaN and infinity both make this false, so a single bad component is enough to reject the vector.
bool finiteVec(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Orbit and up get the same pair of rotations, so the eye and the up vector turn together. With
// the clock running from 0 to 1, a test can read each frame time as a fraction of the whole turn.
Camera startTransition(const glm::quat& from, const glm::quat& to)
{
    Camera camera(800.0f, 600.0f);
    camera.baseEye = {0.0f, -100.0f, 0.0f};
    camera.baseTarget = {0.0f, 0.0f, 0.0f};
    camera.baseUp = {0.0f, 0.0f, 1.0f};
    camera.orbitFrom = from;
    camera.orbitTo = to;
    camera.upFrom = from;
    camera.upTo = to;
    camera.transitionClock = 0.0f;
    camera.transitionStart = 0.0f;
    camera.transitionEnd = 1.0f;
    camera.transitionActive = true;
    return camera;
}

} // namespace

TEST(CameraTransition, LastStepPastTheEndLandsOnTheEndOrientation)
{
    // A quarter turn about Z carries the base eye (0, -100, 0) to (100, 0, 0) and leaves the up
    // vector (0, 0, 1) unchanged.
    const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    Camera camera = startTransition(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), quarter);
    camera.updateTransition(0.5f);
    EXPECT_TRUE(camera.transitionActive);
    // Halfway: 45 degrees about Z.
    EXPECT_NEAR(camera.eye.x, 100.0f * std::sin(glm::radians(45.0f)), 1e-3f);
    // 0.5 + 0.7 puts the clock at 1.2, past the end at 1.0; the eye must stop at 90 degrees, not
    // run on to 108.
    camera.updateTransition(0.7f);
    EXPECT_FALSE(camera.transitionActive);
    EXPECT_NEAR(glm::length(camera.eye - glm::vec3(100.0f, 0.0f, 0.0f)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(camera.up - glm::vec3(0.0f, 0.0f, 1.0f)), 0.0f, 1e-5f);
    // Once ended, further frames only advance the clock.
    camera.eye = {1.0f, 2.0f, 3.0f};
    camera.updateTransition(0.1f);
    EXPECT_EQ(camera.eye, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_NEAR(camera.transitionClock, 1.3f, 1e-6f);
}

TEST(CameraTransition, StaysFiniteForOppositeAndSlightlyLongQuaternions)
{
    const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
    struct Case
    {
        const char* name;
        glm::quat to;
    };
    // glm::quat takes w first, and q and -q are the same rotation. The long values lie just above
    // magnitude 1, where an unclamped arc cosine of the dot product would give NaN.
    const Case cases[] = {
        {"opposite", glm::quat(-1.0f, 0.0f, 0.0f, 0.0f)},
        {"opposite, rounded long", glm::quat(-1.0000001f, 0.0f, 0.0f, 0.0f)},
        {"nearly opposite", glm::normalize(glm::quat(-1.0f, 0.0f, 0.0f, 1e-7f))},
        {"same, rounded long", glm::quat(1.0000001f, 0.0f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera camera = startTransition(identity, c.to);
        // The clock reads 0.25, 0.5, 0.75, then 1.25, so the last step overshoots the end.
        for (float step : {0.25f, 0.25f, 0.25f, 0.5f}) {
            camera.updateTransition(step);
            ASSERT_TRUE(finiteVec(camera.eye));
            ASSERT_TRUE(finiteVec(camera.up));
            // All four name (nearly) no rotation at all.
            EXPECT_NEAR(glm::length(camera.eye - camera.baseEye), 0.0f, 1e-2f);
        }
        EXPECT_FALSE(camera.transitionActive);
    }
}
