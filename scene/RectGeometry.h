#pragma once
// The outline of an axis-aligned rectangle in the XY plane at z = 0, plain
// or with rounded corners, as a line list.

#include "render/core/Geometry.h"

#include <array>

class RectGeometry : public Geometry
{
public:
    // Clockwise from the left side; centred on the origin, or spanning
    // (0, 0)..(width, height) when not `centered`.
    RectGeometry(float width, float height, bool centered);
    // Counter-clockwise from the bottom side, centred on (x, y).
    RectGeometry(float x, float y, float width, float height);
    // One radius on every corner, clockwise from the lower end of the left
    // side, closed; no vertices at all for a radius below about -0.0036.
    RectGeometry(float x, float y, float width, float height, float radius);
    // A radius per corner (corners within 0.001 stay sharp), counter-clockwise
    // from the bottom-left corner; sides of 0.001 or less are left out.
    RectGeometry(float x, float y, float width, float height, float topLeft, float topRight,
                 float bottomRight, float bottomLeft);
    Geometry* clone() const override;
    const char* className() const override { return "RectGeometry"; }

    float width = 0.0f;
    float height = 0.0f;
    float radius = 0.0f;
    // Top-left, top-right, bottom-right, bottom-left.
    std::array<float, 4> cornerRadii{};
    // Chords of each rounded corner of the one-radius form, else 32.
    int segments = 32;

private:
    RectGeometry(const RectGeometry& other) = default;
    void finish(std::vector<glm::vec3>& vertices, float x, float y);
};
