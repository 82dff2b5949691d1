/*
 * Turns a style and a seed into the text of one SVG document and the closed rings a reader should
 * recover from it. makeStyledSvg draws the sizes from a Generator, page writes the root attributes
 * with the matching map to millimetres, and the ring helpers sample the same shape in user units.
 * addTruth then carries each ring through that map, merges repeated points and widens the bounds.
 * The truth never comes from parsing the SVG; where rounding is accounted for, written reads a
 * printed number back. All draws advance one random engine, so their order is part of what a seed
 * means.
 */
#pragma once
// Seeded SVG drawings in the idioms other drawing programs write (sizes in
// mm, in, pt or bare pixels over a viewBox, nested group transforms,
// relative and implicit path commands, packed numbers and arc flags,
// rotated arcs, smooth curves, rounded rectangles, circles and ellipses,
// point lists, use of a symbol or a definition, a byte-order mark, CRLF,
// comments, a DOCTYPE, CDATA), each with the true outline worked out from
// the generator's own parameters: the curves evaluated exactly, the
// transforms and the page mapping applied analytically. The truth is in
// the reader's frame: millimetres, Y up from the bottom of the page.

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace svgstyles {

constexpr double kPi = 3.14159265358979323846;

// The numeric values matter twice: allStyles counts through them from 0 and makeStyledSvg mixes
// them into the seed. A style inserted in the middle changes the drawings of the styles after it.
enum class Style {
    MillimetrePage,
    InchPage,
    PointPage,
    PixelPage,
    NestedGroups,
    RotateAboutCentre,
    SkewedRectangle,
    RelativeWithHole,
    PackedNumbers,
    RotatedArcs,
    ShortRadii,
    SmoothCurves,
    PointLists,
    UseSymbol,
    UseDefinition,
    Envelope,
    LargeCircle,
};

inline const char* styleName(Style s)
{
    switch (s) {
    case Style::MillimetrePage:
        return "mm-page";
    case Style::InchPage:
        return "inch-page";
    case Style::PointPage:
        return "pt-page";
    case Style::PixelPage:
        return "px-page";
    case Style::NestedGroups:
        return "nested-groups";
    case Style::RotateAboutCentre:
        return "rotate-about";
    case Style::SkewedRectangle:
        return "skewed-rect";
    case Style::RelativeWithHole:
        return "relative-hole";
    case Style::PackedNumbers:
        return "packed-numbers";
    case Style::RotatedArcs:
        return "rotated-arcs";
    case Style::ShortRadii:
        return "short-radii";
    case Style::SmoothCurves:
        return "smooth-curves";
    case Style::PointLists:
        return "point-lists";
    case Style::UseSymbol:
        return "use-symbol";
    case Style::UseDefinition:
        return "use-defs";
    case Style::Envelope:
        return "envelope";
    case Style::LargeCircle:
        return "large-circle";
    }
    // Reached only by a value outside the enumeration, such as a bad cast.
    return "?";
}

inline std::vector<Style> allStyles()
{
    std::vector<Style> out;
    // LargeCircle is the upper bound, so it has to stay the last enumerator and the values have to
    // stay contiguous; a style added after it would be left out.
    for (int s = 0; s <= static_cast<int>(Style::LargeCircle); ++s)
        out.push_back(static_cast<Style>(s));
    return out;
}

using Ring = std::vector<glm::dvec2>;

// One drawing and its expected result. A drawing with several outlines, such as a square with a
// hole, has its rings in truth in the order of the addTruth calls.
struct StyledSvg
{
    std::string text;
    std::string description;
    std::vector<Ring> truth; // one per closed outline, mm, y up
    // The bounds start inside out, so the first point added sets both corners without a special
    // case. With no points low stays above high.
    glm::dvec2 low{1e300}, high{-1e300};
};

// (x, y) -> (a x + c y + e, b x + d y + f), in double.
struct Map
{
    // The members are in the order of SVG's matrix(a,b,c,d,e,f), so a brace list reads like the
    // attribute. The defaults are the identity.
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    glm::dvec2 operator()(const glm::dvec2& p) const
    {
        return {a * p.x + c * p.y + e, b * p.x + d * p.y + f};
    }
    // Composes so that m.then(t)(p) equals m(t(p)): the argument acts on the point first. Example:
    // a scale by 2 as this, with a translation by (3, 0) as inner, sends (1, 0) to (4, 0) and then
    // to (8, 0).
    Map then(const Map& inner) const // this after inner
    {
        return {a * inner.a + c * inner.b,     b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,     b * inner.c + d * inner.d,
                a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
    }
};

inline Map turn(double degrees, double cx = 0, double cy = 0)
{
    const double r = degrees * kPi / 180.0, cs = std::cos(r), sn = std::sin(r);
    // The last two terms are c - R c, which keeps (cx, cy) fixed. With Y down, as in SVG user
    // space, a positive angle turns clockwise on the screen, as rotate() does.
    return {cs, sn, -sn, cs, cx - cs * cx + sn * cy, cy - sn * cx - cs * cy};
}

// A number as SVG writers put it: up to six decimals, trailing zeros gone;
// `packed` also drops a leading zero ("-.5").
inline std::string num(double v, bool packed = false)
{
    char buffer[64];
    // to_chars ignores the locale, so the decimal mark is a point on any machine. Fixed format
    // with six decimals also means there is always a point in the text, which the trimming below
    // relies on.
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
    std::string s(buffer, end);
    // Stops at the point at the latest, so zeros of the whole part survive: 100.000000 becomes
    // "100." and then "100".
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    // A tiny negative value rounds to -0.000000 and trims to "-0"; it is written as plain zero.
    if (s == "-0" || s.empty())
        s = "0";
    if (packed) {
        // Matching "0." with its point leaves a lone "0" intact, while 0.5 becomes ".5" and -0.5
        // becomes "-.5".
        if (s.rfind("0.", 0) == 0)
            s.erase(0, 1);
        else if (s.rfind("-0.", 0) == 0)
            s.erase(1, 1);
    }
    return s;
}

// The value a number reads back as, whatever the locale.
inline double written(const std::string& text)
{
    // Stays zero if the text does not start with a number. The callers pass what num produced, so
    // the result is the value after rounding to six decimals.
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Numbers joined as a packed writer does: no separator before a sign or a
// leading point when the previous number already has one.
inline std::string packedList(const std::vector<double>& values)
{
    std::string out;
    bool previousHasPoint = false;
    for (double v : values) {
        const std::string s = num(v, true);
        // A point can begin a new number only if the number before it already has one; after a
        // whole number it would be read as that number's fraction. Example: 0.5, -0.25, 0.75, 3
        // gives ".5-.25.75 3", while 3, 0.5 gives "3 .5".
        const bool startsApart = s[0] == '-' || (s[0] == '.' && previousHasPoint);
        if (!out.empty() && !startsApart)
            out += ' ';
        out += s;
        previousHasPoint = s.find('.') != std::string::npos;
    }
    return out;
}

// Dense true curves, in user units: a point every tenth of a degree or
// every 1/2000 of a curve.
inline void arcPoints(Ring& out, const glm::dvec2& c, double rx, double ry, double phiDeg,
                      double t0, double t1)
{
    // About 3600 steps for a full turn, at least 8 for a very short arc. At a radius of 405 mm a
    // chord of a tenth of a degree strays from the circle by less than 0.0002 mm.
    const int n = std::max(8, static_cast<int>(std::abs(t1 - t0) / (kPi / 1800.0)));
    const Map rot = turn(phiDeg);
    for (int k = 0; k <= n; ++k) {
        // t is the ellipse's parameter, not the polar angle of the point, and both ends are
        // included. Growing t runs from +x towards +y, the direction of an SVG arc with sweep flag
        // 1.
        const double t = t0 + (t1 - t0) * k / n;
        out.push_back(c + rot({rx * std::cos(t), ry * std::sin(t)}));
    }
}

inline void cubicPoints(Ring& out, glm::dvec2 p0, glm::dvec2 p1, glm::dvec2 p2, glm::dvec2 p3)
{
    // Both end points are emitted, so chained curves repeat their joint; addTruth merges the pair.
    for (int k = 0; k <= 2000; ++k) {
        const double t = k / 2000.0, u = 1 - t;
        out.push_back(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
    }
}

inline void linePoints(Ring& out, glm::dvec2 a, glm::dvec2 b)
{
    // Steps of about 0.05 user units. The minimum of one step keeps the division below valid when
    // a and b coincide, which then gives the same point twice.
    const int n = std::max(1, static_cast<int>(glm::length(b - a) / 0.05));
    for (int k = 0; k <= n; ++k)
        out.push_back(a + (b - a) * (double(k) / n));
}

// The source of all randomness in a drawing. The standard fixes the output of mt19937 but not of
// the distributions, so a seed repeats exactly only with the same standard library.
class Generator
{
public:
    explicit Generator(std::uint32_t seed) : random_(seed) {}
    double uniform(double lo, double hi)
    {
        return std::uniform_real_distribution<>(lo, hi)(random_);
    }
    // Gives 0 to n - 1, so n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<>(0, n - 1)(random_); }

private:
    std::mt19937 random_;
};

// The page: its root attributes and the map from user units to the
// reader's millimetres (Y flipped about the page's height).
struct Page
{
    std::string root;
    Map toMm;
};

// The reader's bare pixel: 1/72 inch.
constexpr double kPixelsPerMm = 72.0 / 25.4;

// A page `widthMm` x `heightMm` written in `unit` (mm, in, pt or bare
// pixels at 72 an inch), over a viewBox of `unitsPerMm` user units a
// millimetre starting at (minX, minY); pixels without a viewBox when
// unitsPerMm is 0.
inline Page page(const std::string& unit, double widthMm, double heightMm, double unitsPerMm,
                 double minX = 0, double minY = 0)
{
    // Written units per millimetre: 100 mm is 3.937008 in the file when the unit is inches. Any
    // unit name other than mm, in and pt takes the bare pixel factor.
    const double perMm = unit == "mm"   ? 1.0
                         : unit == "in" ? 1.0 / 25.4
                         : unit == "pt" ? 72.0 / 25.4
                                        : kPixelsPerMm;
    const std::string suffix = unit == "px" ? "" : unit;
    Page p;
    p.root = "width=\"" + num(widthMm * perMm) + suffix + "\" height=\"" + num(heightMm * perMm) +
             suffix + "\"";
    double s = 1.0 / unitsPerMm;
    if (unitsPerMm > 0) {
        // A width in a rounded unit maps the viewBox by what was written.
        const double w = written(num(widthMm * perMm)) / perMm;
        // The flip is about the page height, so an error in the written height would shift the
        // whole truth. Example: 100 mm prints as 3.937008 in, which reads back as 100.0000032 mm.
        const double h = written(num(heightMm * perMm)) / perMm;
        const double vw = written(num(w * unitsPerMm)), vh = written(num(h * unitsPerMm));
        p.root +=
            " viewBox=\"" + num(minX) + " " + num(minY) + " " + num(vw) + " " + num(vh) + "\"";
        // The default fit of an SVG viewBox: one scale for both axes, the smaller one, with the
        // spare room split evenly on both sides. The two ratios can differ slightly here because
        // vw and vh are rounded on their own.
        s = std::min(w / vw, h / vh);
        const double ox = (w - vw * s) / 2.0, oy = (h - vh * s) / 2.0;
        // Example: a 100 x 50 mm page with 2 units a millimetre and its viewBox at (10, -20) gives
        // s = 0.5, e = -5 and f = 40, so the viewBox corner (10, -20) lands on (0, 50), the top
        // left of the page in Y-up millimetres.
        p.toMm = {s, 0, 0, -s, ox - minX * s, h - oy + minY * s};
    } else {
        s = 1.0 / kPixelsPerMm;
        // Without a viewBox the user unit is the pixel itself and x starts at the left edge, so
        // only the height has to be read back, for the flip.
        const double h = written(num(heightMm * perMm)) / perMm;
        p.toMm = {s, 0, 0, -s, 0, h};
    }
    return p;
}

inline std::string document(const Page& p, const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" " +
           p.root + ">\n" + body + "</svg>\n";
}

inline void addTruth(StyledSvg& out, const Ring& userRing, const Map& toMm)
{
    Ring ring;
    for (const glm::dvec2& q : userRing) {
        const glm::dvec2 p = toMm(q);
        // Drops the doubled joints left by chained curves and sides. The distance is in
        // millimetres, after mapping, and is taken from the last point kept.
        if (ring.empty() || glm::length(p - ring.back()) > 1e-9)
            ring.push_back(p);
        out.low = glm::min(out.low, p);
        out.high = glm::max(out.high, p);
    }
    // Rings are stored open, with the closing side implied, so a last point equal to the first
    // goes. The size test also keeps front and back from being called on an empty ring.
    if (ring.size() > 1 && glm::length(ring.front() - ring.back()) < 1e-9)
        ring.pop_back();
    out.truth.push_back(ring);
}

// A rounded rectangle's outline in user units.
inline Ring roundedRect(double x, double y, double w, double h, double rx, double ry)
{
    // Four quarter arcs in the direction of growing angle, starting at the top right corner with Y
    // down. The straight sides are the gaps between one arc's end and the next one's start and get
    // no points of their own. rx must not exceed w / 2, nor ry h / 2, or the arcs would overlap.
    Ring r;
    arcPoints(r, {x + w - rx, y + ry}, rx, ry, 0, -kPi / 2, 0);
    arcPoints(r, {x + w - rx, y + h - ry}, rx, ry, 0, 0, kPi / 2);
    arcPoints(r, {x + rx, y + h - ry}, rx, ry, 0, kPi / 2, kPi);
    arcPoints(r, {x + rx, y + ry}, rx, ry, 0, kPi, 1.5 * kPi);
    r.push_back(r.front());
    return r;
}

inline Ring ellipseRing(glm::dvec2 c, double rx, double ry, double phi = 0)
{
    Ring r;
    arcPoints(r, c, rx, ry, phi, 0, 2 * kPi);
    return r;
}

inline Ring polygonRing(const std::vector<glm::dvec2>& corners)
{
    Ring r;
    // The modulo adds the side from the last corner back to the first, so callers must not repeat
    // the first corner.
    for (std::size_t i = 0; i < corners.size(); ++i)
        linePoints(r, corners[i], corners[(i + 1) % corners.size()]);
    return r;
}

// A star-like polygon of `n` corners about (cx, cy).
inline std::vector<glm::dvec2> starCorners(Generator& g, double cx, double cy, double r, int n)
{
    std::vector<glm::dvec2> out;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * kPi * k / n;
        // Even corners sit at the full radius and odd ones are pulled in, with a draw for the odd
        // ones only. n should be even, or the last and first corners are both outer ones. As the
        // angle only grows, the outline cannot cross itself.
        const double rr = r * (k % 2 ? g.uniform(0.45, 0.7) : 1.0);
        out.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    return out;
}

inline std::string pointList(const std::vector<glm::dvec2>& corners, bool commas)
{
    std::string s;
    // Two spellings of the same list: "1,2 3,4" with commas, "1 2  3 4" without.
    for (const glm::dvec2& p : corners)
        s += (s.empty() ? "" : commas ? " " : "  ") + num(p.x) + (commas ? "," : " ") + num(p.y);
    return s;
}

inline StyledSvg makeStyledSvg(Style style, std::uint32_t seed)
{
    // Unsigned arithmetic wraps harmlessly. The factor is far larger than the number of styles, so
    // neighbouring seeds and styles get different streams: seed 2 with PixelPage (3) gives 15841.
    Generator g(seed * 7919u + static_cast<std::uint32_t>(style));
    StyledSvg out;
    // Drawn for each style, before anything else, even where the style picks its own size.
    const double W = g.uniform(60, 140), H = g.uniform(50, 120);
    switch (style) {
    case Style::MillimetrePage:
    case Style::InchPage:
    case Style::PointPage: {
        const char* unit = style == Style::MillimetrePage ? "mm"
                           : style == Style::InchPage     ? "in"
                                                          : "pt";
        const Page p =
            page(unit, W, H, g.uniform(0.5, 4.0), g.uniform(-20, 20), g.uniform(-20, 20));
        // A rounded rectangle in user units well inside the viewBox.
        const double s = 1.0 / p.toMm.a;
        // Undoes the page map to find the viewBox origin in user units: -e * s is the x that lands
        // on the left edge and (f - H) * s the y that lands on the top edge. Adding a fifth of the
        // page puts the corner inside whatever minX and minY were drawn.
        const double x = -p.toMm.e * s + 0.2 * W * s, y = (p.toMm.f - H) * s + 0.2 * H * s;
        const double w = 0.5 * W * s, h = 0.5 * H * s;
        const double rx = g.uniform(0.05, 0.2) * w, ry = g.uniform(0.05, 0.2) * h;
        out.text = document(p, "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) +
                                   "\" height=\"" + num(h) + "\" rx=\"" + num(rx) + "\" ry=\"" +
                                   num(ry) + "\"/>\n");
        addTruth(out, roundedRect(x, y, w, h, rx, ry), p.toMm);
        out.description = std::string("rounded rect on a page in ") + unit;
        break;
    }
    case Style::PixelPage: {
        // Zero units per millimetre selects the page without a viewBox, hence the factor
        // kPixelsPerMm on each length below.
        const Page p = page("px", W, H, 0);
        const double cx = W * kPixelsPerMm / 2, cy = H * kPixelsPerMm / 2;
        const double rx = g.uniform(0.2, 0.4) * W * kPixelsPerMm,
                     ry = g.uniform(0.2, 0.4) * H * kPixelsPerMm;
        out.text = document(p, "<ellipse cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" rx=\"" +
                                   num(rx) + "\" ry=\"" + num(ry) + "\"/>\n");
        addTruth(out, ellipseRing({cx, cy}, rx, ry), p.toMm);
        out.description = "ellipse on a page in bare pixels";
        break;
    }
    case Style::NestedGroups:
    case Style::RotateAboutCentre:
    case Style::SkewedRectangle: {
        const Page p = page("mm", W, H, 1.0);
        Map m;
        std::string open, close;
        // Opens one more group inside those already open. The closing tags are built in step, and
        // m.then(t) lets the newest, innermost transform act on a point first, which is how nested
        // SVG groups compose.
        auto group = [&](const std::string& transform, const Map& t) {
            open += "<g transform=\"" + transform + "\">\n";
            close = "</g>\n" + close;
            m = m.then(t);
        };
        std::string shape;
        Ring local;
        if (style == Style::NestedGroups) {
            const double a = g.uniform(-40, 40), sx = g.uniform(0.6, 1.4), sy = g.uniform(0.6, 1.4);
            // A scale by (sx, sy) followed by a turn by a, with the local origin moved to the page
            // centre. The star below is therefore drawn about (0, 0).
            const Map mm{std::cos(a * kPi / 180) * sx,
                         std::sin(a * kPi / 180) * sx,
                         -std::sin(a * kPi / 180) * sy,
                         std::cos(a * kPi / 180) * sy,
                         W / 2,
                         H / 2};
            // The map takes the coefficients as printed, since a rounding error in them is
            // multiplied by the coordinates.
            group("matrix(" + num(mm.a) + "," + num(mm.b) + "," + num(mm.c) + "," + num(mm.d) +
                      "," + num(mm.e) + "," + num(mm.f) + ")",
                  {written(num(mm.a)), written(num(mm.b)), written(num(mm.c)), written(num(mm.d)),
                   written(num(mm.e)), written(num(mm.f))});
            const double tx = g.uniform(-5, 5), ty = g.uniform(-5, 5);
            group("translate(" + num(tx) + " " + num(ty) + ")",
                  {1, 0, 0, 1, written(num(tx)), written(num(ty))});
            const double k = g.uniform(0.5, 0.9);
            group("scale(" + num(k) + ")", {written(num(k)), 0, 0, written(num(k)), 0, 0});
            const std::vector<glm::dvec2> corners = starCorners(g, 0, 0, 0.3 * std::min(W, H), 10);
            shape = "<polygon points=\"" + pointList(corners, true) + "\"/>\n";
            local = polygonRing(corners);
            out.description = "star under matrix, translate and scale groups";
        } else if (style == Style::RotateAboutCentre) {
            const double a = g.uniform(-170, 170), cx = W / 2, cy = H / 2;
            group("rotate(" + num(a) + " " + num(cx) + " " + num(cy) + ")", turn(a, cx, cy));
            const double rx = 0.3 * W, ry = 0.25 * H;
            shape = "<ellipse cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" rx=\"" + num(rx) +
                    "\" ry=\"" + num(ry) + "\"/>\n";
            local = ellipseRing({cx, cy}, rx, ry);
            out.description = "ellipse turned about its centre";
        } else {
            const double a = g.uniform(-35, 35);
            const double w = 0.4 * W, h = 0.4 * H, x = 0.3 * W - 0.5 * h * std::tan(a * kPi / 180),
                         y = 0.3 * H;
            // skewX moves a point sideways by y times tan(a), measured from the user origin and
            // not from the rectangle, so the edge at 0.7 H moves further than the one at 0.3 H and
            // the result is a parallelogram.
            group("skewX(" + num(a) + ")", {1, 0, std::tan(written(num(a)) * kPi / 180), 1, 0, 0});
            shape = "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) +
                    "\" height=\"" + num(h) + "\"/>\n";
            local = polygonRing({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
            out.description = "rectangle under skewX";
        }
        out.text = document(p, open + shape + close);
        // The shape was sampled in its own coordinates. Affine maps keep points on the curve, so
        // moving the samples is exact and no transformed curve has to be worked out.
        Ring placed;
        for (const glm::dvec2& q : local)
            placed.push_back(m(q));
        addTruth(out, placed, p.toMm);
        break;
    }
    case Style::RelativeWithHole: {
        const Page p = page("mm", W, H, 1.0);
        // A square with a square hole: relative moves, implicit lines after
        // m, h/v, and a lowercase m after z measured from the closed start.
        const double x = 0.2 * W, y = 0.2 * H, s = 0.5 * std::min(W, H),
                     inset = s * g.uniform(0.2, 0.35);
        // At most a tenth of s, while the inset is at least a fifth, so the widened hole stays
        // inside the square.
        const double dx = g.uniform(-0.1, 0.1) * s;
        // After z the current point is (x, y) again, so the second m lands at (x + inset, y +
        // inset). With x = y = 20, s = 40, inset = 10 and dx = 2 the hole runs (30, 30), (30, 50),
        // (52, 50), (52, 30). It runs against the outer square, so it is a hole under the nonzero
        // fill rule too.
        std::string d = "m" + num(x) + "," + num(y) + " " + num(s) + ",0 " + "v" + num(s) + " h" +
                        num(-s) + " z m" + num(inset) + "," + num(inset) + " 0," +
                        num(s - 2 * inset) + " " + num(s - 2 * inset + dx) + ",0 l0," +
                        num(-(s - 2 * inset)) + "z";
        out.text = document(p, "<path d=\"" + d + "\"/>\n");
        addTruth(out, polygonRing({{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}}), p.toMm);
        const double a = x + inset, b = y + inset, t = s - 2 * inset;
        addTruth(out, polygonRing({{a, b}, {a, b + t}, {a + t + dx, b + t}, {a + t + dx, b}}),
                 p.toMm);
        out.description = "square with a hole in relative commands";
        break;
    }
    case Style::PackedNumbers: {
        const Page p = page("mm", W, H, 10.0);
        // A polygon of small fractions written as packed as writers do.
        std::vector<glm::dvec2> corners =
            starCorners(g, 0.5 * W * 10, 0.5 * H * 10, 3.0 * std::min(W, H), 12);
        // Eighths need three decimals at most and are exact in binary, so the relative steps print
        // without loss and no error builds up along the path. Example: 412.37 becomes 412.375 and
        // then 411.875.
        for (glm::dvec2& c : corners)
            c = {std::round(c.x * 8) / 8 - 0.5, std::round(c.y * 8) / 8 - 0.5};
        std::vector<double> values;
        std::string d = "M" + packedList({corners[0].x, corners[0].y}) + "l";
        // One pair of differences per corner after the first, all arguments of the single l
        // command; Z draws the last side.
        for (std::size_t i = 1; i < corners.size(); ++i) {
            values.push_back(corners[i].x - corners[i - 1].x);
            values.push_back(corners[i].y - corners[i - 1].y);
        }
        d += packedList(values) + "Z";
        out.text = document(p, "<path d=\"" + d + "\"/>\n");
        addTruth(out, polygonRing(corners), p.toMm);
        out.description = "polygon in packed relative numbers";
        break;
    }
    case Style::RotatedArcs:
    case Style::ShortRadii: {
        const Page p = page("mm", W, H, 1.0);
        const glm::dvec2 c{W / 2, H / 2};
        if (style == Style::RotatedArcs) {
            // Two arcs of one rotated ellipse, the large one and the small
            // one, joined by a chord: written with packed flags.
            const double rx = 0.35 * W, ry = 0.3 * H, phi = g.uniform(-80, 80);
            // The span of 1.0 to 2.5 radians is below pi, so the arc from a to b needs large flag
            // 0 and the way back, above pi, needs 1. Both have sweep 1, so together they go once
            // round the ellipse.
            const double t0 = g.uniform(0, 2 * kPi), t1 = t0 + g.uniform(1.0, 2.5);
            const Map rot = turn(phi);
            const glm::dvec2 a = c + rot({rx * std::cos(t0), ry * std::sin(t0)});
            const glm::dvec2 b = c + rot({rx * std::cos(t1), ry * std::sin(t1)});
            // Only the first arc varies between relative and absolute. Its flags run straight into
            // the next number: "0112.5" has to be read as 0, 1 and 12.5.
            const bool relative = g.pick(2) == 1;
            // From a to b the short way (sweep 1: angle growing), then back
            // to a around the rest of the ellipse's other half: the large
            // arc of a half-size copy would not close; keep one ellipse.
            std::string d =
                "M" + num(a.x) + " " + num(a.y) + (relative ? "a" : "A") + num(rx) + " " + num(ry) +
                " " + num(phi) + " 01" +
                (relative ? num(b.x - a.x) + " " + num(b.y - a.y) : num(b.x) + " " + num(b.y)) +
                "A" + num(rx) + "," + num(ry) + "," + num(phi) + ",1,1," + num(a.x) + "," +
                num(a.y) + "z";
            out.text = document(p, "<path d=\"" + d + "\"/>\n");
            Ring r;
            // The two arcs make up the full ellipse and the path ends where it began, so z adds no
            // side and one full turn from t0 is the truth.
            arcPoints(r, c, rx, ry, phi, t0, t0 + 2 * kPi);
            addTruth(out, r, p.toMm);
            out.description = "rotated ellipse of a small and a large arc";
        } else {
            // A D shape: a chord closed by an arc whose radius is written too
            // small, so it is scaled up to the half circle on the chord.
            const double r = 0.3 * std::min(W, H), a = g.uniform(0, 2 * kPi);
            const glm::dvec2 u{std::cos(a), std::sin(a)};
            const glm::dvec2 e0 = c - r * u, e1 = c + r * u;
            // The factor stays below 1, so the radius never reaches from one end of the chord to
            // the other. SVG then enlarges it until it just fits: with r = 20 and 8 written, the
            // chord of 40 forces a scale of 2.5, back to 20 about the chord's midpoint.
            const double small = r * g.uniform(0.1, 0.9);
            std::string d = "M" + num(e0.x) + " " + num(e0.y) + " L" + num(e1.x) + " " + num(e1.y) +
                            " A" + num(small) + " " + num(small) + " 0 0 1 " + num(e0.x) + " " +
                            num(e0.y) + " Z";
            out.text = document(p, "<path d=\"" + d + "\"/>\n");
            Ring ring;
            linePoints(ring, e0, e1);
            // The arc starts at e1, at angle a, and sweep 1 makes the angle grow to a + pi, which
            // is e0.
            arcPoints(ring, c, r, r, 0, a, a + kPi);
            addTruth(out, ring, p.toMm);
            out.description = "half circle from a radius written too small";
        }
        break;
    }
    case Style::SmoothCurves: {
        const Page p = page("mm", W, H, 1.0);
        // A closed outline: a cubic then its smooth continuation (an S whose
        // halves bow either side of their chord), a quadratic then its
        // smooth continuation, and a straight side.
        const double x0 = 0.15 * W, y0 = 0.7 * H, span = 0.7 * W, bow = g.uniform(0.1, 0.25) * H;
        const glm::dvec2 p0{x0, y0}, p1{x0 + span / 6, y0 - bow}, p2{x0 + span / 3, y0 - bow},
            p3{x0 + span / 2, y0};
        const glm::dvec2 q2{x0 + 5 * span / 6, y0 + bow}, q3{x0 + span, y0};
        // With W = H = 100 and bow = 20, p2 is (38.33, 50) and p3 is (50, 70), so q1 is (61.67,
        // 90). The path text never holds q1; a reader has to derive it.
        const glm::dvec2 q1 = 2.0 * p3 - p2; // the reflection S makes
        const glm::dvec2 t0 = q3, tc{x0 + 0.75 * span, y0 - 0.6 * H * g.uniform(0.6, 0.9)},
                         t1{x0 + 0.5 * span, y0 - 0.45 * H};
        // The same reflection for T, about t1 and with the control point of the Q before it.
        const glm::dvec2 tc2 = 2.0 * t1 - tc, t2{x0, y0 - 0.3 * H};
        // The s pairs are both relative to p3, the point where the command starts, and not to each
        // other. V ends on p0, so Z adds no length.
        std::string d = "M" + num(p0.x) + "," + num(p0.y) + "C" + num(p1.x) + "," + num(p1.y) +
                        " " + num(p2.x) + "," + num(p2.y) + " " + num(p3.x) + "," + num(p3.y) +
                        "s" + num(q2.x - p3.x) + "," + num(q2.y - p3.y) + " " + num(q3.x - p3.x) +
                        "," + num(q3.y - p3.y) + "Q" + num(tc.x) + "," + num(tc.y) + " " +
                        num(t1.x) + "," + num(t1.y) + "T" + num(t2.x) + "," + num(t2.y) + "V" +
                        num(y0) + "Z";
        out.text = document(p, "<path d=\"" + d + "\"/>\n");
        Ring r;
        cubicPoints(r, p0, p1, p2, p3);
        cubicPoints(r, p3, q1, q2, q3);
        // Raises a quadratic to the identical cubic: each inner control point lies two thirds of
        // the way from an end point to k.
        auto quad = [&](glm::dvec2 a, glm::dvec2 k, glm::dvec2 b) {
            cubicPoints(r, a, a + 2.0 / 3.0 * (k - a), b + 2.0 / 3.0 * (k - b), b);
        };
        quad(t0, tc, t1);
        quad(t1, tc2, t2);
        linePoints(r, t2, p0);
        addTruth(out, r, p.toMm);
        out.description = "S, smooth cubic, quadratic and smooth quadratic";
        break;
    }
    case Style::PointLists: {
        const Page p = page("in", W, H, kPixelsPerMm); // user unit: a pixel
        const double s = kPixelsPerMm;
        const std::vector<glm::dvec2> corners =
            starCorners(g, 0.5 * W * s, 0.5 * H * s, 0.35 * std::min(W, H) * s, 8);
        // A polyline does not close itself, so its list repeats corners[0]; the ring for the truth
        // leaves it out because polygonRing closes the loop.
        out.text = document(
            p, "<polygon points=\"" + pointList(corners, g.pick(2) == 1) +
                   "\"/>\n"
                   "<polyline points=\"" +
                   pointList({corners[0], corners[2], corners[4], corners[6], corners[0]}, false) +
                   "\"/>\n");
        addTruth(out, polygonRing(corners), p.toMm);
        // The four outer corners form a square. The inner corners stay within 0.7 of the radius,
        // just short of the square's sides at 0.707, so the star lies inside it and touches it
        // only at the corners.
        addTruth(out, polygonRing({corners[0], corners[2], corners[4], corners[6]}), p.toMm);
        out.description = "polygon and closed polyline point lists";
        break;
    }
    case Style::UseSymbol:
    case Style::UseDefinition: {
        const Page p = page("mm", W, H, 2.0);
        // The page has 2 user units a millimetre, hence the factor 2 on lengths taken from the
        // page size.
        const double ux = g.uniform(0.2, 0.4) * W * 2, uy = g.uniform(0.2, 0.4) * H * 2;
        const double r = 0.15 * std::min(W, H) * 2;
        std::string body;
        Ring local;
        if (style == Style::UseSymbol) {
            // A symbol of a 10 x 10 viewBox fitted into the use's size.
            const double size = 2 * r;
            body = "<defs>\n<symbol id=\"knob\" viewBox=\"-5 -5 10 10\">\n<circle r=\"4\"/>\n"
                   "</symbol>\n</defs>\n<use xlink:href=\"#knob\" x=\"" +
                   num(ux) + "\" y=\"" + num(uy) + "\" width=\"" + num(size) + "\" height=\"" +
                   num(size) + "\"/>\n";
            // The 10-unit viewBox fills the use's square, so k is the scale, and the circle's
            // centre, the origin of the viewBox, lies 5 units in from its corner. With size 30, k
            // is 3 and the circle has radius 12.
            const double k = written(num(size)) / 10.0;
            local = ellipseRing({written(num(ux)) + 5 * k, written(num(uy)) + 5 * k}, 4 * k, 4 * k);
            out.description = "use of a symbol with a viewBox";
        } else {
            // The use comes before the definition it names, so a reader must resolve references
            // after it has seen the whole document. Only rx is written, and SVG gives ry the same
            // value.
            body = "<use href=\"#plate\" x=\"" + num(ux) + "\" y=\"" + num(uy) +
                   "\"/>\n<defs>\n"
                   "<rect id=\"plate\" width=\"" +
                   num(2 * r) + "\" height=\"" + num(r) + "\" rx=\"" + num(0.2 * r) +
                   "\"/>\n</defs>\n";
            local = roundedRect(written(num(ux)), written(num(uy)), written(num(2 * r)),
                                written(num(r)), written(num(0.2 * r)), written(num(0.2 * r)));
            out.description = "use of a rounded rect in defs, defined after the use";
        }
        out.text = document(p, body);
        addTruth(out, local, p.toMm);
        break;
    }
    case Style::Envelope: {
        const Page p = page("mm", W, H, 1.0);
        const std::vector<glm::dvec2> corners =
            starCorners(g, W / 2, H / 2, 0.35 * std::min(W, H), 6);
        // Written out by hand instead of through document, because the byte-order mark must be the
        // very first bytes and the DOCTYPE has to stand between the declaration and the root. Only
        // the path has an outline; the title, style and empty text must add nothing.
        std::string text =
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
            "<!-- written by hand -->\n"
            "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
            "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" " +
            p.root +
            ">\n<metadata><title>plate</title></metadata>\n"
            "<style type=\"text/css\"><![CDATA[ .cut { fill: none; stroke: #000 } ]]></style>\n"
            "<g id=\"layer1\" style=\"display:inline\">\n<!-- the outline -->\n"
            "<path class=\"cut\" style=\"fill:none;stroke:#000000;stroke-width:0.2\" d=\"M " +
            num(corners[0].x) + "," + num(corners[0].y);
        for (std::size_t i = 1; i < corners.size(); ++i)
            text += "\n L " + num(corners[i].x) + "," + num(corners[i].y);
        text += " Z\"/>\n<text x=\"1\" y=\"1\"></text>\n</g>\n</svg>\n";
        // The text above uses bare line feeds throughout, so one pass gives clean CRLF pairs, also
        // inside the path data.
        std::string crlf;
        for (char ch : text) {
            if (ch == '\n')
                crlf += '\r';
            crlf += ch;
        }
        out.text = crlf;
        addTruth(out, polygonRing(corners), p.toMm);
        out.description = "BOM, CRLF, comments, DOCTYPE, CDATA style, empty text";
        break;
    }
    case Style::LargeCircle: {
        const double size = g.uniform(400, 900);
        const Page p = page("mm", size, size, g.uniform(0.5, 2.0));
        // User units per millimetre, taken back from the page map so that it includes the rounding
        // of the viewBox.
        const double s = 1.0 / p.toMm.a;
        // The page starts at (0, 0), so half its size is the centre. The radius comes to 180 to
        // 405 mm, which leaves a twentieth of the page free on each side.
        const double r = 0.45 * size * s, cx = 0.5 * size * s, cy = 0.5 * size * s;
        out.text = document(p, "<circle cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"" +
                                   num(r) + "\"/>\n");
        addTruth(
            out,
            ellipseRing({written(num(cx)), written(num(cy))}, written(num(r)), written(num(r))),
            p.toMm);
        out.description = "circle of " + num(0.45 * size, true) + " mm radius";
        break;
    }
    }
    return out;
}

} // namespace svgstyles
