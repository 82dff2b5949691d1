#include "toolpath/engine/PolygonPasses.h"

#include "toolpath/engine/FitHelper.h"
#include "toolpath/engine/GCodeGenerateHelper.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathHelper.h"
#include "toolpath/engine/ScanLines.h"

#include "geometry/clipper2/Clipper2.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

namespace OffsetEngine {

namespace {

using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;

PathD toPath(const glm::polygon& polygon)
{
    PathD path;
    path.reserve(polygon.points.size());
    for (const glm::dvec2& p : polygon.points)
        path.emplace_back(p.x, p.y);
    if (path.size() > 1 && path.front().x == path.back().x && path.front().y == path.back().y)
        path.pop_back();
    return path;
}

glm::polygon toPolygon(const PathD& path)
{
    std::vector<glm::dvec2> points;
    points.reserve(path.size());
    for (const auto& p : path)
        points.emplace_back(p.x, p.y);
    return glm::polygon(std::move(points));
}

// A ring's points at working height, the first a rapid start, closed on
// its first point when the last differs.
void pushRing(std::vector<PathVertex>& out, const std::vector<glm::dvec2>& points, bool close)
{
    for (size_t i = 0; i < points.size(); ++i) {
        PathVertex v;
        v.x = points[i].x;
        v.y = points[i].y;
        v.z = PathContant::working_height;
        v.moveKind = i == 0 ? PathVertex::kRapid : PathVertex::kCut;
        out.push_back(v);
    }
    if (close && !points.empty() && points.back() != points.front()) {
        PathVertex v;
        v.x = points.front().x;
        v.y = points.front().y;
        v.z = PathContant::working_height;
        v.moveKind = PathVertex::kCut;
        out.push_back(v);
    }
}

std::vector<glm::polygon> singleOffset(const glm::polygon& polygon, double offset)
{
    return offsetRegionRings({polygon}, 0.0, offset, 1);
}

} // namespace

std::vector<glm::polygon> offsetRegionRings(const std::vector<glm::polygon>& region,
                                            double ringStep, double firstOffset, int ringCount)
{
    // The outer outline counter-clockwise, the islands clockwise: the
    // offset then treats the islands as holes.
    PathsD input;
    for (size_t i = 0; i < region.size(); ++i) {
        PathD path = toPath(region[i]);
        if (path.size() < 3)
            continue;
        const bool counterClockwise = Clipper2Lib::Area(path) > 0.0;
        if (counterClockwise != (i == 0))
            std::reverse(path.begin(), path.end());
        input.push_back(std::move(path));
    }
    std::vector<glm::polygon> rings;
    if (input.empty())
        return rings;
    const double arcTolerance = kRingChordTolerance * std::pow(10.0, kRingPrecision);
    // Every level offsets the same input: it is scaled and handed to the
    // offsetter once.
    Clipper2Lib::InflateSeries levels(input, Clipper2Lib::JoinType::Round,
                                      Clipper2Lib::EndType::Polygon, 2.0, kRingPrecision,
                                      arcTolerance);
    std::vector<double> areas;
    for (int k = 0; k < ringCount; ++k) {
        const double distance = firstOffset + k * ringStep;
        const PathsD loops = levels.Execute(distance);
        if (loops.empty())
            break;
        areas.clear();
        for (const PathD& loop : loops)
            areas.push_back(Clipper2Lib::Area(loop));
        for (size_t i = 0; i < loops.size(); ++i)
            if (areas[i] > 0.0)
                rings.push_back(toPolygon(loops[i]));
        for (size_t i = 0; i < loops.size(); ++i)
            if (areas[i] <= 0.0 && loops[i].size() >= 2)
                rings.push_back(toPolygon(loops[i]));
    }
    return rings;
}

std::pair<std::vector<std::string>, std::vector<PathVertex>> fitClosedRing(PointList& ring)
{
    if (!ring.empty() && ring.back() != ring.front())
        ring.push_back(ring.front());
    FitHelper fitter;
    fitter.fitSegments(ring);
    return {std::move(fitter.gcodeLines), std::move(fitter.vertices)};
}

namespace {

// The pass of one closed ring as fitClosedRing fits it, without its G-code
// text, which the pocket passes do not read.
std::vector<PathVertex> fittedRingPass(const glm::polygon& ring)
{
    PointList points = ring.points;
    if (!points.empty() && points.back() != points.front())
        points.push_back(points.front());
    FitHelper fitter;
    fitter.writeGcode = false;
    fitter.fitSegments(points);
    return std::move(fitter.vertices);
}

} // namespace

std::vector<PathVertex> fittedRingPasses(const std::vector<glm::polygon>& rings)
{
    const long count = static_cast<long>(rings.size());
    const size_t n = rings.size();
    // The rings are fitted first and their vertices made afterwards, each
    // straight into its share of the result: one buffer of fresh memory
    // instead of one a ring and the result they are copied into, whose
    // first touch of every page was a good part of the time.
    std::vector<PointList> runs(n);
    std::vector<FitHelper> fitters(n);
    std::vector<size_t> offsets(n + 1, 0);
    std::vector<size_t> made(n, 0);
    std::vector<std::exception_ptr> errors(n);
    auto rethrow = [&] {
        for (const std::exception_ptr& error : errors)
            if (error)
                std::rethrow_exception(error);
    };
    // Ring sizes vary widely (the outer rings of a level hold most points),
    // so rings are handed out one at a time; each writes only its own slot.
#pragma omp parallel for schedule(dynamic, 1) if (count > 1)
    for (long i = 0; i < count; ++i) {
        const size_t k = static_cast<size_t>(i);
        try {
            PointList& points = runs[k];
            // Room for the closing point: appending it to an exact copy
            // moved the whole ring once more.
            const std::vector<glm::dvec2>& ring = rings[k].points;
            points.reserve(ring.size() + 1);
            points.assign(ring.begin(), ring.end());
            if (!points.empty() && points.back() != points.front())
                points.push_back(points.front());
            fitters[k].writeGcode = false;
            fitters[k].writeVertices = false;
            fitters[k].fitSegments(points);
        } catch (...) {
            errors[k] = std::current_exception();
        }
    }
    rethrow();
    for (size_t k = 0; k < n; ++k)
        offsets[k + 1] = offsets[k] + fitters[k].vertexRoom(runs[k]);
    std::vector<PathVertex> out(offsets[n]);
#pragma omp parallel if (count > 1)
    {
        // One ring's vertices at a time, in memory this thread reuses.
        std::vector<PathVertex> scratch;
#pragma omp for schedule(dynamic, 1)
        for (long i = 0; i < count; ++i) {
            const size_t k = static_cast<size_t>(i);
            try {
                FitHelper& fitter = fitters[k];
                fitter.vertices = std::move(scratch);
                fitter.genVerticesAndGCode(runs[k]);
                scratch = std::move(fitter.vertices);
                made[k] = scratch.size();
                if (made[k] <= offsets[k + 1] - offsets[k])
                    std::copy(scratch.begin(), scratch.end(),
                              out.begin() + static_cast<std::ptrdiff_t>(offsets[k]));
            } catch (...) {
                errors[k] = std::current_exception();
            }
        }
    }
    rethrow();
    // Close the gaps each ring's room left, front to back.
    bool overflow = false;
    size_t end = 0;
    for (size_t k = 0; k < n; ++k) {
        if (made[k] > offsets[k + 1] - offsets[k]) {
            overflow = true;
            break;
        }
        const auto from = out.begin() + static_cast<std::ptrdiff_t>(offsets[k]);
        if (offsets[k] != end)
            std::copy(from, from + static_cast<std::ptrdiff_t>(made[k]),
                      out.begin() + static_cast<std::ptrdiff_t>(end));
        end += made[k];
    }
    if (!overflow) {
        out.resize(end);
        return out;
    }
    // A ring made more vertices than its room allows: each ring alone, and
    // the passes joined.
    std::vector<PathVertex> joined;
    for (size_t k = 0; k < n; ++k) {
        const std::vector<PathVertex> pass = fittedRingPass(rings[k]);
        joined.insert(joined.end(), pass.begin(), pass.end());
    }
    return joined;
}

std::vector<PathVertex> polygonPasses(const glm::polygon& polygon, int type, double angle,
                                      double spacing, double offset)
{
    std::vector<PathVertex> out;
    if (type == PathMode::Contour) {
        if (polygon.points.empty())
            throw std::invalid_argument("no valid points");
        if (offset == 0.0) {
            pushRing(out, polygon.points, true);
        } else {
            for (const glm::polygon& ring : singleOffset(polygon, offset))
                pushRing(out, ring.points, true);
        }
        return out;
    }
    if (type == PathMode::OffsetPocket) {
        if (!std::isfinite(spacing) || !std::isfinite(offset))
            throw std::invalid_argument("Pocket rings need a finite ring step and offset.");
        const std::vector<glm::polygon> rings =
            offsetRegionRings({polygon}, -std::abs(spacing), -std::abs(offset), kMaxPocketRings);
        return fittedRingPasses(rings);
    }
    // Scan lines, then the outline of each region they cross.
    std::vector<glm::polygon> regions;
    if (offset == 0.0) {
        regions.push_back(polygon);
    } else {
        for (glm::polygon ring : singleOffset(polygon, offset)) {
            std::vector<glm::dvec2> points = ring.points;
            if (!points.empty() && points.back() != points.front())
                points.push_back(points.front());
            regions.emplace_back(points);
        }
    }
    for (const glm::polygon& region : regions) {
        if (region.points.empty())
            continue;
        const std::vector<ScanLine> lines = sweepParallelLines(region, angle, spacing);
        if (lines.empty())
            continue;
        const std::vector<PathVertex> passes = linesToPasses(type, lines);
        out.insert(out.end(), passes.begin(), passes.end());
        pushRing(out, region.points, false);
    }
    return out;
}

} // namespace OffsetEngine

