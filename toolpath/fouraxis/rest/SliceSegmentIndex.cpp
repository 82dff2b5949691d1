#include "toolpath/fouraxis/rest/SliceSegmentIndex.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Path4d {

namespace {

std::int32_t buildSliceSegmentNodes(SliceSegmentIndex& index, std::uint64_t first,
                                    std::uint64_t end)
{
    const auto number = std::int32_t(index.Nodes.size());
    SliceSegmentNode node{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, first, end, -1, -1};
    for (std::uint64_t k = first; k < end; ++k) {
        const SliceCuttingSegment& s = index.Segments[index.Order[k]];
        node.MinX = std::min(node.MinX, s.MinX);
        node.MinY = std::min(node.MinY, s.MinY);
        node.MaxX = std::max(node.MaxX, s.MaxX);
        node.MaxY = std::max(node.MaxY, s.MaxY);
    }
    index.Nodes.push_back(node);
    if (end - first <= 12)
        return number;

    const bool alongY = (node.MaxY - node.MinY) > (node.MaxX - node.MinX);
    const std::uint64_t mid = first + (end - first) / 2;
    const auto& segments = index.Segments;
    std::nth_element(
        index.Order.begin() + std::ptrdiff_t(first), index.Order.begin() + std::ptrdiff_t(mid),
        index.Order.begin() + std::ptrdiff_t(end), [&](std::uint64_t a, std::uint64_t b) {
            // A NaN centre sorts as +infinity: the order must stay total, or
            // the selection may run past the range.
            const auto centre = [&](std::uint64_t i) {
                const float c = alongY ? segments[i].CentreY : segments[i].CentreX;
                return std::isnan(c) ? INFINITY : c;
            };
            const float ca = centre(a), cb = centre(b);
            return ca < cb || (ca == cb && a < b);
        });
    const std::int32_t left = buildSliceSegmentNodes(index, first, mid);
    const std::int32_t right = buildSliceSegmentNodes(index, mid, end);
    index.Nodes[std::size_t(number)].Left = left;
    index.Nodes[std::size_t(number)].Right = right;
    return number;
}

float boxSquaredDistance(const SliceSegmentNode& node, float x, float y)
{
    const float dx = x < node.MinX ? node.MinX - x : (x > node.MaxX ? x - node.MaxX : 0.0f);
    const float dy = y < node.MinY ? node.MinY - y : (y > node.MaxY ? y - node.MaxY : 0.0f);
    return dx * dx + dy * dy;
}

void searchNearestFinishing(const SliceSegmentIndex& index, std::int32_t number, float x, float y,
                            NearestFinishingSegmentResult& best)
{
    const SliceSegmentNode& node = index.Nodes[std::size_t(number)];
    if (best.Found && boxSquaredDistance(node, x, y) > best.SquaredDistance)
        return;
    if (node.Left >= 0) {
        const float left = boxSquaredDistance(index.Nodes[std::size_t(node.Left)], x, y);
        const float right = boxSquaredDistance(index.Nodes[std::size_t(node.Right)], x, y);
        const bool leftFirst = left <= right;
        searchNearestFinishing(index, leftFirst ? node.Left : node.Right, x, y, best);
        searchNearestFinishing(index, leftFirst ? node.Right : node.Left, x, y, best);
        return;
    }
    const std::vector<ToolPose>& poses = *index.Poses;
    for (std::uint64_t k = node.First; k < node.End; ++k) {
        const std::uint64_t c = index.Segments[index.Order[k]].Index;
        const glm::vec3& a = poses[c].ToolPosition;
        const glm::vec3& b = poses[c + 1].ToolPosition;
        const float abx = b.x - a.x, aby = b.y - a.y;
        const float squared = abx * abx + aby * aby;
        float t = 0.0f;
        if (squared > 1e-12f)
            t = std::clamp(((x - a.x) * abx + (y - a.y) * aby) / squared, 0.0f, 1.0f);
        const float ex = a.x + t * abx - x, ey = a.y + t * aby - y;
        const float distance = ex * ex + ey * ey;
        if (!best.Found || distance < best.SquaredDistance ||
            (distance == best.SquaredDistance && c < best.Segment))
            best = {true, c, t, distance};
    }
}

} // namespace

SliceSegmentIndex BuildSliceSegmentIndex(const std::vector<ToolPose>& finishing)
{
    SliceSegmentIndex index;
    index.Poses = &finishing;
    for (std::size_t i = 1; i < finishing.size(); ++i) {
        const ToolPose& a = finishing[i - 1];
        const ToolPose& b = finishing[i];
        if (a.Slice != b.Slice || a.Motion != PoseMotion::Cut || b.Motion != PoseMotion::Cut)
            continue;
        SliceCuttingSegment s;
        s.Index = i - 1;
        s.MinX = std::min(a.ToolPosition.x, b.ToolPosition.x);
        s.MinY = std::min(a.ToolPosition.y, b.ToolPosition.y);
        s.MaxX = std::max(a.ToolPosition.x, b.ToolPosition.x);
        s.MaxY = std::max(a.ToolPosition.y, b.ToolPosition.y);
        s.CentreX = (a.ToolPosition.x + b.ToolPosition.x) / 2.0f;
        s.CentreY = (a.ToolPosition.y + b.ToolPosition.y) / 2.0f;
        index.Segments.push_back(s);
    }
    const std::uint64_t n = index.Segments.size();
    index.Order.resize(n);
    for (std::uint64_t k = 0; k < n; ++k)
        index.Order[k] = k;
    if (n == 0)
        return index;
    index.Nodes.reserve(2 * n);
    buildSliceSegmentNodes(index, 0, n);
    return index;
}

NearestFinishingSegmentResult NearestFinishingSegment(const SliceSegmentIndex& index, float x,
                                                      float y)
{
    NearestFinishingSegmentResult best;
    if (!index.Nodes.empty() && index.Poses != nullptr)
        searchNearestFinishing(index, 0, x, y, best);
    return best;
}

} // namespace Path4d
