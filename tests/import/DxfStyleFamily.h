#pragma once
// A seeded family of closed outlines written as DXF text in the idioms
// other drawing programs emit, with the outline's true shape computed from
// the generator's own parameters (never from the reader): a rectangle with
// rounded and sharp corners and a half-round notch (arcs of both senses),
// turned and moved off the origin, or a smooth blob of cubic pieces, a
// circle as a rational spline, a whole or half ellipse. The styles: LINE
// and ARC entities in shuffled order and direction (arcs also under the
// mirrored object coordinate system), LWPOLYLINE with bulges (closed by
// its flag with and without a repeated vertex, split in two open halves,
// under the mirrored system), old-style POLYLINE/VERTEX/SEQEND with
// bulges, a flat 3D polyline, a BLOCK placed by nested INSERTs with scale,
// mirror and rotation (its arcs also under the mirrored system), inch
// drawings, SPLINE and ELLIPSE entities, layers beside the outline's,
// duplicated entities, and lines and arcs written with six significant
// digits (C's %g), whose arcs' ends then miss the lines' by up to a few
// thousandths. Sizes in mm.

#include "tests/support/shapes/RingArea.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace dxfstyles {

using brenwick::test::shapes::signedRingArea;

constexpr double kPi = 3.14159265358979323846;

// A piece of the outline: a straight line from `a` to `b`, or an arc about
// `centre` from `a` to `b` turning by `sweep` (radians, positive
// counter-clockwise).
struct Piece
{
    glm::dvec2 a{0.0}, b{0.0};
    bool arc = false;
    glm::dvec2 centre{0.0};
    double radius = 0.0;
    double sweep = 0.0;
};

enum class Style {
    LinesAndArcs,
    MirroredArcs,
    LwClosedFlag,
    LwRepeatedVertex,
    LwOpenHalves,
    LwMirrored,
    OldPolyline,
    OldPolylineMirrored,
    Flat3DPolyline,
    NestedInsert,
    Inches,
    DuplicatedLines,
    CubicSpline,
    RationalCircle,
    FullEllipse,
    HalfEllipse,
    SixDigits,
};

inline const char* styleName(Style s)
{
    switch (s) {
    case Style::LinesAndArcs:
        return "lines-and-arcs";
    case Style::MirroredArcs:
        return "mirrored-arcs";
    case Style::LwClosedFlag:
        return "lwpolyline-closed-flag";
    case Style::LwRepeatedVertex:
        return "lwpolyline-repeated-vertex";
    case Style::LwOpenHalves:
        return "lwpolyline-open-halves";
    case Style::LwMirrored:
        return "lwpolyline-mirrored";
    case Style::OldPolyline:
        return "polyline-vertex";
    case Style::OldPolylineMirrored:
        return "polyline-vertex-mirrored";
    case Style::Flat3DPolyline:
        return "flat-3d-polyline";
    case Style::NestedInsert:
        return "nested-insert";
    case Style::Inches:
        return "inches";
    case Style::DuplicatedLines:
        return "duplicated-lines";
    case Style::CubicSpline:
        return "cubic-spline";
    case Style::RationalCircle:
        return "rational-circle";
    case Style::FullEllipse:
        return "full-ellipse";
    case Style::HalfEllipse:
        return "half-ellipse";
    case Style::SixDigits:
        return "six-digit-lines-and-arcs";
    }
    return "";
}

inline const std::vector<Style>& allStyles()
{
    static const std::vector<Style> styles{Style::LinesAndArcs,   Style::MirroredArcs,
                                           Style::LwClosedFlag,   Style::LwRepeatedVertex,
                                           Style::LwOpenHalves,   Style::LwMirrored,
                                           Style::OldPolyline,    Style::OldPolylineMirrored,
                                           Style::Flat3DPolyline, Style::NestedInsert,
                                           Style::Inches,         Style::DuplicatedLines,
                                           Style::CubicSpline,    Style::RationalCircle,
                                           Style::FullEllipse,    Style::HalfEllipse,
                                           Style::SixDigits};
    return styles;
}

