#pragma once
// The measuring grid in a horizontal plane: grey lines every 10 units,
// brighter ones every 100, with "X"/"Y" coordinate labels handed to the text
// renderer's label list. The area is (x0, x1, z0, z1) in scene x and z.

#include "render/core/Geometry.h"

#include <glm/vec4.hpp>

class RulerGeomertry : public Geometry
{
public:
    // Lines at y = -depth. Raises std::out_of_range for a value that is not
    // finite.
    RulerGeomertry(const glm::vec4& area, float depth);
    Geometry* clone() const override;
    const char* className() const override { return "RulerGeomertry"; }

    // Rebuilds the lines and labels for a new area and depth.
    void changeTo(const glm::vec4& area, float depth);
    // Rebuilds positions, colours and the label list; returns the vertex
    // count. Each family of lines stops after kMaxLines lines.
    int generateVertices(const glm::vec4& area);

    // At most this many lines of each family (per axis, per spacing).
    static constexpr int kMaxLines = 65536;

    float planeHeight = 0.0f;

private:
    RulerGeomertry(const RulerGeomertry& other) = default;
    void rebuild(const glm::vec4& area, float depth);
};
