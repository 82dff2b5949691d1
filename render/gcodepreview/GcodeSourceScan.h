#pragma once
// The second reading of a G-code job: what the program reader does not
// keep. The header's maximum feed rate (within the first 50 lines), where
// its block of stock lies (its STOCK and ORIGIN lines), the
// moves the cutting-time estimate needs, and the Base64 text of the
// embedded thumbnail block. The moves are read through the one G-code
// interpreter both program readers read by (cutsim::interpretLine), so
// arcs are timed along the arc, P turns, drilling cycles, G92 offsets,
// units and dwells count as the machine runs them, and the header's fields
// are read by cutsim::headerField.

#include "render/gcodepreview/PastStock.h"
#include "render/gcodepreview/TimeSegment.h"

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace Controller {

struct SourceScan
{
    // 0 when the header gives none.
    float maxFeedRate = 0.0f;
    // None without a header (first line ";@KSW|BEGIN") naming a block of
    // positive length and width; a round bar has no corner to place.
    std::optional<StockPlace> stock;
    std::vector<TimeSegment> timeSegments;
    std::string thumbnailBase64;
};

// Reads `in` from where it stands to its end. Throws std::runtime_error on
// a read error or a broken thumbnail block, and cutsim::ProgramRefusal for
// a line the interpreter refuses (the program reader refused it first).
SourceScan scanSource(std::istream& in);

} // namespace Controller