// The drawing and its truth.
struct StyledDrawing
{
    std::string text;
    std::string description;
    // The true outline, counter-clockwise, dense enough (a point every
    // tenth of a degree of a curve) to stand for it within a micrometre.
    std::vector<glm::dvec2> truth;
    double area = 0.0; // exact, from the parameters
    glm::dvec2 low{0.0}, high{0.0};
    // The outline's layer; other layers carry annotations only.
    std::string layer = "CUT";
};

class Writer
{
public:
    // Numbers with `digits` significant digits, as C's %g with that
    // precision writes them.
    explicit Writer(int digits = 15) : digits_(digits) { out_.imbue(std::locale::classic()); }
    void pair(int code, const std::string& value) { out_ << code << "\n" << value << "\n"; }
    void number(int code, double value)
    {
        std::ostringstream v;
        v.imbue(std::locale::classic());
        v << std::setprecision(digits_) << value;
        pair(code, v.str());
    }
    void point(int code, const glm::dvec2& p, double z = 0.0)
    {
        number(code, p.x);
        number(code + 10, p.y);
        number(code + 20, z);
    }
    std::string text() const { return out_.str(); }

private:
    int digits_;
    std::ostringstream out_;
};

inline double degrees(double radians)
{
    return radians * 180.0 / kPi;
}

inline double angleOf(const glm::dvec2& v)
{
    return std::atan2(v.y, v.x);
}

// The dense polyline of the pieces, without repeating the closing point.
inline std::vector<glm::dvec2> densePoints(const std::vector<Piece>& pieces)
{
    std::vector<glm::dvec2> out;
    for (const Piece& p : pieces) {
        if (!p.arc) {
            out.push_back(p.a);
            continue;
        }
        const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(degrees(p.sweep)) * 10)));
        const double a0 = angleOf(p.a - p.centre);
        for (int k = 0; k < steps; ++k)
            out.push_back(p.centre + p.radius * glm::dvec2(std::cos(a0 + p.sweep * k / steps),
                                                           std::sin(a0 + p.sweep * k / steps)));
    }
    return out;
}

// A W x H rectangle from the origin, counter-clockwise, each corner
// rounded or sharp, with a half-round notch into its bottom side.
inline std::vector<Piece> notchedRectangle(std::mt19937& random, double& area, std::string& said)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double w = 40.0 + 80.0 * unit(random), h = 30.0 + 60.0 * unit(random);
    double r[4];
    for (double& corner : r)
        corner = unit(random) < 0.25 ? 0.0 : 2.0 + (std::min(w, h) / 4.0 - 2.0) * unit(random);
    // The notch between the lower corners' arcs.
    const double notch = 3.0 + (w / 8.0 - 3.0) * unit(random);
    const double notchX = r[0] + notch + 1.0 + (w - r[0] - r[1] - 2.0 * notch - 2.0) * unit(random);
    std::vector<Piece> pieces;
    const auto line = [&](glm::dvec2 a, glm::dvec2 b) {
        if (glm::length(b - a) > 1e-9)
            pieces.push_back({a, b});
    };
    const auto arc = [&](glm::dvec2 c, double radius, double from, double sweep) {
        Piece p;
        p.arc = true;
        p.centre = c;
        p.radius = radius;
        p.sweep = sweep;
        p.a = c + radius * glm::dvec2(std::cos(from), std::sin(from));
        p.b = c + radius * glm::dvec2(std::cos(from + sweep), std::sin(from + sweep));
        pieces.push_back(p);
    };
    // Bottom side with the notch (clockwise about its centre), then the
    // corners counter-clockwise.
    line({r[0], 0.0}, {notchX - notch, 0.0});
    arc({notchX, 0.0}, notch, kPi, -kPi);
    line({notchX + notch, 0.0}, {w - r[1], 0.0});
    if (r[1] > 0.0)
        arc({w - r[1], r[1]}, r[1], -kPi / 2, kPi / 2);
    line({w, r[1]}, {w, h - r[2]});
    if (r[2] > 0.0)
        arc({w - r[2], h - r[2]}, r[2], 0.0, kPi / 2);
    line({w - r[2], h}, {r[3], h});
    if (r[3] > 0.0)
        arc({r[3], h - r[3]}, r[3], kPi / 2, kPi / 2);
    line({0.0, h - r[3]}, {0.0, r[0]});
    if (r[0] > 0.0)
        arc({r[0], r[0]}, r[0], kPi, kPi / 2);
    area = w * h - kPi * notch * notch / 2.0;
    for (double corner : r)
        area -= (1.0 - kPi / 4.0) * corner * corner;
    std::ostringstream text;
    text << std::setprecision(4) << w << " x " << h << ", corners R " << r[0] << "/" << r[1] << "/"
         << r[2] << "/" << r[3] << ", notch R " << notch;
    said = text.str();
    return pieces;
}

