// Mesh: the three axis arrows (shaft and cone, 16 sides each) sized by the
// toolpath's extent, and the label strokes the line program turns to face
// the camera.
#include "geometry/MathConstants.h"
#include "render/gcodepreview/PreviewMesh.h"

#include <algorithm>
#include <cmath>

namespace Controller {

namespace {

// Gives a point on a circle around the origin, in the plane at right angles to the axis. The
// component along the axis stays 0, so a caller can add the result to any point on that axis.
glm::vec3 ringOffset(int axis, float theta, float radius)
{
    const float c = radius * std::cos(theta);
    const float s = radius * std::sin(theta);
    switch (axis) {
    case 0:
        return {0.0f, c, s};
    case 1:
        return {c, 0.0f, s};
    default:
        return {c, s, 0.0f};
    }
}

Vertex axisVertex(const glm::vec3& at, float color)
{
    Vertex v;
    v.x = at.x;
    v.y = at.y;
    v.z = at.z;
    v.color = color;
    return v;
}

} // namespace

// Arrows go to the axis lists, with their own buffers and indices. Label strokes go to target and
// are drawn with the toolpath, so target must be the list that indexList refers to. Both kinds are
// appended and nothing is cleared here.
void Mesh::appendAxesGeometry(const glm::vec3& min, const glm::vec3& max,
                              std::vector<Vertex>& target)
{
    const float extent = std::max({max.x - min.x, max.y - min.y, max.z - min.z});
    // Lengths below derive from L. An extent of 200 gives L = 50, shaft radius 2.25, cone radius
    // 4.5, cone base 52.4, tip 58, label anchor 64 and half label size 9. An extent below 1, also
    // the negative one of an inverted box, gives L = 0.25, so the arrows never shrink to nothing.
    const float L = extent < 1.0f ? 0.25f : 0.25f * extent;
    const float shaftRadius = 0.045f * L;
    const float coneRadius = 0.09f * L;
    const float coneBase = L + 0.3f * 0.16f * L;
    const float tip = L + 0.16f * L;
    const float anchor = tip + 1.5f * 0.08f * L;
    const float t = 0.18f * L;
    const glm::vec3 directions[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    for (int axis = 0; axis < 3; ++axis) {
        // Negative colours -1, -2 and -3 mark the X, Y and Z axes; the label strokes carry the
        // same values.
        const float color = -1.0f - static_cast<float>(axis);
        const glm::vec3 d = directions[axis];
        std::uint32_t base[16], end[16];
        for (int i = 0; i < 16; ++i) {
            const float theta = static_cast<float>(i) * Math::kTwoPiF * 0.0625f;
            const glm::vec3 off = ringOffset(axis, theta, shaftRadius);
            // The index is read before the push, so it names the vertex about to be added and
            // stays right for the second and third arrow in the shared list.
            base[i] = static_cast<std::uint32_t>(axisVertexList.size());
            axisVertexList.push_back(axisVertex(off, color));
            end[i] = static_cast<std::uint32_t>(axisVertexList.size());
            axisVertexList.push_back(axisVertex(coneBase * d + off, color));
        }
        // Each side of the shaft is a rectangle split into two triangles. The remainder joins side
        // 15 back to vertex 0 and closes the ring.
        for (int i = 0; i < 16; ++i) {
            const int j = (i + 1) % 16;
            axisIndexList.insert(axisIndexList.end(), {base[i], base[j], end[i]});
            axisIndexList.insert(axisIndexList.end(), {base[j], end[j], end[i]});
        }
        std::uint32_t ring[16], tips[16];
        for (int i = 0; i < 16; ++i) {
            const float theta = static_cast<float>(i) * Math::kTwoPiF * 0.0625f;
            ring[i] = static_cast<std::uint32_t>(axisVertexList.size());
            axisVertexList.push_back(
                axisVertex(coneBase * d + ringOffset(axis, theta, coneRadius), color));
            tips[i] = static_cast<std::uint32_t>(axisVertexList.size());
            axisVertexList.push_back(axisVertex(tip * d, color));
        }
        for (int i = 0; i < 16; ++i)
            axisIndexList.insert(axisIndexList.end(), {ring[i], ring[(i + 1) % 16], tips[i]});
        anchors[static_cast<std::size_t>(axis)] = anchor * d;
    }

    struct Stroke
    {
        float x0, y0, x1, y1;
    };
    // The strokes draw the letters X, Y and Z centred on the origin. They are not moved to their
    // anchors here: draw() passes the anchors to the program separately.
    const std::vector<Stroke> strokes[3] = {
        {{-t, -t, t, t}, {-t, t, t, -t}},
        {{-t, t, 0, 0}, {t, t, 0, 0}, {0, 0, 0, -t}},
        {{-t, t, t, t}, {t, t, -t, -t}, {-t, -t, t, -t}},
    };
    for (int axis = 0; axis < 3; ++axis) {
        for (const Stroke& s : strokes[axis]) {
            // Each stroke gives its two ends one after the other, because GL_LINES takes vertices
            // in pairs.
            for (const auto& [x, y] : {std::pair{s.x0, s.y0}, std::pair{s.x1, s.y1}}) {
                Vertex v = axisVertex({x, y, 0.0f}, -1.0f - static_cast<float>(axis));
                // The tool values 100, 101 and 102 tell the label vertices of the three axes
                // apart.
                v.tool = 100.0f + static_cast<float>(axis);
                // Array drawing takes vertices in list order and needs no indices. Otherwise the
                // index must be taken before the push below.
                if (!arrayLines)
                    indexList.push_back(static_cast<std::uint32_t>(target.size()));
                target.push_back(v);
            }
        }
    }
    axisDirty = true;
}

} // namespace Controller
