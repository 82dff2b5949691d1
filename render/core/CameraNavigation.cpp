// Orbiting, panning and zooming of the camera from mouse and trackpad steps.

#include "render/core/Camera.h"

#include "render/core/ScreenRay.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Built on first use and shared by every camera, so setting the link through one camera changes it
// for all.
Camera::WorkFrameLink& workFrameLink()
{
    static Camera::WorkFrameLink link;
    return link;
}

bool finite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Turns eye, target and up by `angle` about `axis` through `centre`.
void turn(Camera& camera, const glm::vec3& centre, float angle, const glm::vec3& axis)
{
    // Eye and target turn as points about the centre, which keeps their distance to each other. Up
    // is a direction, hence w = 0, and is normalised again so that rounding does not build up over
    // many small turns.
    const glm::mat4 r = glm::rotate(glm::mat4(1.0f), angle, glm::normalize(axis));
    camera.eye = centre + glm::vec3(r * glm::vec4(camera.eye - centre, 1.0f));
    camera.target = centre + glm::vec3(r * glm::vec4(camera.target - centre, 1.0f));
    camera.up = glm::normalize(glm::vec3(r * glm::vec4(camera.up, 0.0f)));
}

// Where the view centre's ray meets the ground plane y = 0, or the origin.
glm::vec3 groundPoint(Camera& camera)
{
    const glm::ray ray = screenPointToRay(&camera, 0.0f, 0.0f);
    // A ray nearly parallel to the plane would divide by almost zero, and a negative t below means
    // the plane lies behind the ray. With origin y = 10 and direction y = -0.5, t is 20.
    if (std::fabs(ray.direction.y) < 1e-5f)
        return glm::vec3(0.0f);
    const float t = -ray.origin.y / ray.direction.y;
    if (t < 0.0f)
        return glm::vec3(0.0f);
    return ray.origin + t * ray.direction;
}

// The free (turntable or two-axis) rotation by mouse angles ax, ay.
void freeRotate(Camera& camera, float ax, float ay)
{
    const glm::vec3 f = glm::normalize(camera.target - camera.eye);
    const glm::vec3 side = glm::cross(f, camera.up);
    const float length2 = glm::dot(side, side);
    // Looking along up leaves no sideways axis to turn about. The negated comparison also catches
    // NaN, which fails every ordered comparison.
    if (!(length2 >= 1e-10f) || !finite(side))
        return;
    const glm::vec3 right = glm::normalize(side);
    // Only the larger of the two movements counts here: a vertical one tilts about the view's
    // right, a horizontal one turns about world z. A tie tilts.
    if (camera.directionalRotation) {
        if (std::fabs(ax) <= std::fabs(ay))
            turn(camera, camera.rotationCenter, -ay, right);
        else
            turn(camera, camera.rotationCenter, -ax, glm::vec3(0.0f, 0.0f, 1.0f));
        return;
    }
    // The first turn changes camera.up, so the axis of the second is saved beforehand.
    const glm::vec3 upBefore = camera.up;
    turn(camera, camera.rotationCenter, -ay, right);
    turn(camera, camera.rotationCenter, -ax, upBefore);
}

// Scales the extents about the point under the cursor, which therefore stays where it is on
// screen; k below 1 zooms in. With extents -10 to 10 and the cursor at u = 0.75, px is 5, and k =
// 0.66 gives -4.9 to 8.3, where 5 is still three quarters across.
void orthoZoom(Camera& camera, float k)
{
    const float u = static_cast<float>(camera.curX) / (camera.viewportWidth - 1.0f);
    const float v = ((camera.viewportHeight - 1.0f) - static_cast<float>(camera.curY)) /
                    (camera.viewportHeight - 1.0f);
    const float px = camera.orthoLeft + u * (camera.orthoRight - camera.orthoLeft);
    const float py = camera.orthoBottom + v * (camera.orthoTop - camera.orthoBottom);
    camera.orthoLeft = px + k * (camera.orthoLeft - px);
    camera.orthoRight = px + k * (camera.orthoRight - px);
    camera.orthoTop = py + k * (camera.orthoTop - py);
    camera.orthoBottom = py + k * (camera.orthoBottom - py);
}

} // namespace