// The pieces turned by `turn` about the origin and moved by `offset`.
inline std::vector<Piece> placed(std::vector<Piece> pieces, double turn, const glm::dvec2& offset)
{
    const double c = std::cos(turn), s = std::sin(turn);
    const auto map = [&](const glm::dvec2& p) {
        return offset + glm::dvec2(c * p.x - s * p.y, s * p.x + c * p.y);
    };
    for (Piece& p : pieces) {
        p.a = map(p.a);
        p.b = map(p.b);
        p.centre = map(p.centre);
    }
    return pieces;
}

inline void header(Writer& w, int insunits)
{
    w.pair(0, "SECTION");
    w.pair(2, "HEADER");
    w.pair(9, "$ACADVER");
    w.pair(1, "AC1015");
    w.pair(9, "$INSUNITS");
    w.pair(70, std::to_string(insunits));
    w.pair(0, "ENDSEC");
}

// A text and a short line on a layer of their own, as drawings carry
// beside their outlines.
inline void annotation(Writer& w, const glm::dvec2& at)
{
    w.pair(0, "LINE");
    w.pair(8, "NOTES");
    w.point(10, at + glm::dvec2(0.0, -20.0));
    w.point(11, at + glm::dvec2(10.0, -20.0));
    w.pair(0, "POINT");
    w.pair(8, "NOTES");
    w.point(10, at + glm::dvec2(5.0, -25.0));
}

inline void lineEntity(Writer& w, const std::string& layer, const glm::dvec2& a,
                       const glm::dvec2& b)
{
    w.pair(0, "LINE");
    w.pair(8, layer);
    w.point(10, a);
    w.point(11, b);
}

// An ARC entity for the piece; under the mirrored object coordinate
// system (extrusion 0, 0, -1) its X is negated and its sense reversed.
inline void arcEntity(Writer& w, const std::string& layer, const Piece& p, bool mirrored)
{
    // Counter-clockwise from `from` to `to`, as the format requires.
    const glm::dvec2 from = p.sweep > 0 ? p.a : p.b, to = p.sweep > 0 ? p.b : p.a;
    w.pair(0, "ARC");
    w.pair(8, layer);
    if (!mirrored) {
        w.point(10, p.centre);
        w.number(40, p.radius);
        w.number(50, degrees(angleOf(from - p.centre)));
        w.number(51, degrees(angleOf(to - p.centre)));
        return;
    }
    const auto ocs = [](const glm::dvec2& v) { return glm::dvec2(-v.x, v.y); };
    w.point(10, ocs(p.centre));
    w.number(40, p.radius);
    // The mirror turns a counter-clockwise sweep clockwise: the OCS arc
    // runs from the image of `to` to the image of `from`.
    w.number(50, degrees(angleOf(ocs(to - p.centre))));
    w.number(51, degrees(angleOf(ocs(from - p.centre))));
    w.number(210, 0.0);
    w.number(220, 0.0);
    w.number(230, -1.0);
}

inline double bulgeOf(const Piece& p)
{
    return p.arc ? std::tan(p.sweep / 4.0) : 0.0;
}

// An LWPOLYLINE through the pieces' starts (and the last piece's end when
// `lastEnd`), each with its bulge.
inline void lwPolyline(Writer& w, const std::string& layer, const std::vector<Piece>& pieces,
                       int flags, bool lastEnd, bool mirrored)
{
    const double sign = mirrored ? -1.0 : 1.0;
    const auto ocs = [&](const glm::dvec2& v) { return glm::dvec2(sign * v.x, v.y); };
    w.pair(0, "LWPOLYLINE");
    w.pair(8, layer);
    w.pair(90, std::to_string(pieces.size() + (lastEnd ? 1 : 0)));
    w.pair(70, std::to_string(flags));
    for (const Piece& p : pieces) {
        const glm::dvec2 v = ocs(p.a);
        w.number(10, v.x);
        w.number(20, v.y);
        if (p.arc)
            w.number(42, sign * bulgeOf(p));
    }
    if (lastEnd) {
        const glm::dvec2 v = ocs(pieces.back().b);
        w.number(10, v.x);
        w.number(20, v.y);
    }
    if (mirrored) {
        w.number(210, 0.0);
        w.number(220, 0.0);
        w.number(230, -1.0);
    }
}

