#pragma once
// STEP test shapes made in code: boxes with through, blind and split bores,
// shafts, cones, tori, spheres, filleted blocks and NURBS copies of any of
// them, and a writer that puts a shape into a STEP file. Includes
// OpenCASCADE: for test units that link it and keep out of unity batches.

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <STEPControl_Writer.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>

#include <string>
#include <vector>

namespace brenwick::test::stepkit {

// The faces of a shape in face-map order: faces(shape)[i] has id i + 1.
inline std::vector<TopoDS_Face> faces(const TopoDS_Shape& shape)
{
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, TopAbs_FACE, map);
    std::vector<TopoDS_Face> list;
    for (int i = 1; i <= map.Extent(); ++i)
        list.push_back(TopoDS::Face(map(i)));
    return list;
}

// A box from the origin with vertical round bores cut into it from its top:
// `depth` 0 or beyond the box height makes a through bore.
struct Bore
{
    double x = 0.0;
    double y = 0.0;
    double radius = 1.0;
    double depth = 0.0;
};

inline TopoDS_Shape boxWithBores(double dx, double dy, double dz, const std::vector<Bore>& bores)
{
    TopoDS_Shape shape = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), dx, dy, dz).Shape();
    for (const Bore& b : bores) {
        const bool through = b.depth <= 0.0 || b.depth >= dz;
        const double bottom = through ? -1.0 : dz - b.depth;
        const double height = through ? dz + 2.0 : b.depth + 1.0;
        const TopoDS_Shape tool =
            BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(b.x, b.y, bottom), gp::DZ()), b.radius, height)
                .Shape();
        shape = BRepAlgoAPI_Cut(shape, tool).Shape();
    }
    return shape;
}

// Cuts a solid of revolution (cylinder or cone) out of `shape`.
inline TopoDS_Shape cut(const TopoDS_Shape& shape, const TopoDS_Shape& tool)
{
    return BRepAlgoAPI_Cut(shape, tool).Shape();
}

// The same shape with every surface and curve as a NURBS.
inline TopoDS_Shape nurbsCopy(const TopoDS_Shape& shape)
{
    return BRepBuilderAPI_NurbsConvert(shape, true).Shape();
}

// Writes the shape as a STEP file; false when the writer refuses it.
inline bool writeStep(const TopoDS_Shape& shape, const std::string& path)
{
    STEPControl_Writer writer;
    return writer.Transfer(shape, STEPControl_AsIs) == IFSelect_RetDone &&
           writer.Write(path.c_str()) == IFSelect_RetDone;
}

} // namespace brenwick::test::stepkit
