/*
 * Draws a string glyph by glyph with FreeType and returns the contours as point lists. A pen
 * position advances along an unrotated baseline; each contour is placed at anchor plus pen, closed
 * if needed, shifted for justification, turned about the anchor and finally projected from object
 * axes to world X and Y. The justification pass loads each character once to measure the width
 * before the drawing pass loads it again. Each load replaces the face's single glyph slot, so
 * outline and advance must be read before the next one.
 */
#include "import/dxf/DxfText.h"

#include "geometry/MathConstants.h"
#include "import/dxf/DxfFontFace.h"

#include FT_OUTLINE_H

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace dxfwrap {

namespace {

// No hinting, no bitmaps, pedantic: the design outline at the asked size.
constexpr FT_Int32 kTextLoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_PEDANTIC;

// The byte is unsigned so that codes above 127 stay positive: 0xE9 asks for character 233.
bool loadByte(FT_Face face, unsigned char byte, FT_Int32 flags)
{
    return FT_Load_Char(face, byte, flags) == 0;
}

float glyphAdvance(FT_Face face)
{
    // FreeType gives the advance in 64ths: 640 means 10 units.
    return static_cast<float>(face->glyph->advance.x) / 64.0f;
}

// Returns twice the enclosed area by the shoelace sum; callers use only its sign, which tells the
// contour's direction. The square (0,0), (1,0), (1,1), (0,1) runs counter-clockwise and gives +2.
// The last point is joined back to the first.
float signedArea(const FT_Outline& outline, int first, int last)
{
    double sum = 0.0;
    for (int k = first; k <= last; ++k) {
        const FT_Vector& a = outline.points[k];
        const FT_Vector& b = outline.points[k == last ? first : k + 1];
        sum += double(a.x) * double(b.y) - double(b.x) * double(a.y);
    }
    return static_cast<float>(sum);
}

glm::vec2 justificationOffset(FT_Face face, const TextEntity& text)
{
    float width = 0.0f;
    // A character that fails to load counts as half the text height, exactly as in the drawing
    // loop, so that the measured width agrees with the pen's travel.
    for (char c : text.text)
        width += loadByte(face, static_cast<unsigned char>(c), kTextLoadFlags) ? glyphAdvance(face)
                                                                               : 0.5f * text.height;
    glm::vec2 offset(0.0f);
    switch (text.horizontalJustification) {
    case 1:
    case 4:
        offset.x = -0.5f * width;
        break;
    case 2:
        offset.x = -width;
        break;
    default:
        break;
    }
    // Both metrics are in 64ths and the descender is normally negative. With 1280 and -256, top
    // shifts by -20, middle by -1024 / 128 = -8 and bottom by +4.
    const float ascender = static_cast<float>(face->size->metrics.ascender);
    const float descender = static_cast<float>(face->size->metrics.descender);
    switch (text.verticalJustification) {
    case 3:
        offset.y = -ascender / 64.0f;
        break;
    case 2:
        offset.y = -(ascender + descender) / 128.0f;
        break;
    case 1:
        offset.y = -descender / 64.0f;
        break;
    default:
        break;
    }
    return offset;
}

// Closes a contour of three or more points: always for a font with
// thickness, else only when its ends nearly meet.
void closeContour(std::vector<glm::vec2>& points, bool thickFont)
{
    glm::vec2 lo = points.front(), hi = points.front();
    for (const glm::vec2& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Five percent of the larger side of the bounding box: 0.5 for a contour 10 wide and 4 high. A
    // small gap along either axis alone is enough to close the contour.
    const float tolerance = 0.05f * std::max(hi.x - lo.x, hi.y - lo.y);
    const glm::vec2 d = points.back() - points.front();
    if (thickFont || std::sqrt(d.x * d.x + d.y * d.y) < tolerance || std::abs(d.x) < tolerance ||
        std::abs(d.y) < tolerance)
        points.push_back(points.front());
}

} // namespace

std::vector<std::vector<glm::vec2>> textOutlines(const TextEntity& text,
                                                 const std::string& fontFile)
{
    std::vector<std::vector<glm::vec2>> contours;
    FontFace font;
    if (text.text.empty() || !font.openAtTextHeight(fontFile, text.height))
        return contours;
    FT_Face face = font.face;

    // Aligned (3) and fit (5) text begins at its first point (the second
    // marks where it ends), as left-justified text does.
    const int h = text.horizontalJustification;
    const bool horizontal = h != 0 && h != 3 && h != 5;
    const bool justified = horizontal || text.verticalJustification != 0;
    // The second point anchors the text only when some justification applies and the point exists;
    // aligned text with a baseline setting keeps the first.
    const glm::vec3 anchor =
        justified && text.hasSecondAlignment ? text.secondAlignment : text.firstAlignment;
    const glm::vec2 shift = justified ? justificationOffset(face, text) : glm::vec2(0.0f);
    const float angle = static_cast<float>(Math::radiansOf(text.rotation));
    const float cosA = std::cos(angle), sinA = std::sin(angle);
    // The thickness test depends only on the font and the size: asked once.
    int thickFont = -1;

    float pen = 0.0f;
    for (char c : text.text) {
        if (!loadByte(face, static_cast<unsigned char>(c), kTextLoadFlags)) {
            pen += 0.5f * text.height;
            continue;
        }
        const FT_Outline& outline = face->glyph->outline;
        int first = 0;
        // contours[k] holds the index of the contour's last point, so each contour starts one past
        // the end of the previous one.
        for (int k = 0; k < outline.n_contours; ++k) {
            const int last = outline.contours[k];
            if (last < first || last >= outline.n_points)
                break; // a damaged glyph: keep what came before
            std::vector<glm::vec2> points;
            // One place more than the contour's points, for the closing point closeContour may
            // add.
            points.reserve(static_cast<std::size_t>(last - first + 2));
            for (int i = first; i <= last; ++i)
                points.emplace_back(static_cast<float>(outline.points[i].x) / 64.0f + anchor.x +
                                        pen,
                                    static_cast<float>(outline.points[i].y) / 64.0f + anchor.y);
            first = last + 1;
            if (points.size() >= 3) {
                // Asked at the first contour with three points, and -1 marks it as not yet asked.
                // The test loads its 'O' into a face of its own, so the outline being read here
                // stays valid.
                if (thickFont < 0)
                    thickFont = isFontWithThickness(face, fontFile) ? 1 : 0;
                closeContour(points, thickFont == 1);
            }
            // The order matters: shifting before turning makes the justified text rotate about its
            // anchor, and the object axes apply to the already rotated point.
            for (glm::vec2& p : points) {
                p += shift;
                if (text.rotation != 0.0f) {
                    const glm::vec2 r = p - glm::vec2(anchor);
                    p = glm::vec2(anchor.x + r.x * cosA - r.y * sinA,
                                  anchor.y + r.x * sinA + r.y * cosA);
                }
                if (text.hasObjectAxes) {
                    // The anchor's z belongs in the sum because a tilted z axis moves the point in
                    // world X and Y; the world z is then dropped.
                    const glm::vec3 world =
                        p.x * text.xAxis + p.y * text.yAxis + anchor.z * text.zAxis;
                    p = glm::vec2(world);
                }
            }
            if (points.size() >= 2)
                contours.push_back(std::move(points));
        }
        // Outside the contour loop, so a space, which has no contours, still moves the pen.
        pen += glyphAdvance(face);
    }
    return contours;
}

bool isFontWithThickness(FT_FaceRec_* face, const std::string& fontFile)
{
    if (!face || !face->glyph || !face->size)
        return false;
    // A separate face leaves the caller's size and glyph slot untouched.
    FT_Face probe = nullptr;
    if (FT_New_Face(face->glyph->library, fontFile.c_str(), 0, &probe) != 0)
        return false;
    bool thick = false;
    // y_ppem is in whole pixels while the size call takes 64ths: 20 becomes 1280.
    const auto height = static_cast<FT_F26Dot6>(face->size->metrics.y_ppem) * 64;
    if (FT_Set_Char_Size(probe, 0, height, FontFace::kTextDpi, FontFace::kTextDpi) == 0 &&
        FT_Load_Char(probe, 'O', FT_LOAD_DEFAULT) == 0) {
        const FT_Outline& outline = probe->glyph->outline;
        bool negative = false, nonNegative = false;
        int first = 0;
        for (int k = 0; k < outline.n_contours; ++k) {
            const int last = outline.contours[k];
            if (last < first || last >= outline.n_points)
                break;
            (signedArea(outline, first, last) < 0.0f ? negative : nonNegative) = true;
            first = last + 1;
        }
        // One contour, or several running the same way, is not thickness; a zero area counts as
        // non-negative.
        thick = outline.n_contours >= 2 && negative && nonNegative;
    }
    // Reached after a failed sizing or load as well, so the probe is released on each path once it
    // has been opened.
    FT_Done_Face(probe);
    return thick;
}

} // namespace dxfwrap