// POLYLINE, VERTEX ... SEQEND, closed by its flag; 3D (flag 8) writes
// world points without bulges.
inline void oldPolyline(Writer& w, const std::string& layer, const std::vector<Piece>& pieces,
                        bool mirrored, bool threeD)
{
    const double sign = mirrored ? -1.0 : 1.0;
    w.pair(0, "POLYLINE");
    w.pair(8, layer);
    w.pair(66, "1");
    w.point(10, {0.0, 0.0});
    w.pair(70, threeD ? "9" : "1");
    if (mirrored) {
        w.number(210, 0.0);
        w.number(220, 0.0);
        w.number(230, -1.0);
    }
    for (const Piece& p : pieces) {
        w.pair(0, "VERTEX");
        w.pair(8, layer);
        w.point(10, {sign * p.a.x, p.a.y});
        if (p.arc && !threeD)
            w.number(42, sign * bulgeOf(p));
        w.pair(70, threeD ? "32" : "0");
    }
    w.pair(0, "SEQEND");
    w.pair(8, layer);
}

inline void finish(Writer& w)
{
    w.pair(0, "ENDSEC");
    w.pair(0, "EOF");
}

inline void entitiesStart(Writer& w)
{
    w.pair(0, "SECTION");
    w.pair(2, "ENTITIES");
}

// A millimetre drawing's header and the start of its entities, with the
// annotations beside `at`.
inline void drawingStart(Writer& w, const glm::dvec2& at)
{
    header(w, 4);
    entitiesStart(w);
    annotation(w, at);
}

