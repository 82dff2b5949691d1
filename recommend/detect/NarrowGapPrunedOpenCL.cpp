// The pruned narrowest-gap search on an OpenCL device: one work-item a
// probe group walks a box tree of the segments, nearer child first, and
// skips every node whose distance from the group's box cannot beat the
// smallest counted value found so far by any work-item. The pairs it
// measures are measured as the processor's pruned form measures them, and
// no pair that could hold the smallest counted value is skipped, so the
// value is the processor's.
#include "recommend/detect/DetectOpenCL.h"
#include "recommend/detect/NarrowGapDeviceKeys.h"
#include "recommend/detect/NarrowGapProcessor.h"
#include "recommend/detect/NarrowGapSearch.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace detect {

namespace {

// The bounds are worked in float (a device may have no double): the slack
// covers the rounding of the box gaps, of their squares' sum and of the
// device's square root as well as that of the measured distance, each a
// few units of the last place of the largest coordinate; the square is
// then taken a little smaller.
const char* const kPrunedNarrowDistSource = R"CLC(
typedef struct { float x0, y0, z0, x1, y1, z1; } GapBox;

bool groupInCube(GapBox g, float bx0, float by0, float bz0, float bx1, float by1, float bz1,
                 float extent)
{
    return g.x0 + extent >= bx0 && g.x1 - extent <= bx1 && g.y0 + extent >= by0 &&
           g.y1 - extent <= by1 && g.z0 + extent >= bz0 && g.z1 - extent <= bz1;
}

float lowerSquared(GapBox g, float bx0, float by0, float bz0, float bx1, float by1, float bz1,
                   float slack)
{
    float gx = fmax(fmax(0.0f, bx0 - g.x1), g.x0 - bx1);
    float gy = fmax(fmax(0.0f, by0 - g.y1), g.y0 - by1);
    float gz = fmax(fmax(0.0f, bz0 - g.z1), g.z0 - bz1);
    float d = sqrt(gx * gx + gy * gy + gz * gz) - slack;
    return d > 0.0f ? d * d * (1.0f - 1e-5f) : 0.0f;
}

// The node's bound, +inf when some probe of the group misses the cube.
float nodeLower(GapBox g, __global const float* nodeBoxes, int node, float extent, float slack)
{
    __global const float* b = nodeBoxes + 6 * node;
    if (!groupInCube(g, b[0], b[1], b[2], b[3], b[4], b[5], extent))
        return INFINITY;
    return lowerSquared(g, b[0], b[1], b[2], b[3], b[4], b[5], slack);
}

float squaredDistance(Point_LineIndex_CL p, LineData_CL s, bool facingOnly)
{
    float abx = s.b.x - s.a.x, aby = s.b.y - s.a.y, abz = s.b.z - s.a.z;
    float length2 = abx * abx + aby * aby + abz * abz;
    float apx = p.x - s.a.x, apy = p.y - s.a.y, apz = p.z - s.a.z;
    float t = length2 > 0.0f ? (apx * abx + apy * aby + apz * abz) / length2 : 0.0f;
    if (facingOnly && (t < 0.0f || t > 1.0f))
        return INFINITY;
    t = fmin(fmax(t, 0.0f), 1.0f);
    float dx = apx - t * abx, dy = apy - t * aby, dz = apz - t * abz;
    return dx * dx + dy * dy + dz * dz;
}

__kernel void calcNarrowDistPruned(__global const Point_LineIndex_CL* points,
                                   __global const int* groupStarts,
                                   __global const float* groupBoxes, int groupCount,
                                   __global const float* nodeBoxes,
                                   __global const int* nodeLinks,
                                   __global const LineData_CL* lines, float extent,
                                   float threshold, float slack, volatile __global uint* bestKey)
{
    int gi = get_global_id(0);
    if (gi >= groupCount)
        return;
    int first = groupStarts[gi], last = groupStarts[gi + 1];
    Point_LineIndex_CL head = points[first];
    __global const float* gb = groupBoxes + 6 * gi;
    GapBox g = {gb[0], gb[1], gb[2], gb[3], gb[4], gb[5]};
    float found = INFINITY;
    // Median splits: no path is deeper than the bits of a count, and the
    // stack holds at most one more entry than the path it is on.
    int stack[130];
    int size = 0;
    stack[size++] = 0;
    while (size > 0) {
        int node = stack[--size];
        float bound = fmin(found, fromOrderKey(*bestKey));
        if (nodeLower(g, nodeBoxes, node, extent, slack) > bound)
            continue;
        int left = nodeLinks[4 * node], right = nodeLinks[4 * node + 1];
        if (left >= 0) {
            float dl = nodeLower(g, nodeBoxes, left, extent, slack);
            float dr = nodeLower(g, nodeBoxes, right, extent, slack);
            stack[size++] = dl <= dr ? right : left; // popped after the nearer
            stack[size++] = dl <= dr ? left : right;
            continue;
        }
        for (int slot = nodeLinks[4 * node + 2]; slot < nodeLinks[4 * node + 3]; ++slot) {
            LineData_CL s = lines[slot];
            float bx0 = fmin(s.a.x, s.b.x), by0 = fmin(s.a.y, s.b.y), bz0 = fmin(s.a.z, s.b.z);
            float bx1 = fmax(s.a.x, s.b.x), by1 = fmax(s.a.y, s.b.y), bz1 = fmax(s.a.z, s.b.z);
            if (s.line_index == head.line_index ||
                !groupInCube(g, bx0, by0, bz0, bx1, by1, bz1, extent) ||
                lowerSquared(g, bx0, by0, bz0, bx1, by1, bz1, slack) >
                    fmin(found, fromOrderKey(*bestKey)))
                continue;
            bool facingOnly =
                head.line_index >= s.a.line_index && head.line_index <= s.b.line_index;
            float m = INFINITY;
            for (int i = first; i < last && m > threshold; ++i) {
                float v = squaredDistance(points[i], s, facingOnly);
                m = v < m ? v : m;
            }
            if (m > threshold && m < found) {
                found = m;
                atomic_min(bestKey, orderKey(m));
            }
        }
    }
}
)CLC";

