/*
 * Runs the voxel pipeline on the processor: cut cells with a tool, list surface voxels as points,
 * compact the pool, splat depths and smooth them. A cut goes from coarse to fine, first the cell
 * box against the tool's box, then each voxel of the cell's brick by its eight corners. Cells and
 * pool entries refer to each other by index, and cutCell and assembleSubcell keep the two sides in
 * step. The image steps share one convention, that a depth of 0 means nothing was drawn, so the
 * image has to be cleared before a new splat.
 */
#include "simulation/prototypes/VoxelKernelsCpu.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace voxel {

namespace {

// Written term by term in the kernels' order so both sides round alike.
int pointTest(const ToolModel& t, const glm::vec3& p, float r)
{
    // The point is taken relative to the tool position, which is the tip, and turned into the
    // tool's own frame, where the third axis runs along the shank.
    const float vx = p.x - t.position[0];
    const float vy = p.y - t.position[1];
    const float vz = p.z - t.position[2];
    const float dx = t.rotation[0] * vx + t.rotation[1] * vy + t.rotation[2] * vz;
    const float dy = t.rotation[3] * vx + t.rotation[4] * vy + t.rotation[5] * vz;
    float dz = t.rotation[6] * vx + t.rotation[7] * vy + t.rotation[8] * vz;
    // Lifting the origin by r puts it at the ball's centre, so one shifted dz serves both the ball
    // test and the shank test.
    dz -= r;
    const float rr = r * r;
    const float xy = dx * dx + dy * dy;
    // The comparisons are strict, so a point exactly on the surface counts as outside. With r = 0
    // neither test can succeed and every point is outside.
    if (xy + dz * dz < rr)
        return 0;
    // The shank starts at the ball's centre and ends at height above it, so the tool reaches r +
    // height from the tip.
    if (xy < rr && dz > 0.0f && dz < t.height)
        return 0;
    return 1;
}

glm::vec3 cellCorner(const float v[3], float scale)
{
    return glm::vec3(v[0] * scale, v[1] * scale, v[2] * scale);
}

// Steps 2 to 5 of the cell kernel for one tool.
void cutCell(std::vector<Cell>& cells, int i, float scale, const ToolModel& tool, PoolView pool)
{
    // Cell corners are stored in voxels, and scale turns them into the world units of the tool.
    Cell& cell = cells[i];
    const glm::vec3 cellmin = cellCorner(cell.min_pt, scale);
    const glm::vec3 cellmax = cellCorner(cell.max_pt, scale);
    // Leaving here, before a brick is claimed, keeps cells the tool cannot reach from using up the
    // pool.
    if (intersectToolBoxAndCellBox(tool, cellmin, cellmax) == 1)
        return;
    cell.cell_flag = kCellIntersected;
    // A cell gets its brick on the first cut that reaches it and keeps it for later cuts, so
    // earlier removals are not lost.
    if (cell.subcell_index == -1) {
        const int idx = (*pool.used)++;
        // When the pool is full the claim is undone. With capacity 40000 and 40000 in use, idx is
        // 40000, the counter goes back to 40000 and the cell stays marked as intersected with
        // index -1. Readers must therefore check the index as well as the flag; a later cut tries
        // again.
        if (idx >= pool.capacity) {
            --*pool.used;
            return;
        }
        // Both links are set together, because assembleSubcell finds the cell to repair through
        // binded_cell.
        pool.entries[idx].binded_cell = i;
        cell.subcell_index = idx;
    }
    subcellIntersect(tool, pool.entries[cell.subcell_index], cellmin, scale);
}

void emit(const Cell& cell, int x, int y, int z, float scale, Sphere* spheres, int maxN, int& count,
          bool& full)
{
    // The count rises even when the point does not fit, so it can end above maxN and must be
    // clamped before it is used as a number of stored points. The full flag belongs to one cell,
    // so each later cell with a surface voxel can add one more.
    const int n = count++;
    if (n >= maxN) {
        full = true;
        return;
    }
    Sphere& s = spheres[n];
    // The half moves the point to the middle of the voxel. With a minimum corner of 16, x = 3 and
    // scale 0.1 this gives 19.5 * 0.1 = 1.95. The fourth component stays 0.5 whatever the scale.
    s.center_radius[0] = (cell.min_pt[0] + (float(x) + 0.5f)) * scale;
    s.center_radius[1] = (cell.min_pt[1] + (float(y) + 0.5f)) * scale;
    s.center_radius[2] = (cell.min_pt[2] + (float(z) + 0.5f)) * scale;
    s.center_radius[3] = 0.5f;
}

} // namespace

int intersectPoint(const ToolModel& tool, const glm::vec3& p)
{
    return pointTest(tool, p, tool.radius);
}

int intersectPointSafe(const ToolModel& tool, const glm::vec3& p)
{
    // The smaller ball still rests on the tip, because pointTest lifts the origin by the reduced
    // radius too; it is not concentric with the full ball. A tool of radius 1 has no deep zone at
    // all.
    return pointTest(tool, p, tool.radius - 1.0f);
}

