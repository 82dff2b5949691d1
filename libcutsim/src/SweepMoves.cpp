/*
 * Works out what one move does to the stock and carries it out. BuildMoveFootprint picks the maps
 * for the move's tool and angle, chooses the start and end points and bounds the grid rows and
 * columns they can write. The milling functions then place those maps at one point or at evenly
 * spaced samples of a straight sweep, recording collisions before cutting at each position.
 * Row-limited and whole-grid forms share the same sampling, so a band of rows sees the same tool
 * positions as a full pass.
 */
#include "libcutsim/src/AngleKey.h"
#include "libcutsim/src/DexelOps.h"
#include "libcutsim/src/MapPlanning.h"
#include "libcutsim/src/SweepBatch.h"

#include <algorithm>
#include <cmath>

namespace cutsim {

namespace {

// The result points into the set itself, so it holds only as long as that entry stays in place. A
// missing tool and a missing angle both give null.
const Tool* findMap(const ToolMapSet& set, int toolNumber, int key)
{
    const auto tool = set.find(toolNumber);
    if (tool == set.end())
        return nullptr;
    const auto angle = tool->second.find(key);
    return angle == tool->second.end() ? nullptr : &angle->second;
}

// The part swept from s to e misses the stock box.
bool missesStock(const CompressVolume& volume, const Tool& part, const glm::vec3& s,
                 const glm::vec3& e)
{
    // Compares the box around the whole sweep with the stock box, and touching counts as reaching.
    // A part spanning -5 to 5 in X, swept from x = -20 to -8, reaches only -3 and misses a stock
    // that begins at 0. A diagonal sweep may pass this test without meeting any material.
    const DexelMap& m = part.map;
    return !(
        std::max(s.x, e.x) + m.maxX >= volume.minX && std::min(s.x, e.x) + m.minX <= volume.maxX &&
        std::max(s.y, e.y) + m.maxY >= volume.minY && std::min(s.y, e.y) + m.minY <= volume.maxY &&
        std::max(s.z, e.z) + part.zMax >= volume.stockZMin &&
        std::min(s.z, e.z) + part.zMin <= volume.stockZMax);
}

// floor of a grid coordinate, kept inside a range that int64 holds.
std::int64_t floorCell(double value)
{
    // Written as a negated comparison so that NaN lands here too; converting NaN or an
    // out-of-range double to an integer is undefined.
    if (!(value > -1e15))
        return static_cast<std::int64_t>(-1e15);
    if (value > 1e15)
        return static_cast<std::int64_t>(1e15);
    return static_cast<std::int64_t>(std::floor(value));
}

void recordParts(CompressVolume& volume, const CollisionParts& parts, const glm::vec3& position,
                 std::int64_t firstRow, std::int64_t endRow)
{
    // The index doubles as the CollisionKind, so the order of the array is also the order of
    // recording.
    for (int k = 0; k < kCollisionKindCount; ++k) {
        const Tool* part = parts[static_cast<std::size_t>(k)];
        if (part != nullptr)
            RecordCollisions(volume, *part, position, firstRow, endRow,
                             static_cast<CollisionKind>(k));
    }
}

// Calls visit(position) at every sample of the sweep.
template <typename Visit>
void forEachSample(const CompressVolume& volume, const glm::vec3& from, const glm::vec3& to,
                   Visit&& visit)
{
    const int samples = SweepSampleCount(from, to, volume.cellSize);
    const glm::vec3 d = to - from;
    // SweepSampleCount returns at least 2, so this divisor is never zero. The first sample has
    // fraction 0 and the last fraction 1; a sweep without length visits its point twice.
    const float last = static_cast<float>(samples - 1);
    for (int k = 0; k < samples; ++k)
        visit(from + d * (static_cast<float>(k) / last));
}

std::int64_t allRows(const CompressVolume& volume)
{
    return static_cast<std::int64_t>(volume.ny);
}

} // namespace

std::array<const Tool*, kCollisionKindCount> FindCollisionTools(const CompressData& data,
                                                                int toolNumber, int key)
{
    std::array<const Tool*, kCollisionKindCount> parts{};
    for (int k = 0; k < kCollisionKindCount; ++k)
        parts[static_cast<std::size_t>(k)] =
            findMap(data.collisionMaps[static_cast<std::size_t>(k)], toolNumber, key);
    return parts;
}

int SweepSampleCount(const glm::vec3& s, const glm::vec3& e, float cellSize)
{
    const glm::vec3 d = e - s;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Samples lie at most half a cell apart, with a floor on the step so that a tiny cell size
    // cannot divide by zero. A sweep of 10 with cell size 0.5 has steps of 0.25, so n is 40 and 41
    // samples are returned, both ends included.
    const float n = std::ceil(length / std::max(0.5f * cellSize, 0.0001f));
    // The negated test also sends a NaN length to the minimum of two samples.
    if (!(n >= 2.0f))
        return 2;
    // A sweep longer than the grid could ever show is still bounded.
    return n >= 1e8f ? 100000001 : static_cast<int>(n) + 1;
}

void ExtendFootprint(const CompressVolume& volume, MoveFootprint& fp, const Tool& tool)
{
    const DexelMap& map = tool.map;
    const glm::vec3& s = fp.start;
    const glm::vec3& e = fp.end;
    // Without a positive cell size no grid index can be formed, so the footprint stays as it was.
    if (!(volume.cellSize > 0.0f))
        return;
    const double inv = 1.0 / static_cast<double>(volume.cellSize);
    const double cell = map.cellSize;
    const auto ny = static_cast<std::int64_t>(volume.ny);
    const auto nx = static_cast<std::int64_t>(volume.nx);
    if (ny > 0 && map.ny > 0) {
        // Finds the grid row under the lowest map cell centre, hence the half cell, and then steps
        // one row down as margin. With grid origin 0, both cell sizes 1, map.minY -3, six map rows
        // and the tool at y = 10, lo is floor(7.5) = 7 and first is 6.
        const std::int64_t lo =
            floorCell((std::min(s.y, e.y) + map.minY + 0.5 * cell - volume.minY) * inv);
        const std::int64_t first = lo <= 0 ? 0 : std::min(lo - 1, ny);
        // The end is exclusive, so adding 2 gives one row of margin above the highest centre. In
        // the same example floor(12.5) + 2 is 14, which makes the rows [6,14).
        const std::int64_t hi =
            floorCell((std::max(s.y, e.y) + map.minY + (static_cast<double>(map.ny) - 0.5) * cell -
                       volume.minY) *
                      inv) +
            2;
        // A map wholly below the grid gives end == first, and one wholly above gives first == ny;
        // both are empty and leave the footprint unchanged.
        const std::int64_t end = hi < first ? first : std::min(hi, ny);
        if (first < end) {
            // Takes the union with what is already there, so that the cutter and the parts can be
            // added one after another.
            fp.firstRow = static_cast<std::int32_t>(std::min<std::int64_t>(fp.firstRow, first));
            fp.endRow = static_cast<std::int32_t>(std::max<std::int64_t>(fp.endRow, end));
        }
    }
    if (map.nx > 0) {
        const std::int64_t lo =
            floorCell((std::min(s.x, e.x) + map.minX + 0.5 * cell - volume.minX) * inv);
        const std::int64_t first = lo <= 0 ? 0 : std::min(lo - 1, nx);
        const std::int64_t hi =
            floorCell((std::max(s.x, e.x) + map.minX + (static_cast<double>(map.nx) - 0.5) * cell -
                       volume.minX) *
                      inv);
        // Columns get the same margin of one cell on either side; a sweep that ends left of the
        // grid comes out as an empty range.
        const std::int64_t end = hi < -2 ? 0 : std::min(hi + 2, nx);
        if (first < end) {
            fp.firstColumn =
                static_cast<std::int32_t>(std::min<std::int64_t>(fp.firstColumn, first));
            fp.endColumn = static_cast<std::int32_t>(std::max<std::int64_t>(fp.endColumn, end));
        }
    }
}

bool BuildMoveFootprint(const CompressData& data, std::size_t index, MoveFootprint& fp)
{
    // Reset first, so a move refused below leaves no map pointers behind from an earlier use of
    // the record.
    fp = MoveFootprint();
    if (index == 0 || index >= data.moves.size())
        return false;
    const CNCMove& prev = data.moves[index - 1];
    const CNCMove& cur = data.moves[index];
    // A sweep needs two points of the same tool, toolpath and kind of motion. Across a tool change
    // or a new toolpath the straight line between the points is not milled.
    if (prev.toolNumber <= 0 || cur.toolNumber <= 0 || prev.toolNumber != cur.toolNumber ||
        prev.toolpathNumber != cur.toolpathNumber || prev.rotaryToolpath != cur.rotaryToolpath)
        return false;
    const bool cutting = IsCuttingMove(cur);
    if (!cutting && cur.command != "G0")
        return false;
    const int key = angleKey(cur.a);
    // A laser move removes material only while it burns, and below it gets no collision parts. A
    // G0 move has no cutter but can still carry collision parts.
    if (cutting && (!cur.laserMode || cur.burns))
        fp.cutter = findMap(data.cutterMaps, cur.toolNumber, key);
    if (!cur.laserMode)
        fp.collisionParts = FindCollisionTools(data, cur.toolNumber, key);
    // Both the serial and the parallel road sweep from the previous point;
    // a move of a rotary toolpath is cut at its end only.
    fp.end = cur.position;
    fp.endPointOnly = cur.rotaryToolpath;
    // Equal start and end shrink the bounds below to the single place where the maps are set down.
    fp.start = fp.endPointOnly ? cur.position : prev.position;

    const CompressVolume& volume = data.volume;
    for (const Tool*& part : fp.collisionParts) {
        // Dropping a part here spares every sample of the sweep a collision pass that could find
        // nothing. The cutter is not tested this way; its reach is settled by the row bounds.
        if (part != nullptr && missesStock(volume, *part, fp.start, fp.end))
            part = nullptr;
    }
    // Starts from an inverted, empty range, which ExtendFootprint can widen by plain minimum and
    // maximum. If nothing reaches the grid, firstRow stays at ny and endRow at 0, and the result
    // is false.
    fp.firstRow = static_cast<std::int32_t>(volume.ny);
    fp.endRow = 0;
    fp.firstColumn = static_cast<std::int32_t>(volume.nx);
    fp.endColumn = 0;
    if (fp.cutter != nullptr)
        ExtendFootprint(volume, fp, *fp.cutter);
    for (const Tool* part : fp.collisionParts) {
        if (part != nullptr)
            ExtendFootprint(volume, fp, *part);
    }
    return fp.firstRow < fp.endRow;
}

void CutAtPoint(CompressVolume& volume, const Tool& cutter, const CollisionParts& parts,
                const glm::vec3& position)
{
    // Collisions come first so that they are recorded against the stock as it stands before this
    // stamp.
    recordParts(volume, parts, position, 0, allRows(volume));
    StampTool(volume, cutter, position);
}

void CollideAtPoint(CompressVolume& volume, const CollisionParts& parts, const glm::vec3& position)
{
    recordParts(volume, parts, position, 0, allRows(volume));
}

void SweepCut(CompressVolume& volume, const Tool& cutter, const CollisionParts& parts,
              const glm::vec3& from, const glm::vec3& to)
{
    SweepCutRows(volume, cutter, parts, from, to, 0, allRows(volume));
}

void SweepCollide(CompressVolume& volume, const CollisionParts& parts, const glm::vec3& from,
                  const glm::vec3& to)
{
    SweepCollideRows(volume, parts, from, to, 0, allRows(volume));
}

void SweepCutRows(CompressVolume& volume, const Tool& cutter, const CollisionParts& parts,
                  const glm::vec3& from, const glm::vec3& to, std::int64_t firstRow,
                  std::int64_t endRow)
{
    // Both steps belong in the same visit: at a given sample the parts meet stock already cut by
    // the earlier samples but not by this one. Two separate passes would record different
    // collisions.
    forEachSample(volume, from, to, [&](const glm::vec3& p) {
        recordParts(volume, parts, p, firstRow, endRow);
        StampToolRows(volume, cutter, p, firstRow, endRow);
    });
}

void SweepCollideRows(CompressVolume& volume, const CollisionParts& parts, const glm::vec3& from,
                      const glm::vec3& to, std::int64_t firstRow, std::int64_t endRow)
{
    forEachSample(volume, from, to,
                  [&](const glm::vec3& p) { recordParts(volume, parts, p, firstRow, endRow); });
}

void MillFootprintRows(CompressData& data, const MoveFootprint& fp, std::int64_t firstRow,
                       std::int64_t endRow)
{
    CompressVolume& volume = data.volume;
    // Makes the same choices as MillMove, limited to a band of rows. The two must stay in step, or
    // the stock would depend on whether a batch was milled in parallel.
    if (fp.endPointOnly) {
        recordParts(volume, fp.collisionParts, fp.end, firstRow, endRow);
        if (fp.cutter != nullptr)
            StampToolRows(volume, *fp.cutter, fp.end, firstRow, endRow);
    } else if (fp.cutter != nullptr) {
        SweepCutRows(volume, *fp.cutter, fp.collisionParts, fp.start, fp.end, firstRow, endRow);
    } else {
        SweepCollideRows(volume, fp.collisionParts, fp.start, fp.end, firstRow, endRow);
    }
}

void MillMove(CompressData& data, std::size_t index)
{
    MoveFootprint fp;
    // The result can be ignored: a move refused for its tool, toolpath or command leaves an empty
    // record, for which neither branch below runs.
    BuildMoveFootprint(data, index, fp);
    const bool anyPart = std::any_of(fp.collisionParts.begin(), fp.collisionParts.end(),
                                     [](const Tool* p) { return p != nullptr; });
    CompressVolume& volume = data.volume;
    // The cutter branch passes the parts along as well, so the collision-only branch is for moves
    // that remove nothing, such as a G0 whose shank may touch the stock.
    if (fp.cutter != nullptr) {
        if (fp.endPointOnly)
            CutAtPoint(volume, *fp.cutter, fp.collisionParts, fp.end);
        else
            SweepCut(volume, *fp.cutter, fp.collisionParts, fp.start, fp.end);
    } else if (anyPart) {
        if (fp.endPointOnly)
            CollideAtPoint(volume, fp.collisionParts, fp.end);
        else
            SweepCollide(volume, fp.collisionParts, fp.start, fp.end);
    }
}

} // namespace cutsim
