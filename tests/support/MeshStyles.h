#pragma once
// Triangle meshes written as other programs write them: ASCII STL with odd
// spacing, upper-case keywords, CRLF line ends, numbers in exponent form
// and a solid name with spaces; binary STL whose header starts with
// "solid" and whose attribute bytes are set; facet normals of zero length
// or pointing inward; OBJ with negative indices; and the messy
// variants a user meets (duplicate and degenerate triangles, T-junctions).
// Each style says what a sound reader must give back: the part's surface,
// unchanged. Sizes in mm.

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace meshstyles {

enum class Style {
    AsciiPlain,        // "solid" name with spaces, the common layout
    AsciiOdd,          // tabs, runs of blanks, CRLF, exponent numbers, leading '+'
    AsciiUpper,        // SOLID / FACET NORMAL / OUTER LOOP / VERTEX ... in capitals
    BinaryPlain,       // zero header, zero attributes
    BinarySolidHeader, // header "solid ..." padded with blanks, attribute bytes set
    ZeroNormals,       // binary, every stored normal (0, 0, 0)
    InwardNormals,     // ASCII, every stored normal reversed (winding kept)
    Messy,             // binary: duplicate and zero-area triangles, an edge split in two
    Obj,               // OBJ, a group name, negative indices, CRLF
};

inline const char* styleName(Style style)
{
    switch (style) {
    case Style::AsciiPlain:
        return "ascii-plain";
    case Style::AsciiOdd:
        return "ascii-odd";
    case Style::AsciiUpper:
        return "ascii-upper";
    case Style::BinaryPlain:
        return "binary-plain";
    case Style::BinarySolidHeader:
        return "binary-solid-header";
    case Style::ZeroNormals:
        return "zero-normals";
    case Style::InwardNormals:
        return "inward-normals";
    case Style::Messy:
        return "messy";
    case Style::Obj:
        return "obj";
    }
    return "?";
}

inline const std::vector<Style>& allStyles()
{
    static const std::vector<Style> styles = {Style::AsciiPlain,
                                              Style::AsciiOdd,
                                              Style::AsciiUpper,
                                              Style::BinaryPlain,
                                              Style::BinarySolidHeader,
                                              Style::ZeroNormals,
                                              Style::InwardNormals,
                                              Style::Messy,
                                              Style::Obj};
    return styles;
}

inline const char* extensionOf(Style style)
{
    return style == Style::Obj ? ".obj" : ".stl";
}

inline glm::vec3 windingNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float length = glm::length(n);
    return length > 0.0f ? n / length : glm::vec3(0.0f);
}

namespace detail {

// Numbers with a decimal point whatever the locale, in the style's form.
inline std::string number(float value, bool exponent)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    if (exponent)
        out << std::scientific;
    out.precision(exponent ? 8 : 9);
    out << value;
    std::string text = out.str();
    if (exponent && !std::signbit(value))
        text = "+" + text;
    return text;
}

inline std::string triple(const glm::vec3& v, bool exponent, const char* gap)
{
    return number(v.x, exponent) + gap + number(v.y, exponent) + gap + number(v.z, exponent);
}

inline std::string ascii(const std::vector<glm::vec3>& t, Style style)
{
    const bool odd = style == Style::AsciiOdd;
    const bool upper = style == Style::AsciiUpper;
    const char* eol = odd || upper ? "\r\n" : "\n";
    const char* gap = odd ? " \t  " : " ";
    const auto word = [&](const char* lower, const char* capital) {
        return std::string(upper ? capital : lower);
    };
    std::string s = word("solid", "SOLID") + " Part 1 - exported (rev B)" + eol;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        glm::vec3 n = windingNormal(t[i], t[i + 1], t[i + 2]);
        if (style == Style::InwardNormals)
            n = -n;
        s += std::string(odd ? "\t" : "  ") + word("facet normal ", "FACET NORMAL ") +
             triple(n, odd, gap) + eol;
        s += std::string(odd ? "\t\t" : "    ") + word("outer loop", "OUTER LOOP") + eol;
        for (int k = 0; k < 3; ++k)
            s += std::string(odd ? "   \t" : "      ") + word("vertex ", "VERTEX ") +
                 triple(t[i + k], odd, gap) + eol;
        s += std::string("    ") + word("endloop", "ENDLOOP") + eol + "  " +
             word("endfacet", "ENDFACET") + eol;
    }
    return s + word("endsolid", "ENDSOLID") + " Part 1 - exported (rev B)" + eol;
}

inline void put(std::string& out, const void* data, std::size_t size)
{
    out.append(static_cast<const char*>(data), size);
}

inline std::string binary(const std::vector<glm::vec3>& t, Style style)
{
    std::string out;
    char header[80];
    std::memset(header, style == Style::BinarySolidHeader ? ' ' : 0, sizeof header);
    if (style == Style::BinarySolidHeader)
        std::memcpy(header, "solid part exported as binary", 29);
    put(out, header, sizeof header);
    const std::uint32_t count = static_cast<std::uint32_t>(t.size() / 3);
    put(out, &count, 4);
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const glm::vec3 n =
            style == Style::ZeroNormals ? glm::vec3(0.0f) : windingNormal(t[i], t[i + 1], t[i + 2]);
        put(out, &n, 12);
        for (int k = 0; k < 3; ++k)
            put(out, &t[i + k], 12);
        // Some writers keep a colour in the attribute word.
        const std::uint16_t attributes = style == Style::BinarySolidHeader ? 0x7c1f : 0;
        put(out, &attributes, 2);
    }
    return out;
}

