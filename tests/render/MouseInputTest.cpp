// The camera's share of the view's mouse input, driven as the workspace owner
// drives it: mouseButton with the event's button and action, then mouseMove
// with the event's position.
#include "render/core/Camera.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace {

// Simulated presses, moves and releases go into a fresh 800 x 600 Camera, and the tests read back
// its flags, its eye and its orthographic window. The button call carries no position, so each
// test first moves the pointer to where the press will happen. Orbiting shows as a changed eye,
// panning as a shifted orthoLeft and zooming as a changed window width. Most checks then move once
// more after the release, to prove that the drag has really ended.
constexpr int kMove = -1;
constexpr int kPress = 1;
constexpr int kRelease = 0;

struct Modifiers
{
    bool shift = false;
    bool alt = false;
};

void sendMouse(Camera& camera, int x, int y, int button, int action, Modifiers mods = {})
{
    // The button goes first, so a press is handled with the position left by the previous move.
    // The argument between shift and alt is held at false throughout.
    camera.mouseButton(button, action, mods.shift, false, mods.alt);
    camera.mouseMove(x, y);
}

void moveTo(Camera& camera, int x, int y)
{
    // A plain move passes -1 as both button and action, which matches none of the buttons or
    // actions used for presses and releases.
    sendMouse(camera, x, y, kMove, kMove);
}

float orthoWidth(const Camera& camera)
{
    return camera.orthoRight - camera.orthoLeft;
}

bool sameVec(const glm::vec3& a, const glm::vec3& b)
{
    // A tolerance absorbs rounding. Where the tests expect movement, the eye must therefore shift
    // by at least 1e-4.
    return glm::length(a - b) < 1e-4f;
}

} // namespace

TEST(MouseInput, LeftReleaseWithinTwoPixelsOfThePressIsAClick)
{
    struct Case
    {
        int dx, dy;
        bool clicked;
    };
    // The limit holds per axis: (2, 2) is about 2.83 pixels away and still a click, while 3 pixels
    // along one axis is not.
    const Case cases[] = {{0, 0, true}, {2, 2, true}, {-2, 1, true}, {3, 0, false}, {0, -3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
        Camera camera(800.0f, 600.0f);
        moveTo(camera, 400, 300);
        sendMouse(camera, 400, 300, 0, kPress);
        moveTo(camera, 400 + c.dx, 300 + c.dy);
        sendMouse(camera, 400 + c.dx, 300 + c.dy, 0, kRelease);
        // Read straight after the release, since the flag lasts for that one event.
        EXPECT_EQ(camera.clicked, c.clicked);
        // The next event clears the flag again.
        moveTo(camera, 10, 10);
        EXPECT_FALSE(camera.clicked);
    }
}

TEST(MouseInput, DragStartedInTheViewCubeOrbitsUntilRelease)
{
    Camera camera(800.0f, 600.0f);
    // The cube rectangle (0, 0, 128, 128) is measured from the bottom: y in
    // (471, 599) from the top.
    ASSERT_TRUE(camera.insideViewCube(60, 540));
    // The borders are outside: y = 471 from the top is 599 - 471 = 128 from the bottom, just on
    // the edge, and x = 0 is on the left edge.
    ASSERT_FALSE(camera.insideViewCube(60, 471));
    ASSERT_FALSE(camera.insideViewCube(0, 540));
    moveTo(camera, 60, 540);
    sendMouse(camera, 60, 540, 0, kPress);
    // The press alone starts the rotation; cubeDrag is checked after the first move.
    EXPECT_TRUE(camera.leftDown);
    EXPECT_TRUE(camera.rotating);

    const glm::vec3 eyeBefore = camera.eye;
    moveTo(camera, 70, 530);
    EXPECT_TRUE(camera.cubeDrag);
    const glm::vec3 eyeInside = camera.eye;
    EXPECT_FALSE(sameVec(eyeInside, eyeBefore));

    // Out of the rectangle the drag keeps orbiting.
    moveTo(camera, 300, 200);
    EXPECT_TRUE(camera.cubeDrag);
    EXPECT_TRUE(camera.rotating);
    EXPECT_FALSE(sameVec(camera.eye, eyeInside));

    sendMouse(camera, 300, 200, 0, kRelease);
    EXPECT_FALSE(camera.rotating);
    EXPECT_FALSE(camera.cubeDrag);
    // Taken after the release, so the next move is compared with the final orbit position.
    const glm::vec3 eyeReleased = camera.eye;
    moveTo(camera, 350, 250);
    EXPECT_TRUE(sameVec(camera.eye, eyeReleased));
}

TEST(MouseInput, LeftPressOutsideTheCubeNeitherOrbitsNorDragsTheCube)
{
    Camera camera(800.0f, 600.0f);
    moveTo(camera, 400, 300);
    sendMouse(camera, 400, 300, 0, kPress);
    // leftDown stays false for a press outside the cube, while leftHeld still records that the
    // button is down.
    EXPECT_FALSE(camera.leftDown);
    EXPECT_TRUE(camera.leftHeld);
    const glm::vec3 eye = camera.eye;
    const float left = camera.orthoLeft;
    moveTo(camera, 60, 540); // into the cube while held: no cube drag
    // This second step starts and ends inside the cube, so where the press began must decide, not
    // where the pointer is now.
    moveTo(camera, 80, 520);
    EXPECT_FALSE(camera.cubeDrag);
    EXPECT_TRUE(sameVec(camera.eye, eye));
    EXPECT_EQ(camera.orthoLeft, left);
}

TEST(MouseInput, MiddleDragPansAndOrbitsWithShift)
{
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "shift" : "plain");
        Camera camera(800.0f, 600.0f);
        moveTo(camera, 400, 300);
        sendMouse(camera, 400, 300, 1, kPress, {shift, false});
        const glm::vec3 eye = camera.eye;
        const float left = camera.orthoLeft;
        moveTo(camera, 420, 310);
        if (shift) {
            EXPECT_FALSE(sameVec(camera.eye, eye));
            // Exact equality is intended: orbiting must leave the window alone, just as panning
            // leaves the eye.
            EXPECT_EQ(camera.orthoLeft, left);
        } else {
            EXPECT_TRUE(sameVec(camera.eye, eye));
            // Orthographic pan: 20 pixels of an 800-pixel, 400-unit window.
            EXPECT_NEAR(camera.orthoLeft, left - 10.0f, 1e-4f);
        }
        sendMouse(camera, 420, 310, 1, kRelease, {shift, false});
        EXPECT_FALSE(camera.panning);
        EXPECT_FALSE(camera.rotating);
        const glm::vec3 eyeReleased = camera.eye;
        const float leftReleased = camera.orthoLeft;
        // A long move after the release: if panning or rotating had stayed on, the eye or the
        // window would clearly change.
        moveTo(camera, 500, 400);
        EXPECT_TRUE(sameVec(camera.eye, eyeReleased));
        EXPECT_EQ(camera.orthoLeft, leftReleased);
    }
}

