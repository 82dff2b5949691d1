#pragma once
// Sampling of the DXF curves into points: ellipses by whole degrees of their
// parameter (each split where a degree's chord strays beyond the chord
// error), bulged polyline segments by the chord error of an arc,
// B-splines (rational ones by their weights) by fifty steps a knot span,
// each halved where its chord strays from the curve. The chord error is
// kArcChordError unless told: a curve inside a block is sampled finer by
// the scale its INSERT gives it, so that its chords keep the error in the
// drawing's units. Pure maths; the entity reading is DxfReader's.

#include "import/dxf/DxfGeometry2D.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

namespace dxfwrap {

// The points of an ellipse of `centre` and major axis end `major` (relative
// to the centre) from parameter `start` to `end`, mirrored in parameter when
// `negativeZ`. Empty for a non-finite input; the sweep is held to 2 pi.
std::vector<glm::vec2> sampleEllipse(const glm::dvec2& centre, const glm::vec2& major, double ratio,
                                     double start, double end, bool negativeZ,
                                     double chordError = kArcChordError);

// One polyline segment from p1 to p2 with `bulge`: both ends when straight,
// else the arc's points from p1, within `chordError` of it, without p2.
void appendBulgeSegment(std::vector<glm::vec2>& out, const glm::dvec2& p1, const glm::dvec2& p2,
                        double bulge, double chordError = kArcChordError);

// Vertices as (x, y, bulge); closed when asked or when the ends are equal.
// Ends on the first vertex when closed, else on the last.
std::vector<glm::vec2> flattenBulgePolyline(const std::vector<glm::dvec3>& vertices, bool closed,
                                            double chordError = kArcChordError);

// The points flattenBulgePolyline gives, counted without making them.
std::size_t bulgePolylinePointCount(const std::vector<glm::dvec3>& vertices, bool closed,
                                    double chordError = kArcChordError);

// De Boor's evaluation in knot span `span` at `u`.
glm::dvec2 evaluateBSpline(const std::vector<glm::dvec2>& controls,
                           const std::vector<double>& knots, int degree, int span, double u);

// The samples of a B-spline as consecutive pairs, rational when `weights`
// holds one weight a control and they differ; empty when there is none,
// for a negative degree, too few knots or a weight not above 0.
std::vector<glm::vec2> sampleSpline(const std::vector<glm::dvec2>& controls,
                                    const std::vector<double>& knots, int degree,
                                    const std::vector<double>& weights = {},
                                    double chordError = kArcChordError);

} // namespace dxfwrap