// The outline of pieces in one style of entities.
inline std::string writePieces(Style style, const std::vector<Piece>& pieces,
                               const std::string& layer, std::mt19937& random)
{
    Writer w(style == Style::SixDigits ? 6 : 15);
    header(w, style == Style::Inches ? 1 : 4);
    entitiesStart(w);
    annotation(w, pieces.front().a);
    switch (style) {
    case Style::LinesAndArcs:
    case Style::SixDigits:
    case Style::MirroredArcs:
    case Style::DuplicatedLines: {
        std::vector<std::size_t> order(pieces.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::shuffle(order.begin(), order.end(), random);
        for (std::size_t i : order) {
            const Piece& p = pieces[i];
            if (p.arc) {
                arcEntity(w, layer, p, style == Style::MirroredArcs);
                continue;
            }
            // Half the lines drawn backwards.
            const bool back = (random() & 1u) != 0;
            lineEntity(w, layer, back ? p.b : p.a, back ? p.a : p.b);
            if (style == Style::DuplicatedLines)
                lineEntity(w, layer, back ? p.a : p.b, back ? p.b : p.a);
        }
        break;
    }
    case Style::LwClosedFlag:
    case Style::Inches:
        lwPolyline(w, layer, pieces, 1, false, false);
        break;
    case Style::LwRepeatedVertex:
        lwPolyline(w, layer, pieces, 1, true, false);
        break;
    case Style::LwMirrored:
        lwPolyline(w, layer, pieces, 1, false, true);
        break;
    case Style::LwOpenHalves: {
        // Two open polylines meeting end to end, the first ending on the
        // notch's arc: the line to the notch and the notch, then the rest.
        const std::vector<Piece> first(pieces.begin(), pieces.begin() + 2);
        const std::vector<Piece> second(pieces.begin() + 2, pieces.end());
        lwPolyline(w, layer, first, 0, true, false);
        lwPolyline(w, layer, second, 128, true, false);
        break;
    }
    case Style::OldPolyline:
        oldPolyline(w, layer, pieces, false, false);
        break;
    case Style::OldPolylineMirrored:
        oldPolyline(w, layer, pieces, true, false);
        break;
    default:
        break;
    }
    finish(w);
    std::string text = w.text();
    return text;
}

// Inches: every length of the file divided by 25.4.
inline std::vector<Piece> scaled(std::vector<Piece> pieces, double factor)
{
    for (Piece& p : pieces) {
        p.a *= factor;
        p.b *= factor;
        p.centre *= factor;
        p.radius *= factor;
    }
    return pieces;
}

inline void finishTruth(StyledDrawing& d)
{
    d.low = glm::dvec2(1e18);
    d.high = glm::dvec2(-1e18);
    for (const glm::dvec2& p : d.truth) {
        d.low = glm::min(d.low, p);
        d.high = glm::max(d.high, p);
    }
}

// A 3D polyline flat at Z 0: the dense truth itself as world points.
inline std::string flatPolyline3D(const std::vector<glm::dvec2>& points, const std::string& layer)
{
    Writer w;
    drawingStart(w, points.front());
    w.pair(0, "POLYLINE");
    w.pair(8, layer);
    w.pair(66, "1");
    w.point(10, {0.0, 0.0});
    w.pair(70, "9");
    for (const glm::dvec2& p : points) {
        w.pair(0, "VERTEX");
        w.pair(8, layer);
        w.point(10, p);
        w.pair(70, "32");
    }
    w.pair(0, "SEQEND");
    w.pair(8, layer);
    finish(w);
    return w.text();
}

// The notched rectangle as a block "PART" in its own frame, placed by an
// INSERT inside block "SHEET", which the drawing inserts once: mirrored
// by a negative X scale on one of the two, scaled evenly and turned on
// both. The truth is the composed map applied to the pieces.
inline void nestedInsert(StyledDrawing& d, const std::vector<Piece>& local, std::mt19937& random,
                         double reach)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    struct Placement
    {
        glm::dvec2 at, base;
        double scaleX, scaleY, degrees;
    };
    const bool innerMirror = (random() & 1u) != 0;
    const double innerScale = 0.5 + 1.5 * unit(random);
    const double outerScale = 0.5 + 1.0 * unit(random);
    const Placement inner{{-30.0 + 60.0 * unit(random), -30.0 + 60.0 * unit(random)},
                          {5.0 * unit(random), 5.0 * unit(random)},
                          innerMirror ? -innerScale : innerScale,
                          innerScale,
                          360.0 * unit(random)};
    const Placement outer{
        {reach * (-1.0 + 3.0 * unit(random)), reach * (-1.0 + 3.0 * unit(random))},
        {10.0 * unit(random), -10.0 * unit(random)},
        innerMirror ? outerScale : -outerScale,
        outerScale,
        360.0 * unit(random)};
    const auto map = [](const Placement& p, const glm::dvec2& q) {
        const double t = p.degrees * kPi / 180.0;
        const glm::dvec2 s((q.x - p.base.x) * p.scaleX, (q.y - p.base.y) * p.scaleY);
        return p.at + glm::dvec2(std::cos(t) * s.x - std::sin(t) * s.y,
                                 std::sin(t) * s.x + std::cos(t) * s.y);
    };
    std::vector<glm::dvec2> dense = densePoints(local);
    for (glm::dvec2& p : dense)
        p = map(outer, map(inner, p));
    // One of the two mirrors: the outline runs clockwise now.
    std::reverse(dense.begin(), dense.end());
    d.truth = dense;
    d.area *= std::pow(innerScale * outerScale, 2.0);

    Writer w;
    header(w, 4);
    w.pair(0, "SECTION");
    w.pair(2, "BLOCKS");
    const auto blockStart = [&](const char* name, const glm::dvec2& base) {
        w.pair(0, "BLOCK");
        w.pair(8, "0");
        w.pair(2, name);
        w.pair(70, "0");
        w.point(10, base);
        w.pair(3, name);
    };
    const auto insertEntity = [&](const char* name, const std::string& layer, const Placement& p) {
        w.pair(0, "INSERT");
        w.pair(8, layer);
        w.pair(2, name);
        w.point(10, p.at);
        w.number(41, p.scaleX);
        w.number(42, p.scaleY);
        w.number(43, 1.0);
        w.number(50, p.degrees);
    };
    blockStart("PART", inner.base);
    // On layer 0: the pieces take the layer of the INSERT that places them;
    // the arcs of every other seed under the mirrored object system.
    const bool mirroredArcs = (random() & 1u) != 0;
    for (const Piece& p : local) {
        if (p.arc)
            arcEntity(w, "0", p, mirroredArcs);
        else
            lineEntity(w, "0", p.a, p.b);
    }
    w.pair(0, "ENDBLK");
    w.pair(8, "0");
    blockStart("SHEET", outer.base);
    insertEntity("PART", d.layer, inner);
    w.pair(0, "ENDBLK");
    w.pair(8, "0");
    w.pair(0, "ENDSEC");
    entitiesStart(w);
    insertEntity("SHEET", "0", outer);
    finish(w);
    d.text = w.text();
    std::ostringstream text;
    text << std::setprecision(4) << (mirroredArcs ? ", mirrored arcs" : "") << ", inner scale "
         << inner.scaleX << " turn " << inner.degrees << ", outer scale " << outer.scaleX
         << " turn " << outer.degrees;
    d.description += text.str();
}

