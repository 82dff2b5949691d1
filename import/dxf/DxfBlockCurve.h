#pragma once
// A curve met inside a block, kept as the file states it until an INSERT
// places it: chords drawn in the block's units and then scaled by the
// INSERT stray from the curve by the scale times the chord error (a bulge
// 0.95 mm off at a scale of 1000), so each placement draws its own, finer
// by the largest stretch of its map.

#include <glm/mat2x2.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace dxfwrap {

struct BlockCurve
{
    enum class Kind { Bulges, Spline, Ellipse };
    Kind kind = Kind::Bulges;
    std::string layerName;
    // Bulges: (x, y, bulge) as flattenBulgePolyline takes them.
    std::vector<glm::dvec3> vertices;
    bool closed = false;
    // Spline, as sampleSpline takes it.
    std::vector<glm::dvec2> controls;
    std::vector<double> knots;
    int degree = 0;
    std::vector<double> weights;
    // Ellipse, as sampleEllipse takes it.
    glm::dvec2 centre{0.0};
    glm::vec2 major{0.0f};
    double ratio = 1.0, start = 0.0, end = 0.0;
    bool negativeZ = false;

    // The curve's points in block units, within `chordError` of it there.
    std::vector<glm::vec2> sample(double chordError) const;
    // The points sample gives, where that is known without making them
    // (bulges); 0 otherwise.
    std::size_t knownPointCount(double chordError) const;
};

// The chord error in block units that keeps the drawing's chord error once
// `m` maps the block: divided by the map's largest stretch. 0 for a map
// that is not finite or collapses everything.
double blockChordError(const glm::mat2& m, double drawingChordError);

} // namespace dxfwrap
