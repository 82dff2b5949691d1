#pragma once
// Building cubic paths: the pen operations every SVG shape is drawn with
// (a straight line is a cubic with its control points on the chord, an
// elliptical arc is split into cubics of at most a quarter turn), and the
// reader of the path element's `d` text.

#include "import/svg/SvgDocument.h"
#include "import/svg/SvgTransform.h"

#include <string_view>

namespace svg {

class PathBuilder
{
public:
    // `pointsUsed` counts the points of the whole document against
    // kMaxSvgPoints.
    PathBuilder(const Affine& transform, std::size_t& pointsUsed);

    void moveTo(float x, float y);
    void lineTo(float x, float y);
    void cubicTo(float x1, float y1, float x2, float y2, float x, float y);
    // The SVG arc from the current point to (x, y), radii and rotation in
    // the path's own coordinates.
    void arcTo(float rx, float ry, float rotationDegrees, bool largeArc, bool sweep, float x,
               float y);
    // Ends the current subpath: kept when it has at least one segment;
    // closing draws a line back to its start.
    void commit(bool closed);
    bool empty() const { return points_.empty(); }
    glm::vec2 firstPoint() const { return points_.front(); }
    // The shape of everything committed, with the transform applied.
    Shape takeShape();

private:
    void add(float x, float y);

    Affine transform_;
    std::size_t& pointsUsed_;
    std::vector<glm::vec2> points_;
    Shape shape_;
};

// Draws the path data `d` with `builder` and commits the last subpath.
void drawPathData(std::string_view d, PathBuilder& builder);

} // namespace svg
