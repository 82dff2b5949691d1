// Any bytes as Excellon drill text, read into a layer and turned into hole
// and slot outlines as the loader does. A reading either ends with one of
// the reader's errors (and keeps no layer) or gives commands and outlines
// whose values are all finite and whose tools lie in the table's bounds.
#include "tests/fuzz/FuzzSupport.h"

#include "import/gerber/GerberLimits.h"
#include "import/gerber/MyGerberParser.h"
#include "scene/Mesh.h"

#include <cmath>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    MyGerberParser reader;
    reader.isDrill = true;
    try {
        reader.loadDrill(text);
    } catch (const std::exception& refusal) {
        fuzz::requireReason(refusal);
        fuzz::require(reader.layers.empty(), "a failed read kept a layer");
        return 0;
    }
    fuzz::require(reader.layers.size() == 1, "not one layer read");
    const GStruct& layer = reader.layers[0];
    fuzz::require(layer.apertures.size() <= static_cast<std::size_t>(gerber::kMaxToolNumber) + 1,
                  "a tool table past its bound");
    for (const GCommand& c : layer.commands)
        fuzz::require(std::isfinite(c.x) && std::isfinite(c.y), "a command point not finite");
    std::vector<ShapeData> outlines;
    reader.render(layer, outlines);
    for (const ShapeData& shape : outlines)
        for (const glm::vec3& p : shape.points)
            fuzz::require(std::isfinite(p.x) && std::isfinite(p.y), "an outline point not finite");
    for (Mesh* mesh : reader.toMeshes())
        delete mesh;
    return 0;
}
