#pragma once
// The 3D transform gizmo's one module-level record: settings, the running
// drag and the rotation drag's record.

#include "geometry/ObjectTransform.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

struct Gizmo3DAxis
{
    glm::vec3 direction;
    glm::vec4 colour;
};

struct Gizmo3DRotateRecord
{
    glm::mat4 viewProj{0.0f};
    glm::mat4 invViewProj{0.0f};
    glm::vec3 eye{0.0f};
    glm::vec3 axis{0.0f};
    glm::vec3 reference{0.0f};
    glm::vec3 firstDirection{0.0f};
    glm::vec3 previousDirection{0.0f};
    float angle = 0.0f;
    float scale = 0.0f;
    float facing = 1.0f;
    bool orthographic = true;
    bool edgeOn = false;
    bool directionValid = false;
};

struct Gizmo3DState
{
    int viewportWidth = 0;
    int viewportHeight = 0;
    int showLabels = 1;
    Gizmo3DAxis axis[3] = {
        {{1.0f, 0.0f, 0.0f}, glm::vec4(229.0f, 72.0f, 91.0f, 255.0f) / 255.0f},
        {{0.0f, 1.0f, 0.0f}, glm::vec4(131.0f, 205.0f, 56.0f, 255.0f) / 255.0f},
        {{0.0f, 0.0f, 1.0f}, glm::vec4(69.0f, 138.0f, 242.0f, 255.0f) / 255.0f},
    };
    float gizmoSize = 1.5f;
    float lineWidth = 2.5f;
    float boxRatio = 0.1f;
    float headRatio = 0.15f;
    float planeOffsetRatio = 0.3f;
    float planeSizeRatio = 0.15f;
    float centreRatio = 0.1f;
    // On a 0..255 scale, unlike the axis colours.
    glm::vec4 centreColour{255.0f, 255.0f, 255.0f, 200.0f};
    int dragKind = 0;
    unsigned dragAxes = 0;
    Object::Transform dragStart;
    Object::Transform* dragTarget = nullptr;
    glm::vec3 dragStartPoint{0.0f};
    Gizmo3DRotateRecord rotate;
    Object::Transform scratch;
    bool uniformScale = false;
};

// The process's one record.
Gizmo3DState& gizmo3DState();

// Whether the viewport size is known; prints the module's one message when
// it is not.
bool gizmo3DViewportKnown();
