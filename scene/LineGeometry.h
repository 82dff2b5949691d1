#pragma once
// The outline of an open or closed polyline as a line list: imported drawing
// lines, polylines and splines, and outlines from 3D point pairs.

#include "render/core/Geometry.h"

#include <glm/vec2.hpp>

#include <vector>

class LineGeometry : public Geometry
{
public:
    // Drawn as lines; no vertices until `setPos`.
    LineGeometry();
    Geometry* clone() const override;
    const char* className() const override { return "LineGeometry"; }

    // A run of 2D points at height `z`: repeated points dropped, simplified
    // in XY with tolerance 0.01, and closed when it ends within 0.001 of
    // (but not exactly on) its start. An empty run changes nothing.
    void setPos(const std::vector<glm::vec2>& points, float z);
    // The points exactly as given, taken as segment pairs. An empty list
    // raises std::out_of_range.
    void setPos(const std::vector<glm::vec3>& points);

private:
    LineGeometry(const LineGeometry& other) = default;
    void fill(const std::vector<glm::vec3>& vertices);
};
