#pragma once
// What every member of the offset family shares: its parameters, the way a
// pass is entered (ramp or rapid start) and cut, the nearest-start order of
// pocket rings, and the finish that puts the passes past the holding tabs,
// writes their G-code lines and stores them.

#include "geometry/Polygon.h"
#include "toolpath/engine/OffsetTypes.h"
#include "toolpath/engine/PathVertex.h"
#include "toolpath/engine/RampEntry.h"

class PathHelper;

namespace OffsetEngine {

// The offset family's shared parameter list, in the members' order.
struct OffsetPassParams
{
    int type = 0;            // PathMode
    bool useRamping = false; // enter every pass on a ramp
    double lineAngle = 0.0;  // degrees
    double stepover = 0.0;
    double offset = 0.0;         // signed, negative inward
    double positionOffset = 0.0; // pre-offset of offset pockets
    double secondRatio = 0.0;
    RampSettings ramp;
    bool direction = false; // the cutting-direction flag
    PathOrders order = KeepOrder;
};

// Appends passes at the working height read as each vertex is written.
class PassWriter
{
public:
    explicit PassWriter(std::vector<PathVertex>& out) : out(out) {}

    void rapid(const glm::dvec2& p) { write(p, PathVertex::kRapid); }
    void cut(const glm::dvec2& p) { write(p, PathVertex::kCut); }
    // The pass's ramp when ramping (a rapid start at its first point when
    // the ramp gives nothing, so the pass is never entered by a cut from
    // elsewhere), else a rapid start at its first point.
    void entry(const PointList& pass, bool ramping, const RampSettings& ramp);
    // Entry, then every later point as a cut. Empty passes write nothing.
    void pass(const PointList& points, bool ramping, const RampSettings& ramp);

private:
    void write(const glm::dvec2& p, int32_t kind);
    std::vector<PathVertex>& out;
};

// The points of a polygon, reversed when `reverse`.
PointList passPoints(const glm::polygon& polygon, bool reverse);

// Whether a pocket's ring step moves inward: finite and positive.
bool isPocketStepValid(double stepover);

// Orders pocket rings for orders 0 and 1 (three rings or more): after each
// ring comes the remaining ring whose start (its first point, or its last
// with the direction flag false) lies nearest to where that ring ends.
void orderByNearestStart(std::vector<glm::polygon>& rings, PathOrders order, bool direction);

// Splits a linked scan-line path at its rapid starts and enters every piece
// on a ramp, the piece's first point following the ramp as a cut.
std::vector<PathVertex> rampPieces(const std::vector<PathVertex>& path, const RampSettings& ramp);

// Puts the passes past the helper's holding tabs, writes their G-code lines
// when asked, stores both in the helper and returns the passes.
std::vector<PathVertex> finishPasses(PathHelper& helper, const std::vector<PathVertex>& passes,
                                     bool writeGCode);

} // namespace OffsetEngine