void Camera::setWorkFrameLink(WorkFrameLink link)
{
    workFrameLink() = std::move(link);
}

// False both when no callback is set and when the callback itself reports no frame, so callers
// need one test only.
bool Camera::activeWorkFrame(glm::mat4& world)
{
    const WorkFrameLink& link = workFrameLink();
    return link.activeFrame && link.activeFrame(world);
}

// windowY counts up from the bottom edge, so callers holding a cursor position flip it first.
glm::vec3 Camera::unproject(float windowX, float windowY, float depth) const
{
    return glm::unProject(glm::vec3(windowX, windowY, depth), viewMatrix(), projectionMatrix(),
                          glm::vec4(0.0f, 0.0f, viewportWidth, viewportHeight));
}

// Outside the view cube the movement turns the camera freely at 0.01 radians per pixel, so 50
// pixels give 0.5; inside it, the cube acts as an arcball.
void Camera::rotate()
{
    if (curX == lastX && curY == lastY)
        return;
    float ax = static_cast<float>(curX - lastX) * 0.01f;
    const float ay = static_cast<float>(curY - lastY) * 0.01f;
    const float x0 = viewCubeRect[0], y0 = viewCubeRect[1];
    const float width = viewCubeRect[2], height = viewCubeRect[3];
    const auto insideCube = [&](int x, int y) {
        const float wy = viewportHeight - 1.0f - static_cast<float>(y);
        return x0 < static_cast<float>(x) && static_cast<float>(x) < x0 + width && y0 < wy &&
               wy < y0 + height;
    };
    const bool inCube = insideCube(curX, curY);
    float lastPx = static_cast<float>(lastX), curPx = static_cast<float>(curX);
    const WorkFrameLink& link = workFrameLink();
    if (link.onBackSide && link.onBackSide()) {
        ax = -ax;
        // Mirrors both positions about the cube's vertical centre line. With x0 = 700 and width
        // 100, x = 720 becomes 780. The mirror maps the cube onto itself, so inCube still holds.
        lastPx = 2.0f * x0 + width - lastPx;
        curPx = 2.0f * x0 + width - curPx;
    }
    if (!inCube) {
        freeRotate(*this, ax, ay);
    } else {
        // Maps the cube's rectangle to -1..1 and lifts points within the unit circle onto a
        // hemisphere: the centre gives (0, 0, 1), and (0.6, 0) gets z = 0.8. Points outside the
        // circle are pulled to its rim.
        const auto arcball = [&](float x, int y) {
            glm::vec3 p(2.0f * (x - x0) / width - 1.0f,
                        2.0f * (viewportHeight - 1.0f - static_cast<float>(y) - y0) / height - 1.0f,
                        0.0f);
            const float r2 = p.x * p.x + p.y * p.y;
            if (r2 <= 1.0f)
                p.z = std::sqrt(1.0f - r2);
            else
                p = glm::vec3(glm::normalize(glm::vec2(p)), 0.0f);
            return p;
        };
        const glm::vec3 p1 = arcball(lastPx, lastY);
        const glm::vec3 p2 = arcball(curPx, curY);
        const glm::vec3 f = glm::normalize(target - eye);
        // A mainly horizontal drag rolls the view about its own line of sight.
        if (directionalRotation && std::fabs(ax) > std::fabs(ay)) {
            turn(*this, rotationCenter, ax, f);
        } else {
            const glm::vec3 a = glm::cross(p1, p2);
            const float length2 = glm::dot(a, a);
            // Two almost equal points on the ball have no usable axis between them, so the step is
            // skipped.
            if (length2 >= 1e-10f && finite(a)) {
                // Rounding can push the dot of two unit vectors just past 1, where acos returns
                // NaN.
                const float angle = std::acos(std::clamp(glm::dot(p1, p2), -1.0f, 1.0f));
                const glm::vec3 s = glm::normalize(glm::cross(f, up));
                const glm::vec3 u = glm::cross(s, f);
                const glm::vec3 n = glm::normalize(a);
                // The axis was found in view space; right, up and the direction towards the viewer
                // carry it into the world. The angle is negated because the camera turns, not the
                // scene.
                const glm::vec3 w = s * n.x + u * n.y - f * n.z;
                if (finite(w) && glm::dot(w, w) >= 1e-10f)
                    turn(*this, rotationCenter, -angle, w);
            }
        }
    }
    lastX = curX;
    lastY = curY;
}