int intersectBox(const ToolModel& tool, const glm::vec3& a, const glm::vec3& b)
{
    int outside = 0;
    for (int c = 0; c < 8; ++c) {
        // The bits of c choose the corner: c = 5 takes b.x, a.y and b.z.
        const glm::vec3 p((c & 1) ? b.x : a.x, (c & 2) ? b.y : a.y, (c & 4) ? b.z : a.z);
        outside += intersectPoint(tool, p);
    }
    // Only the corners are tested, so a tool that enters a box without covering a corner still
    // gives 1.
    return outside == 8 ? 1 : outside == 0 ? 0 : 2;
}

int intersectToolBoxAndCellBox(const ToolModel& tool, const glm::vec3& minpt,
                               const glm::vec3& maxpt)
{
    // The tool's box spans the axis from the tip to the top of the shank, padded by the radius on
    // all sides. For radius 2, height 10 and an upright axis, z runs from 2 below the tip to 14
    // above it. The third column of inv_rotation is that axis in world space.
    const float top = tool.height + tool.radius;
    const float ex = tool.inv_rotation[2] * top;
    const float ey = tool.inv_rotation[5] * top;
    const float ez = tool.inv_rotation[8] * top;
    const float lo[3] = {std::min(0.0f, ex) - tool.radius + tool.position[0],
                         std::min(0.0f, ey) - tool.radius + tool.position[1],
                         std::min(0.0f, ez) - tool.radius + tool.position[2]};
    const float hi[3] = {std::max(0.0f, ex) + tool.radius + tool.position[0],
                         std::max(0.0f, ey) + tool.radius + tool.position[1],
                         std::max(0.0f, ez) + tool.radius + tool.position[2]};
    for (int k = 0; k < 3; ++k)
        if (hi[k] < minpt[k] || lo[k] > maxpt[k])
            return 1;
    return 2;
}

void subcellIntersect(const ToolModel& tool, MapCellPool& entry, const glm::vec3& cellmin,
                      float scale)
{
    std::uint32_t words[kBrickWords];
    // The brick is edited in a local copy and written back whole after the loops, as the kernel
    // does.
    std::memcpy(words, entry.subcell.data, sizeof(words));
    for (int z = 0; z < kBrickEdge; ++z)
        for (int y = 0; y < kBrickEdge; ++y)
            for (int x = 0; x < kBrickEdge; ++x) {
                const int index = voxelIndex(x, y, z);
                const std::uint32_t v = getVoxel(words, index);
                // Removed voxels stay removed; without this test a voxel outside the tool would be
                // written back as material.
                if (v == 0)
                    continue;
                const glm::vec3 pmin(cellmin.x + float(x) * scale, cellmin.y + float(y) * scale,
                                     cellmin.z + float(z) * scale);
                // A voxel whose minimum corner lies deep inside the tool keeps its stored value
                // and skips the eight corner tests.
                if (intersectPointSafe(tool, pmin) == 0)
                    continue;
                const glm::vec3 pmax(cellmin.x + float(x + 1) * scale,
                                     cellmin.y + float(y + 1) * scale,
                                     cellmin.z + float(z + 1) * scale);
                std::uint32_t r = static_cast<std::uint32_t>(intersectBox(tool, pmin, pmax));
                if (r == v)
                    continue;
                // A surface voxel that this tool position does not touch stays surface. Otherwise
                // the result 1 would turn it back into plain material and the face left by an
                // earlier cut would vanish. A result of 0 still removes it.
                if (v == 2 && r == 1)
                    r = 2;
                setVoxel(words, index, r);
            }
    std::memcpy(entry.subcell.data, words, sizeof(words));
}

void cellIntersection(std::vector<Cell>& cells, float scale, const ToolModel& tool, PoolView pool)
{
    for (int i = 0; i < static_cast<int>(cells.size()); ++i)
        if (cells[i].cell_flag != kCellEmpty)
            cutCell(cells, i, scale, tool, pool);
}

void cellIntersectionMultiple(std::vector<Cell>& cells, float scale, const ToolModel* tools,
                              int toolCount, PoolView pool)
{
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        if (cells[i].cell_flag == kCellEmpty)
            continue;
        // The tools form the inner loop, so bricks are claimed in cell order. The flag needs
        // checking only once per cell, since a cut never sets it to empty.
        for (int t = 0; t < toolCount; ++t)
            cutCell(cells, i, scale, tools[t], pool);
    }
}

