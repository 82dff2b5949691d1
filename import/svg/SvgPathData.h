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

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void cubicTo(double x1, double y1, double x2, double y2, double x, double y);
    // The SVG arc from the current point to (x, y), radii and rotation in
    // the path's own coordinates.
    void arcTo(double rx, double ry, double rotationDegrees, bool largeArc, bool sweep, double x,
               double y);
    // The arc of the ellipse about (cx, cy) from the angle `start` through
    // `delta` (radians), ending at (endX, endY); a known centre keeps a half
    // circle exact where its ends would place the centre poorly.
    void arcAround(double cx, double cy, double rx, double ry, double rotationRadians, double start,
                   double delta, double endX, double endY);
    // Ends the current subpath: kept when it has at least one segment;
    // closing draws a line back to its start.
    void commit(bool closed);
    bool empty() const { return points_.empty(); }
    glm::vec2 firstPoint() const { return points_.front(); }
    // The shape of everything committed, with the transform applied.
    Shape takeShape();

private:
    void add(double x, double y);

    Affine transform_;
    std::size_t& pointsUsed_;
    std::vector<glm::vec2> points_;
    double currentX_ = 0.0, currentY_ = 0.0; // the last point, unrounded
    Shape shape_;
};

// Draws the path data `d` with `builder` and commits the last subpath.
void drawPathData(std::string_view d, PathBuilder& builder);

} // namespace svg
