/*
 * Turns a list of parsed moves into line vertices and summary figures. Segment m runs from the
 * program position of move m - 1 to that of move m and takes its colour, line and tool from move
 * m. drawablePair() decides for both the drawing and the summed distance whether a segment counts;
 * the visibility filters affect the drawing alone. Building takes two passes, one for the extent
 * and the index ranges, one for the vertices, where laser burns may be split at the stock.
 */
#include "render/gcodepreview/ToolpathGeometryBuild.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace Controller {

namespace {

// The comparison is exact, so a command spelled G01 does not count as motion. G2 and G3 do, and
// their pair is handled as the straight line between its two positions.
bool isMotion(const std::string& command)
{
    return command == "G0" || command == "G1" || command == "G2" || command == "G3";
}

bool passes(const std::map<std::int32_t, bool>& filter, std::int32_t number)
{
    if (filter.empty())
        return true;
    const auto found = filter.find(number);
    return found != filter.end() && found->second;
}

Vertex vertexAt(const glm::vec3& p, const cutsim::CNCMove& move, bool burns)
{
    Vertex v;
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
    // A laser move that burns nothing gets 0 instead of its power, which puts it in the colour
    // range of a rapid.
    v.color = move.laserMode && !burns ? 0.0f : move.power;
    v.line_no = static_cast<float>(static_cast<std::int32_t>(move.lineNumber));
    v.tool = static_cast<float>(move.toolNumber);
    return v;
}

// The segment a-b of `move` split where it leaves and enters the stock;
// the pieces past it are marked. Returns false when no piece is past it.
bool appendSplitAtStock(const glm::vec3& a, const glm::vec3& b, const cutsim::CNCMove& move,
                        const StockPlace& stock, std::vector<Vertex>& out)
{
    const std::vector<SegmentPiece> past = piecesPastStock(a.x, a.y, b.x, b.y, stock);
    if (past.empty())
        return false;
    const auto at = [&](float t) { return a + (b - a) * t; };
    const auto piece = [&](float from, float to, bool marked) {
        // Drops empty pieces, such as the leading one when the segment starts past the stock.
        if (!(to > from))
            return;
        out.push_back(vertexAt(at(from), move, true));
        out.push_back(vertexAt(at(to), move, true));
        if (marked) {
            out[out.size() - 2].color = kPastStockColor;
            out.back().color = kPastStockColor;
        }
    };
    // The loop fills the gaps between the past pieces, which have to come in ascending order. One
    // piece from 0.25 to 0.5 gives plain 0 to 0.25, marked 0.25 to 0.5 and plain 0.5 to 1, six
    // vertices in all.
    float done = 0.0f;
    for (const SegmentPiece& p : past) {
        piece(done, p.from, false);
        piece(p.from, p.to, true);
        done = p.to;
    }
    piece(done, 1.0f, false);
    return true;
}

} // namespace

bool drawablePair(const cutsim::CNCMove& previous, const cutsim::CNCMove& move)
{
    return previous.toolNumber == move.toolNumber && move.toolNumber > 0 &&
           previous.toolpathNumber == move.toolpathNumber && isMotion(move.command);
}

DrawableSummary summarizeDrawable(const std::vector<cutsim::CNCMove>& moves,
                                  const BurningLines& burning)
{
    DrawableSummary summary;
    CutBounds box = CutBounds::empty();
    bool anyCut = false;
    for (std::size_t m = 1; m < moves.size(); ++m) {
        const cutsim::CNCMove& previous = moves[m - 1];
        const cutsim::CNCMove& move = moves[m];
        // The box holds the cuts whatever cutter they name: a job written
        // by hand without a T word cuts with the one in the spindle.
        if (previous.toolNumber != move.toolNumber ||
            previous.toolpathNumber != move.toolpathNumber || !isMotion(move.command))
            continue;
        const glm::vec3& a = previous.programPosition;
        const glm::vec3& b = move.programPosition;
        if (drawablePair(previous, move))
            summary.totalDistance += glm::distance(a, b);
        if (move.laserMode ? burnsAlongItsPath(move, burning) : move.command != "G0") {
            box.widen(a.x, a.y, a.z);
            box.widen(b.x, b.y, b.z);
            anyCut = true;
        }
    }
    // The empty box is only a starting value for widen(), so without a cut zeros are returned in
    // its place.
    summary.cutBox = anyCut ? box : CutBounds{};
    return summary;
}

LineGeometry buildToolpathGeometry(const std::vector<cutsim::CNCMove>& moves,
                                   const BurningLines& burning,
                                   const std::map<std::int32_t, bool>& toolVisibility,
                                   const std::map<std::int32_t, bool>& toolpathVisibility,
                                   std::vector<SegmentRange>& ranges, const StockPlace* stock)
{
    LineGeometry geometry;
    ranges.clear();
    if (moves.size() < 2)
        return geometry;
    std::size_t counted = 0;
    bool first = true;
    for (std::size_t m = 1; m < moves.size(); ++m) {
        const cutsim::CNCMove& move = moves[m];
        if (!drawablePair(moves[m - 1], move) || !passes(toolVisibility, move.toolNumber) ||
            !passes(toolpathVisibility, move.toolpathNumber))
            continue;
        const glm::vec3& a = moves[m - 1].programPosition;
        const glm::vec3& b = move.programPosition;
        if (first) {
            geometry.min = glm::min(a, b);
            geometry.max = glm::max(a, b);
            first = false;
        } else {
            geometry.min = glm::min(geometry.min, glm::min(a, b));
            geometry.max = glm::max(geometry.max, glm::max(a, b));
        }
        geometry.maxLine = std::max(geometry.maxLine, static_cast<std::int32_t>(move.lineNumber));
        // Neighbouring segments join into one range: if 1, 2, 3 and 5 pass, the ranges become [1,
        // 4) and [5, 6).
        if (!ranges.empty() && ranges.back().second == m)
            ranges.back().second = m + 1;
        else
            ranges.emplace_back(m, m + 1);
        // A segment of zero length stays in the ranges and the extent but yields no vertices, so a
        // range's length does not tell how many vertices it has.
        if (a != b)
            ++counted;
    }
    // Two vertices a segment are the plain case; splits can need more, and the vector then grows
    // by itself.
    geometry.vertices.reserve(2 * counted + 16);
    for (const SegmentRange& range : ranges) {
        for (std::size_t m = range.first; m < range.second; ++m) {
            const glm::vec3& a = moves[m - 1].programPosition;
            const glm::vec3& b = moves[m].programPosition;
            if (a == b)
                continue;
            const bool burns = burnsAlongItsPath(moves[m], burning);
            if (stock && burns && appendSplitAtStock(a, b, moves[m], *stock, geometry.vertices))
                continue;
            geometry.vertices.push_back(vertexAt(a, moves[m], burns));
            geometry.vertices.push_back(vertexAt(b, moves[m], burns));
        }
    }
    return geometry;
}

} // namespace Controller