// Counts and offsets the kernel reads as int.
bool fitsInt(size_t count)
{
    // The comparison is strict, so an accepted count, and every index or end offset up to it,
    // converts to a 32-bit int without wrapping.
    return count < size_t(std::numeric_limits<std::int32_t>::max());
}

} // namespace

// Flattens the probe groups and the segment tree into plain arrays, launches the kernel once over
// the groups and reads back a single key. That key is the only thing the work-items share: a value
// found by one tightens the bound of the others, so the number of nodes visited can vary with
// timing while the result does not. Empty or oversized input returns false with deviceError set,
// before anything is opened on the device.
bool prunedGapSearchOpenCL(const std::vector<Point_LineIndex_CL>& probes,
                           const std::vector<LineData_CL>& segments, float extent, float threshold,
                           float magnitude, GapSearchResult& result)
{
    const std::vector<ProbeGroup> groups = probeGroups(probes);
    const geometry::MedianBoxTree tree(segmentBoxes(segments), {});
    const std::vector<geometry::MedianBoxTreeNode>& nodes = tree.nodes();
    // A work-item reads the first probe of its group and starts its walk at node 0, so the kernel
    // needs at least one group and one node to exist.
    if (groups.empty() || nodes.empty()) {
        result.deviceError = "no probes or no segments";
        return false;
    }
    // The kernel works out 6 * node in int to find a node's box, the largest offset it takes into
    // the node arrays; the 4 * node of the links is then covered too. The limit is therefore
    // 357913941 nodes, since 6 times that is 2147483646, just under the int maximum. The probe and
    // segment checks cover the group starts and the leaf slot ranges.
    if (!fitsInt(probes.size()) || !fitsInt(segments.size()) || !fitsInt(6 * nodes.size())) {
        result.deviceError = "too many probes or segments for the device search";
        return false;
    }
    std::vector<std::int32_t> starts;
    std::vector<float> groupBoxes;
    starts.reserve(groups.size() + 1);
    groupBoxes.reserve(6 * groups.size());
    for (const ProbeGroup& g : groups) {
        // Only the start of each group is sent. The kernel takes the next entry as the end, which
        // relies on the groups following one another without holes.
        starts.push_back(static_cast<std::int32_t>(g.first));
        // Lowest corner first, then highest, six floats a group: the kernel fills its GapBox from
        // them by position, so the order must not change.
        groupBoxes.insert(groupBoxes.end(), {g.min.x, g.min.y, g.min.z, g.max.x, g.max.y, g.max.z});
    }
    // The closing entry gives the last group its end, so there is one more start than there are
    // groups. Groups of 3, 2 and 4 probes give 0, 3, 5, 9, and the last work-item reads probes 5
    // to 8.
    starts.push_back(static_cast<std::int32_t>(probes.size()));
    std::vector<float> nodeBoxes;
    std::vector<std::int32_t> nodeLinks;
    nodeBoxes.reserve(6 * nodes.size());
    nodeLinks.reserve(4 * nodes.size());
    for (const geometry::MedianBoxTreeNode& n : nodes) {
        nodeBoxes.insert(nodeBoxes.end(),
                         {n.boxMin.x, n.boxMin.y, n.boxMin.z, n.boxMax.x, n.boxMax.y, n.boxMax.z});
        // Four ints a node: the two children, then the half-open slot range. The kernel takes a
        // node with a negative left child as a leaf and only then reads the range, which counts
        // places in the tree's order and not in the caller's segment list.
        nodeLinks.insert(nodeLinks.end(), {n.left, n.right, static_cast<std::int32_t>(n.first),
                                           static_cast<std::int32_t>(n.end)});
    }
    // The segments in the tree's leaf order, so that a leaf's lie together.
    std::vector<LineData_CL> slotSegments;
    slotSegments.reserve(segments.size());
    // The kernel uses a leaf's slots directly as indices into this array, so the copy has to
    // follow tree.order() exactly; in the caller's order a leaf would measure segments that lie
    // outside its box. The order need not be undone afterwards, as only a distance comes back and
    // not the segment it belongs to.
    for (const std::uint64_t k : tree.order())
        slotSegments.push_back(segments[static_cast<size_t>(k)]);

    ClKernelRun run;
    const int groupCount = static_cast<int>(groups.size());
    // The kernel takes the slack off a box distance before squaring it. At a magnitude of 1000 the
    // slack is 0.008, so a box gap of 2 is bounded as 1.992 squared, about 3.968, instead of 4. A
    // larger slack only costs extra visits; one too small could skip the node that holds the
    // smallest value.
    const float slack = 8e-6f * magnitude;
    // The kernel lowers the best value with an integer atomic_min, so floats are compared through
    // unsigned keys. Starting from the key of +inf lets the first counted value replace it, and
    // leaves it unchanged when no pair counts.
    const std::uint32_t none = gapOrderKey(std::numeric_limits<float>::infinity());
    // The records source has to be passed along, since the kernel source uses its record types and
    // key functions without defining them. A probe buffer is asked for only once the kernel has
    // opened; otherwise -1 takes the place of its number. The calls that follow are not checked
    // one by one, and readGapResult decides the outcome at the end.
    const int pointsBuffer =
        run.open({kGapDeviceRecordsSource, kPrunedNarrowDistSource}, "calcNarrowDistPruned")
            ? run.buffer(probes.size() * sizeof(Point_LineIndex_CL), false)
            : -1;
    const int startsBuffer = run.buffer(starts.size() * sizeof(std::int32_t), false);
    const int groupBoxesBuffer = run.buffer(groupBoxes.size() * sizeof(float), false);
    const int nodeBoxesBuffer = run.buffer(nodeBoxes.size() * sizeof(float), false);
    const int nodeLinksBuffer = run.buffer(nodeLinks.size() * sizeof(std::int32_t), false);
    const int linesBuffer = run.buffer(slotSegments.size() * sizeof(LineData_CL), false);
    const int bestBuffer = run.buffer(sizeof(std::uint32_t), false);
    // Probes and segments go over as raw bytes, so any change to their structs must be matched in
    // the kernel's records; the size assertions beside the structs catch a changed size but not
    // swapped fields.
    run.write(pointsBuffer, probes.data(), probes.size() * sizeof(Point_LineIndex_CL));
    run.write(startsBuffer, starts.data(), starts.size() * sizeof(std::int32_t));
    run.write(groupBoxesBuffer, groupBoxes.data(), groupBoxes.size() * sizeof(float));
    run.write(nodeBoxesBuffer, nodeBoxes.data(), nodeBoxes.size() * sizeof(float));
    run.write(nodeLinksBuffer, nodeLinks.data(), nodeLinks.size() * sizeof(std::int32_t));
    run.write(linesBuffer, slotSegments.data(), slotSegments.size() * sizeof(LineData_CL));
    run.write(bestBuffer, &none, sizeof(none));
    // The numbers are positions in the kernel's parameter list. Arguments 3, 7, 8 and 9 are plain
    // values, and their host types must keep the size of the kernel's int and float.
    run.argBuffer(0, pointsBuffer);
    run.argBuffer(1, startsBuffer);
    run.argBuffer(2, groupBoxesBuffer);
    run.arg(3, &groupCount, sizeof(groupCount));
    run.argBuffer(4, nodeBoxesBuffer);
    run.argBuffer(5, nodeLinksBuffer);
    run.argBuffer(6, linesBuffer);
    run.arg(7, &extent, sizeof(extent));
    run.arg(8, &threshold, sizeof(threshold));
    run.arg(9, &slack, sizeof(slack));
    run.argBuffer(10, bestBuffer);
    // One work-item a group; the kernel also returns at once for an id at or past groupCount.
    const size_t global[1] = {groups.size()};
    run.run(1, global);
    return readGapResult(run, bestBuffer, result);
}

} // namespace detect
