/*
 * Turns point lists into path vertices and carries finished passes into a helper's stored results.
 * Each vertex takes its height from a global at the moment it is written, so that global must hold
 * the layer's height before any pass is built. Ring ordering and ramp insertion work on geometry
 * alone; only the finishing step changes the helper, and it appends, so results of earlier calls
 * stay.
 */
#include "toolpath/engine/PassWriting.h"

#include "toolpath/engine/GCodeGenerateHelper.h"
#include "toolpath/engine/PassLinking.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathHelper.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace OffsetEngine {

void PassWriter::write(const glm::dvec2& p, int32_t kind)
{
    out.push_back(PathVertex{p.x, p.y, PathContant::working_height, kind});
}

void PassWriter::entry(const PointList& pass, bool ramping, const RampSettings& ramp)
{
    if (pass.empty())
        return;
    if (ramping) {
        const std::vector<PathVertex> moves = rampEntry(pass, ramp);
        if (!moves.empty()) {
            out.insert(out.end(), moves.begin(), moves.end());
            return;
        }
    }
    rapid(pass.front());
}

void PassWriter::pass(const PointList& points, bool ramping, const RampSettings& ramp)
{
    if (points.empty())
        return;
    entry(points, ramping, ramp);
    for (size_t i = 1; i < points.size(); ++i)
        cut(points[i]);
}

PointList passPoints(const glm::polygon& polygon, bool reverse)
{
    // Reverses a copy, leaving the caller's polygon untouched.
    PointList points = polygon.points;
    if (reverse)
        std::reverse(points.begin(), points.end());
    return points;
}

bool isPocketStepValid(double stepover)
{
    // The finite test is what rejects infinity; NaN would already fail the comparison.
    return std::isfinite(stepover) && stepover > 0.0;
}

void orderByNearestStart(std::vector<glm::polygon>& rings, PathOrders order, bool direction)
{
    if ((order != InsideToOutside && order != OutsideToInside) || rings.size() < 3)
        return;
    const double none = std::numeric_limits<double>::infinity();
    // Ring 0 stays first and each round fixes the next one. With 4 rings, i takes 0 and 1, sorting
    // rings 1 to 3, then 2 to 3, which also settles the last.
    for (size_t i = 0; i + 2 < rings.size(); ++i) {
        const std::vector<glm::dvec2>& ended = rings[i].points;
        if (ended.empty())
            continue;
        const glm::dvec2 anchor = direction ? ended.back() : ended.front();
        auto key = [&](const glm::polygon& ring) {
            // An infinite distance sinks empty rings behind those with points.
            if (ring.points.empty())
                return none;
            return glm::distance(anchor, direction ? ring.points.front() : ring.points.back());
        };
        // Stable, so equally near rings keep their relative order.
        std::stable_sort(
            rings.begin() + static_cast<long>(i) + 1, rings.end(),
            [&](const glm::polygon& a, const glm::polygon& b) { return key(a) < key(b); });
    }
}

std::vector<PathVertex> rampPieces(const std::vector<PathVertex>& path, const RampSettings& ramp)
{
    std::vector<PathVertex> out;
    PassWriter writer(out);
    for (const PointList& piece : splitPathAtRapids(path)) {
        writer.entry(piece, true, ramp);
        // Starts at the first point, so after a rapid fallback that point appears twice, as rapid
        // and as cut.
        for (const glm::dvec2& p : piece)
            writer.cut(p);
    }
    return out;
}

std::vector<PathVertex> finishPasses(PathHelper& helper, const std::vector<PathVertex>& passes,
                                     bool writeGCode)
{
    std::vector<PathVertex> result = helper.applySupportsToPath(passes, -1, 0);
    if (writeGCode) {
        auto gcode = std::make_shared<GCodeGenerateHelper>();
        // The flags mark the first and last vertex; a single vertex gets both.
        for (size_t i = 0; i < result.size(); ++i)
            gcode->addVertex(result[i], i == 0, i + 1 == result.size());
        helper.gcodeLines.insert(helper.gcodeLines.end(), gcode->lines.begin(), gcode->lines.end());
    }
    helper.vertices.insert(helper.vertices.end(), result.begin(), result.end());
    return result;
}

} // namespace OffsetEngine
