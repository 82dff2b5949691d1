#pragma once
// The reader of one board file: a Gerber RS-274X layer (apertures, macros,
// regions, polarity, arcs, the X2 file function) or an Excellon drill file,
// read into a GStruct and turned into outline meshes.
//
// A read is all or nothing: when it fails (false or an exception) the
// reader holds no layer. Each reader owns its shape builder, so readers on
// different layers do not share state. Not thread-safe on its own.

#include "import/gerber/GerberModel.h"
#include "import/gerber/ShapeDataManager.h"

#include <memory>
#include <string>
#include <vector>

class Mesh;

namespace Utility {
class ClipperHelper;
}

class MyGerberParser
{
public:
    MyGerberParser();
    ~MyGerberParser();
    MyGerberParser(const MyGerberParser&) = delete;
    MyGerberParser& operator=(const MyGerberParser&) = delete;

    // Reads the file at `path` (UTF-8). False for an empty file, a ".txt"
    // file that is neither Excellon nor Gerber, or an X2 drill layer holding
    // anything but dark flashes of circles. Throws std::runtime_error for
    // unsupported content and broken bounds, std::invalid_argument or
    // std::out_of_range for numbers that cannot be read. A ".gko" file, or
    // any Gerber file with `asOutline`, is a board outline: its strokes are
    // read as their centre lines, not as the area they paint.
    bool load(const std::string& path, bool asOutline = false);
    // Reads Excellon text into a new layer; true when it returns. Throws as
    // `load` does ("invalid drill" for a tool without a diameter).
    bool loadDrill(const std::string& text);

    // The output outlines of `layer`, through this reader's shape builder.
    void render(const GStruct& layer, std::vector<ShapeData>& out);
    // The current layer as new meshes owned by the caller: groups "basic"
    // and "pad", or one group per drill size. The layer's commands are let
    // go once its outlines are made, so a layer is meshed once.
    std::vector<Mesh*> toMeshes();

    std::vector<GStruct> layers;
    std::int32_t currentLayer = -1;
    bool isDrill = false;
    bool isGerberDrill = false;
    bool isOutline = false;
    // What the user is to be told about a successful read (a unit the
    // reader had to assume); cleared by `load`.
    std::vector<std::string> notes;
    std::shared_ptr<Utility::ClipperHelper> clipper;
    ShapeDataManager builder;

private:
    bool readGerber(const std::string& text);
};

namespace gerber {

// The label of a drill size: the diameter in millimetres with three
// decimals cut (not rounded), then " mm"; locale-free.
std::string drillGroupLabel(double diameterMm);
// The name of one hole: six decimals, then " mm".
std::string drillHoleLabel(double diameterMm);

} // namespace gerber
