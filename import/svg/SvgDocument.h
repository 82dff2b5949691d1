#pragma once
// An SVG document read into cubic Bezier paths in pixels, the geometry
// model the importer flattens: every shape (path, rect, circle, ellipse,
// line, polyline, polygon) becomes paths of a start point followed by
// groups of three (two control points and an end point), with the
// transforms of its groups applied and the viewBox mapped onto the
// document's size. Shapes inside defs and symbols are drawn only where a
// use element of the same file names them (no outside reference is ever
// followed); unfilled and unstroked shapes are kept, hidden ones (display
// none, visibility hidden) are left out and said. Lettering and nested
// viewports are refused with the element that holds them; a picture is
// left out and said among what was not applied. Lengths with units become
// pixels at the given dots per inch.

#include <glm/vec2.hpp>

#include <QByteArray>

#include <cstddef>
#include <string>
#include <vector>

namespace svg {

struct Path
{
    std::vector<glm::vec2> points;
    bool closed = false;
};

struct Shape
{
    std::vector<Path> paths;
    // The element that drew it ("the <circle> element at line 3"), for the
    // messages about what it draws.
    std::string element;
};

struct Image
{
    float width = 0.0f;
    float height = 0.0f;
    std::vector<Shape> shapes;
    // What of the drawing was not applied, one sentence a kind, naming the
    // first element concerned: the shapes came in, but not quite as drawn.
    std::vector<std::string> leftOut;
};

// Larger files are refused before they are read.
constexpr std::size_t kMaxSvgBytes = std::size_t(64) << 20;
// Deeper element nesting is refused.
constexpr int kMaxSvgDepth = 256;
// More path points than this (read or flattened) and the drawing is refused.
constexpr std::size_t kMaxSvgPoints = 10000000;

// Throws std::runtime_error with a reason: an XML error with its line and
// column, too deep a nesting, too many points, a number out of range or a
// shape that reaches past any finite coordinate once drawn (so that every
// path flattens to finite points), path
// data, a point list or a transform that cannot be read, an element that
// cannot be drawn (each naming the element and its line).
Image parseSvg(const QByteArray& bytes, float dpi);

} // namespace svg
