// Any bytes as a DXF file, read, converted and joined by the DXF reader
// (TEXT entities drawn with the installed font). A reading either ends with
// one of the reader's errors or gives records of known kinds whose points
// are all finite, and whose arcs run from their start angle up.
#include "tests/fuzz/FuzzSupport.h"

#include "geometry/FileHelper.h"
#include "import/dxf/DxfChildRead.h"
#include "import/dxf/DxfReader.h"
#include "import/dxf/DxfTextFont.h"

#include <QFile>

#include <cmath>
#include <exception>

namespace {

bool finitePoint(const glm::vec2& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

void requireFinite(const std::vector<glm::vec2>& points)
{
    for (const glm::vec2& p : points)
        fuzz::require(finitePoint(p), "a record point not finite");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string file = [] {
        // Looked up once: the font file for every run's TEXT entities.
        dxfwrap::setTextFontFile(dxfwrap::resolveTextFontFile());
        // In this process: the fuzzer follows the library's code, and a
        // fault inside it ends the run rather than a child.
        dxfwrap::setReadInProcess(true);
        return (fuzz::privateFolder() + "/drawing.dxf").toStdString();
    }();
    {
        QFile out(QString::fromStdString(file));
        fuzz::require(out.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write input");
        out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    try {
        const dimeDXFReader reader(Utility::utf8ToWstring(file));
        for (const auto& record : reader.geometries) {
            switch (record->type) {
            case dxfwrap::LineListType:
                requireFinite(static_cast<const dxfwrap::LineList&>(*record).points);
                break;
            case dxfwrap::ArcType: {
                const auto& arc = static_cast<const dxfwrap::Arc&>(*record);
                requireFinite(arc.points);
                fuzz::require(!(arc.endAngle < arc.startAngle), "an arc running backwards");
                break;
            }
            case dxfwrap::CircleType: {
                const auto& circle = static_cast<const dxfwrap::Circle&>(*record);
                fuzz::require(finitePoint(circle.center) && std::isfinite(circle.radius),
                              "a circle not finite");
                break;
            }
            case dxfwrap::MergedType:
                break;
            default:
                fuzz::fail("a record of unknown kind");
            }
        }
    } catch (const std::exception& refusal) {
        fuzz::requireReason(refusal);
        return 0;
    }
    return 0;
}
