// The visibility classification of face patches.

#include "toolpath/slicing/shell/VisibleShellClassify.h"

#include "toolpath/slicing/shell/VisibleShellBuilder.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// Decides for each patch whether it belongs to the visible shell. The mean normal sorts patches
// into up-facing, down-facing and steep ones; up-facing patches must then pass ray tests, while
// steep ones are judged mainly by height. visibleFlags first derives the height levels from all
// patches, then takes one sample point per patch and asks Exposure, which casts through
// VisibleShellBuilder::CastRay. The measures must come from measure() on the same patch list,
// because both are indexed by the same position.
constexpr float kLargest = 3.40282347e38f;

// Horizontal probe directions; 0.707 rather than 1/sqrt(2): the rays are
// normalised before use, only the directions matter.
constexpr std::array<std::array<float, 2>, 8> kSideDirections = {{{1.0f, 0.0f},
                                                                  {-1.0f, 0.0f},
                                                                  {0.0f, 1.0f},
                                                                  {0.0f, -1.0f},
                                                                  {0.707f, 0.707f},
                                                                  {-0.707f, 0.707f},
                                                                  {0.707f, -0.707f},
                                                                  {-0.707f, -0.707f}}};

// Z levels of the whole patch list: the lowest and highest vertex, and in `base` the highest
// vertex of the down-facing patches. A part from 0 to 20 whose underside lies at 0 has base 0; a
// further down-facing patch at 8 lifts base to 8.
struct Heights
{
    float floor = 0.0f;
    float top = 0.0f;
    float base = 0.0f;
};

Heights heightsOf(const std::vector<TriangleData>& patches,
                  const std::vector<VisibleShellClassify::PatchMeasure>& measures)
{
    Heights h;
    float lowest = kLargest, highest = -kLargest, downTop = -kLargest;
    for (std::size_t i = 0; i < patches.size(); ++i) {
        for (const glm::vec3& v : patches[i].vertices) {
            lowest = std::min(lowest, v.z);
            highest = std::max(highest, v.z);
            if (measures[i].nz < -0.3f && !patches[i].indices.empty())
                downTop = std::max(downTop, v.z);
        }
    }
    if (lowest > highest) // no vertex at all: nothing will be visible
        return h;
    h.floor = lowest;
    h.top = highest;
    // `downTop` is still at its start value when no patch faces down; the lowest vertex then
    // serves as base.
    h.base = downTop < -1.70141173e38f ? lowest : downTop;
    return h;
}

// Whether the point lies over or under a triangle of the patch, seen from
// above (triangles without area in XY, such as walls, cover nothing).
bool coversInPlan(const TriangleData& patch, const glm::vec3& p)
{
    const std::size_t count = patch.vertices.size();
    for (std::size_t k = 0; k + 2 < patch.indices.size(); k += 3) {
        const uint32_t a = patch.indices[k], b = patch.indices[k + 1], c = patch.indices[k + 2];
        if (a >= count || b >= count || c >= count)
            continue;
        const glm::vec2 va(patch.vertices[a]), vb(patch.vertices[b]), vc(patch.vertices[c]);
        // Twice the signed area of u, v, q: positive when q lies left of the line from u to v.
        const auto side = [](const glm::vec2& u, const glm::vec2& v, const glm::vec2& q) {
            return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x);
        };
        const float area = side(va, vb, vc);
        if (std::fabs(area) <= 1e-12f)
            continue;
        const glm::vec2 q(p);
        // Multiplying by `area` cancels the winding, so one sign test serves both. For (0, 0), (1,
        // 0), (0, 1) and q (0.25, 0.25) the values are 0.25, 0.5 and 0.25; a point on an edge
        // gives a 0 and counts as covered.
        const float s0 = side(va, vb, q) * area, s1 = side(vb, vc, q) * area,
                    s2 = side(vc, va, q) * area;
        if (s0 >= 0.0f && s1 >= 0.0f && s2 >= 0.0f)
            return true;
    }
    return false;
}

// The point to cast a patch's rays from: the mean of its vertices, unless
// that lies beside the patch in plan (over the hole of a ring-shaped face,
// where the ray from above meets the pocket instead); then the centre of
// its largest triangle.
glm::vec3 sampleOf(const TriangleData& patch)
{
    glm::vec3 sum(0.0f);
    for (const glm::vec3& v : patch.vertices)
        sum += v;
    // Needs at least one vertex; visibleFlags skips patches without any before it gets here.
    const glm::vec3 mean = sum / float(patch.vertices.size());
    bool flat = false;
    float largest = 0.0f;
    glm::vec3 best = mean;
    const std::size_t count = patch.vertices.size();
    for (std::size_t k = 0; k + 2 < patch.indices.size(); k += 3) {
        const uint32_t a = patch.indices[k], b = patch.indices[k + 1], c = patch.indices[k + 2];
        if (a >= count || b >= count || c >= count)
            continue;
        const glm::vec3 &va = patch.vertices[a], &vb = patch.vertices[b], &vc = patch.vertices[c];
        const glm::vec3 normal = glm::cross(vb - va, vc - va);
        flat = flat || std::fabs(normal.z) > 1e-12f;
        const float area = glm::length(normal);
        if (area > largest) {
            largest = area;
            best = (va + vb + vc) / 3.0f;
        }
    }
    // A patch of upright triangles covers nothing in plan, so it keeps its mean rather than
    // failing the cover test.
    return !flat || coversInPlan(patch, mean) ? mean : best;
}

