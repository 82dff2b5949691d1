#include "tests/audit/HoleBlock.h"

#include "tests/support/StepKit.h"

#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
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
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(block, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
        TopoDS_Vertex a, b;
        TopExp::Vertices(edge, a, b);
        if (a.IsNull() || b.IsNull())
            continue;
        const gp_Pnt p = BRep_Tool::Pnt(a), q = BRep_Tool::Pnt(b);
        if (std::abs(p.Z() - kHeight) < 1e-6 && std::abs(q.Z() - kHeight) < 1e-6)
            chamfer.Add(kChamfer, edge);
    }
    chamfer.Build();
    return chamfer.IsDone() ? chamfer.Shape() : TopoDS_Shape();
}

TopoDS_Shape bore(const TopoDS_Shape& shape, double x, double y, double diameter, double depth)
{
    const double bottom = depth >= kHeight ? -1.0 : kHeight - depth;
    return cut(shape, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, bottom), gp::DZ()),
                                               0.5 * diameter, kHeight + 1.0 - bottom)
                          .Shape());
}

} // namespace

bool writeBlock(const std::string& path)
{
    TopoDS_Shape block =
        chamferTopEdges(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), kLength, kWidth, kHeight).Shape());
    if (block.IsNull())
        return false;
    for (const Hole& hole : {kBlind, kCounterbored, kThrough, kShallowTap}) {
        block = bore(block, hole.x, hole.y, hole.diameter, hole.depth);
        if (hole.counterboreDepth > 0.0)
            block = bore(block, hole.x, hole.y, hole.counterboreDiameter, hole.counterboreDepth);
    }
    return writeStep(block, path);
}

} // namespace holeblock
