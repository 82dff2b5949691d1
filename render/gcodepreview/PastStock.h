#pragma once
// Where a job's stock lies in its program's frame, read from the header's
// STOCK size and ORIGIN corner as the Device page's diagram places it, and
// the laser burns that go past it. A laser burns where its moves go, so a
// burn past the stock is a fault a user must see; a cutter's centre passes
// the stock's edge by its radius on every outside profile, so cutting
// moves are never marked. What burns is the laser's one rule
// (gcode::BurnRule), read per line of the program.

#include "cutsim/CNC.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Controller {

// The stock's box seen from above, program millimetres.
struct StockPlace
{
    float minX = 0.0f, minY = 0.0f;
    float maxX = 0.0f, maxY = 0.0f;
};

// Where the program's origin lies from the stock's front-left corner by
// the header's ORIGIN id: 0 front left, 1 front right, 2 centre, 3 back
// left, 4 back right; 5-9 the same corners of a job on the bottom side;
// any other id the corner itself.
std::pair<double, double> originFromCorner(double length, double width, std::int32_t originId);

// The stock of that size placed by that id; none without a positive size.
std::optional<StockPlace> stockPlace(float length, float width, std::int32_t originId);

// Whether each line's feeds burn, by line number (gcode::burningLines).
using BurningLines = std::vector<bool>;

// The move burns where it goes: a laser move that is no rapid, on a line
// whose feeds burn.
bool burnsAlongItsPath(const cutsim::CNCMove& move, const BurningLines& burning);

// A piece [from, to] of the segment between two moves, as fractions of it.
struct SegmentPiece
{
    float from = 0.0f;
    float to = 1.0f;
};

// The pieces of the segment a-b (seen from above) that lie past the stock
// by more than the header's 0.01 mm grid, in order along it.
std::vector<SegmentPiece> piecesPastStock(float ax, float ay, float bx, float by,
                                          const StockPlace& stock);

struct PastStockMarks
{
    // Indices m of the moves whose segment (m - 1, m) burns past the stock.
    std::vector<std::size_t> moves;
    // The farthest a burn reaches past any side of the stock (0 without one).
    float reach = 0.0f;
};

PastStockMarks findPastStock(const std::vector<cutsim::CNCMove>& moves, const BurningLines& burning,
                             const StockPlace& stock);

} // namespace Controller
