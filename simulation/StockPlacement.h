#pragma once
// The end of a program reading: where the stock lies and how the display
// places it, from the header's stock and origin lines or from the path.

#include "simulation/LoadOptions.h"
#include "simulation/ParsedProgram.h"

#include <glm/vec3.hpp>

namespace tridexel {

// What the header said about the stock, gathered while reading.
struct StockHeader
{
    bool dimensionsGiven = false;
    glm::dvec3 dimensions{0.0}; // length, width, height; (L, D, D) for a cylinder
    bool originSeen = false;
    glm::dvec3 origin{0.0};
    bool explicitBounds = false;
    glm::dvec3 explicitMin{0.0};
    glm::dvec3 explicitMax{0.0};
    bool transformGiven = false;
    bool fourAxis = false;
};

// Sets program.stockMin/stockMax, the active tool and the display transform
// (which may replace the bounds). Throws std::runtime_error when the text
// gives no stock to simulate.
void placeStock(ParsedProgram& program, const StockHeader& header, const LoadOptions& options);

} // namespace tridexel
