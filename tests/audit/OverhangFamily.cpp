// Includes OpenCASCADE: kept out of unity batches.
#include "tests/audit/OverhangFamily.h"

#include "tests/audit/FamilyMesh.h"
#include "tests/audit/PlainNumber.h"
#include "tests/support/MeshStyles.h"
#include "tests/support/StepKit.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <gp_Ax2.hxx>

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>

namespace audit {

namespace {

std::string millimetres(double value)
{
    return plainNumber(value, 4);
}

TopoDS_Shape fuse(const TopoDS_Shape& a, const TopoDS_Shape& b)
{
    return BRepAlgoAPI_Fuse(a, b).Shape();
}

} // namespace

FamilyPart overhangPart(std::uint32_t seed, const std::string& folder)
{
    std::mt19937 engine(seed * 2246822519u + 13u);
    const auto between = [&](double low, double high) {
        return low + (high - low) * (static_cast<double>(engine()) / 4294967296.0);
    };
    const bool base = seed % 2 == 0;
    // Within the default stock's footprint, and lower than the shipped
    // flutes reach: the overhang is the only hard thing about it.
    const double length = between(50.0, 90.0);
    const double width = between(40.0, length);
    const double plate = base ? between(3.0, 6.0) : 0.0;
    // One mushroom, or two side by side along X.
    const int caps = seed % 3 == 2 ? 2 : 1;
    TopoDS_Shape shape;
    bool any = false;
    if (base) {
        shape = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), length, width, plate).Shape();
        any = true;
    }
    std::string text = std::string(base ? "overhang on a plate " : "mushroom ") +
                       millimetres(length) + " x " + millimetres(width) +
                       (base ? " x " + millimetres(plate) : std::string());
    double top = plate;
    // The plate's strips seen from above: along Y beside each cap, along
    // X at the ends and between two caps.
    double widest = 0.0, leftOver = 0.0;
    for (int i = 0; i < caps; ++i) {
        const double cellX = length / caps;
        const double cx = (i + 0.5) * cellX;
        const double cy = width / 2.0;
        // The cap fills most of its cell; the stem is a third of it or
        // less, so the overhang is 5 mm or more all round.
        const double capX = between(0.7, 0.9) * cellX;
        const double capY = between(0.6, 0.85) * width;
        const double stem = between(0.12, 0.3) * std::min(capX, capY);
        const double rise = between(3.0, 7.0);
        const double thick = between(2.0, 4.0);
        const bool roundStem = (seed + i) % 2 == 0;
        const TopoDS_Shape stemShape =
            roundStem ? BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(cx, cy, plate), gp::DZ()),
                                                 stem / 2.0, rise + 0.5)
                            .Shape()
                      : BRepPrimAPI_MakeBox(gp_Pnt(cx - stem / 2.0, cy - stem / 2.0, plate), stem,
                                            stem, rise + 0.5)
                            .Shape();
        const TopoDS_Shape cap =
            BRepPrimAPI_MakeBox(gp_Pnt(cx - capX / 2.0, cy - capY / 2.0, plate + rise), capX, capY,
                                thick)
                .Shape();
        const double besideX = (cellX - capX) / 2.0;
        widest = std::max({widest, (width - capY) / 2.0, i == 0 ? besideX : leftOver + besideX});
        if (i == caps - 1)
            widest = std::max(widest, besideX);
        leftOver = besideX;
        const TopoDS_Shape mushroom = fuse(stemShape, cap);
        shape = any ? fuse(shape, mushroom) : mushroom;
        any = true;
        top = std::max(top, plate + rise + thick);
        text += std::string(", cap ") + millimetres(capX) + " x " + millimetres(capY) + " x " +
                millimetres(thick) + " on a " + (roundStem ? "round" : "square") + " stem " +
                millimetres(stem) + " x " + millimetres(rise);
    }
    FamilyPart part;
    const std::string stem = folder + "/overhang-" + std::to_string(seed);
    part.file = stem + ".step";
    if (!brenwick::test::stepkit::writeStep(shape, part.file))
        throw std::runtime_error("cannot write " + part.file);
    part.triangles = meshOf(shape);
    part.meshFile = stem + ".stl";
    std::ofstream mesh(part.meshFile, std::ios::binary);
    mesh << meshstyles::written(part.triangles, meshstyles::Style::BinaryPlain, seed);
    if (!mesh)
        throw std::runtime_error("cannot write " + part.meshFile);
    part.description = text;
    part.height = top;
    if (base)
        part.widestOpening = widest;
    return part;
}

} // namespace audit
