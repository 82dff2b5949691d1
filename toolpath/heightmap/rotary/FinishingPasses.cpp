// The finishing passes over the first cylinder map: zigzag lines along the
// axis at fixed angles, or rings round it at fixed axial positions while
// the A axis keeps turning one way. Each cell puts the tool tip where the
// tool map says it may go along the cell's ray, on the axis where the ray
// meets no material.
#include "toolpath/heightmap/rotary/FinishingPasses.h"

#include "toolpath/heightmap/rotary/RotaryCells.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace fbvh::finishing {

namespace {

// How much deeper than both rings beside it the tip must go at a row
// between them for a ring of its own there: more than the map's own
// approximation, so that a gently concave face keeps its stride.
constexpr float kRingDip = 0.03f;

// One cell's vertex: its position, Z flag and the ray start it came from.
struct FinishingCell
{
    glm::vec3 position{0.0f};
    glm::vec3 start{0.0f};
    unsigned zFlag = 0;
    float degrees = 0.0f;
};

FinishingCell finishingCell(const FBVH& e, int column, int row, float depth)
{
    const rotary::RayCell c = rotary::rayCell(e, column, row);
    FinishingCell out;
    out.start = c.start;
    out.degrees = c.degrees;
    if (depth > 10000.0f) {
        out.position = glm::vec3(c.start.x, e.cylinderOrigin.y, e.cylinderOrigin.z);
    } else {
        // Never past the axis: a ray that crosses it without meeting the
        // part stops the tip there, on the part's far side it would cut.
        const auto axis = float(e.cylinderDiameter * 0.5);
        out.position = c.start + c.inward * std::min(depth, axis);
    }
    return out;
}

// The code of an angle within one turn; whole turns are added as integers
// so that late rings keep their thousandths.
int finishingCode(const FBVH& e, float degrees)
{
    return int(degrees * 1000.0f + float(e.angleBase));
}

// Appends the path's vertices, the extra first one included.
class FinishingRecorder
{
public:
    explicit FinishingRecorder(FBVH& e) : e_(e) {}

    void add(const FinishingCell& c, int code, double speed)
    {
        if (e_.pathVertex.empty())
            push(c.start, 0u, c.start, code, 1.0);
        push(c.position, c.zFlag, c.start, code, speed);
    }

private:
    void push(const glm::vec3& p, unsigned zFlag, const glm::vec3& start, int code, double speed)
    {
        e_.emplace_back_Data(0, p, 0.0, code, zFlag, start, speed, LocationIndex{});
    }

    FBVH& e_;
};

// The rows that hold material, within the map; false when none.
bool materialRows(const HeightMap<glm::vec3>& tool, int& minRow, int& maxRow)
{
    minRow = std::max(minRow, 0);
    maxRow = std::min(maxRow, tool.height - 1);
    return tool.width > 0 && minRow <= maxRow;
}

} // namespace

std::vector<int> passColumns(int columns, int stride)
{
    std::vector<int> out;
    if (columns < 1)
        return out;
    const int s = std::max(stride, 1);
    int j = 0;
    for (; j < columns; j += s)
        out.push_back(j);
    j = out.back();
    // The seam: one more pass on the last column unless it was just cut or
    // less than half a stride is left before it.
    const int half = (s + 1) / 2;
    if (j != columns - 1 && !(j + half > columns))
        out.push_back(columns - 1);
    return out;
}

void recordAlongAxis(FBVH& e, HeightMap<glm::vec3>& tool, int stride, int minRow, int maxRow)
{
    e.clearData();
    if (!materialRows(tool, minRow, maxRow))
        return;
    FinishingRecorder recorder(e);
    bool ascending = true;
    for (const int column : passColumns(tool.width, stride)) {
        for (int k = minRow; k <= maxRow; ++k) {
            const int row = ascending ? k : minRow + maxRow - k;
            const float depth = e.safePathGetPixelInt(tool, column, row, stride, 1).z;
            const FinishingCell c = finishingCell(e, column, row, depth);
            recorder.add(c, finishingCode(e, c.degrees), c.degrees == 0.0f ? 0.3 : 1.0);
        }
        ascending = !ascending;
    }
}

void recordAroundAxis(FBVH& e, HeightMap<glm::vec3>& tool, int stride, int minRow, int maxRow)
{
    e.clearData();
    if (!materialRows(tool, minRow, maxRow))
        return;
    const int s = std::max(stride, 1);
    const auto clampRow = [&](int r) { return std::max(minRow, std::min(r, maxRow)); };
    const auto direct = [&](int column, int row) {
        return e.safePathGetPixelInt(tool, column, row, 1, 0).z;
    };
    // One ring every stride from the last row down, and one more wherever
    // the tip goes deeper between two rings than at either: a groove
    // narrower than the stride that the cutter fits is not bridged.
    std::vector<int> rings;
    for (int r = tool.height - 1; r >= 0; r -= s)
        if (minRow - s < r && r < maxRow + s)
            rings.push_back(clampRow(r));
    // How deep the tip goes along a ray: never past the axis, where a ray
    // that meets nothing takes it.
    const auto axis = float(e.cylinderDiameter * 0.5);
    const auto depth = [&](int column, int row) { return std::min(direct(column, row), axis); };
    for (std::size_t k = 0; k + 1 < rings.size();) {
        const int high = rings[k], low = rings[k + 1];
        int deepest = -1;
        float most = kRingDip;
        for (int row = low + 1; row < high; ++row)
            for (int column = 0; column < tool.width; ++column) {
                const float dip =
                    depth(column, row) - std::max(depth(column, high), depth(column, low));
                if (dip > most) {
                    most = dip;
                    deepest = row;
                }
            }
        if (deepest < 0)
            ++k;
        else
            rings.insert(rings.begin() + std::ptrdiff_t(k) + 1, deepest);
    }
    FinishingRecorder recorder(e);
    for (std::size_t ring = 0; ring < rings.size(); ++ring) {
        const int row = rings[ring];
        const double speed = ring == 0 ? 0.3 : 1.0;
        const int turns = int(ring) * 360000;
        for (int column = 0; column < tool.width; ++column) {
            const FinishingCell c = finishingCell(e, column, row, direct(column, row));
            recorder.add(c, finishingCode(e, c.degrees) + turns, speed);
        }
        // Closing the ring one turn later, and moving along column 0 to the
        // next ring's row at that same angle.
        const FinishingCell closing = finishingCell(e, 0, row, direct(0, row));
        const int closed = finishingCode(e, closing.degrees) + turns + 360000;
        recorder.add(closing, closed, speed);
        if (e.pathVertex.size() >= 2 && row > minRow) {
            const int last = ring + 1 < rings.size() ? rings[ring + 1] : clampRow(row - s);
            for (int k = row; k >= last; --k)
                recorder.add(finishingCell(e, 0, k, direct(0, k)), closed, speed);
        }
    }
}

} // namespace fbvh::finishing
