#include "import/loader/StlFacets.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

bool finite(const glm::dvec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool usableNormal(const glm::dvec3& n)
{
    return finite(n) && glm::length(n) > 0.0 && std::isfinite(glm::length(n));
}

// A stored normal is kept only where it agrees with the way the corners
// turn: the corners are what the machining reads, so a normal pointing
// against them (a writer that stores the inward one) would shade the part
// as seen from inside.
bool keptNormal(const glm::dvec3& stored, const glm::dvec3& winding)
{
    return usableNormal(stored) && glm::dot(stored, winding) >= 0.0;
}

// Keywords are compared without regard to case: some writers put them in
// capitals ("SOLID", "FACET NORMAL").
bool keyword(std::string_view word, std::string_view lower)
{
    if (word.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(word[i])) != lower[i])
            return false;
    return true;
}

// Newell's normal of a polygon, unit length, or zero for a degenerate one.
glm::dvec3 polygonNormal(const std::vector<glm::dvec3>& points)
{
    glm::dvec3 n(0.0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::dvec3& a = points[i];
        const glm::dvec3& b = points[(i + 1) % points.size()];
        n += glm::dvec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x),
                        (a.x - b.x) * (a.y + b.y));
    }
    const double length = glm::length(n);
    return length > 0.0 && std::isfinite(length) ? n / length : glm::dvec3(0.0);
}

bool planar(const std::vector<glm::dvec3>& points, const glm::dvec3& normal)
{
    double extent = 0.0;
    for (const glm::dvec3& p : points)
        extent = std::max(extent, glm::length(p - points[0]));
    const double tolerance = 1e-5 * extent;
    for (const glm::dvec3& p : points)
        if (std::abs(glm::dot(p - points[0], normal)) > tolerance)
            return false;
    return true;
}

// STL numbers are always written with a decimal point, whatever the
// program's locale (a German one would give "0,5").
std::string formatNormal(const glm::dvec3& n)
{
    return fmt::format("{:.9g} {:.9g} {:.9g}", n.x, n.y, n.z);
}

class Tokens
{
public:
    explicit Tokens(std::string_view text) : text_(text) {}
    // The next whitespace-separated word, empty at the end.
    std::string_view next()
    {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        return text_.substr(start, pos_ - start);
    }
    // The rest of the current line (a solid's name).
    std::string_view restOfLine()
    {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != '\n')
            ++pos_;
        std::string_view rest = text_.substr(start, pos_ - start);
        while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front())))
            rest.remove_prefix(1);
        while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back())))
            rest.remove_suffix(1);
        return rest;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool number(std::string_view word, double& value)
{
    if (!word.empty() && word.front() == '+')
        word.remove_prefix(1);
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && end == word.data() + word.size();
}

// Three numbers as both their words (kept as written) and their value.
bool triple(Tokens& tokens, std::string& words, glm::dvec3& value)
{
    words.clear();
    for (int k = 0; k < 3; ++k) {
        const std::string_view word = tokens.next();
        if (!number(word, value[k]))
            return false;
        words += (k ? " " : "") + std::string(word);
    }
    return true;
}

struct Facet
{
    std::string normalWords;
    glm::dvec3 normal{0.0};
    std::vector<std::string> vertexWords;
    std::vector<glm::dvec3> vertices;
};

// Reads a facet after its "facet" word; `capitals` is set where a keyword
// is not written in lower case.
bool readFacet(Tokens& tokens, Facet& facet, bool& capitals)
{
    const auto expect = [&](std::string_view lower) {
        const std::string_view word = tokens.next();
        capitals = capitals || (word != lower && keyword(word, lower));
        return keyword(word, lower);
    };
    if (!expect("normal") || !triple(tokens, facet.normalWords, facet.normal))
        return false;
    if (!expect("outer") || !expect("loop"))
        return false;
    for (;;) {
        const std::string_view word = tokens.next();
        capitals = capitals || (word != "endloop" && keyword(word, "endloop")) ||
                   (word != "vertex" && keyword(word, "vertex"));
        if (keyword(word, "endloop"))
            return expect("endfacet");
        if (!keyword(word, "vertex"))
            return false;
        std::string words;
        glm::dvec3 v;
        if (!triple(tokens, words, v))
            return false;
        facet.vertexWords.push_back(std::move(words));
        facet.vertices.push_back(v);
    }
}

