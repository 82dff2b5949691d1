/*
 * Derives the preview's view, projection and model matrices from a few plain parameters. Each step
 * changes parameters and then rebuilds the matrix they feed: target, distance, yaw and pitch feed
 * the view, while offset, rotation, scale and pivot feed the model. No step calls
 * updateProjection, so the caller must do so after a change of cameraDistance or widget size. The
 * fits read bounds, which must be set before them.
 */
#include "ui/gcodepreview/PreviewCamera.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

PreviewBounds boundsFromValues(double xmin, double xmax, double ymin, double ymax, double zmin,
                               double zmax)
{
    const glm::vec3 lo(static_cast<float>(xmin), static_cast<float>(ymin),
                       static_cast<float>(zmin));
    const glm::vec3 hi(static_cast<float>(xmax), static_cast<float>(ymax),
                       static_cast<float>(zmax));
    PreviewBounds bounds;
    bool invalid = false;
    // NaN needs its own test, because lo > hi is false when either side is NaN.
    for (int i = 0; i < 3; ++i)
        if (std::isnan(lo[i]) || std::isnan(hi[i]) || lo[i] > hi[i])
            invalid = true;
    if (invalid) {
        bounds.valid = false;
        return bounds;
    }
    bounds.min = lo;
    bounds.max = hi;
    bounds.center = (lo + hi) * 0.5f;
    // Half the box's diagonal: a flat box of 60 by 80 gives half sides 30 and 40, so a size of 50.
    bounds.size = glm::length((hi - lo) * 0.5f);
    if (bounds.size < 0.001f)
        bounds.size = 1.0f;
    return bounds;
}

void PreviewCamera::updateProjection(int physicalWidth, int physicalHeight)
{
    const float aspect = static_cast<float>(std::max(1, physicalWidth)) /
                         static_cast<float>(std::max(1, physicalHeight));
    // The visible height equals cameraDistance, and the aspect ratio changes only the width.
    const float h = 0.5f * cameraDistance;
    // The negative near plane keeps geometry behind the eye in the picture.
    projection = glm::ortho(-h * aspect, h * aspect, -h, h, -1000.0f, 10000.0f);
}

namespace {

glm::vec3 eyeAt(const glm::vec3& target, float distance, float yaw, float pitch)
{
    // Yaw turns from +Y towards +X: at pitch 0, yaw 0 puts the eye on the +Y side, 90 on +X and
    // 180 on -Y.
    const float y = glm::radians(yaw);
    const float p = glm::radians(pitch);
    return target +
           distance * glm::vec3(std::cos(p) * std::sin(y), std::cos(p) * std::cos(y), std::sin(p));
}

} // namespace

void PreviewCamera::updateView()
{
    view = glm::lookAt(eyeAt(target, cameraDistance, yaw, pitch), target, glm::vec3(0, 0, 1));
}

void PreviewCamera::rebuildModel()
{
    // Read from right to left: the pivot moves to the origin, scale and rotation act there, then
    // pivot and offset are added. The pivot thus stays in place while zooming or turning.
    model = glm::translate(glm::mat4(1.0f), modelOffset) *
            glm::translate(glm::mat4(1.0f), modelPivot) * glm::mat4_cast(modelRotation) *
            glm::scale(glm::mat4(1.0f), glm::vec3(modelScale)) *
            glm::translate(glm::mat4(1.0f), -modelPivot);
}

glm::vec3 PreviewCamera::cameraPosition() const
{
    return eyeAt(target, orbitDistance, yaw, pitch);
}

glm::vec3 PreviewCamera::cameraRight() const
{
    const glm::vec3 forward = glm::normalize(target - cameraPosition());
    const glm::vec3 right = glm::normalize(glm::cross(forward, glm::vec3(0, 0, 1)));
    // Written as a negated >= so that NaN, which comes from normalising a zero vector, also takes
    // the fallback axis.
    if (!(glm::dot(right, right) >= 1e-6f))
        return glm::vec3(1, 0, 0);
    return right;
}

void PreviewCamera::rotate(float dx, float dy)
{
    if (lockZ) {
        orbit(dx, dy);
        return;
    }
    const glm::quat qYaw = glm::angleAxis(glm::radians(dx), glm::vec3(0, 0, 1));
    const glm::quat qPitch = glm::angleAxis(glm::radians(dy), cameraRight());
    // The new turns stand on the left, so they act about world Z and the camera's right axis, not
    // about the model's turned axes.
    const glm::quat product = qPitch * qYaw * modelRotation;
    // Normalising each time keeps rounding errors from building up and distorting the model.
    const float len = glm::length(product);
    modelRotation = len > 0.0f ? product / len : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    rebuildModel();
}