// Faces by negative indices, counted back from the vertices written so
// far.
inline std::string obj(const std::vector<glm::vec3>& t)
{
    std::string s = "# exported mesh\r\no Part 1\r\n";
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        s += "v " + triple(t[i], false, " ") + "\r\nv " + triple(t[i + 1], false, " ") + "\r\nv " +
             triple(t[i + 2], false, " ") + "\r\n";
        s += "f -3 -2 -1\r\n";
    }
    return s;
}

} // namespace detail

// The messy variant of a closed mesh: every seventh triangle written twice,
// a zero-area sliver after every eleventh, and every thirteenth split at
// the middle of one edge (a T-junction against its neighbour). The surface
// is the same.
inline std::vector<glm::vec3> messy(const std::vector<glm::vec3>& t, std::uint32_t seed)
{
    std::mt19937 dice(seed * 7919u + 11u);
    std::vector<glm::vec3> out;
    for (std::size_t i = 0, k = 0; i + 2 < t.size(); i += 3, ++k) {
        const glm::vec3 a = t[i], b = t[i + 1], c = t[i + 2];
        if (k % 13 == 5) {
            const glm::vec3 m = 0.5f * (a + b);
            out.insert(out.end(), {a, m, c, m, b, c});
        } else {
            out.insert(out.end(), {a, b, c});
        }
        if (k % 7 == 3) {
            const std::vector<glm::vec3> last(out.end() - 3, out.end());
            out.insert(out.end(), last.begin(), last.end());
        }
        if (k % 11 == 2) {
            const float share = static_cast<float>(dice() % 1000) / 1000.0f;
            out.insert(out.end(), {a, b, a + share * (b - a)});
        }
    }
    return out;
}

// Every triangle wound the other way round: the surface seen from inside,
// as a program of the other handedness or a mirror leaves it.
inline std::vector<glm::vec3> insideOut(std::vector<glm::vec3> t)
{
    for (std::size_t i = 0; i + 2 < t.size(); i += 3)
        std::swap(t[i + 1], t[i + 2]);
    return t;
}

// Every `every`-th triangle wound the other way round: a shell whose
// winding disagrees from face to face.
inline std::vector<glm::vec3> mixedWinding(std::vector<glm::vec3> t, std::size_t every)
{
    for (std::size_t i = 0, k = 0; i + 2 < t.size(); i += 3, ++k)
        if (k % every == 1)
            std::swap(t[i + 1], t[i + 2]);
    return t;
}

inline std::vector<glm::vec3> moved(std::vector<glm::vec3> t, const glm::vec3& by)
{
    for (glm::vec3& p : t)
        p += by;
    return t;
}

inline std::vector<glm::vec3> scaled(std::vector<glm::vec3> t, float by)
{
    for (glm::vec3& p : t)
        p *= by;
    return t;
}

// The mesh and a second, separate shell beside it: a block of `size` on
// the same floor, `gap` past its largest X.
inline std::vector<glm::vec3> withSecondShell(std::vector<glm::vec3> t, const glm::vec3& size,
                                              float gap)
{
    glm::vec3 low(1e30f), high(-1e30f);
    for (const glm::vec3& p : t) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const glm::vec3 a(high.x + gap, 0.5f * (low.y + high.y) - 0.5f * size.y, low.z);
    const glm::vec3 b = a + size;
    const auto quad = [&](glm::vec3 p, glm::vec3 q, glm::vec3 r, glm::vec3 s) {
        t.insert(t.end(), {p, q, r, p, r, s});
    };
    quad({a.x, a.y, a.z}, {a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, a.y, a.z}); // floor
    quad({a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}); // top
    quad({a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z});
    quad({b.x, b.y, a.z}, {a.x, b.y, a.z}, {a.x, b.y, b.z}, {b.x, b.y, b.z});
    quad({a.x, b.y, a.z}, {a.x, a.y, a.z}, {a.x, a.y, b.z}, {a.x, b.y, b.z});
    quad({b.x, a.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}, {b.x, a.y, b.z});
    return t;
}

// The mesh's file bytes in the style.
inline std::string written(const std::vector<glm::vec3>& triangles, Style style,
                           std::uint32_t seed = 0)
{
    switch (style) {
    case Style::AsciiPlain:
    case Style::AsciiOdd:
    case Style::AsciiUpper:
    case Style::InwardNormals:
        return detail::ascii(triangles, style);
    case Style::BinaryPlain:
    case Style::BinarySolidHeader:
    case Style::ZeroNormals:
        return detail::binary(triangles, style);
    case Style::Messy:
        return detail::binary(messy(triangles, seed), Style::BinaryPlain);
    case Style::Obj:
        return detail::obj(triangles);
    }
    return {};
}

} // namespace meshstyles