// Ray tests against the whole patch list for one visibleFlags run. It holds references, so the
// patches, measures and heights must outlive it.
class Exposure
{
public:
    Exposure(const std::vector<TriangleData>& patches,
             const std::vector<VisibleShellClassify::PatchMeasure>& measures, const Heights& h)
        : patches_(patches), measures_(measures), h_(h)
    {
    }

    // At most two of the eight horizontal rays from just above the centre
    // meet another, steep patch first.
    bool sides(int32_t i, const glm::vec3& c) const
    {
        int blocked = 0;
        for (const auto& d : kSideDirections) {
            const float length = std::sqrt(d[0] * d[0] + d[1] * d[1]);
            if (double(length) < 1e-9)
                continue;
            int32_t hit = -1;
            // Lifted and pushed out by about 0.01, so that a ray over a level patch does not run
            // in its plane.
            const glm::vec3 origin(c.x + 0.01f * d[0], c.y + 0.01f * d[1], c.z + 0.01f);
            // Each ray counts its nearest hit alone. On a pocket floor walled all round by other
            // patches, +X, -X and +Y are blocked, and the third ends the loop.
            if (cast(origin, glm::vec3(d[0] / length, d[1] / length, 0.0f), hit) && hit != i &&
                std::fabs(measures_[std::size_t(hit)].nz) < 0.7f && ++blocked > 2)
                return false;
        }
        return true;
    }
    // The ray straight down from above everything meets this patch first.
    bool top(int32_t i, const glm::vec3& c) const
    {
        int32_t hit = -1;
        cast(glm::vec3(c.x, c.y, h_.top + 10.0f), glm::vec3(0.0f, 0.0f, -1.0f), hit);
        // A miss leaves -1, which never equals `i`, so the result of cast can be ignored.
        return hit == i;
    }
    // The ray straight up from below everything meets anything else first.
    bool bottom(int32_t i, const glm::vec3& c) const
    {
        int32_t hit = -1;
        cast(glm::vec3(c.x, c.y, h_.floor - 10.0f), glm::vec3(0.0f, 0.0f, 1.0f), hit);
        // A miss leaves -1 and so counts as true.
        return hit != i;
    }

private:
    bool cast(const glm::vec3& origin, const glm::vec3& direction, int32_t& hit) const
    {
        return VisibleShellBuilder::CastRay(origin, direction, patches_.begin(), patches_.end(),
                                            hit);
    }

    const std::vector<TriangleData>& patches_;
    const std::vector<VisibleShellClassify::PatchMeasure>& measures_;
    const Heights& h_;
};

} // namespace

namespace VisibleShellClassify {

std::vector<PatchMeasure> measure(const std::vector<TriangleData>& patches)
{
    std::vector<PatchMeasure> measures(patches.size());
    for (std::size_t i = 0; i < patches.size(); ++i) {
        PatchMeasure& m = measures[i];
        const std::vector<glm::vec3>& vertices = patches[i].vertices;
        if (!vertices.empty()) {
            m.lo = kLargest;
            m.hi = -kLargest;
            for (const glm::vec3& v : vertices) {
                m.lo = std::min(m.lo, v.z);
                m.hi = std::max(m.hi, v.z);
            }
        }
        m.nz = VisibleShellBuilder::AverageNormalZ(patches[i]);
    }
    return measures;
}

float floorHeight(const std::vector<TriangleData>& patches)
{
    float lowest = kLargest;
    bool any = false;
    for (const TriangleData& patch : patches)
        for (const glm::vec3& v : patch.vertices) {
            lowest = std::min(lowest, v.z);
            any = true;
        }
    return any ? lowest : 0.0f;
}

std::vector<bool> visibleFlags(const std::vector<TriangleData>& patches,
                               const std::vector<PatchMeasure>& measures)
{
    std::vector<bool> visible(patches.size(), false);
    const Heights h = heightsOf(patches, measures);
    const float span = h.top - h.base;
    // With base 0 and top 20 the span is 20, so the top band starts at 20 - 1 = 19 and level35 is
    // 7. The 0.1 minimum takes over for spans under 2.
    const float topBand = h.top - std::max(0.1f, 0.05f * span);
    const float level35 = h.base + 0.35f * span;
    const Exposure exposure(patches, measures, h);

    const int32_t count = int32_t(patches.size());
    for (int32_t i = 0; i < count; ++i) {
        const TriangleData& patch = patches[std::size_t(i)];
        if (patch.vertices.empty() || patch.indices.empty())
            continue;
        const PatchMeasure& m = measures[std::size_t(i)];
        const glm::vec3 c = sampleOf(patch);
        bool keep = false;
        if (m.nz < -0.3f)
            keep = false; // the underside
        else if (m.nz > 0.3f && m.hi < topBand)
            keep = exposure.sides(i, c) && exposure.top(i, c) && m.hi >= level35;
        else if (m.nz > 0.3f)
            keep = exposure.top(i, c) && exposure.sides(i, c);
        else if (m.hi > h.base + 0.001f)
            keep = true;
        else
            keep = exposure.bottom(i, c) && m.lo >= h.base - 0.001f;
        visible[std::size_t(i)] = keep;
    }
    return visible;
}

} // namespace VisibleShellClassify
