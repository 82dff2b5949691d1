// Any bytes as a Gerber layer file, read and turned into outlines and
// meshes as the loader does. A reading either ends with one of the reader's
// errors (and keeps no layer) or gives outlines whose points are all finite
// and meshes, without any further exception.
#include "tests/fuzz/FuzzSupport.h"

#include "import/gerber/MyGerberParser.h"
#include "scene/Mesh.h"

#include <QFile>

#include <cmath>
#include <exception>
#include <memory>

namespace {

void requireFiniteOutlines(const std::vector<ShapeData>& outlines)
{
    for (const ShapeData& shape : outlines)
        for (const glm::vec3& p : shape.points)
            fuzz::require(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z),
                          "an outline point not finite");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(data, size);
    // The first byte picks the name: copper, board outline or ".txt".
    static const char* const kNames[] = {"/layer.gtl", "/layer.gko", "/layer.txt"};
    const std::string file = (fuzz::privateFolder() + kNames[input.byte() % 3]).toStdString();
    {
        const std::string text = input.rest();
        QFile out(QString::fromStdString(file));
        fuzz::require(out.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write input");
        out.write(text.data(), static_cast<qint64>(text.size()));
    }
    MyGerberParser reader;
    bool read = false;
    try {
        read = reader.load(file);
    } catch (const std::exception& refusal) {
        fuzz::requireReason(refusal);
        fuzz::require(reader.layers.empty(), "a failed read kept a layer");
        return 0;
    }
    if (!read) {
        fuzz::require(reader.layers.empty(), "a refused file kept a layer");
        return 0;
    }
    fuzz::require(reader.layers.size() == 1 && reader.currentLayer == 0, "not one layer read");
    // Outlines are built from checked values: nothing past a successful
    // read may throw.
    std::vector<ShapeData> outlines;
    reader.render(reader.layers[0], outlines);
    requireFiniteOutlines(outlines);
    for (Mesh* mesh : reader.toMeshes())
        delete mesh;
    return 0;
}
