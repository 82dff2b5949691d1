/*
 * Cuts a hexagonal prism and then a box out of an upright cylinder and returns whether the STEP
 * file was written. Both cutters run past the faces they open.
 */
#include "tests/app/window/HexKnobPart.h"

#include "tests/support/StepKit.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <gp_Ax2.hxx>

#include <cmath>

namespace knobpart {

bool writeHexKnob(const std::string& path)
{
    namespace kit = brenwick::test::stepkit;
    TopoDS_Shape knob =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 22.0, 9.0).Shape();
    // Corners on the Y axis' side: the flats face X.
    const double pi = std::acos(-1.0);
    // Half the flat width over cos 30 degrees is the corner radius, about 6.928; after the shift
    // the flats lie at X -14 and -2.
    const double corner = 6.0 / std::cos(pi / 6.0);
    BRepBuilderAPI_MakePolygon hexagon;
    for (int k = 0; k < 6; ++k) {
        const double a = pi / 6.0 + k * pi / 3.0;
        hexagon.Add(gp_Pnt(corner * std::cos(a) - 8.0, corner * std::sin(a), -1.0));
    }
    hexagon.Close();
    const TopoDS_Shape bore =
        BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(hexagon.Wire()).Face(), gp_Vec(0, 0, 11))
            .Shape();
    knob = kit::cut(knob, bore);
    // Z 6 to 10 against a top at 9 leaves the pocket 3 deep.
    knob = kit::cut(knob, BRepPrimAPI_MakeBox(gp_Pnt(3, -5, 6), 14, 10, 4).Shape());
    return kit::writeStep(knob, path);
}

} // namespace knobpart
