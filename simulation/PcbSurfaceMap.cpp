/*
 * Turns straight tool moves into marked cells of the top-face byte map. markPcbMove keeps the
 * stretch where the tip lies between the face and one flute length below it, markSegment halves
 * that stretch until the tool's radius at the face hardly changes, and markCapsule sets the cells
 * it sweeps. Only a move's positions are read, not its orientations. Marking only turns cells to
 * 1, so the order of moves does not matter between two clears.
 */
#include "simulation/PcbSurfaceMap.h"

#include "geometry/ToolGeometry.h"

#include <algorithm>
#include <cmath>

namespace tridexel {

namespace {

// A face depth along the move: the part of the move and its tip depth below
// the top face at both ends.
struct PcbSegment
{
    double xA, yA, dA;
    double xB, yB, dB;
};

// Kinds 0 and 1 trade numbers between the two tool types, the others pass through. Outside kinds 2
// and 3 the tip is as wide as the shank.
ToolGeometry pcbToolGeometry(const MillingTool& tool)
{
    const bool tapered = tool.kind == 2 || tool.kind == 3;
    ToolGeometry g;
    g.kind = tool.kind == 0 ? 1 : tool.kind == 1 ? 0 : tool.kind;
    g.variant = tool.kind == 2 && tool.angleFromCornerRadius ? 2 : 1;
    g.tipDiameter = 2.0 * (tapered ? tool.tipRadius : tool.radius);
    g.shankDiameter = 2.0 * tool.radius;
    g.overallLength = tool.fluteLength;
    g.cuttingLength = tool.fluteLength;
    g.taperHalfAngle = tapered ? tool.halfAngle : 0.0;
    return g;
}

// Clamps while still in double, because casting a value outside the integer's range is undefined.
// The result spans -1 to count, so a capsule wholly off the map gives an empty loop: with 10 rows,
// a first row of 50 becomes 10 while the last is capped at 9.
std::int64_t clampIndex(double v, std::uint64_t count)
{
    if (std::isnan(v)) {
        return -1;
    }
    const double top = static_cast<double>(count) - 1.0;
    return static_cast<std::int64_t>(std::clamp(v, -1.0, top + 1.0));
}

// Every cell whose centre lies within r of the XY segment A-B becomes 1.
void markCapsule(PcbSurfaceMap& map, double xA, double yA, double xB, double yB, double r)
{
    const double cell = map.cell;
    const double x0 = map.boundsMin.x;
    const double y0 = map.boundsMin.y;
    const double dx = xB - xA;
    const double dy = yB - yA;
    const double len2 = dx * dx + dy * dy;
    // Row i has its centre at (i + 0.5) cells from y0, hence the -0.5. With y0 = 0, cell 0.05, a
    // level segment at y = 1 and r = 0.1, the rows run from ceil(17.5) = 18 to floor(21.5) = 21.
    const std::int64_t rowFirst = std::max<std::int64_t>(
        0, clampIndex(std::ceil((std::min(yA, yB) - r - y0) / cell - 0.5), map.countY));
    const std::int64_t rowLast = std::min<std::int64_t>(
        static_cast<std::int64_t>(map.countY) - 1,
        clampIndex(std::floor((std::max(yA, yB) + r - y0) / cell - 0.5), map.countY));
    for (std::int64_t row = rowFirst; row <= rowLast; ++row) {
        const double cy = y0 + (static_cast<double>(row) + 0.5) * cell;
        double xlo = std::min(xA, xB);
        double xhi = std::max(xA, xB);
        if (dy != 0.0) {
            // The part of the segment whose y lies within r of the row.
            double s0 = (cy - r - yA) / dy;
            double s1 = (cy + r - yA) / dy;
            if (s0 > s1) {
                std::swap(s0, s1);
            }
            s0 = std::max(s0, 0.0);
            s1 = std::min(s1, 1.0);
            if (s0 > s1) {
                continue;
            }
            xlo = std::min(xA + s0 * dx, xA + s1 * dx);
            xhi = std::max(xA + s0 * dx, xA + s1 * dx);
        }
        const std::int64_t colFirst = std::max<std::int64_t>(
            0, clampIndex(std::ceil((xlo - r - x0) / cell - 0.5), map.countX));
        const std::int64_t colLast =
            std::min<std::int64_t>(static_cast<std::int64_t>(map.countX) - 1,
                                   clampIndex(std::floor((xhi + r - x0) / cell - 0.5), map.countX));
        for (std::int64_t col = colFirst; col <= colLast; ++col) {
            const double cx = x0 + (static_cast<double>(col) + 0.5) * cell;
            double s = 0.0;
            // A plunge has no XY length: s stays 0 and the capsule becomes a disc.
            if (len2 > 0.0) {
                s = std::clamp(((cx - xA) * dx + (cy - yA) * dy) / len2, 0.0, 1.0);
            }
            const double ex = cx - (xA + s * dx);
            const double ey = cy - (yA + s * dy);
            if (ex * ex + ey * ey > r * r) {
                continue;
            }
            std::uint8_t& value =
                map.cells[static_cast<std::size_t>(col) +
                          static_cast<std::size_t>(row) * static_cast<std::size_t>(map.countX)];
            if (value != 1) {
                value = 1;
                map.changed = true;
            }
        }
    }
}

// The face opens as wide as the tool is at its depth there, so a sloping move with a tapered tool
// widens along its way. Halving stops once the end radii differ by at most half a cell or the XY
// length is that short, which bounds the recursion. With cell 0.05 and a radius growing evenly
// from 0.1 to 0.26 over a length of 1, three halvings give eight pieces.
void markSegment(PcbSurfaceMap& map, const ToolGeometry& geometry, const PcbSegment& seg)
{
    const double rA = ToolRadiusAtHeight(geometry, seg.dA);
    const double rB = ToolRadiusAtHeight(geometry, seg.dB);
    const double half = map.cell / 2.0;
    if (std::fabs(rB - rA) > half && std::hypot(seg.xB - seg.xA, seg.yB - seg.yA) > half) {
        const PcbSegment mid{(seg.xA + seg.xB) / 2.0,
                             (seg.yA + seg.yB) / 2.0,
                             (seg.dA + seg.dB) / 2.0,
                             0.0,
                             0.0,
                             0.0};
        markSegment(map, geometry, {seg.xA, seg.yA, seg.dA, mid.xA, mid.yA, mid.dA});
        markSegment(map, geometry, {mid.xA, mid.yA, mid.dA, seg.xB, seg.yB, seg.dB});
        return;
    }
    const double r = std::max(rA, rB);
    if (!(r > 0.0)) {
        return;
    }
    markCapsule(map, seg.xA, seg.yA, seg.xB, seg.yB, r);
}

std::uint64_t cellCount(double length, double cell)
{
    const double n = std::floor(length / cell + 0.5);
    return n < 1.0 ? 1 : static_cast<std::uint64_t>(n);
}

} // namespace

PcbSurfaceMap makePcbSurfaceMap(const glm::dvec3& boundsMin, const glm::dvec3& boundsMax)
{
    PcbSurfaceMap map;
    map.boundsMin = boundsMin;
    map.boundsMax = boundsMax;
    const double sx = boundsMax.x - boundsMin.x;
    const double sy = boundsMax.y - boundsMin.y;
    // The counts below use the float stored in the map, not the double it came from, so they agree
    // with the size markCapsule steps by. A side of 409.6 raises the cell to 0.1.
    map.cell = static_cast<float>(std::max({0.05, sx / 4096.0, sy / 4096.0}));
    map.countX = cellCount(sx, map.cell);
    map.countY = cellCount(sy, map.cell);
    map.cells.assign(static_cast<std::size_t>(map.countX * map.countY), 0);
    map.changed = true;
    return map;
}

void clearPcbSurfaceMap(PcbSurfaceMap& map)
{
    std::fill(map.cells.begin(), map.cells.end(), std::uint8_t{0});
    map.changed = true;
}

void markPcbMove(PcbSurfaceMap& map, const ProgramMove& move, const MillingTool& tool)
{
    // The face is tested slightly below the top, so a tool that only touches the top marks
    // nothing.
    const double top = map.boundsMax.z - 0.001;
    if (map.boundsMin.z > top) {
        return;
    }
    const double L = tool.fluteLength;
    const double zs = move.startPosition.z;
    const double ze = move.endPosition.z;
    double s0 = 0.0;
    double s1 = 1.0;
    if (zs == ze) {
        const double d = top - zs;
        if (!(d >= 0.0 && d <= L)) {
            return;
        }
    } else {
        // d(s) = top - zs - s (ze - zs) runs through 0 and L at these s.
        const double a = (top - zs) / (ze - zs);
        const double b = (top - L - zs) / (ze - zs);
        // Falling and rising moves reach the two depths in opposite order, hence min and max. With
        // top = 0, L = 1 and z from 2 to -2, a = 0.5 and b = 0.75, so only that quarter marks. A
        // move wholly above the face or too deep ends with s0 > s1.
        s0 = std::max(0.0, std::min(a, b));
        s1 = std::min(1.0, std::max(a, b));
        if (!(s0 <= s1)) {
            return;
        }
    }
    const auto at = [&](double s) {
        return move.startPosition + (move.endPosition - move.startPosition) * s;
    };
    const glm::dvec3 a = at(s0);
    const glm::dvec3 b = at(s1);
    markSegment(map, pcbToolGeometry(tool), {a.x, a.y, top - a.z, b.x, b.y, top - b.z});
}

} // namespace tridexel