// A closed blob of `n` cubic pieces about `centre`, as one SPLINE of
// degree 3 with each inner knot three times (a Bezier piece a span); the
// truth is Bernstein's form of each piece.
inline void cubicSpline(StyledDrawing& d, std::mt19937& random, const glm::dvec2& centre)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int n = 3 + static_cast<int>(random() % 4u);
    const double base = 15.0 + 30.0 * unit(random);
    // Joints on a wobbly circle; the handles along its tangent keep the
    // blob smooth and simple.
    std::vector<glm::dvec2> joints, tangents;
    for (int k = 0; k < n; ++k) {
        const double a = 2.0 * kPi * (k + 0.3 * unit(random)) / n;
        const double r = base * (0.8 + 0.4 * unit(random));
        joints.push_back(centre + r * glm::dvec2(std::cos(a), std::sin(a)));
        tangents.push_back(glm::dvec2(-std::sin(a), std::cos(a)) * (r * 0.5 / n * 2.0));
    }
    std::vector<glm::dvec2> controls;
    for (int k = 0; k < n; ++k) {
        const int next = (k + 1) % n;
        controls.push_back(joints[k]);
        controls.push_back(joints[k] + tangents[k]);
        controls.push_back(joints[next] - tangents[next]);
    }
    controls.push_back(joints[0]);
    std::vector<double> knots{0, 0, 0, 0};
    for (int k = 1; k < n; ++k)
        knots.insert(knots.end(), {double(k), double(k), double(k)});
    knots.insert(knots.end(), {double(n), double(n), double(n), double(n)});
    d.truth.clear();
    for (int k = 0; k < n; ++k) {
        const glm::dvec2* c = &controls[3 * k];
        for (int s = 0; s < 400; ++s) {
            const double t = s / 400.0, u = 1.0 - t;
            d.truth.push_back(u * u * u * c[0] + 3.0 * u * u * t * c[1] + 3.0 * u * t * t * c[2] +
                              t * t * t * c[3]);
        }
    }
    d.area = std::abs(signedRingArea(d.truth));
    Writer w;
    drawingStart(w, joints[0]);
    w.pair(0, "SPLINE");
    w.pair(8, d.layer);
    w.number(210, 0.0);
    w.number(220, 0.0);
    w.number(230, 1.0);
    w.pair(70, "11"); // closed, planar
    w.pair(71, "3");
    w.pair(72, std::to_string(knots.size()));
    w.pair(73, std::to_string(controls.size()));
    w.pair(74, "0");
    for (double k : knots)
        w.number(40, k);
    for (const glm::dvec2& c : controls)
        w.point(10, c);
    finish(w);
    d.text = w.text();
    d.description = std::to_string(n) + " cubic pieces about R " + std::to_string(base);
}

