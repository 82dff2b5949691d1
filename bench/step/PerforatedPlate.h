#pragma once
// The perforated plate the STEP benchmarks measure on. Includes
// OpenCASCADE: for benchmark sources that link it.

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <Bnd_Box.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

// A 10 mm pitch plate of n x n through holes of radius 3, its four outer
// vertical edges rounded with radius 2.
inline TopoDS_Shape perforatedPlate(int n)
{
    const double side = 10.0 * n;
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), side, side, 5).Shape();
    BRepFilletAPI_MakeFillet fillet(plate);
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(plate, TopAbs_EDGE, edges);
    for (int e = 1; e <= edges.Extent(); ++e) {
        Bnd_Box box;
        BRepBndLib::Add(edges(e), box);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        if (z1 - z0 > 4.0) // vertical
            fillet.Add(2.0, TopoDS::Edge(edges(e)));
    }
    plate = fillet.Shape();
    TopTools_ListOfShape tools;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            tools.Append(
                BRepPrimAPI_MakeCylinder(
                    gp_Ax2(gp_Pnt(5.0 + 10.0 * i, 5.0 + 10.0 * j, -1.0), gp::DZ()), 3.0, 7.0)
                    .Shape());
    BRepAlgoAPI_Cut cut;
    TopTools_ListOfShape arguments;
    arguments.Append(plate);
    cut.SetArguments(arguments);
    cut.SetTools(tools);
    cut.Build();
    return cut.Shape();
}
