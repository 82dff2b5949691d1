/*
 * Places cameras so that a box fills an offscreen image. The main function picks a view direction
 * and up vector from the preset, then sets a distance for a perspective camera, or measures the
 * box in view space and sizes an orthographic window to the image's aspect ratio. The screenshot
 * function uses a fixed oblique direction and sizes its window from the longest side alone. Both
 * aim at the centre of the box.
 */
#include "render/OffscreenFraming.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr float kTanHalfFov = 0.41421357f; // tan 22.5 degrees

float maxExtent(const glm::AABB& box)
{
    const glm::vec3 d = box.getDiagonal();
    return std::max({d.x, d.y, d.z});
}

std::array<glm::vec3, 8> corners(const glm::AABB& box)
{
    std::array<glm::vec3, 8> out;
    // Each bit of i picks max over min on one axis: i = 5 gives max x, min y, max z.
    for (int i = 0; i < 8; ++i)
        out[static_cast<size_t>(i)] =
            glm::vec3((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                      (i & 4) ? box.max.z : box.min.z);
    return out;
}

} // namespace

OffscreenFraming frameOffscreen(const Camera& workspace, const glm::AABB& box, int width,
                                int height, OffscreenViewPreset preset, bool enlargeSmallParts)
{
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    OffscreenFraming framing{Camera(w, h), 1.1f};
    Camera& camera = framing.camera;
    camera.target = box.getCenter();

    glm::vec3 direction, up;
    switch (preset) {
    case OffscreenCurrentView:
        camera.perspective = workspace.perspective;
        // Only the direction is taken from the workspace; its length is normalised away and the
        // distance follows from the box.
        direction = workspace.eye - workspace.target;
        up = workspace.up;
        break;
    case OffscreenTopView:
        camera.perspective = false;
        direction = {0.0f, 0.0f, 500.0f};
        up = {0.0f, 1.0f, 0.0f};
        break;
    default:
        camera.perspective = false;
        direction = {-1000.0f, -1000.0f, 1000.0f};
        up = {0.0f, 0.0f, 1.0f};
        break;
    }
    // Eye and target may coincide, and normalising a zero vector would give NaN throughout the
    // view.
    if (glm::dot(direction, direction) < 1e-12f)
        direction = {-1.0f, 1.0f, -1.0f};
    if (glm::dot(up, up) < 1e-12f)
        up = {0.0f, 1.0f, 0.0f};
    direction = glm::normalize(direction);
    up = glm::normalize(up);
    // Looking along the up vector leaves no frame: take another up.
    if (std::fabs(glm::dot(direction, up)) > 0.99f)
        up = std::fabs(direction.z) > 0.99f ? glm::vec3(0.0f, 1.0f, 0.0f)
                                            : glm::vec3(0.0f, 0.0f, 1.0f);
    camera.up = up;

    const float r = w / h;
    // The floor of 1 keeps the eye off the target when the box has no size.
    const float extent = std::max(1.0f, 2.0f * maxExtent(box));
    float distance = extent;
    if (camera.perspective) {
        const float j = 0.5f * glm::length(box.getDiagonal());
        // The larger distance fits the half diagonal j both vertically and horizontally. For j =
        // 10 and r = 0.5 the width decides: 10 / 0.414 / 0.5 is about 48.3, and with the 1.1
        // margin 53.1.
        distance =
            j > 0.0f ? 1.1f * std::max(j / kTanHalfFov, j / (kTanHalfFov * r)) : 1.1f * extent;
    }
    camera.eye = camera.target + direction * distance;
    if (camera.perspective)
        return framing;

    const glm::mat4 view = glm::lookAt(camera.eye, camera.target, camera.up);
    // Starting at the reversed extremes lets the first corner set both bounds.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& corner : corners(box)) {
        const glm::vec3 v = glm::vec3(view * glm::vec4(corner, 1.0f));
        lo = glm::min(lo, glm::vec2(v));
        hi = glm::max(hi, glm::vec2(v));
    }
    const float hw = (hi.x - lo.x) / 2.0f;
    // A flat box seen edge-on has no height; the floor keeps the divisions by hh below finite.
    const float hh = std::max(1e-6f, (hi.y - lo.y) / 2.0f);
    const glm::vec2 centre = (lo + hi) / 2.0f;
    float halfWidth, halfHeight;
    // Keeps the tighter side and widens the other to the aspect ratio. With r = 2, hw = 30 and hh
    // = 10, the width decides and halfHeight becomes 15.
    if (r > hw / hh) {
        halfHeight = hh;
        halfWidth = r * hh;
    } else {
        halfWidth = hw;
        halfHeight = hw / r;
    }
    // Tested after the aspect fit, so one short side is enough. A half height of 1 then gets a
    // window half height of 12.1, and the part appears smaller in the image.
    if (enlargeSmallParts && (halfWidth < 2.5f || halfHeight < 2.5f))
        framing.margin = 12.1f;
    const float m = framing.margin;
    camera.orthoLeft = centre.x - m * halfWidth;
    camera.orthoRight = centre.x + m * halfWidth;
    camera.orthoTop = centre.y + m * halfHeight;
    camera.orthoBottom = centre.y - m * halfHeight;
    return framing;
}

void frameBoxForScreenshot(Camera& camera, const glm::AABB& box, int width, int height)
{
    camera.target = box.getCenter();
    const float d = maxExtent(box);
    const float r = height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const float s = 1.9f * d;
    // The shorter image side spans s and a / b equals r: for d = 10, s is 19, so r = 2 gives 38 by
    // 19 and r = 0.5 gives 19 by 38.
    const float a = s * std::max(r, 1.0f);
    const float b = s / std::min(r, 1.0f);
    camera.orthoLeft = -a / 2.0f;
    camera.orthoRight = a / 2.0f;
    camera.orthoTop = b / 2.0f;
    camera.orthoBottom = -b / 2.0f;
    camera.up = {0.0f, 1.0f, 0.0f};
    // Puts the eye at a distance of 2 * d, 45 degrees above the XY plane on the -Y side: for d =
    // 10, k is about 14.1 and the distance 20.
    const float k = std::sqrt(2.0f) * d;
    camera.eye = camera.target + glm::vec3(0.0f, -k, k);
}