// --- PathHelper's members of this topic ---------------------------------------

std::vector<PathVertex> PathHelper::genPathVertexFromPolygon(const glm::polygon& polygon, int type,
                                                             double angle, double spacing,
                                                             double offset)
{
    using namespace OffsetEngine;
    std::vector<PathVertex> result =
        applySupportsToPath(polygonPasses(polygon, type, angle, spacing, offset), -1, 0);
    if (type == PathMode::OffsetPocket || type == PathMode::Contour) {
        GCodeGenerateHelper writer;
        for (size_t i = 0; i < result.size(); ++i)
            writer.addVertex(result[i], i == 0, i + 1 == result.size());
        gcodeLines.insert(gcodeLines.end(), writer.lines.begin(), writer.lines.end());
    }
    vertices.insert(vertices.end(), result.begin(), result.end());
    return result;
}

std::vector<glm::polygon> PathHelper::offsetPolygon(const glm::polygon& polygon, double ringStep,
                                                    double firstOffset, int ringCount) const
{
    return OffsetEngine::offsetRegionRings({polygon}, ringStep, firstOffset, ringCount);
}

std::pair<std::vector<std::string>, std::vector<PathVertex>>
PathHelper::fitClosedPolygonArcs(PointList& ring) const
{
    return OffsetEngine::fitClosedRing(ring);
}
