#include "render/gcodepreview/PastStock.h"

#include "render/gcodepreview/ToolpathGeometryBuild.h"
#include "toolpath/gcode/BurnRule.h"

#include <algorithm>

namespace Controller {

namespace {

// Numbers of the header and the program lie on a 0.01 mm grid; the rest is
// single precision's rounding of positions up to a metre.
constexpr float kAllowed = 0.0101f;

// How far the point lies past the stock's farthest side (0 or less inside).
float overshoot(float x, float y, const StockPlace& s)
{
    return std::max({s.minX - x, x - s.maxX, s.minY - y, y - s.maxY});
}

// The fractions [t0, t1] of a-b inside the box grown by the allowance
// (Liang-Barsky); false when no part of it is.
bool insideInterval(float ax, float ay, float bx, float by, const StockPlace& s, float& t0,
                    float& t1)
{
    t0 = 0.0f;
    t1 = 1.0f;
    const float dx = bx - ax, dy = by - ay;
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {ax - (s.minX - kAllowed), (s.maxX + kAllowed) - ax,
                        ay - (s.minY - kAllowed), (s.maxY + kAllowed) - ay};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0f) {
            if (q[k] < 0.0f)
                return false;
            continue;
        }
        const float r = q[k] / p[k];
        if (p[k] < 0.0f)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    return true;
}

} // namespace

std::pair<double, double> originFromCorner(double length, double width, std::int32_t originId)
{
    const std::int32_t corner = originId >= 5 && originId <= 9 ? originId - 5 : originId;
    switch (corner) {
    case 1:
        return {length, 0.0};
    case 2:
        return {length / 2, width / 2};
    case 3:
        return {0.0, width};
    case 4:
        return {length, width};
    default:
        return {0.0, 0.0};
    }
}

std::optional<StockPlace> stockPlace(float length, float width, std::int32_t originId)
{
    if (!(length > 0.0f) || !(width > 0.0f))
        return std::nullopt;
    const auto [ox, oy] = originFromCorner(length, width, originId);
    StockPlace place;
    place.minX = static_cast<float>(-ox);
    place.minY = static_cast<float>(-oy);
    place.maxX = place.minX + length;
    place.maxY = place.minY + width;
    return place;
}

bool burnsAlongItsPath(const cutsim::CNCMove& move, const BurningLines& burning)
{
    return move.laserMode && move.command != "G0" && gcode::lineBurns(burning, move.lineNumber);
}

std::vector<SegmentPiece> piecesPastStock(float ax, float ay, float bx, float by,
                                          const StockPlace& stock)
{
    float t0 = 0.0f, t1 = 1.0f;
    if (!insideInterval(ax, ay, bx, by, stock, t0, t1))
        return {{0.0f, 1.0f}};
    std::vector<SegmentPiece> pieces;
    if (t0 > 0.0f)
        pieces.push_back({0.0f, t0});
    if (t1 < 1.0f)
        pieces.push_back({t1, 1.0f});
    return pieces;
}

PastStockMarks findPastStock(const std::vector<cutsim::CNCMove>& moves, const BurningLines& burning,
                             const StockPlace& stock)
{
    PastStockMarks marks;
    for (std::size_t m = 1; m < moves.size(); ++m) {
        const cutsim::CNCMove& move = moves[m];
        if (!drawablePair(moves[m - 1], move) || !burnsAlongItsPath(move, burning))
            continue;
        const glm::vec3& a = moves[m - 1].programPosition;
        const glm::vec3& b = move.programPosition;
        // A straight segment's farthest point from a box is one of its ends.
        const float reach = std::max(overshoot(a.x, a.y, stock), overshoot(b.x, b.y, stock));
        if (reach <= kAllowed)
            continue;
        marks.moves.push_back(m);
        marks.reach = std::max(marks.reach, reach);
    }
    return marks;
}

} // namespace Controller
