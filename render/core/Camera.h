#pragma once
// The orbit camera of the 3D workspace: a plain record of public fields from
// which every user derives the view and projection matrices, with the mouse
// and trackpad navigation, the preset views and the pick frusta built on
// them. It sits beside the materials because every material applies it.
// World z is the machine's vertical: turntable turns go about +Z.

#include "render/core/MyFrustum.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <vector>

class Camera
{
public:
    Camera() : Camera(800.0f, 600.0f) {}
    Camera(float width, float height);

    // Right-handed look-at from `eye` to `target` with `up`.
    glm::mat4 viewMatrix() const;
    // Perspective with a 45 degree vertical field of view, or orthographic
    // over the ortho bounds with the depth range -2000..2000.
    glm::mat4 projectionMatrix() const;

    // --- navigation: one step from (lastX, lastY) to (curX, curY) ---
    void rotate();
    void pan();
    // One wheel step; refused when it would come nearer than minDistance.
    void zoomAt(bool in);
    void touchedRotate(const glm::vec2& delta);
    void touchedPan(const glm::vec2& delta);
    void touchedZoomAt(float factor);
    void toggleDirectionalRotation() { directionalRotation = !directionalRotation; }

    // --- mouse input from the view: button codes 0 select, 1 pan, 5 rotate,
    // 6 zoom (-1 a move); actions 1 press, 0 release, -1 move ---
    // Sets the press, click and motion flags; the cursor of the preceding
    // event is the press position, since mouseMove of the same event follows.
    void mouseButton(int button, int action, bool shift, bool control, bool alt);
    // Moves the cursor and performs the rotate, pan or zoom step in force.
    void mouseMove(int x, int y);
    // Whether a cursor (top-left origin) lies strictly inside viewCubeRect.
    bool insideViewCube(int x, int y) const;

    // Advances the view transition by frameTime seconds; the last step lands
    // exactly on the end orientation.
    void updateTransition(float frameTime);

    // --- preset views; the target stays ---
    void toTopView(bool fromAbove);
    void toFrontView(bool positive);
    void toBackView(bool positive);
    void to45DegreeView();
    void toFixedHome(bool positive);
    // Looks along the active work frame's normal; nothing without one.
    void toHomeForCoordinate();

    // --- pick frusta; a and b in window pixels when screenPixels, else in
    // normalized device coordinates ---
    // 12 edges as 24 end points.
    std::vector<glm::vec3> createScreenFrustum();
    std::vector<glm::vec3> createScreenFrustumClip(glm::vec2 a, glm::vec2 b, bool screenPixels);
    // The left, top, right and bottom planes, normals pointing inward.
    glm::myfrustum createScreenFrustumClipPlane(glm::vec2 a, glm::vec2 b, bool screenPixels);

    // The unprojection of a window point (origin lower left) at a depth.
    glm::vec3 unproject(float windowX, float windowY, float depth) const;

    // What the camera asks of the workspace's main scene, installed by the
    // layer that owns both: whether the active work frame is seen from its
    // back side, and that frame's world matrix (false when there is none).
    struct WorkFrameLink
    {
        std::function<bool()> onBackSide;
        std::function<bool(glm::mat4&)> activeFrame;
    };
    static void setWorkFrameLink(WorkFrameLink link);
    static bool activeWorkFrame(glm::mat4& world);

    bool directionalRotation = true;
    int pressX = 0, pressY = 0;
    int mouseX = 0, mouseY = 0;
    int lastX = 0, lastY = 0;
    int curX = 0, curY = 0;
    int moveX = 0, moveY = 0;
    bool rotating = false, clicked = false, panning = false, zoomingIn = false, zoomingOut = false,
         pressedInViewCube = false, firstMove = false, inViewCube = false;
    float viewportWidth;
    float viewportHeight;
    float nearPlane = 0.1f;
    float farPlane = 10000.0f;
    bool buttonDown = false;
    glm::vec3 eye{-1000.0f, 1000.0f, -1000.0f};
    glm::vec3 target{0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 homeEye{-1000.0f, 1000.0f, -1000.0f};
    glm::vec3 homeTarget{0.0f};
    glm::vec3 homeUp{0.0f, 1.0f, 0.0f};
    bool perspective = false;
    bool viewFromAbove = true;
    float orthoLeft, orthoRight, orthoTop, orthoBottom;
    float homeOrtho[4];
    float minDistance = 50.0f;
    float viewCubeRect[4] = {0.0f, 0.0f, 128.0f, 128.0f};
    // How far the view cube's own camera stands from the cube (edge 1).
    float viewCubeDistance = 2.5f;
    float pixelRatio = 1.0f;
    glm::vec3 rotationCenter{0.0f};

    // Left-button state of the mouse input: leftDown only while a press that
    // began inside the view cube is held, leftHeld while any left press is.
    bool leftDown = false, leftHeld = false, cubeDrag = false;

    // View transition: eye, target and up are the base vectors turned by the
    // interpolated orbit and up rotations at t = (clock - start) / (end - start).
    float transitionClock = 0.0f;
    bool transitionActive = false;
    float transitionStart = 0.0f, transitionEnd = 0.0f;
    glm::quat orbitFrom{1.0f, 0.0f, 0.0f, 0.0f}, orbitTo{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat upFrom{1.0f, 0.0f, 0.0f, 0.0f}, upTo{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 baseEye{-1000.0f, 1000.0f, -1000.0f};
    glm::vec3 baseTarget{0.0f};
    glm::vec3 baseUp{0.0f, 1.0f, 0.0f};
};
