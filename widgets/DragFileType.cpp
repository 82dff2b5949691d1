/*
 * Two parallel tables keyed by kind: bare extensions for matching files and filter strings for
 * dialogs. They are written out separately, so a new extension has to be added to both.
 */
#include "widgets/DragFileType.h"

namespace DragFileTypes {

namespace {

const char* const allFilesFilter =
    "All files(*.dxf *.svg *.jpg *.jpeg *.bmp *.png *.stl *.step *.stp *.obj *.gbr *.gdl *.gtl "
    "*.pho *.gpt *.gpb *.gbl *.gbp *.grb *.top *.bot *.gm2 *.gbo *.gko *.art *.cmp *.sol *.gm3 "
    "*.gbs *.gts *.gto *.gtp *.gm1 *.gm4 *.xln *.drl *.pcb *.wt5 *.txt *.rou *.gml *.gcode)";

QStringList splitWords(const char* words)
{
    // Words must be separated by exactly one space: a double space would add an empty extension,
    // which matches files that have no suffix.
    return QString::fromLatin1(words).split(' ');
}

} // namespace

QStringList supportedExtensions(int kind)
{
    switch (kind) {
    case AllFiles:
        return splitWords("dxf svg jpg jpeg bmp png stl step stp obj gbr gdl gtl pho gpt gpb gbl "
                          "gbp grb top bot gm2 gbo gko art cmp sol gm3 gbs gts gto gtp gm1 gm4 "
                          "xln drl pcb wt5 txt rou gml gcode");
    case ImageVector:
        return splitWords("dxf svg jpg jpeg bmp png");
    case Cad:
        return splitWords("stl step stp obj");
    case Pcb:
        // Not a subset of AllFiles: gd1, gg1, gdd and zip appear only here, while gml and gcode
        // are only in AllFiles.
        return splitWords("gbr gdl gtl pho gpt gpb gbl gbp grb top bot gm2 gbo gko art cmp sol "
                          "gm3 gbs gts gto gtp gm1 gm4 xln drl pcb wt5 txt rou gd1 gg1 gdd zip");
    case Step:
        return splitWords("step stp");
    default:
        // With an empty list no file matches, whereas filterText falls back to the all-files text
        // for the same value.
        return {};
    }
}

QString filterText(int kind)
{
    switch (kind) {
    case AllFiles:
        // ";;" separates the entries the dialog offers.
        return QString::fromLatin1(allFilesFilter) +
               ";;Image(*.jpg *.jpeg *.bmp *.png);;CAD(*.stl *.step *.stp *.obj);;DXF(*.dxf);;"
               "SVG(*.svg);;Gerber(*.gbr *.gdl *.gtl *.pho *.gpt *.gpb *.gbl *.gbp *.grb *.top "
               "*.bot *.gm2 *.gbo *.gko *.art *.cmp *.sol *.gm3 *.gbs *.gts *.gto *.gtp *.gm1 "
               "*.gm4 *.xln *.drl *.pcb *.wt5 *.txt *.rou *.gml *.gcode)";
    case ImageVector:
        // Needs fromUtf8 because U+3001 lies outside Latin-1.
        return QString::fromUtf8("Image\u3001Vector(*.jpg *.jpeg *.bmp *.png *.dxf *.svg)");
    case Cad:
        return "CAD(*.stl *.step *.stp *.obj)";
    case Pcb:
        // The %1 is left for the caller to fill with the patterns.
        return "PCB / Gerber / Drill / ZIP (%1)";
    case Step:
        return "STEP(*.step *.stp)";
    default:
        return QString::fromLatin1(allFilesFilter);
    }
}

} // namespace DragFileTypes
