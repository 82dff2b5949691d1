#pragma once
// Turns the recorded operations of one parsed board layer into outlines:
// tracks become centre lines carrying their stroke width, flashes the
// closed outline of their aperture, region contours zero-width polylines.
// `outData` then strokes, chains and unites them.
//
// Each reader owns its builder, so two layers can be converted at once and
// nothing is shared between them; `Instance()` is one process-wide builder
// for callers that name it. Not thread-safe on its own.

#include "import/gerber/GerberModel.h"
#include "import/gerber/MacroShapes.h"
#include "import/gerber/ShapeData.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <map>
#include <string>
#include <vector>

class ShapeDataManager
{
public:
    static ShapeDataManager* Instance();

    // The layer whose aperture table and unit scale are used; not owned.
    void bindG(const GStruct* layer)
    {
        g = layer;
        macroCache.clear();
    }
    // Empties everything and unbinds the layer.
    void reset();

    // One operation: pt = (x, y, i, j) in file units; `aperture` indexes the
    // bound table or is -1 for none; `operation` 1 draw, 2 move, 3 flash
    // (others only move the current point); `interpolation` 2 clockwise arc,
    // 3 counter-clockwise arc, anything else a straight line. Throws
    // std::runtime_error when no layer is bound.
    void addPt(const glm::dvec4& pt, int aperture, int operation, int interpolation, bool region);

    void endPoly();
    void splitAtMiddle();
    void captureFlash();
    void appendArc(const glm::vec2& centre, double radius, double startAngle, double endAngle,
                   double width, bool counterClockwise);
    // Primitive `index` of a macro aperture (0 the aperture itself). Throws
    // std::runtime_error past the last primitive.
    static GAperture macroPrimitive(const GAperture& aperture, int index);
    // n vertices on a circle, the first on +X, counter-clockwise; empty for n <= 0.
    static std::vector<glm::vec2> regularPolygonPoints(int n, float radius);

    // The layer's output outlines (see ShapeOutput.cpp): drill mode keeps
    // holes and strokes slots, outline mode chains board edges, otherwise
    // tracks are stroked and dark and clear objects are applied in
    // drawing order. flashSelect -1
    // takes every shape, 1 flash shapes only, 0 the others.
    std::vector<ShapeData> outData(bool drill, bool outline, int flashSelect);

    std::vector<ShapeData> shapes;
    std::vector<ShapeData> flashShapes;
    ShapeData current;
    bool needStartPoint = false;
    bool clearPolarity = false;
    // G74: arc offsets are unsigned and the move picks the quadrant.
    bool singleQuadrant = false;
    const GStruct* g = nullptr;
    glm::dvec2 lastPoint{0.0, 0.0};

private:
    // The stroke width of an aperture index, 0 for none or one the table
    // lacks or that has no parameters.
    double apertureWidth(int aperture) const;
    void appendVertex(const glm::dvec2& fileUnits, double width);
    void flashOutline(const GAperture& aperture, const glm::dvec2& at);
    void macroOutline(const GAperture& aperture, const glm::dvec2& at);
    // Whether a straight draw with the aperture covers the aperture swept
    // along it: a rectangle or an obround with both sizes. Any other
    // aperture strokes with its first size.
    bool sweeps(int aperture) const;
    // The hull of the sweeping aperture's outline at `from` and at `to`,
    // appended as one closed outline.
    void sweptDraw(int aperture, const glm::dvec2& from, const glm::dvec2& to);
    // The hole of a standard aperture from its parameters at `first` on,
    // as a hole ring of the flash: round of one size, rectangular of two;
    // nothing for a size of 0 (none given).
    void holeOutline(const std::vector<double>& params, std::size_t first, const glm::dvec2& at);
    // The signed centre offset of a single-quadrant arc from `start` to
    // `end` (into `offset`); false when it spans no angle, so it is drawn
    // as a straight line.
    static bool quadrantOffset(const glm::dvec2& start, const glm::dvec2& end, bool ccw,
                               glm::dvec2& offset);
    // The outline of each macro aperture of the bound table (by index),
    // composed at its first flash: a layer flashes one macro many times.
    std::map<std::size_t, std::vector<gerber::MacroRing>> macroCache;
    // Drops the lone start vertex of an unfinished track, or files it.
    void fileOrDropCurrent();
};