TEST(MouseInput, ZoomModePressZoomsOnceInOrWithAltOut)
{
    struct Case
    {
        bool alt;
        float factor;
    };
    // For the 400-unit window these factors give 264 units when zooming in and 600 with alt. They
    // are not exact inverses: one step each way gives 0.99 of the start.
    for (const Case& c : {Case{false, 0.66f}, Case{true, 1.5f}}) {
        SCOPED_TRACE(c.alt ? "alt" : "plain");
        Camera camera(800.0f, 600.0f);
        moveTo(camera, 400, 300);
        const float width = orthoWidth(camera);
        sendMouse(camera, 400, 300, 6, kPress, {false, c.alt});
        EXPECT_NEAR(orthoWidth(camera), width * c.factor, 1e-3f);
        // Holding the button and moving does not zoom again.
        moveTo(camera, 410, 300);
        sendMouse(camera, 410, 300, 6, kRelease, {false, c.alt});
        moveTo(camera, 420, 300);
        // Checked after a move, the release and another move, so none of the three may zoom a
        // second time.
        EXPECT_NEAR(orthoWidth(camera), width * c.factor, 1e-3f);
    }
}

TEST(MouseInput, RotateModeOrbitsWhileTheLeftButtonIsHeld)
{
    Camera camera(800.0f, 600.0f);
    moveTo(camera, 400, 300);
    // The press is at the window centre, outside the cube, so the rotation comes from the button
    // code and not from a cube drag.
    sendMouse(camera, 400, 300, 5, kPress);
    EXPECT_TRUE(camera.rotating);
    const glm::vec3 eye = camera.eye;
    moveTo(camera, 430, 300);
    EXPECT_FALSE(sameVec(camera.eye, eye));
    sendMouse(camera, 430, 300, 5, kRelease);
    EXPECT_FALSE(camera.rotating);
}
