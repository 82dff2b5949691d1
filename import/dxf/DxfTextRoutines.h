#pragma once
// Routines beside the DXF text converter: a second outline variant that
// smooths each glyph contour into a closed curve and thins it, the closed
// box a TEXT entity covers, a font chooser by font name, and the contour
// routines these build on (a contour's points with its cubic segments
// sampled, a closed Catmull-Rom curve, a closed polygon resampled along
// its edges). The reader offers them; its own converter is textOutlines.
// Includes no FreeType header.

#include "import/dxf/DxfText.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

struct FT_Outline_;

namespace dxfwrap {

// A font file for a font name: "C:/Windows/Fonts/simsun.ttc" for names
// holding "GB", "gbbig" or "宋体", "C:/Windows/Fonts/simhei.ttf" for names
// holding "黑体", else (also for null and empty) "C:/Windows/Fonts/arial.ttf".
std::string getFontPath(const char* name);

// The points of the contour `first` to `last` of `outline`, each at
// (x / 64 + offsetX + penX, y / 64 + offsetY). With `smooth`, on-curve
// points are taken as they are, a cubic control point starts a cubic
// Bezier (from the point before it through it and the next one to the one
// after, all within the contour) sampled at eighths, and conic control
// points are skipped. Empty when the indices do not lie in the outline.
std::vector<glm::vec2> extractContourPoints(const FT_Outline_& outline, int first, int last,
                                            float offsetX, float offsetY, float penX, bool smooth);
std::vector<glm::vec2> smoothCurveWithFreetype(const FT_Outline_& outline, int first, int last,
                                               float offsetX, float offsetY, float penX);

// The points as a closed loop through a uniform Catmull-Rom curve, n
// samples per point starting at the point itself; unchanged for n < 2 or
// fewer than four points.
std::vector<glm::vec2> smoothCurve(const std::vector<glm::vec2>& points, int n);
// The points as a closed polygon, each edge split into n equal steps
// (n points per edge, starting at its first end); empty for no points or
// n < 1.
std::vector<glm::vec2> smoothCurveUniform(const std::vector<glm::vec2>& points, int n);

// The second outline variant: anchored at the first alignment point with
// no justification and no object coordinate system, glyphs loaded with the
// font's defaults, contours of four or more points smoothed (four samples
// a point), closed where their ends meet or come back, turned by the
// rotation and thinned to points 0.005 of the height apart. Contours of at
// least two points; the same guards as textOutlines.
std::vector<std::vector<glm::vec2>> smoothedTextOutlines(const TextEntity& text,
                                                         const std::string& fontFile);

// `corners` turned about `anchor` by `rotation` degrees, counter-clockwise.
std::vector<glm::vec2> turnedAbout(std::vector<glm::vec2> corners, glm::vec2 anchor,
                                   float rotation);

} // namespace dxfwrap
