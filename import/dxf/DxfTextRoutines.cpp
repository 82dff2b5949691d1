/*
 * Lays out a text one character at a time and returns its glyph contours as smoothed, thinned
 * polylines. smoothedTextOutlines drives the work: each contour is copied out of FreeType's glyph
 * slot, rounded by a Catmull-Rom pass, closed, turned about the text's anchor and thinned.
 * Sampling the cubic segments and resampling a polygon evenly are separate routines which that
 * path does not use. Nothing is shared between calls; each one works on its arguments and returns
 * new vectors.
 */
#include "import/dxf/DxfTextRoutines.h"

#include "geometry/MathConstants.h"
#include "import/dxf/DxfFontFace.h"

#include FT_OUTLINE_H

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dxfwrap {

namespace {

// Samples of a cubic segment, and of each point of a smoothed contour.
constexpr int kCubicSamples = 8;
constexpr int kSmoothSamples = 4;

bool holds(const char* name, const char* part)
{
    return std::strstr(name, part) != nullptr;
}

glm::vec2 bezier(glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, float t)
{
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

// Closes a smoothed contour of three or more points where its ends meet,
// or where they come back near each other at the same distance from the
// middle, or where the contour is short.
void closeSmoothed(std::vector<glm::vec2>& points)
{
    // Reads the first and last point unchecked, so the list must not be empty.
    glm::vec2 lo = points.front(), hi = points.front();
    for (const glm::vec2& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const float size = std::max(hi.x - lo.x, hi.y - lo.y);
    const float tolerance = 0.05f * size;
    const glm::vec2 d = points.back() - points.front();
    const float gap = glm::length(d);
    // One axis is enough: in a box of size 10 the tolerance is 0.5, so ends at (0, 0) and (0.3, 8)
    // count as meeting.
    bool close = gap < tolerance || std::abs(d.x) < tolerance || std::abs(d.y) < tolerance;
    if (!close && gap < 0.15f * size) {
        const glm::vec2 centre = 0.5f * (lo + hi);
        close = std::abs(glm::length(points.front() - centre) -
                         glm::length(points.back() - centre)) < 0.1f * size;
    } else if (!close) {
        // Smoothing yields at least 16 points, so of the contours smoothedTextOutlines passes in,
        // only unsmoothed triangles can meet this limit.
        close = points.size() <= 9;
    }
    if (close)
        points.push_back(points.front());
}

// Keeps points more than `spacing` from the last kept one, and drops a
// last one that comes back within it of the first.
std::vector<glm::vec2> thinned(const std::vector<glm::vec2>& points, float spacing)
{
    // Distance is measured from the last kept point, not the previous one, so small steps add up:
    // with spacing 0.05 and steps of 0.02, points at 0, 0.06 and 0.12 stay.
    std::vector<glm::vec2> kept;
    for (const glm::vec2& p : points)
        if (kept.empty() || glm::length(p - kept.back()) > spacing)
            kept.push_back(p);
    if (kept.size() >= 2 && glm::length(kept.back() - kept.front()) <= spacing)
        kept.pop_back();
    return kept;
}

} // namespace

std::string getFontPath(const char* name)
{
    // The match is case-sensitive and compares UTF-8 bytes. A name that fits both this test and
    // the next gets the first file.
    if (name &&
        (holds(name, "GB") || holds(name, "gbbig") || holds(name, "\xE5\xAE\x8B\xE4\xBD\x93")))
        return "C:/Windows/Fonts/simsun.ttc";
    if (name && holds(name, "\xE9\xBB\x91\xE4\xBD\x93"))
        return "C:/Windows/Fonts/simhei.ttf";
    return "C:/Windows/Fonts/arial.ttf";
}

std::vector<glm::vec2> extractContourPoints(const FT_Outline_& outline, int first, int last,
                                            float offsetX, float offsetY, float penX, bool smooth)
{
    std::vector<glm::vec2> points;
    if (first < 0 || last < first || last >= outline.n_points)
        return points;
    // FreeType gives these coordinates in 1/64 units, so 640 becomes 10. The pen moves x only.
    const auto at = [&](int i) {
        return glm::vec2(static_cast<float>(outline.points[i].x) / 64.0f + offsetX + penX,
                         static_cast<float>(outline.points[i].y) / 64.0f + offsetY);
    };
    // Off-curve control points are returned as ordinary points here, without their tags.
    if (!smooth) {
        for (int i = first; i <= last; ++i)
            points.push_back(at(i));
        return points;
    }
    // Wraps within the contour, since its last segment may end on its first point.
    const auto next = [&](int i) { return i == last ? first : i + 1; };
    for (int i = first; i <= last;) {
        const unsigned char tag = static_cast<unsigned char>(outline.tags[i]);
        // Bit 0 marks an on-curve point; bit 1 tells a cubic control point from a conic one only
        // when bit 0 is clear.
        if (tag & 1) {
            points.push_back(at(i));
            ++i;
        } else if (tag & 2) {
            const glm::vec2 p0 = at(i == first ? last : i - 1);
            const glm::vec2 p1 = at(i);
            const glm::vec2 p2 = at(next(i));
            const glm::vec2 p3 = at(next(next(i)));
            // Starts at 1 because the segment's start is normally in the list already; k = 8 adds
            // the end point itself.
            for (int k = 1; k <= kCubicSamples; ++k)
                points.push_back(bezier(p0, p1, p2, p3, float(k) / kCubicSamples));
            // Skips both control points and the end point: a segment whose controls are 4 and 5
            // ends at 6, and the walk resumes at 7.
            i += 3;
        } else {
            ++i;
        }
    }
    return points;
}

std::vector<glm::vec2> smoothCurveWithFreetype(const FT_Outline_& outline, int first, int last,
                                               float offsetX, float offsetY, float penX)
{
    return extractContourPoints(outline, first, last, offsetX, offsetY, penX, true);
}

std::vector<glm::vec2> smoothCurve(const std::vector<glm::vec2>& points, int n)
{
    const std::size_t count = points.size();
    if (n < 2 || count < 4)
        return points;
    std::vector<glm::vec2> curve;
    curve.reserve(count * static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < count; ++i) {
        // Adding count before subtracting keeps the unsigned index from wrapping below zero at i =
        // 0.
        const glm::vec2 p0 = points[(i + count - 1) % count];
        const glm::vec2 p1 = points[i];
        const glm::vec2 p2 = points[(i + 1) % count];
        const glm::vec2 p3 = points[(i + 2) % count];
        for (int j = 0; j < n; ++j) {
            // t stays below 1 because the next point's first sample is this span's end; 4 points
            // with n = 4 give 16 samples, none doubled at the joints.
            const float t = float(j) / float(n);
            curve.push_back(0.5f * (2.0f * p1 + (p2 - p0) * t +
                                    (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t +
                                    (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t * t * t));
        }
    }
    return curve;
}

std::vector<glm::vec2> smoothCurveUniform(const std::vector<glm::vec2>& points, int n)
{
    std::vector<glm::vec2> out;
    if (points.empty() || n < 1)
        return out;
    out.reserve(points.size() * static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The last edge runs back to the first point, so a square with n = 2 gives 8 points:
        // corners and midpoints.
        const glm::vec2 p = points[i];
        const glm::vec2 q = points[(i + 1) % points.size()];
        for (int j = 0; j < n; ++j)
            out.push_back(p + (float(j) / float(n)) * (q - p));
    }
    return out;
}

std::vector<glm::vec2> turnedAbout(std::vector<glm::vec2> corners, glm::vec2 anchor, float rotation)
{
    if (rotation == 0.0f)
        return corners;
    const float angle = static_cast<float>(Math::radiansOf(rotation));
    const float cosA = std::cos(angle), sinA = std::sin(angle);
    for (glm::vec2& p : corners) {
        // The offset is taken before p is overwritten, as both new coordinates need the old x and
        // y. About (1, 1), a quarter turn takes (3, 1) to (1, 3).
        const glm::vec2 r = p - anchor;
        p = glm::vec2(anchor.x + r.x * cosA - r.y * sinA, anchor.y + r.x * sinA + r.y * cosA);
    }
    return corners;
}

std::vector<std::vector<glm::vec2>> smoothedTextOutlines(const TextEntity& text,
                                                         const std::string& fontFile)
{
    std::vector<std::vector<glm::vec2>> contours;
    FontFace font;
    if (text.text.empty() || !font.openAtTextHeight(fontFile, text.height))
        return contours;
    FT_Face face = font.face;
    const glm::vec2 anchor(text.firstAlignment);
    const float spacing = 0.005f * text.height;
    float pen = 0.0f;
    for (char c : text.text) {
        // The cast keeps bytes above 127 from becoming negative character codes. A character that
        // fails to load still takes half the text height, so later ones keep their distance.
        if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_DEFAULT) != 0) {
            pen += 0.5f * text.height;
            continue;
        }
        // This refers to the face's glyph slot, which the next load overwrites, so the points must
        // be copied out within this pass.
        const FT_Outline& outline = face->glyph->outline;
        int first = 0;
        for (int k = 0; k < outline.n_contours; ++k) {
            const int last = outline.contours[k];
            if (last < first || last >= outline.n_points)
                break; // a damaged glyph: keep what came before
            std::vector<glm::vec2> points =
                extractContourPoints(outline, first, last, anchor.x, anchor.y, pen, false);
            // Advances before any contour is dropped for having too few points, so the next one
            // still starts at the right index.
            first = last + 1;
            if (points.size() >= 4)
                points = smoothCurve(points, kSmoothSamples);
            if (points.size() >= 3)
                closeSmoothed(points);
            // The pen runs along an unturned baseline and every contour turns about the same
            // anchor, so the line of text rotates as a whole.
            points = thinned(turnedAbout(std::move(points), anchor, text.rotation), spacing);
            if (points.size() >= 2)
                contours.push_back(std::move(points));
        }
        pen += static_cast<float>(face->glyph->advance.x) / 64.0f;
    }
    return contours;
}

} // namespace dxfwrap
