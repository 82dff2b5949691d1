// Parsing the STL formats from memory, each input checked against its own
// size before anything is read.
#include "geometry/StlFiles.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace StlFiles {

namespace {

constexpr size_t kBinaryHeader = 84;
constexpr size_t kBinaryFacet = 50;
constexpr size_t kLongestAsciiLine = 255;

// The files are little-endian, as this machine is.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "STL files are read little-endian");

// Copied with memcpy because the offset need not be aligned. The range is not checked here:
// callers compare the size of the input with its counts first.
int32_t int32At(std::string_view bytes, size_t offset)
{
    int32_t result;
    std::memcpy(&result, bytes.data() + offset, sizeof result);
    return result;
}

double floatAt(std::string_view bytes, size_t offset)
{
    const int32_t bits = int32At(bytes, offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return static_cast<double>(value);
}

Point3D pointAt(std::string_view bytes, size_t offset)
{
    return Point3D(floatAt(bytes, offset), floatAt(bytes, offset + 4), floatAt(bytes, offset + 8));
}

// Skips blanks, then reads one number; false when there is none.
bool readNumber(const char*& at, const char* end, double& value)
{
    while (at < end && (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\v' || *at == '\f'))
        ++at;
    // from_chars does not depend on the locale, so the decimal point is read alike everywhere. It
    // skips no blanks itself, hence the loop above.
    const auto [next, error] = std::from_chars(at, end, value);
    if (error != std::errc())
        return false;
    at = next;
    return true;
}

} // namespace

std::string_view lineKeyword(std::string_view line, double& x, double& y, double& z)
{
    // "normal" is looked for first, so a line with both words counts as a normal.
    size_t found = line.find("normal");
    if (found == std::string_view::npos)
        found = line.find("vertex");
    if (found == std::string_view::npos)
        return "none";
    size_t wordEnd = line.find(' ', found);
    if (wordEnd == std::string_view::npos)
        wordEnd = line.size();
    const std::string_view word = line.substr(found, std::min<size_t>(wordEnd - found, 19));
    const char* at = line.data() + wordEnd;
    const char* end = line.data() + line.size();
    // Starting from the caller's values keeps those for which no number is found: parseAscii
    // passes zeros, so "vertex 1 2" gives (1, 2, 0).
    double values[3] = {x, y, z};
    for (double& value : values) {
        if (!readNumber(at, end, value))
            break;
    }
    x = values[0];
    y = values[1];
    z = values[2];
    // The word is a view into `line` and lives no longer than its characters.
    return word;
}

bool looksBinary(std::string_view bytes)
{
    if (bytes.size() < kBinaryHeader)
        return false;
    // The count follows the 80-byte header. The size decides, not a leading "solid", which a
    // binary header may contain as well: 12 facets need exactly 84 + 50 * 12 = 684 bytes.
    const int64_t count = int32At(bytes, 80);
    return count >= 0 &&
           static_cast<uint64_t>(kBinaryHeader) + kBinaryFacet * static_cast<uint64_t>(count) ==
               bytes.size();
}

bool parseBinary(std::string_view bytes, std::vector<Triangle_T>& out)
{
    if (bytes.size() < kBinaryHeader)
        return false;
    const int32_t stated = int32At(bytes, 80);
    // A negative count is taken as zero, which succeeds and appends nothing. Bytes after the last
    // facet are accepted, unlike in looksBinary, since the test below asks only for enough.
    const uint64_t count = stated > 0 ? static_cast<uint64_t>(stated) : 0;
    // A count the data cannot hold is refused rather than read past.
    if (kBinaryHeader + kBinaryFacet * count > bytes.size())
        return false;
    // The size holds every facet: nothing below can fail, so the facets
    // go straight into `out`.
    out.reserve(out.size() + count);
    for (uint64_t i = 0; i < count; ++i) {
        const size_t at = kBinaryHeader + kBinaryFacet * static_cast<size_t>(i);
        // A facet holds its normal at 0 and its corners at 12, 24 and 36, four bytes a number; the
        // last 2 of its 50 bytes are not read. The second facet starts at 84 + 50 = 134.
        Triangle_T& t = out.emplace_back(
            pointAt(bytes, at + 12), pointAt(bytes, at + 24), pointAt(bytes, at + 36),
            Vector3D(floatAt(bytes, at), floatAt(bytes, at + 4), floatAt(bytes, at + 8)));
        if (t.normal.isZeroVector())
            t.calcNormal();
    }
    return true;
}

bool parseAscii(std::string_view text, std::vector<Triangle_T>& out)
{
    // Refused only without a facet, when nothing was appended: the facets
    // go straight into `out`.
    const size_t before = out.size();
    Vector3D normal;
    // Corners gather here until an "endfacet" line, so a last facet that lacks this line is
    // dropped.
    std::vector<Point3D> vertices;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(at, end - at);
        // A longer line ends the reading; what came before stays.
        if (line.size() > kLongestAsciiLine)
            break;
        // For a last line without a line break this is one past the size, which ends the loop.
        at = end + 1;
        double x = 0.0, y = 0.0, z = 0.0;
        const std::string_view keyword = lineKeyword(line, x, y, z);
        if (keyword == "normal")
            normal = Vector3D(x, y, z);
        else if (keyword == "vertex")
            vertices.emplace_back(x, y, z);
        if (line.find("endfacet") != std::string_view::npos) {
            // A facet needs three corners: fewer is no facet.
            if (vertices.size() >= 3)
                out.emplace_back(vertices[0], vertices[1], vertices[2], normal);
            vertices.clear();
        }
    }
    return out.size() > before;
}

bool parseLight(std::string_view bytes, std::vector<Triangle_T>& out)
{
    if (bytes.size() < 8)
        return false;
    const int32_t statedVertices = int32At(bytes, 0);
    const int32_t statedTriangles = int32At(bytes, 4);
    const uint64_t v = statedVertices > 0 ? static_cast<uint64_t>(statedVertices) : 0;
    const uint64_t t = statedTriangles > 0 ? static_cast<uint64_t>(statedTriangles) : 0;
    // Both counts are below 2^31, so the sum stays below 2^36 and cannot wrap in 64 bits. Passing
    // this test also bounds the reservations below by the input's size. One triangle with three
    // vertices needs 8 + 36 + 12 = 56 bytes.
    if (8 + 12 * v + 12 * t > bytes.size())
        return false;
    std::vector<Point3D> points;
    points.reserve(v);
    for (uint64_t k = 0; k < v; ++k)
        points.push_back(pointAt(bytes, 8 + 12 * static_cast<size_t>(k)));
    // Collected apart from `out`, because a bad index may turn up after many good triangles and a
    // refused input must leave `out` as it was. parseBinary needs no such list, having no indices
    // to check.
    std::vector<Triangle_T> facets;
    facets.reserve(t);
    const size_t base = 8 + 12 * static_cast<size_t>(v);
    for (uint64_t k = 0; k < t; ++k) {
        int32_t index[3];
        for (int c = 0; c < 3; ++c) {
            index[c] = int32At(bytes, base + 12 * static_cast<size_t>(k) + 4 * c);
            if (index[c] < 0 || static_cast<uint64_t>(index[c]) >= v)
                return false;
        }
        const Point3D& a = points[static_cast<size_t>(index[0])];
        const Point3D& b = points[static_cast<size_t>(index[1])];
        const Point3D& c = points[static_cast<size_t>(index[2])];
        // The file stores no normals, so the order of the three indices decides which way the
        // facet points.
        facets.emplace_back(a, b, c, a.pointTo(b).crossProduct(b.pointTo(c)).normalized());
    }
    out.insert(out.end(), facets.begin(), facets.end());
    return true;
}

} // namespace StlFiles
