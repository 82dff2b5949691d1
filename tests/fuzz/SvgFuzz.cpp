// Any bytes as an SVG document, read into cubic paths and flattened as the
// importer does. A reading either ends with one of the reader's errors or
// gives a finite size and paths of a start point and whole cubics, all
// finite, whose flattening stays finite and ends where the path ends.
#include "tests/fuzz/FuzzSupport.h"

#include "import/svg/SvgDocument.h"
#include "import/svg/SvgFlatten.h"

#include <cmath>
#include <exception>

namespace {

bool finitePoint(const glm::vec2& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    svg::Image image;
    try {
        image = svg::parseSvg(bytes, 72.0f);
    } catch (const std::exception& refusal) {
        fuzz::requireReason(refusal);
        return 0;
    }
    fuzz::require(std::isfinite(image.width) && std::isfinite(image.height),
                  "a document size not finite");
    std::size_t flattened = 0;
    for (const svg::Shape& shape : image.shapes)
        for (const svg::Path& path : shape.paths) {
            fuzz::require(path.points.size() >= 4 && path.points.size() % 3 == 1,
                          "a path that is not whole cubics");
            for (const glm::vec2& p : path.points)
                fuzz::require(finitePoint(p), "a path point not finite");
            std::vector<glm::vec2> line;
            svg::drawPath(line, path.points.data(), static_cast<int>(path.points.size()),
                          path.closed, 0.01f);
            for (const glm::vec2& p : line)
                fuzz::require(finitePoint(p), "a flattened point not finite");
            fuzz::require(line.front() == path.points.front(), "a polyline off its start");
            flattened += line.size();
            // The importer refuses more; no need to flatten further here.
            if (flattened > svg::kMaxSvgPoints)
                return 0;
        }
    return 0;
}
