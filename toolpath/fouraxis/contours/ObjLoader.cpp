/*
 * Turns OBJ text into a triangle mesh in a single pass, one line at a time, with the first token
 * of a line deciding how the rest is read. Vertices collect in the mesh as they appear, and a face
 * looks its corners up among those read so far, so a vertex has to come before the faces that use
 * it. The token helpers cut pieces off the front of a view into the current line; these views are
 * valid only until the next line is read. Opening a file is a thin step in front of the stream
 * reader, and failures leave as exceptions.
 */
#include "toolpath/fouraxis/contours/ObjLoader.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <istream>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

namespace FourAxisContours {
namespace {

// A fixed list keeps the result independent of the locale. It includes the carriage return, so
// lines with Windows endings split the same way.
bool isObjBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Takes the next blank-separated token off the front of `rest`; empty when
// none is left.
std::string_view nextToken(std::string_view& rest)
{
    // Copies nothing: the token is a view into the caller's text, and `rest` is left starting
    // right after it. From " 12/3 4" it returns "12/3" and leaves " 4".
    std::size_t begin = 0;
    while (begin < rest.size() && isObjBlank(rest[begin]))
        ++begin;
    std::size_t end = begin;
    while (end < rest.size() && !isObjBlank(rest[end]))
        ++end;
    const std::string_view token = rest.substr(begin, end - begin);
    rest.remove_prefix(end);
    return token;
}

// One coordinate as a stream would read it, but without the locale: blanks,
// an optional sign, then a decimal number; "nan" and "inf" are not numbers.
// Reading stops where the number ends.
bool readCoordinate(std::string_view& rest, float& value)
{
    // Works on a local position, so a failed read leaves both `rest` and `value` unchanged.
    std::size_t at = 0;
    while (at < rest.size() && isObjBlank(rest[at]))
        ++at;
    bool negative = false;
    // std::from_chars takes no leading plus, so the sign is handled here. The digit-or-point test
    // after it then turns away a second sign ("+-1") as well as "nan" and "inf".
    if (at < rest.size() && (rest[at] == '+' || rest[at] == '-')) {
        negative = rest[at] == '-';
        ++at;
    }
    if (at >= rest.size() || !(isDigit(rest[at]) || rest[at] == '.'))
        return false;
    const char* first = rest.data() + at;
    const char* last = rest.data() + rest.size();
    float parsed = 0.0f;
    const std::from_chars_result result =
        std::from_chars(first, last, parsed, std::chars_format::general);
    // Also fails for a lone "." and for a number outside float's range, such as 1e99.
    if (result.ec != std::errc())
        return false;
    value = negative ? -parsed : parsed;
    // Drops only the characters used, so the next read goes on from there: "1.5-2" gives 1.5 and
    // then -2.
    rest.remove_prefix(std::size_t(result.ptr - rest.data()));
    return true;
}

// A face index as the standard decimal conversion reads it: an optional sign
// and leading digits, anything after them ignored ("1x" is 1).
std::int32_t parseFaceIndex(std::string_view text, const std::string& lineText)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !isDigit(text[0]))
        throw std::invalid_argument("OBJ face index is not a number at line " + lineText);
    // Parsed as 64 bits so that -2147483648 can be negated and range-checked before it is
    // narrowed; its magnitude alone would not fit an int32.
    std::int64_t magnitude = 0;
    const std::from_chars_result result =
        std::from_chars(text.data(), text.data() + text.size(), magnitude, 10);
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (result.ec != std::errc() || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        throw std::out_of_range("OBJ face index does not fit an integer at line " + lineText);
    return std::int32_t(value);
}

// Appends one face line's triangles to the mesh. `face` is the caller's scratch list, cleared here
// and reused to save allocations. All corners are resolved before the first triangle is added.
void readFace(std::string_view rest, std::uint64_t lineNumber, TriangleMesh& mesh,
              std::vector<std::size_t>& face)
{
    face.clear();
    const std::size_t vertexCount = mesh.vertices.size();
    for (std::string_view token = nextToken(rest); !token.empty(); token = nextToken(rest)) {
        // Keeps the part before the first slash: "7/2/5" gives "7". Without a slash, find returns
        // npos and the whole token is kept, while "/2" leaves nothing and is refused.
        const std::string_view indexText = token.substr(0, token.find('/'));
        if (indexText.empty())
            throw std::runtime_error("OBJ face contains an empty vertex index");
        const std::int32_t k = parseFaceIndex(indexText, std::to_string(lineNumber));
        if (k == 0)
            throw std::runtime_error("OBJ vertex indices are one-based; index zero is invalid");
        // Positive indices count from one, negative ones back from the latest vertex. With 8
        // vertices read, 1 becomes 0, -1 becomes 7 and -8 becomes 0, while -9 becomes -1 and is
        // refused below.
        const std::int64_t resolved = k > 0 ? std::int64_t(k) - 1 : std::int64_t(vertexCount) + k;
        if (resolved < 0 || std::uint64_t(resolved) >= vertexCount)
            throw std::runtime_error("OBJ face index is out of range at line " +
                                     std::to_string(lineNumber));
        face.push_back(std::size_t(resolved));
    }
    // Every triangle shares the first corner: corners a, b, c, d give a-b-c and a-c-d. A face with
    // fewer than three corners adds nothing.
    for (std::size_t j = 2; j < face.size(); ++j)
        mesh.triangles.push_back(
            {mesh.vertices[face[0]], mesh.vertices[face[j - 1]], mesh.vertices[face[j]]});
}

} // namespace

TriangleMesh ReadObjMesh(std::istream& in, const std::string& source)
{
    TriangleMesh mesh;
    std::vector<std::size_t> face;
    std::uint64_t lineNumber = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++lineNumber;
        // Skips an empty line or one holding a single character such as a leftover carriage
        // return; it has already been counted, so line numbers in errors stay right.
        if (line.size() <= 1)
            continue;
        std::string_view rest(line);
        const std::string_view kind = nextToken(rest);
        // The whole token is compared, so "vn" and "vt" lines do not pass as vertices.
        if (kind == "v") {
            glm::vec3 p(0.0f);
            // Reads x, y and z in order and stops at the first failure; further values on the line
            // are ignored.
            if (!readCoordinate(rest, p.x) || !readCoordinate(rest, p.y) ||
                !readCoordinate(rest, p.z))
                throw std::runtime_error("Invalid vertex at OBJ line " +
                                         std::to_string(lineNumber));
            mesh.vertices.push_back(p);
        } else if (kind == "f") {
            readFace(rest, lineNumber, mesh, face);
        }
    }
    // Vertices alone are not enough: a text whose faces all have fewer than three corners also
    // ends here.
    if (mesh.vertices.empty() || mesh.triangles.empty())
        throw std::runtime_error("OBJ contains no usable triangles: " + source);
    return mesh;
}

TriangleMesh ObjLoader::Load(const std::filesystem::path& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("Unable to open OBJ file: " + path.string());
    return ReadObjMesh(in, path.string());
}

} // namespace FourAxisContours
