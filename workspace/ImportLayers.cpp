/*
 * Sorts an import path into a layer kind by its extension and supplies the colour and the unique
 * name for the new layer. The functions keep no state: the layer counter and the list of existing
 * layers come from the caller.
 */
#include "workspace/ImportLayers.h"

#include "model/Graphics.h"

#include <QFileInfo>

#include <array>

namespace importlayers {

namespace {

const char* const kBoardExtensions[] = {
    "gbr", "gdl", "gtl", "pho", "gpt", "gpb", "gbl", "gbp", "grb", "top", "bot",
    "gm2", "gbo", "gko", "art", "cmp", "sol", "gm3", "gbs", "gts", "gto", "gtp",
    "gm1", "gm4", "xln", "drl", "pcb", "wt5", "txt", "rou", "gd1", "gg1", "gdd"};

// The entries carry no alpha byte; QColor built from a QRgb ignores alpha, so the colours come out
// opaque.
const std::array<QRgb, 14> kLayerPalette = {0x8038FA, 0x2275FC, 0x0DCC53, 0xFD2E2E, 0xA94FFF,
                                            0xFF892F, 0x6366F1, 0xF9429D, 0x02B1FE, 0xFF85A2,
                                            0x09C9EA, 0x8CD818, 0x00DAC2, 0xFFB500};

bool nameTaken(const QString& name, const QList<Graphics*>& layers)
{
    for (const Graphics* layer : layers)
        if (layer && layer->getName() == name)
            return true;
    return false;
}

} // namespace

int layerKindFor(const QString& path)
{
    // The suffix is what follows the last dot: "plate.top.SVG" gives "svg" and is a drawing, not a
    // board layer.
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == "dxf" || extension == "svg")
        return DrawingLayer;
    if (extension == "stl" || extension == "step" || extension == "stp" || extension == "obj")
        return ModelLayerKind;
    if (extension == "png" || extension == "jpg" || extension == "jpeg" || extension == "bmp")
        return ImageLayer;
    for (const char* board : kBoardExtensions)
        if (extension == QLatin1String(board))
            return BoardLayer;
    return -1;
}

bool isStepFile(const QString& path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    return extension == "step" || extension == "stp";
}

QColor paletteColour(int counter)
{
    const int size = static_cast<int>(kLayerPalette.size());
    // In C++ the remainder keeps the sign of the counter, so the size is added before the second
    // one: 14 wraps to entry 0, and -1 becomes 13, the last entry.
    return QColor(kLayerPalette[static_cast<std::size_t>(((counter % size) + size) % size)]);
}

QColor modelLayerColour()
{
    return QColor(251, 253, 253);
}

QString uniqueName(const QString& path, const QList<Graphics*>& layers)
{
    const QString base = QFileInfo(path).fileName();
    QString candidate = base;
    // Each try starts from the base name, so "a.svg" leads to "a.svg(1)", then "a.svg(2)", and
    // suffixes never pile up.
    for (int n = 1; nameTaken(candidate, layers); ++n)
        candidate = QString("%1(%2)").arg(base, QString::number(n));
    return candidate;
}

} // namespace importlayers
