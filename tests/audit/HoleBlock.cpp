/*
 * Builds test blocks as OpenCASCADE solids and writes them as STEP files, handing back the
 * triangles of the same solid when the caller asks for them. Each writer makes its shape first and
 * passes it to one shared last step that meshes and then writes, so triangles and file come from
 * one shape. A chamfer that cannot be built ends the call with false before that step, and no file
 * is written. Reading goes the other way, from a file to triangles, and counts an empty mesh as a
 * failure.
 */
#include "tests/audit/HoleBlock.h"

#include "tests/audit/FamilyMesh.h"

#include "tests/support/HoleKindBlock.h"
#include "tests/support/StepKit.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <gp_Trsf.hxx>

#include <BRepBndLib.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>

#include <cmath>

namespace holeblock {

namespace {

using namespace brenwick::test::stepkit;

// The straight edges of the block's top face, at z = kHeight.
TopoDS_Shape chamferTopEdges(const TopoDS_Shape& block)
{
    BRepFilletAPI_MakeChamfer chamfer(block);
    // The map holds each edge once, though two faces share it, so no edge is added to the chamfer
    // twice; its indices start at 1.
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(block, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
        TopoDS_Vertex a, b;
        TopExp::Vertices(edge, a, b);
        if (a.IsNull() || b.IsNull())
            continue;
        const gp_Pnt p = BRep_Tool::Pnt(a), q = BRep_Tool::Pnt(b);
        // Both ends must lie on the top: a vertical edge has only one end at z = 25 and is passed
        // over.
        if (std::abs(p.Z() - kHeight) < 1e-6 && std::abs(q.Z() - kHeight) < 1e-6)
            chamfer.Add(kChamfer, edge);
    }
    chamfer.Build();
    // The null shape is the failure signal that writeBlock tests.
    return chamfer.IsDone() ? chamfer.Shape() : TopoDS_Shape();
}

TopoDS_Shape bore(const TopoDS_Shape& shape, double x, double y, double diameter, double depth)
{
    // Depth 18 gives a floor at z = 7 and a cylinder 19 high, ending at z = 26; a through-hole
    // starts at z = -1. The extra millimetre keeps the cylinder's ends off the block's faces,
    // where a cut would meet coincident planes.
    const double bottom = depth >= kHeight ? -1.0 : kHeight - depth;
    return cut(shape, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, bottom), gp::DZ()),
                                               0.5 * diameter, kHeight + 1.0 - bottom)
                          .Shape());
}

// Which of the block's top edges `edge` is, in the order front, right,
// back, left; -1 for any other edge.
int topEdgeSide(const TopoDS_Edge& edge, const ChamferedBlock& block)
{
    TopoDS_Vertex a, b;
    TopExp::Vertices(edge, a, b);
    if (a.IsNull() || b.IsNull())
        return -1;
    const gp_Pnt p = BRep_Tool::Pnt(a), q = BRep_Tool::Pnt(b);
    constexpr double kOn = 1e-6;
    if (std::abs(p.Z() - block.height) > kOn || std::abs(q.Z() - block.height) > kOn)
        return -1;
    // Both ends are tested because a neighbouring edge shares one corner: the right edge also has
    // an end at y = 0.
    if (std::abs(p.Y()) < kOn && std::abs(q.Y()) < kOn)
        return 0;
    if (std::abs(p.X() - block.length) < kOn && std::abs(q.X() - block.length) < kOn)
        return 1;
    if (std::abs(p.Y() - block.width) < kOn && std::abs(q.Y() - block.width) < kOn)
        return 2;
    if (std::abs(p.X()) < kOn && std::abs(q.X()) < kOn)
        return 3;
    return -1;
}

// The face of `faces` lying flat at the block's top.
TopoDS_Face topFaceAmong(const TopTools_ListOfShape& faces, double height)
{
    for (const TopoDS_Shape& face : faces) {
        Bnd_Box box;
        BRepBndLib::Add(face, box);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        // A side face also touches the top, but its box starts at z = 0, so only the flat top face
        // passes.
        if (std::abs(z0 - height) < 1e-3 && std::abs(z1 - height) < 1e-3)
            return TopoDS::Face(face);
    }
    return {};
}

} // namespace

namespace {

// The shape written, and its triangles where asked.
bool written(const TopoDS_Shape& shape, const std::string& path, std::vector<glm::vec3>* solid)
{
    // Filled before the write, so the triangles are there even when the result is false.
    if (solid)
        *solid = audit::meshOf(shape);
    return writeStep(shape, path);
}

} // namespace

bool writeChamferedBlock(const ChamferedBlock& block, const std::string& path,
                         std::vector<glm::vec3>* solid)
{
    const TopoDS_Shape box =
        BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), block.length, block.width, block.height).Shape();
    if (block.edges <= 0)
        return written(box, path, solid);
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    TopExp::MapShapesAndAncestors(box, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    BRepFilletAPI_MakeChamfer chamfer(box);
    for (int i = 1; i <= edgeFaces.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(edgeFaces.FindKey(i));
        const int side = topEdgeSide(edge, block);
        // With edges = 2, the front (0) and right (1) are chamfered; 4 or more takes all four.
        if (side < 0 || side >= block.edges)
            continue;
        const TopoDS_Face top = topFaceAmong(edgeFaces.FindFromIndex(i), block.height);
        if (top.IsNull())
            return false;
        // The first distance is measured on the face given, so passing the top face puts
        // chamferWidth there and chamferHeight down the side.
        chamfer.Add(block.chamferWidth, block.chamferHeight, edge, top);
    }
    chamfer.Build();
    return chamfer.IsDone() && written(chamfer.Shape(), path, solid);
}

bool readBlock(const std::string& path, std::vector<glm::vec3>& solid)
{
    STEPControl_Reader reader;
    // On this failure `solid` keeps what it held before.
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone || reader.TransferRoots() == 0)
        return false;
    solid = audit::meshOf(reader.OneShape());
    return !solid.empty();
}

bool writeHoleKindBlock(unsigned seed, const std::string& path, std::vector<glm::vec3>* solid,
                        bool narrow)
{
    const brenwick::test::holekinds::Block block =
        brenwick::test::holekinds::seededBlock(seed, narrow);
    gp_Trsf down;
    // A point at z = block.height lands at z = 0; the move comes before meshing, so file and
    // triangles share the frame.
    down.SetTranslation(gp_Vec(0, 0, -block.height));
    return written(
        BRepBuilderAPI_Transform(brenwick::test::holekinds::shapeOf(block), down, true).Shape(),
        path, solid);
}

bool writeBlock(const std::string& path, std::vector<glm::vec3>* solid)
{
    // Chamfered before boring: a hole's rim also has its ends at the top height, and would be
    // chamfered too.
    TopoDS_Shape block =
        chamferTopEdges(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), kLength, kWidth, kHeight).Shape());
    if (block.IsNull())
        return false;
    for (const Hole& hole : {kBlind, kCounterbored, kThrough, kShallowTap}) {
        block = bore(block, hole.x, hole.y, hole.diameter, hole.depth);
        // The counterbore widens the hole just cut: 16 mm across from z = 19 up, over the 10 mm
        // bore.
        if (hole.counterboreDepth > 0.0)
            block = bore(block, hole.x, hole.y, hole.counterboreDiameter, hole.counterboreDepth);
    }
    return written(block, path, solid);
}

} // namespace holeblock
