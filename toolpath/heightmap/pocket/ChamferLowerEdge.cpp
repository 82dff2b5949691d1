/*
 * Finds the bottom rim of a mesh's kept triangles and measures how far they spread from it. The
 * triangles are taken into the frame, their lowest height is found, the edges at that height are
 * collected once each and joined into chains, and the longest chain is returned. Points are
 * matched by distance, not by index, so triangles need not share vertices. The result is empty
 * when no triangle is kept or no edge qualifies.
 */
#include "toolpath/heightmap/pocket/ChamferLowerEdge.h"

#include "toolpath/heightmap/pocket/PocketFrame.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace PocketFrame {

namespace {

// Serves both as the height band around the lowest point and as the distance within which two
// points count as one.
constexpr float kSameHeight = 1e-3f;

bool samePoint(const glm::vec3& a, const glm::vec3& b)
{
    return glm::length(a - b) <= kSameHeight;
}

using Segment = std::pair<glm::vec3, glm::vec3>;

// Chains from `segments` (each used once), growing at both ends.
std::vector<std::vector<glm::vec3>> chainSegments(const std::vector<Segment>& segments)
{
    std::vector<bool> used(segments.size(), false);
    std::vector<std::vector<glm::vec3>> chains;
    for (std::size_t start = 0; start < segments.size(); ++start) {
        if (used[start])
            continue;
        used[start] = true;
        std::vector<glm::vec3> chain = {segments[start].first, segments[start].second};
        // Passes repeat until one attaches nothing, because a segment skipped early may fit a
        // later end. From A-B with C-D and B-C waiting, the first pass skips C-D and adds C, and
        // the second adds D.
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t i = 0; i < segments.size(); ++i) {
                if (used[i])
                    continue;
                const auto& [a, b] = segments[i];
                // The back is tried before the front, so the segment that closes a ring is
                // appended and the first point comes again at the end.
                if (samePoint(chain.back(), a))
                    chain.push_back(b);
                else if (samePoint(chain.back(), b))
                    chain.push_back(a);
                else if (samePoint(chain.front(), b))
                    chain.insert(chain.begin(), a);
                else if (samePoint(chain.front(), a))
                    chain.insert(chain.begin(), b);
                else
                    continue;
                used[i] = true;
                grew = true;
            }
        }
        chains.push_back(std::move(chain));
    }
    return chains;
}

float chainLength(const std::vector<glm::vec3>& chain)
{
    float length = 0.0f;
    for (std::size_t i = 1; i < chain.size(); ++i)
        length += glm::length(chain[i] - chain[i - 1]);
    return length;
}

// The farthest any of `points` lies from the chain, across the XY plane.
float farthestAcross(const std::vector<glm::vec3>& points, const std::vector<glm::vec3>& chain)
{
    float farthest = 0.0f;
    for (const glm::vec3& p : points) {
        const glm::vec2 q(p);
        // A single point has no segment to measure to, so it is measured directly. An empty chain
        // leaves infinity, which the finite test below skips, giving 0.
        float nearest = chain.size() == 1 ? glm::length(q - glm::vec2(chain.front()))
                                          : std::numeric_limits<float>::infinity();
        for (std::size_t i = 1; i < chain.size(); ++i) {
            const glm::vec2 a(chain[i - 1]);
            const glm::vec2 ab = glm::vec2(chain[i]) - a;
            const float length2 = glm::dot(ab, ab);
            // Clamping makes a point beyond a segment's end measure to that end: for (0,0)-(10,0)
            // and q = (13,4), u falls from 1.3 to 1 and the distance is 5. A segment without
            // length in plan would divide by zero, so its first point is used.
            const float u =
                length2 > 0.0f ? std::clamp(glm::dot(q - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
            nearest = std::min(nearest, glm::length(a + u * ab - q));
        }
        if (std::isfinite(nearest))
            farthest = std::max(farthest, nearest);
    }
    return farthest;
}

} // namespace

std::vector<glm::vec3> chamferLowerEdge(Mesh& mesh, const glm::mat4& worldToFrame,
                                        glm::AABB& worldBox, float* width)
{
    if (!carriesTriangles(&mesh))
        return {};
    // Must come before worldMatrix is read, here and in the loop below.
    mesh.syncTransform();
    const glm::mat4 toFrame = worldToFrame * mesh.worldMatrix;
    const std::vector<glm::vec3>& raw = mesh.geometry->position.data;
    const std::vector<uint32_t>& indices = mesh.geometry->indices.data;
    const TriangleFilter filter(&mesh);
    std::vector<glm::vec3> corners; // three per kept triangle, in the frame
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= raw.size() || b >= raw.size() || c >= raw.size() || !filter.keeps(a, b, c))
            continue;
        for (uint32_t v : {a, b, c}) {
            // The box only grows here, so it has to come in empty to hold these triangles alone.
            // It is in world coordinates while the corners are in the frame.
            worldBox.extend(glm::vec3(mesh.worldMatrix * glm::vec4(raw[v], 1.0f)));
            corners.emplace_back(toFrame * glm::vec4(raw[v], 1.0f));
        }
    }
    if (corners.empty())
        return {};
    float low = corners.front().z;
    for (const glm::vec3& p : corners)
        low = std::min(low, p.z);
    const auto atLow = [low](const glm::vec3& p) { return std::fabs(p.z - low) <= kSameHeight; };

    std::vector<Segment> segments;
    for (std::size_t t = 0; t + 2 < corners.size(); t += 3) {
        const glm::vec3* p = &corners[t];
        // A triangle lying wholly at the bottom would add its inner edges. Its border with a
        // rising triangle is still found from that other triangle.
        if (atLow(p[0]) && atLow(p[1]) && atLow(p[2]))
            continue;
        for (int k = 0; k < 3; ++k) {
            const glm::vec3& a = p[k];
            const glm::vec3& b = p[(k + 1) % 3];
            if (!atLow(a) || !atLow(b) || samePoint(a, b))
                continue;
            // Two rising triangles can share a bottom edge, usually in opposite directions. Kept
            // twice, it would make the chain double back.
            const bool known = std::any_of(segments.begin(), segments.end(), [&](const Segment& s) {
                return (samePoint(s.first, a) && samePoint(s.second, b)) ||
                       (samePoint(s.first, b) && samePoint(s.second, a));
            });
            if (!known)
                segments.emplace_back(a, b);
        }
    }
    std::vector<glm::vec3> longest;
    // The strict comparison keeps the earlier chain when two are equally long.
    for (std::vector<glm::vec3>& chain : chainSegments(segments))
        if (chainLength(chain) > chainLength(longest))
            longest = std::move(chain);
    // The points may differ in height by up to the tolerance, so they are levelled to the lowest.
    for (glm::vec3& p : longest)
        p.z = low;
    // Without an edge the width is left as the caller set it.
    if (width && !longest.empty())
        *width = farthestAcross(corners, longest);
    return longest;
}

} // namespace PocketFrame
