// Parsing the STL formats from memory, each input checked against its own
// size before anything is read.
#include "geometry/StlFiles.h"

#include "geometry/StlModel.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace StlFiles {

namespace {

constexpr size_t kBinaryHeader = 84;
constexpr size_t kBinaryFacet = 50;
constexpr size_t kLongestAsciiLine = 255;

int32_t int32At(std::string_view bytes, size_t offset)
{
    uint32_t value = 0;
    for (int k = 3; k >= 0; --k)
        value = (value << 8) | static_cast<uint8_t>(bytes[offset + static_cast<size_t>(k)]);
    int32_t result;
    std::memcpy(&result, &value, sizeof result);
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

} // namespace

bool looksBinary(std::string_view bytes)
{
    if (bytes.size() < kBinaryHeader)
        return false;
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
    const uint64_t count = stated > 0 ? static_cast<uint64_t>(stated) : 0;
    // A count the data cannot hold is refused rather than read past.
    if (kBinaryHeader + kBinaryFacet * count > bytes.size())
        return false;
    std::vector<Triangle_T> facets;
    facets.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
        const size_t at = kBinaryHeader + kBinaryFacet * static_cast<size_t>(i);
        Triangle_T t(pointAt(bytes, at + 12), pointAt(bytes, at + 24), pointAt(bytes, at + 36),
                     Vector3D(floatAt(bytes, at), floatAt(bytes, at + 4), floatAt(bytes, at + 8)));
        if (t.normal.isZeroVector())
            t.calcNormal();
        facets.push_back(t);
    }
    out.insert(out.end(), facets.begin(), facets.end());
    return true;
}

bool parseAscii(std::string_view text, std::vector<Triangle_T>& out)
{
    std::vector<Triangle_T> facets;
    Vector3D normal;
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
        at = end + 1;
        const std::string lineText(line);
        double x = 0.0, y = 0.0, z = 0.0;
        const std::string keyword = StlModel::getCoords(lineText, x, y, z);
        if (keyword == "normal")
            normal = Vector3D(x, y, z);
        else if (keyword == "vertex")
            vertices.emplace_back(x, y, z);
        if (line.find("endfacet") != std::string_view::npos) {
            // A facet needs three corners: fewer is no facet.
            if (vertices.size() >= 3)
                facets.emplace_back(vertices[0], vertices[1], vertices[2], normal);
            vertices.clear();
        }
    }
    if (facets.empty())
        return false;
    out.insert(out.end(), facets.begin(), facets.end());
    return true;
}

bool parseLight(std::string_view bytes, std::vector<Triangle_T>& out)
{
    if (bytes.size() < 8)
        return false;
    const int32_t statedVertices = int32At(bytes, 0);
    const int32_t statedTriangles = int32At(bytes, 4);
    const uint64_t v = statedVertices > 0 ? static_cast<uint64_t>(statedVertices) : 0;
    const uint64_t t = statedTriangles > 0 ? static_cast<uint64_t>(statedTriangles) : 0;
    if (8 + 12 * v + 12 * t > bytes.size())
        return false;
    std::vector<Point3D> points;
    points.reserve(v);
    for (uint64_t k = 0; k < v; ++k)
        points.push_back(pointAt(bytes, 8 + 12 * static_cast<size_t>(k)));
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
        facets.emplace_back(a, b, c, a.pointTo(b).crossProduct(b.pointTo(c)).normalized());
    }
    out.insert(out.end(), facets.begin(), facets.end());
    return true;
}

} // namespace StlFiles
