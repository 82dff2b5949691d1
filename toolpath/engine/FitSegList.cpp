/*
 * Turns a fitted run into an ordered list of pieces by walking the arc spans from front to back.
 * The fitter supplies arcs and spans as parallel lists, which are checked before any index is
 * used; a cursor then marks where the next straight piece begins.
 */
#include "toolpath/engine/FitSegList.h"

#include <fmt/format.h>

#include <stdexcept>

namespace {

// Both indices are inclusive, so callers must pass first <= last < run.size().
std::unique_ptr<FitSeg> linePiece(const FitHelper::Run& run, std::size_t first, std::size_t last)
{
    auto line = std::make_unique<FitSegLine>();
    line->points.assign(run.begin() + static_cast<std::ptrdiff_t>(first),
                        run.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    return line;
}

} // namespace

FitSegList cutRunAtArcs(const FitHelper::Run& run, const std::vector<FitArc>& arcs,
                        const std::vector<FitSpan>& spans)
{
    if (arcs.size() != spans.size())
        throw std::invalid_argument(
            fmt::format("The fitted run has {} arcs but {} spans.", arcs.size(), spans.size()));
    const std::size_t n = run.size();
    for (const FitSpan& span : spans) {
        if (span.first < 0 || span.last < span.first || static_cast<std::size_t>(span.last) >= n)
            throw std::invalid_argument("A fitted arc's span lies outside its run.");
    }

    FitSegList pieces;
    // The short-run test wins even when spans were given, so their arcs are dropped.
    if (n <= 4 || spans.empty()) {
        auto line = std::make_unique<FitSegLine>();
        line->points = run;
        pieces.push_back(std::move(line));
        return pieces;
    }
    std::size_t next = 0; // where the next straight piece starts
    for (std::size_t k = 0; k < arcs.size(); ++k) {
        const auto first = static_cast<std::size_t>(spans[k].first);
        if (next < first)
            pieces.push_back(linePiece(run, next, first));
        auto arc = std::make_unique<FitSegArc>();
        arc->center = {arcs[k].circle.centerX, arcs[k].circle.centerY};
        arc->clockwise = !arcs[k].circle.ccw;
        arc->start = arcs[k].startPoint;
        arc->end = arcs[k].endPoint;
        pieces.push_back(std::move(arc));
        next = static_cast<std::size_t>(spans[k].last);
    }
    // An arc ending on the last point leaves no tail.
    if (next + 1 < n)
        pieces.push_back(linePiece(run, next, n - 1));
    return pieces;
}

FitSegList FitHelper::fitPointsToSegList(const Run& run)
{
    const auto [fittedArcs, fittedSpans] = fitSegments(run);
    return cutRunAtArcs(run, fittedArcs, fittedSpans);
}