// A circle as a rational quadratic SPLINE of four quarter spans, the
// weight of each corner control sqrt(2)/2.
inline void rationalCircle(StyledDrawing& d, std::mt19937& random, const glm::dvec2& centre)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double r = 5.0 + 40.0 * unit(random);
    const glm::dvec2 corners[9] = {{1, 0},   {1, 1},  {0, 1},  {-1, 1}, {-1, 0},
                                   {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
    Writer w;
    drawingStart(w, centre);
    w.pair(0, "SPLINE");
    w.pair(8, d.layer);
    w.pair(70, "15"); // closed, periodic, rational, planar
    w.pair(71, "2");
    w.pair(72, "12");
    w.pair(73, "9");
    w.pair(74, "0");
    for (double k : {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4})
        w.number(40, k);
    for (int k = 0; k < 9; ++k) {
        w.point(10, centre + r * corners[k]);
        w.number(41, k % 2 ? std::sqrt(0.5) : 1.0);
    }
    finish(w);
    d.text = w.text();
    d.truth.clear();
    for (int k = 0; k < 3600; ++k)
        d.truth.push_back(
            centre + r * glm::dvec2(std::cos(2 * kPi * k / 3600), std::sin(2 * kPi * k / 3600)));
    d.area = kPi * r * r;
    d.description = "circle R " + std::to_string(r) + " as a rational spline";
}

// An ELLIPSE turned off the axes, whole, or its half from the major axis's
// end closed by a LINE across its middle.
inline void ellipse(StyledDrawing& d, std::mt19937& random, const glm::dvec2& centre, bool half)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Half axes up to 310 mm, where whole degrees of the parameter were
    // too coarse.
    const double a = 10.0 + 300.0 * std::pow(unit(random), 2.0), ratio = 0.3 + 0.7 * unit(random);
    const double phi = 2.0 * kPi * unit(random);
    const glm::dvec2 major = a * glm::dvec2(std::cos(phi), std::sin(phi));
    const glm::dvec2 minor = ratio * glm::dvec2(-major.y, major.x);
    const double end = half ? kPi : 2.0 * kPi;
    d.truth.clear();
    for (int k = 0; k < 3600; ++k) {
        const double t = end * k / 3600;
        d.truth.push_back(centre + std::cos(t) * major + std::sin(t) * minor);
    }
    if (half)
        d.truth.push_back(centre - major);
    d.area = kPi * a * a * ratio / (half ? 2.0 : 1.0);
    Writer w;
    drawingStart(w, centre);
    w.pair(0, "ELLIPSE");
    w.pair(8, d.layer);
    w.point(10, centre);
    w.point(11, major);
    w.number(40, ratio);
    w.number(41, 0.0);
    w.number(42, end);
    if (half)
        lineEntity(w, d.layer, centre - major, centre + major);
    finish(w);
    d.text = w.text();
    std::ostringstream text;
    text << std::setprecision(4) << (half ? "half " : "") << "ellipse a " << a << " ratio " << ratio
         << " turned " << degrees(phi);
    d.description = text.str();
}

// The drawing of the style for the seed, moved off the origin by up to
// three times `reach` (single precision holds a micrometre within a
// thousand millimetres).
inline StyledDrawing makeStyledDrawing(Style style, std::uint32_t seed, double reach = 300.0)
{
    std::mt19937 random(seed * 7919u + static_cast<std::uint32_t>(style));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    StyledDrawing d;
    const glm::dvec2 offset(reach * (-1.0 + 3.0 * unit(random)),
                            reach * (-1.0 + 3.0 * unit(random)));
    switch (style) {
    case Style::CubicSpline:
        cubicSpline(d, random, offset);
        break;
    case Style::RationalCircle:
        rationalCircle(d, random, offset);
        break;
    case Style::FullEllipse:
    case Style::HalfEllipse:
        ellipse(d, random, offset, style == Style::HalfEllipse);
        break;
    default: {
        std::vector<Piece> local = notchedRectangle(random, d.area, d.description);
        if (style == Style::NestedInsert) {
            nestedInsert(d, local, random, reach / 3.0);
            break;
        }
        const double turn = 2.0 * kPi * unit(random);
        const std::vector<Piece> pieces = placed(local, turn, offset);
        d.truth = densePoints(pieces);
        if (style == Style::Flat3DPolyline)
            d.text = flatPolyline3D(d.truth, d.layer);
        else
            d.text =
                writePieces(style, style == Style::Inches ? scaled(pieces, 1.0 / 25.4) : pieces,
                            d.layer, random);
        std::ostringstream text;
        text << std::setprecision(4) << ", turned " << degrees(turn) << " at " << offset.x << ", "
             << offset.y;
        d.description += text.str();
        break;
    }
    }
    finishTruth(d);
    return d;
}

} // namespace dxfstyles
