#pragma once
// A run of 2D toolpath points cut into an ordered list of straight pieces
// and circular arcs, at the arcs the segment fitting finds, for writers that
// emit G2/G3 moves. Neighbouring pieces share their boundary point.

#include "toolpath/engine/FitHelper.h"

#include <glm/vec2.hpp>

#include <memory>
#include <vector>

// A piece of a fitted run; writers tell the kinds apart by dynamic type.
struct FitSeg
{
    virtual ~FitSeg() = default;
};

// A straight piece through its points, both ends included.
struct FitSegLine : FitSeg
{
    std::vector<glm::dvec2> points;
};

// A circular arc from `start` to `end` about `center`, clockwise (y up) when
// `clockwise` is set.
struct FitSegArc : FitSeg
{
    glm::dvec2 center{0.0};
    bool clockwise = false;
    glm::dvec2 start{0.0};
    glm::dvec2 end{0.0};
};

using FitSegList = std::vector<std::unique_ptr<FitSeg>>;

// Cuts `run` at the given arcs, taken in order with their index spans into
// the run: straight pieces between them, none where an arc starts at or
// before the end of the one before. A run of at most four points, or one
// without arcs, is a single straight piece (without points for an empty
// run). Throws std::invalid_argument when the arc and span lists differ in
// length or a span lies outside the run.
FitSegList cutRunAtArcs(const FitHelper::Run& run, const std::vector<FitArc>& arcs,
                        const std::vector<FitSpan>& spans);
