#pragma once
// The view camera of the 3D workspace as the renderer reads it: a plain
// record of public fields from which every user derives the view and
// projection matrices. It sits beside the materials because every material
// applies it; the navigation that moves it is built on these fields.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

class Camera {
public:
    Camera() : Camera(800.0f, 600.0f) {}
    Camera(float width, float height);

    // Right-handed look-at from `eye` to `target` with `up`.
    glm::mat4 viewMatrix() const;
    // Perspective with a 45 degree vertical field of view, or orthographic
    // over the ortho bounds with the depth range -2000..2000.
    glm::mat4 projectionMatrix() const;

    bool directionalRotation = true;
    int pressX = 0, pressY = 0;
    int mouseX = 0, mouseY = 0;
    int lastX = 0, lastY = 0;
    int curX = 0, curY = 0;
    int moveX = 0, moveY = 0;
    bool rotating = false, clicked = false, panning = false, zoomingIn = false,
         zoomingOut = false, pressedInViewCube = false, firstMove = false, inViewCube = false;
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
    float pixelRatio = 1.0f;
    glm::vec3 rotationCenter{0.0f};
};