// Takes its step from delta alone: neither the view cube nor the back-side mirroring of rotate
// applies.
void Camera::touchedRotate(const glm::vec2& delta)
{
    std::puts("touchedRotate");
    if (delta.x == 0.0f && delta.y == 0.0f)
        return;
    freeRotate(*this, delta.x * 0.01f, delta.y * 0.01f);
}

void Camera::pan()
{
    touchedPan(glm::vec2(static_cast<float>(curX - lastX), static_cast<float>(curY - lastY)));
    lastX = curX;
    lastY = curY;
}

void Camera::touchedPan(const glm::vec2& delta)
{
    if (perspective) {
        // The step grows with the distance to the ground: at distance 50, a drag of 100 pixels
        // moves the camera by 5. Eye and target move together, which keeps the view direction.
        const float k = 0.001f * glm::length(eye - groundPoint(*this));
        const glm::vec3 side = glm::cross(glm::normalize(target - eye), up);
        if (!(glm::dot(side, side) >= 1e-10f))
            return;
        const glm::vec3 m = k * (-delta.x * glm::normalize(side) + delta.y * up);
        eye += m;
        target += m;
        return;
    }
    // Without perspective the extents move instead of the eye. If they span 20 units over 800
    // pixels, a drag of 40 pixels shifts them by 1.
    const float sx = delta.x * (orthoRight - orthoLeft) / viewportWidth;
    const float sy = delta.y * (orthoTop - orthoBottom) / viewportHeight;
    orthoLeft -= sx;
    orthoRight -= sx;
    orthoTop += sy;
    orthoBottom += sy;
}

void Camera::zoomAt(bool in)
{
    if (!perspective) {
        orthoZoom(*this, in ? 0.66f : 1.5f);
        return;
    }
    const float step = 0.1f * glm::length(eye - groundPoint(*this));
    const glm::vec3 centre = unproject(viewportWidth / 2.0f, viewportHeight / 2.0f, 0.5f);
    const glm::vec3 d = glm::normalize(centre - eye);
    const glm::vec3 f = glm::normalize(target - eye);
    // Only the eye moves, so the distance to the target changes. A step that fails the test below
    // is dropped whole, not shortened.
    const glm::vec3 moved = in ? eye + step * d : eye - step * d;
    // Never nearer than minDistance, never past the target.
    if (glm::length(target - moved) >= minDistance && glm::dot(f, target - moved) >= 0.999f)
        eye = moved;
}

// In perspective only the side of 1 that factor lies on matters, with 1 itself moving forward; its
// size counts for the orthographic zoom. Target moves along with the eye, so unlike zoomAt this
// does not close in on the target.
void Camera::touchedZoomAt(float factor)
{
    std::puts("touchedZoomAt");
    if (!perspective) {
        orthoZoom(*this, factor);
        return;
    }
    const float step = 0.01f * glm::length(eye - groundPoint(*this));
    const glm::vec3 cursor =
        unproject(static_cast<float>(curX), viewportHeight - 1.0f - static_cast<float>(curY), 0.5f);
    const glm::vec3 d = glm::normalize(cursor - eye);
    const glm::vec3 m = factor <= 1.0f ? step * d : -step * d;
    eye += m;
    target += m;
}
