#pragma once
// The preview of a resolved board outline: its closed line geometry, the
// hidden, unpickable mesh that holds it in the program's outline colour,
// and the texts that tell whether an existing preview still fits.

#include "pcb/services/outline/PCBOutlineContour.h"

#include <QList>
#include <QString>

#include <glm/vec2.hpp>

#include <vector>

class LineGeometry;
class Mesh;

// Appends "<count>:" and "x,y;" per point, four decimals each.
void contourSignature(QString& text, const QList<glm::dvec2>& points);
// The outer contour's signature, "|", the inner one's.
QString contourPairSignature(const PCBOutlineContour& outer, const PCBOutlineContour& inner);

// One segment per consecutive pair of the points closed by their first,
// all at height `z`.
LineGeometry* buildOutlineLineGeometry(const std::vector<glm::vec2>& points, float z);
// A new hidden preview mesh over the points; its uuid carries `idPrefix`.
// A double line is drawn as screen-space strokes, a single line with the
// flat line material.
Mesh* buildOutlinePreviewMesh(const std::vector<glm::vec2>& points, float z, bool doubleLine,
                              const QString& name, const QString& idPrefix);
