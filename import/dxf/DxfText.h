#pragma once
// The glyph outlines of a single-line DXF TEXT entity, drawn through
// FreeType from a TrueType file: every contour of every glyph becomes a
// polyline in drawing units, placed by the entity's anchor, justification,
// rotation and object coordinate system. The outline points are used as
// polygon vertices as they stand (curves are not flattened). Includes no
// FreeType header.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

struct FT_FaceRec_;

namespace dxfwrap {

// The values of a TEXT entity the outlines are drawn from.
struct TextEntity
{
    // One character per byte; bytes above 127 are codes 128 to 255.
    std::string text;
    glm::vec3 firstAlignment{0.0f};
    bool hasSecondAlignment = false;
    glm::vec3 secondAlignment{0.0f};
    float height = 0.0f;
    // Degrees, counter-clockwise about the anchor.
    float rotation = 0.0f;
    // 0 left, 1 center, 2 right, 3 aligned, 4 middle, 5 fit (3 and 5 placed
    // as left: at the first point, whatever the second).
    int horizontalJustification = 0;
    // 0 baseline, 1 bottom, 2 middle, 3 top.
    int verticalJustification = 0;
    // Set when the extrusion is not (0, 0, 1): the object coordinate axes.
    bool hasObjectAxes = false;
    glm::vec3 xAxis{1.0f, 0.0f, 0.0f};
    glm::vec3 yAxis{0.0f, 1.0f, 0.0f};
    glm::vec3 zAxis{0.0f, 0.0f, 1.0f};
};

// Text heights outside (0, kMaxTextHeight] (and non-finite ones) draw
// nothing: FreeType takes the size as a fixed-point integer.
constexpr float kMaxTextHeight = 10000.0f;

// The contours of at least two points, glyph by glyph in string order, in
// world X and Y. Empty for an empty string, a height out of range, or a
// font file FreeType cannot open.
std::vector<std::vector<glm::vec2>> textOutlines(const TextEntity& text,
                                                 const std::string& fontFile);

// Whether the font draws letters with thickness: its 'O', loaded from
// `fontFile` at the size of `face` through the library of `face`, has an
// outer and an inner contour of opposite senses. Outlines of such a font
// are closed contour by contour. False for a null face or a load failure.
bool isFontWithThickness(FT_FaceRec_* face, const std::string& fontFile);

} // namespace dxfwrap