void PreviewCamera::orbit(float dx, float dy)
{
    yaw += dx;
    // Short of 90 degrees the line of sight does not become parallel to the Z up vector, for which
    // lookAt has no answer.
    pitch = std::clamp(pitch + dy, -kMaxPitch, kMaxPitch);
    updateView();
}

void PreviewCamera::pan(float dx, float dy, int physicalWidth, int physicalHeight)
{
    if (physicalWidth < 1 || physicalHeight < 1)
        return;
    // World units per pointer pixel: a distance of 400 and a height of 800 give 1.25.
    const float k = 2.5f * cameraDistance / static_cast<float>(physicalHeight);
    // glm stores columns first, so these triples are the view's first two rows: the camera's right
    // and up axes in world space.
    const glm::vec3 s(view[0][0], view[1][0], view[2][0]);
    const glm::vec3 u(view[0][1], view[1][1], view[2][1]);
    target += k * (-dx * s + dy * u);
    updateView();
}

void PreviewCamera::zoom(float factor)
{
    modelScale = std::clamp(modelScale * factor, kMinScale, kMaxScale);
    rebuildModel();
}

void PreviewCamera::wheel(int angleDeltaY)
{
    const float notches = static_cast<float>(angleDeltaY) / 120.0f;
    if (notches == 0.0f)
        return;
    // Steps multiply, so equal turns back and forth cancel within the scale limits: 240 gives
    // 1.21, -120 about 0.91.
    zoom(std::pow(1.1f, notches));
}

void PreviewCamera::setViewFront()
{
    yaw = 180.0f;
    pitch = 0.0f;
    updateView();
}

void PreviewCamera::setViewTop()
{
    yaw = 180.0f;
    // Uses the pitch limit, not 90, for the reason given in orbit.
    pitch = kMaxPitch;
    updateView();
}

void PreviewCamera::setViewSide()
{
    yaw = 90.0f;
    pitch = 0.0f;
    updateView();
}

void PreviewCamera::resetView()
{
    target = bounds.center;
    // The floor of 100 keeps small jobs from filling the view: size 30 gives 100, size 80 gives
    // 160.
    cameraDistance = orbitDistance = std::max(2.0f * bounds.size, 100.0f);
    yaw = 225.0f;
    pitch = 35.0f;
    modelOffset = glm::vec3(0.0f);
    modelScale = 1.0f;
    modelPivot = bounds.center;
    updateView();
    rebuildModel();
}

void PreviewCamera::fitAfterLoad(int physicalWidth, int physicalHeight)
{
    modelPivot = target = bounds.center;
    modelRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    modelOffset = glm::vec3(0.0f);
    modelScale = 1.0f;
    const float size = bounds.size;
    // Size 50 gives about 181; a widget half as wide as tall doubles that to 362, which lies
    // within the limits 25 and 500 set below.
    float d = size > 0.0001f ? size / 0.41421357f * 1.5f : 300.0f;
    const float aspect = physicalHeight == 0 ? 1.0f
                                             : static_cast<float>(physicalWidth) /
                                                   static_cast<float>(physicalHeight);
    d /= std::min(1.0f, aspect);
    d = std::min(10.0f * size, std::max(0.5f * size, d));
    // Catches a size of 0, where the limits press the distance to 0, and NaN as well.
    if (!(d > 0.0f))
        d = 200.0f;
    cameraDistance = orbitDistance = d;
    yaw = 225.0f;
    pitch = 35.0f;
    updateView();
    rebuildModel();
}

void PreviewCamera::fitAfterContent()
{
    modelPivot = target = bounds.center;
    modelRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    modelOffset = glm::vec3(0.0f);
    modelScale = 1.0f;
    cameraDistance = orbitDistance = std::max(2.0f * bounds.size, 100.0f);
    updateView();
    rebuildModel();
}

// Pivot, rotation, scale and offset stay as they are; only target and distance change.
void PreviewCamera::aimAtBounds()
{
    target = bounds.center;
    cameraDistance = orbitDistance = std::max(2.0f * bounds.size, 100.0f);
    updateView();
    rebuildModel();
}
