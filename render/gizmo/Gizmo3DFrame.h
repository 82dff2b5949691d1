#pragma once
// The per-call frame of the 3D transform gizmo (camera, handle axes, scale)
// and the geometry and pick tests of its handles.

#include "geometry/ObjectTransform.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

struct Gizmo3DFrame
{
    glm::mat4 viewProj{1.0f};
    glm::mat4 invViewProj{1.0f};
    Object::Transform* transform = nullptr;
    glm::vec3 axes[3];
    float scale = 0.0f;
    glm::vec3 eye{0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 toGizmo{0.0f, 0.0f, -1.0f};
    glm::vec3 forward{0.0f, 0.0f, -1.0f};
    bool orthographic = true;
    int mode = 0;
    int lockAxis = 0;

    const glm::vec3& position() const { return transform->position; }
    bool has(int flag) const { return (mode & flag) != 0; }
};

struct Gizmo3DRay
{
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, -1.0f};
};

Gizmo3DFrame buildGizmoFrame(const glm::mat4& view, const glm::mat4& projection,
                             Object::Transform* transform, int mode, int lockAxis,
                             bool perspectiveScale);
void computeGizmoAxes(Gizmo3DFrame& frame);
// The ray under a mouse pixel through an inverse view-projection.
Gizmo3DRay gizmoMouseRay(const glm::mat4& invViewProj, bool orthographic, const glm::vec3& eye,
                         glm::vec2 mouse);
Gizmo3DRay gizmoMouseRay(const Gizmo3DFrame& frame, glm::vec2 mouse);
// Pixel of a world point; false when its clip w is within 1e-5 of 0.
bool projectToScreen(const glm::mat4& viewProj, const glm::vec3& point, glm::vec2& pixel);

// Length of the scale handle along its axis (halved beside the arrows).
float scaleHandleLength(const Gizmo3DFrame& frame);
// Plane square perpendicular to axis i: corners q0..q3.
void planeSquareCorners(const Gizmo3DFrame& frame, int i, glm::vec3 q[4]);
// Point of ring i at angle theta (radians).
glm::vec3 ringPoint(const Gizmo3DFrame& frame, int i, float theta);

// kind 1 the arrow pick box, 4 the scale pick box.
bool hitAxisBox(const Gizmo3DFrame& frame, const Gizmo3DRay& ray, int i, int kind);
bool hitRing(const Gizmo3DFrame& frame, glm::vec2 mouse, int i);
bool hitPlaneSquare(const Gizmo3DFrame& frame, const Gizmo3DRay& ray, int i);
bool hitCentre(const Gizmo3DFrame& frame, const Gizmo3DRay& ray);
bool rayBoxIntersect(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& low,
                     const glm::vec3& high);
bool rayTriangleIntersect(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& a,
                          const glm::vec3& b, const glm::vec3& c);
// The ring tolerance in pixels.
float ringTolerance();
