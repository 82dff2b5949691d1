/*
 * Formats printf-style text, writes a mesh as STL text and tests a triangle's vertices against a
 * region with holes. The formatter switches the calling thread to the C locale for the length of
 * the call, while the STL writer relies on fmt, which ignores the locale unless asked. The STL
 * text is built whole in memory before the file is touched.
 */
#include "toolpath/special/slicepath/SliceDebugWriters.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"

#include "geometry/SafeFileWrite.h"

#include <fmt/format.h>

#include <cstdarg>
#include <cstdio>
#include <locale.h>

namespace {

// The debug texts are files read back by tools and tests: their numbers keep
// the point whatever the user's locale. The C locale is made once and set on
// this thread only for the call.
class CNumbersOnThisThread
{
public:
    CNumbersOnThisThread() : previous_(uselocale(cLocale())) {}
    ~CNumbersOnThisThread() { uselocale(previous_); }
    // A copy would set the previous locale back a second time, possibly after other code had
    // changed it.
    CNumbersOnThisThread(const CNumbersOnThisThread&) = delete;
    CNumbersOnThisThread& operator=(const CNumbersOnThisThread&) = delete;

private:
    static locale_t cLocale()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return c;
    }
    locale_t previous_;
};

} // namespace

std::string globalFormat(const char* format, ...)
{
    if (format == nullptr)
        return {};
    // Set before the measuring pass, so that both passes format under the same locale and the
    // measured length fits the text.
    const CNumbersOnThisThread cNumbers;
    va_list args;
    va_start(args, format);
    va_list measure;
    // The first vsnprintf uses up the list it is given, so measuring works on a copy and the
    // original is left for the second pass.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text;
    // A formatting error gives a negative length and so leaves the text empty.
    if (length >= 1) {
        text.resize(static_cast<std::size_t>(length));
        // The extra one is for the closing null, which lands on the string's own terminator.
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    va_end(args);
    return text;
}

bool writeStlFile(const Mesh* mesh, std::string path)
{
    if (mesh == nullptr || mesh->geometry == nullptr)
        return false;
    const std::vector<uint32_t>& indices = mesh->geometry->indices.data;
    const std::vector<glm::vec3>& positions = mesh->geometry->position.data;
    const std::vector<glm::vec3>& normals = mesh->geometry->normal.data;
    std::string text = "Solid start\n";
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size())
            return false;
        const glm::vec3 n = a < normals.size() ? normals[a] : glm::vec3(0.0f);
        text += fmt::format("   facet normal {:.6f} {:.6f} {:.6f}\n", n.x, n.y, n.z);
        text += "      outer loop\n";
        for (const uint32_t index : {a, b, c}) {
            const glm::vec3& p = positions[index];
            text += fmt::format("         vertex {:.6f} {:.6f} {:.6f}\n", p.x, p.y, p.z);
        }
        text += "      endloop\n";
        text += "   endfacet\n";
    }
    text += "EndSolid";
    std::string error;
    return Utility::writeFileReplacing(path, text.data(), text.size(), error);
}

bool isTriangleInPath(const Clipper2Lib::PathsD& region, const TriangleFace& triangle)
{
    if (region.empty())
        return false;
    for (const glm::vec3& vertex : triangle.vertices) {
        const Clipper2Lib::PointD p(static_cast<double>(vertex.x), static_cast<double>(vertex.y));
        // The outer path rejects only points strictly outside and a hole only points strictly
        // inside, which is what lets boundary points pass both tests.
        if (Clipper2Lib::PointInPolygon(p, region[0]) ==
            Clipper2Lib::PointInPolygonResult::IsOutside)
            return false;
        for (std::size_t h = 1; h < region.size(); ++h)
            if (Clipper2Lib::PointInPolygon(p, region[h]) ==
                Clipper2Lib::PointInPolygonResult::IsInside)
                return false;
    }
    return true;
}