void generateSpheres(bool coarse, const std::vector<Cell>& cells, const MapCellPool* pool,
                     float scale, Sphere* spheres, int maxN, int& count)
{
    for (const Cell& cell : cells) {
        // The index test covers cells that were marked while the pool was full.
        if (cell.cell_flag != kCellIntersected || cell.subcell_index == -1)
            continue;
        const MapCellPool& entry = pool[cell.subcell_index];
        if (entry.binded_cell == -1)
            continue;
        const std::uint32_t* words = entry.subcell.data;
        bool full = false;
        if (coarse) {
            // Looks at two opposite voxels of each 2 by 2 by 2 block and emits at most one point,
            // so a brick gives up to 512 points instead of 4096. The steps of two stop at 14,
            // which keeps the + 1 neighbours within the brick.
            for (int z = 0; z < kBrickEdge && !full; z += 2)
                for (int y = 0; y < kBrickEdge && !full; y += 2)
                    for (int x = 0; x < kBrickEdge && !full; x += 2) {
                        if (getVoxel(words, voxelIndex(x, y, z)) == 2)
                            emit(cell, x, y, z, scale, spheres, maxN, count, full);
                        else if (getVoxel(words, voxelIndex(x + 1, y + 1, z + 1)) == 2)
                            emit(cell, x + 1, y + 1, z + 1, scale, spheres, maxN, count, full);
                    }
        } else {
            for (int z = 0; z < kBrickEdge && !full; ++z)
                for (int y = 0; y < kBrickEdge && !full; ++y)
                    for (int x = 0; x < kBrickEdge && !full; ++x)
                        if (getVoxel(words, voxelIndex(x, y, z)) == 2)
                            emit(cell, x, y, z, scale, spheres, maxN, count, full);
        }
    }
}

void assembleSubcell(std::vector<Cell>& cells, PoolView pool)
{
    // Fills holes at the front with bound entries from the back. With bindings 5, -1, 8, -1, 9 the
    // entry of cell 9 moves to slot 1, the free slot 3 is passed over, and three entries remain in
    // use. Brick order is not kept.
    int end = *pool.used - 1;
    while (end >= 0 && pool.entries[end].binded_cell == -1)
        --end;
    if (end < 0) {
        *pool.used = 0;
        return;
    }
    for (int i = 0; i <= end; ++i) {
        if (pool.entries[i].binded_cell != -1)
            continue;
        pool.entries[i] = pool.entries[end];
        // The copied entry brings its binding along, so the cell it names can be pointed at the
        // new slot. This has to follow the copy, as the hole's own binding was -1.
        cells[pool.entries[i].binded_cell].subcell_index = i;
        // cutCell takes slots beyond the used count without clearing them, so the vacated entry is
        // reset to keep old cuts out of the next cell's brick.
        resetEntry(pool.entries[end]);
        --end;
        // Moves end back to a bound entry, so the next hole is never filled from another hole.
        while (end > i && pool.entries[end].binded_cell == -1) {
            resetEntry(pool.entries[end]);
            --end;
        }
    }
    *pool.used = end + 1;
}

void clearScreen(std::vector<float>& image)
{
    // sphereToDepth keeps the nearer depth, so values left from an earlier frame would hide
    // farther points of the next one.
    std::fill(image.begin(), image.end(), 0.0f);
}

void sphereToDepth(const float m[16], const Sphere* spheres, unsigned count,
                   std::vector<float>& depth, unsigned width, unsigned height)
{
    for (unsigned i = 0; i < count; ++i) {
        const float* c = spheres[i].center_radius;
        float clip[4];
        for (int r = 0; r < 4; ++r)
            clip[r] = m[r] * c[0] + m[4 + r] * c[1] + m[8 + r] * c[2] + m[12 + r];
        // After the division by the fourth component, -1 to 1 maps to the image width: 0.25 in an
        // image 800 wide lands on 500. Depth is mapped to 0 to 1 in the same way.
        const float sx = (clip[0] / clip[3] + 1.0f) * 0.5f * float(width);
        const float sy = (clip[1] / clip[3] + 1.0f) * 0.5f * float(height);
        const float d = (clip[2] / clip[3] + 1.0f) * 0.5f;
        // Each point covers a square of 9 by 9 pixels at a single depth. The stored radius and the
        // distance to the viewer do not change its size.
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const int px = static_cast<int>(sx) + dx;
                const int py = static_cast<int>(sy) + dy;
                if (px < 0 || py < 0 || px >= int(width) || py >= int(height))
                    continue;
                float& stored = depth[std::size_t(px) + std::size_t(py) * width];
                // A value below 0.00001 counts as an empty pixel, so the first splat is accepted
                // there even though it is larger.
                if (stored < 0.00001f || stored > d)
                    stored = d;
            }
    }
}

void smoothImage(const std::vector<float>& input, std::vector<float>& output, int width, int height,
                 int radius)
{
    // input and output must be different vectors, because this would wipe the image before it is
    // read.
    output.assign(input.size(), 0.0f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float sum = 0.0f, weights = 0.0f;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int px = x + dx, py = y + dy;
                    if (px < 0 || py < 0 || px >= width || py >= height)
                        continue;
                    const float v = input[std::size_t(px) + std::size_t(py) * width];
                    // Empty pixels add neither value nor weight, so the background does not pull
                    // the depths at an outline towards 0.
                    if (v == 0.0f)
                        continue;
                    // A Gaussian whose spread equals the radius. For radius 2 the offset (1, 1)
                    // weighs exp(-2 / 8), about 0.78, and the corner (2, 2) exp(-8 / 8), about
                    // 0.37.
                    const float w =
                        std::exp(-float(dx * dx + dy * dy) / (2.0f * float(radius * radius)));
                    sum += w * v;
                    weights += w;
                }
            output[std::size_t(x) + std::size_t(y) * width] = sum / weights;
        }
}

} // namespace voxel
