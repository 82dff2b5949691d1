#pragma once
// The older reader of board files, kept beside MyGerberParser: it appends a
// layer per reading pass (a drill file gives its drill layer and an empty
// RS-274X one), records its commands as GLegacyCommand with the modes packed
// into a mode word, computes the box of everything read, and renders its
// layers into line meshes of its own. Nothing in the program constructs it.
//
// It checks the same bounds as MyGerberParser; marker records are passed
// over by the box and the rendering, and apertures lacking the parameters
// they are drawn from draw nothing. Not thread-safe.

#include "geometry/Aabb.h"
#include "import/gerber/GerberModel.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <vector>

class CircleGeometry;
class Mesh;

namespace Utility {
class ClipperHelper;
}

class GerberParser
{
public:
    GerberParser();
    ~GerberParser();
    GerberParser(const GerberParser&) = delete;
    GerberParser& operator=(const GerberParser&) = delete;

    // Reads the file (UTF-8 path) and appends its layers; false for an empty
    // file. Throws like MyGerberParser::load ("Need absolute values",
    // "Negative image polarity", the bounds, the number conversions); a
    // failed read appends nothing.
    bool load(const std::string& path);
    bool load_layer(const std::string& text);
    bool load_drill(const std::string& text);

    // Drops the first n characters of `word`, cuts the next number off it and
    // returns its value (0 for none) in the current layer's format.
    double getNum(std::string& word, int n);
    double numVal(const std::string& digits) const;
    glm::AABB touchLimits() const;

    // The layer's polylines in millimetres: (x, y, 1 on a polyline's first
    // point else 0, stroke width); appended to `out`.
    void render(const GStruct& layer, std::vector<glm::vec4>& out);
    // Every layer as new meshes owned by the caller: the outline group, then
    // one group per drill diameter. Call once after the files were read.
    std::vector<Mesh*> toMeshes();

    glm::AABB bounds;
    std::vector<GStruct> layers;
    std::int32_t currentLayer = 0;
    std::shared_ptr<Utility::ClipperHelper> clipper;
    bool isDrill = false;
    // Drill circles made by `render`; this reader owns them until toMeshes
    // hands them to meshes.
    std::vector<CircleGeometry*> drillCircles;
    std::vector<Mesh*> holeMeshes; // not owned

private:
    struct RenderState;
    void pushPoint(bool start, const glm::vec2& point);
    void pushArc(bool counterClockwise, bool start, const glm::vec2& centre, double radius,
                 double a0, double a1);
    void closeRegion();
    void freeDrillCircles();

    RenderState* m_render = nullptr;
};