void writeFacet(std::string& out, const std::string& normal, const std::string& a,
                const std::string& b, const std::string& c)
{
    out += "facet normal " + normal + "\nouter loop\nvertex " + a + "\nvertex " + b + "\nvertex " +
           c + "\nendloop\nendfacet\n";
}

// Whether the facet needed mending; its triangles go to `out` either way.
bool mendFacet(const Facet& facet, std::size_t number, std::string& out)
{
    const std::size_t n = facet.vertices.size();
    const glm::dvec3 computed = n >= 3 ? polygonNormal(facet.vertices) : glm::dvec3(0.0);
    const bool normalMended = !keptNormal(facet.normal, computed);
    const std::string normal = normalMended ? formatNormal(computed) : facet.normalWords;
    if (n > 3 && !planar(facet.vertices, computed))
        throw std::runtime_error("STL facet " + std::to_string(number) + " has " +
                                 std::to_string(n) + " vertices that are not in one plane");
    if (n < 3) { // left as it was: the library drops it
        out += "facet normal " + normal + "\nouter loop\n";
        for (const std::string& v : facet.vertexWords)
            out += "vertex " + v + "\n";
        out += "endloop\nendfacet\n";
        return normalMended;
    }
    for (std::size_t k = 1; k + 1 < n; ++k)
        writeFacet(out, normal, facet.vertexWords[0], facet.vertexWords[k],
                   facet.vertexWords[k + 1]);
    return normalMended || n > 3;
}

std::optional<std::string> mendAscii(std::string_view text)
{
    Tokens tokens(text);
    std::string out;
    bool mended = false;
    std::size_t facetNumber = 0;
    bool inSolid = false;
    bool capitals = false;
    for (;;) {
        const std::string_view word = tokens.next();
        if (word.empty())
            break;
        if (!inSolid && keyword(word, "solid")) {
            capitals = capitals || word != "solid";
            out += "solid " + std::string(tokens.restOfLine()) + "\n";
            inSolid = true;
        } else if (inSolid && keyword(word, "endsolid")) {
            capitals = capitals || word != "endsolid";
            out += "endsolid " + std::string(tokens.restOfLine()) + "\n";
            inSolid = false;
        } else if (inSolid && keyword(word, "facet")) {
            capitals = capitals || word != "facet";
            Facet facet;
            if (!readFacet(tokens, facet, capitals))
                return std::nullopt;
            mended = mendFacet(facet, ++facetNumber, out) || mended;
        } else {
            return std::nullopt;
        }
    }
    // The library knows the keywords in lower case only; the facets are
    // written so above.
    mended = mended || capitals;
    if (!mended)
        return std::nullopt;
    return out;
}

glm::dvec3 readVec(const char* at)
{
    float v[3];
    std::memcpy(v, at, sizeof v);
    return {v[0], v[1], v[2]};
}

std::optional<std::string> mendBinary(const std::string& bytes)
{
    if (bytes.size() < 84 || (bytes.size() - 84) % 50 != 0)
        return std::nullopt;
    std::optional<std::string> out;
    for (std::size_t at = 84; at + 50 <= bytes.size(); at += 50) {
        const glm::dvec3 a = readVec(bytes.data() + at + 12);
        const glm::dvec3 b = readVec(bytes.data() + at + 24);
        const glm::dvec3 c = readVec(bytes.data() + at + 36);
        const glm::dvec3 n = polygonNormal({a, b, c});
        if (keptNormal(readVec(bytes.data() + at), n))
            continue;
        const float normal[3] = {float(n.x), float(n.y), float(n.z)};
        if (!out)
            out = bytes;
        std::memcpy(out->data() + at, normal, sizeof normal);
    }
    return out;
}

bool asciiText(const std::string& bytes)
{
    std::size_t start = bytes.find_first_not_of(" \t\r\n");
    if (start == std::string::npos || !keyword(std::string_view(bytes).substr(start, 5), "solid"))
        return false;
    return std::none_of(bytes.begin(), bytes.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c < 0x20 && c != '\t' && c != '\r' && c != '\n';
    });
}

} // namespace

std::optional<std::string> mendStlFacets(const std::string& bytes)
{
    // Binary files are little-endian; so is every machine this runs on.
    return asciiText(bytes) ? mendAscii(bytes) : mendBinary(bytes);
}
