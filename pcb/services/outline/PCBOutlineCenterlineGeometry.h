#pragma once
// The line midway between two nested closed contours (a board edge drawn
// as a band): which is outer, that they nest, their spacing and how even
// it is, the inner offset of the outer contour by half the spacing, and a
// check that it stays midway. World XY millimetres; no state, no scene.

#include "pcb/services/outline/PCBOutlineContour.h"

#include <QList>
#include <QString>

#include <glm/vec2.hpp>

struct PCBOutlineCenterline
{
    // Closed, the first point not repeated, oriented like the outer contour.
    QList<glm::dvec2> points;
    double spacing = 0.0;
    PCBOutlineContour outer;
    PCBOutlineContour inner;
};

// False with a sentence for the user when the two contours give no
// usable centreline.
bool buildOutlineCenterline(const PCBOutlineContour& first, const PCBOutlineContour& second,
                            PCBOutlineCenterline& result, QString& message);

// Evenly spaced by arc length: ceil(2 x perimeter) points, 64 to 512.
QList<glm::dvec2> resamplePolygon(const QList<glm::dvec2>& points);
// To the nearest edge of the closed polygon; the largest double when empty.
double distanceToPolygon(const QList<glm::dvec2>& polygon, double x, double y);
QList<double> sampleDistancesToPolygon(const QList<glm::dvec2>& from, const QList<glm::dvec2>& to);
double medianOf(QList<double> values);
// The even-odd crossing rule.
bool pointInPolygon(const QList<glm::dvec2>& polygon, double x, double y);
// True for fewer than three points or a signed area of 0 or more.
bool isCounterClockwise(const QList<glm::dvec2>& points);
