#pragma once
// Segment fitting: a run of 2D points (in practice a closed offset ring)
// becomes straight moves and circular arcs. Stretches that lie on a circle
// within 0.01 become one arc through their first, middle and last point;
// the rest stay straight. The fitter keeps the arcs, their index spans, a
// toolpath in which every arc is sampled once per degree, and the run's
// G-code lines (a rapid approach, G1 moves, G2/G3 arcs, a rapid lift).
//
// One fitter per run: calls on different fitters share nothing but the
// reads of PathContant::safe_height and working_height, which must not
// change while runs are fitted in parallel.

#include "toolpath/engine/CircleFit.h"
#include "toolpath/engine/PathVertex.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct FitSeg;

// One fitted arc, from startPoint to endPoint about the circle's centre,
// counter-clockwise when circle.ccw.
struct FitArc
{
    Circle circle;
    glm::dvec2 startPoint{0.0};
    glm::dvec2 endPoint{0.0};
};

// The run indices an arc replaces, first < last.
struct FitSpan
{
    int32_t first = 0;
    int32_t last = 0;
};

class FitHelper
{
public:
    using Run = std::vector<glm::dvec2>;

    // Replaces arcs, spans, vertices and G-code lines with those of the
    // run; an empty run clears arcs, spans and vertices and keeps the
    // lines. Three points of a final span that lie on one line make no
    // circle: that stretch stays straight.
    std::pair<std::vector<FitArc>, std::vector<FitSpan>> fitSegments(const Run& run);
    // The run as straight pieces and arcs in order, cut at the arcs that
    // fitSegments finds (FitSegList.h).
    std::vector<std::unique_ptr<FitSeg>> fitPointsToSegList(const Run& run);
    // The Hyper circle of `count` points from `start` (fewer where the run
    // ends); sigma 10000 when the radius is not a number or beyond 20000.
    Circle fitWindow(const Run& run, int start, int count) const;
    // The circle through three points, with the arc facts of z1 -> z2 -> z3.
    // Collinear points give a centre that is not finite.
    static Circle circleFrom3Points(const glm::dvec2& z1, const glm::dvec2& z2,
                                    const glm::dvec2& z3);
    // Fills vertices and G-code lines from the run and the stored arcs.
    void genVerticesAndGCode(const Run& run);
    // How many vertices genVerticesAndGCode makes of the run and the stored
    // arcs, at most (an arc's points are counted by its sweep).
    size_t vertexRoom(const Run& run) const;
    // One point per degree from the start angle on, the end angle excluded.
    static Run sampleArc(bool ccw, double centerX, double centerY, double radius, double startAngle,
                         double endAngle);

    std::vector<FitArc> arcs;
    std::vector<FitSpan> spans;
    std::vector<std::string> gcodeLines;
    std::vector<PathVertex> vertices;
    // Whether the G-code lines are written with the vertices; a caller that
    // reads only the vertices (the pocket's ring passes) saves their text.
    bool writeGcode = true;
    // Whether fitSegments makes the vertices and lines at all; a caller that
    // places them itself calls genVerticesAndGCode later.
    bool writeVertices = true;
    double factor = 1.0; // carried for its users; the fitting never reads it
};
