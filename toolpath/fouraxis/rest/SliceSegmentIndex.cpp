/*
 * Finds the finishing move closest to a point by a depth-first walk of a box tree with pruning.
 * The build picks the cutting moves, boxes them and takes the tree's order and nodes into the
 * index; the search then goes from a leaf through Order and Segments to the poses. Positions are
 * read from the caller's list at search time, so a list changed after the build would no longer
 * fit the boxes.
 */
#include "toolpath/fouraxis/rest/SliceSegmentIndex.h"

#include "geometry/MedianBoxTree.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

namespace Path4d {

namespace {

// Zero inside the box, otherwise no more than the distance to a move it encloses, which is what
// makes pruning valid. For x 0 to 10 and y 0 to 5, the point (13, 9) gives 9 + 16 = 25.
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
    // Strictly greater: a box at exactly the best distance may still hold a lower-numbered move
    // that wins the tie.
    if (best.Found && boxSquaredDistance(node, x, y) > best.SquaredDistance)
        return;
    if (node.Left >= 0) {
        // The nearer child goes first, so the best distance shrinks early and the other child is
        // more often skipped.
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
        // t stays 0 for a move with no length in the plane, such as one along z. On the move from
        // (0, 0) to (10, 0), the point (4, 3) gives t = 0.4 and squared distance 9.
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
        // Both ends have to be cuts on one slice: cut, cut, other, cut gives a single entry, with
        // Index 0.
        if (a.Slice != b.Slice || a.Motion != PoseMotion::Cut || b.Motion != PoseMotion::Cut)
            continue;
        SliceCuttingSegment s;
        s.Index = i - 1;
        s.MinX = std::min(a.ToolPosition.x, b.ToolPosition.x);
        s.MinY = std::min(a.ToolPosition.y, b.ToolPosition.y);
        s.MaxX = std::max(a.ToolPosition.x, b.ToolPosition.x);
        s.MaxY = std::max(a.ToolPosition.y, b.ToolPosition.y);
        index.Segments.push_back(s);
    }
    std::vector<geometry::MedianBox> boxes;
    boxes.reserve(index.Segments.size());
    // Both corners have z = 0, so height plays no part in the tree and the nodes need only x and
    // y.
    for (const SliceCuttingSegment& s : index.Segments)
        boxes.push_back({{s.MinX, s.MinY, 0.0f}, {s.MaxX, s.MaxY, 0.0f}});
    const geometry::MedianBoxTree tree(std::move(boxes),
                                       {12, geometry::MedianSplitAxis::NodeBox, true});
    index.Order = tree.order();
    index.Nodes.reserve(tree.nodes().size());
    for (const geometry::MedianBoxTreeNode& node : tree.nodes())
        index.Nodes.push_back({node.boxMin.x, node.boxMin.y, node.boxMax.x, node.boxMax.y,
                               node.first, node.end, node.left, node.right});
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
