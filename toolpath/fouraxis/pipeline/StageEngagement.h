#pragma once
// The check that no stage feeds its tool through uncut stock: the stage
// programs are played in order over one standing stock (StandingStockGrid),
// the machine's interpolation linear in X, Y, Z and A between blocks. Each
// feed move removes what its cutter sweeps and is measured by the depth of
// stock it engaged along the cutter's axis; a move deeper than the tool can
// cut fails its stage with a sentence naming the region. The tool records
// give no width of cut, so a tool can cut as deep as the shorter of its
// cutting length and its full diameter.

#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/pipeline/StandingStockGrid.h"

#include <cstddef>
#include <string>

namespace FourAxisPipeline {

// The deepest feed move of one played stage program.
struct StageEngagement
{
    double deepest = -1.0;       // mm; -1 where no feed move met stock
    std::size_t movesOver = 0;   // feed moves deeper than the limit
    std::size_t line = 0;        // the deepest move's line, from 1
    double x = 0.0, angle = 0.0; // program X (mm) and A (degrees, 0 to 360) there
    double radius = 0.0;         // the tip's distance from the rotary axis there
};

// The depth a tool may engage: min(cutting length, full diameter).
double EngagementLimit(const ToolGeometry& tool);

// The cell edge for a job's standing stock: half the smallest tool radius,
// within 0.25 and 0.5 mm, coarsened so that the stock keeps at most 2^25
// cells.
double StandingStockCell(double stockRadius, double length, double smallestToolRadius);

// Plays one stage program (G0 and G1 lines of X, Y, Z, A words; other lines
// pass) with its tool over the stock, feed moves sampled at most half a
// cell apart at the tip and on the stock's radius; rapids remove nothing.
// limit: the depth above which a feed move is counted.
StageEngagement PlayStage(StandingStockGrid& stock, const std::string& program,
                          const ToolGeometry& tool, double limit);

// Throws std::runtime_error naming the stage ("Rest milling"), the depth,
// the limit and the region when the stage's deepest move is over the limit.
void RequireEngagementWithin(const StageEngagement& played, const char* stage, double limit);

} // namespace FourAxisPipeline
