#pragma once
// The 3D transform gizmo: translate arrows, scale boxes, plane squares and
// rotation rings around one transform in the 3D view, drawn into the
// immediate-mode batches, picked with the mouse and dragged. Plain global
// functions over one module-level state (Gizmo3DState); one drag exists at a
// time for all transforms. Main thread only.
//
// Matrices are 16 floats, column-major; mouse positions are pixels with the
// origin at the top left, y downwards.

#include "geometry/ObjectTransform.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

enum Gizmo3DFlags : int {
    Gizmo3DTranslate = 0x1,
    Gizmo3DRotate = 0x2,
    Gizmo3DScale = 0x4,
    Gizmo3DLocal = 0x8,
    Gizmo3DView = 0x10,
    // With Gizmo3DScale: scale handles along the configured world axes.
    Gizmo3DScaleWorld = 0x20,
};

enum Gizmo3DDragKind : int {
    Gizmo3DDragNone = 0,
    Gizmo3DDragTranslate = 1,
    Gizmo3DDragScale = 2,
    Gizmo3DDragRotate = 3,
};

// Stores the view size in pixels (until then every call says so and
// answers false; a zero height counts like a zero width).
void SetGizmoViewportSize(int width, int height);
// Whether a drag is running on any transform.
bool IsGizmoActivate();
// Size factor and line width in pixels; values at or below 0 become 0.
void SetGizmoSize(float size);
void SetGizmoLineWidth(float width);
void SetGizmoColors(glm::vec4 x, glm::vec4 y, glm::vec4 z, glm::vec4 centre);
// Stores the three axis directions normalised; a zero vector keeps the
// axis it would replace.
void SetGizmoGlobalAxis(glm::vec3 x, glm::vec3 y, glm::vec3 z);
// Non-zero: every component of the axis becomes its absolute value; zero:
// minus its absolute value.
void SetAxisXFlip(int positive);
void SetAxisYFlip(int positive);
void SetAxisZFlip(int positive);
// Single-axis scale drags change all three factors.
void ScaleXYZSame(bool uniform);
Object::Transform GizmoIdentity();
glm::mat4 GizmoToMatrix(Object::Transform transform);
// m x (q.x, q.y, q.z, q.w) as a quaternion, not normalised.
glm::quat QuaternionTransform(const glm::quat& q, const glm::mat4& m);
// The world size of 200 pixels under an orthographic projection.
float calculateScaleForOrtho(const glm::mat4& projection, float ignored);
// Closest approach of a ray and a segment: true when it lies on the segment
// and ahead of the origin (the distance between them is not tested).
bool RaySegmentIntersect(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& a,
                         const glm::vec3& b, float& t, glm::vec3& point);

// Whether the mouse is over a handle of the gizmo on `transform`.
bool isMouseOverGizmo(const float* view, const float* projection, bool leftButton, int mode,
                      Object::Transform* transform, int lockAxis, glm::vec2 mouse,
                      bool perspectiveScale);
// Draws the gizmo on `transform` into the batches, starts, continues or ends
// a drag with the left button and writes the dragged value into the
// transform. True while a drag runs on this transform after the call.
bool DrawGizmo3D(const float* view, const float* projection, bool leftButton, int mode,
                 Object::Transform* transform, int lockAxis, glm::vec2 mouse,
                 bool perspectiveScale);
