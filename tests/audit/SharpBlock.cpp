/*
 * Draws prismatic blocks from a seed and writes them as STEP solids. The generators only fill a
 * Block with numbers, and write() alone turns one into geometry, starting from the box and
 * subtracting the shoulder, the cuts and the holes. A block stands with one corner at the origin
 * and its foot at Z 0 until write() lifts it, with depths measured down from the top face. Each
 * generator reads one random stream, so adding, dropping or reordering a draw changes the values
 * drawn after it for the same seed.
 */
#include "tests/audit/SharpBlock.h"

#include "tests/audit/FamilyMesh.h"

#include "tests/support/StepKit.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>

#include <cmath>
#include <random>

namespace sharpblock {

namespace {

using namespace brenwick::test::stepkit;

// The box with its four vertical edges rounded by `radius`.
TopoDS_Shape roundedBox(const Block& b)
{
    TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), b.length, b.width, b.height).Shape();
    if (b.cornerRadius <= 0.0)
        return box;
    // An edge is shared by two faces, and the indexed map holds it once, so no edge is given to
    // the fillet twice. The map counts from 1.
    BRepFilletAPI_MakeFillet fillet(box);
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(box, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
        TopoDS_Vertex a, c;
        TopExp::Vertices(edge, a, c);
        const gp_Pnt p = BRep_Tool::Pnt(a), q = BRep_Tool::Pnt(c);
        // Both ends at the same X and Y means the edge runs along Z, which picks the four corner
        // edges out of the box's twelve.
        if (std::abs(p.X() - q.X()) < 1e-9 && std::abs(p.Y() - q.Y()) < 1e-9)
            fillet.Add(b.cornerRadius, edge);
    }
    fillet.Build();
    // A radius the box cannot take comes back as a null shape, which write() turns into false.
    return fillet.IsDone() ? fillet.Shape() : TopoDS_Shape();
}

TopoDS_Shape holed(TopoDS_Shape shape, const Block& b, const Hole& h)
{
    // A depth of zero or less means a through hole, as does one reaching the foot. The cylinder
    // then runs from 1 mm below the foot to 1 mm above the top; a 5 mm deep hole in a 20 mm block
    // gets one from Z 15 to Z 21.
    const bool through = h.depth <= 0.0 || h.depth >= b.height;
    const double bottom = through ? -1.0 : b.height - h.depth;
    shape = cut(shape, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(h.x, h.y, bottom), gp::DZ()),
                                                0.5 * h.diameter, b.height + 1.0 - bottom)
                           .Shape());
    // A cone from the rim's wider circle at the top down to the bore.
    const double top = h.rimRadius();
    const double slope = std::tan(0.5 * h.coneAngle * M_PI / 180.0);
    if (top > 0.5 * h.diameter) {
        // The cone's radius grows by slope for each mm of height. With a 90 degree cone the slope
        // is 1, so a bore of radius 2.5 under a rim of radius 4.5 starts its cone 2 mm below the
        // top.
        const double fall = (top - 0.5 * h.diameter) / slope;
        // Carried 1 mm above the top, so the cut leaves no sliver there.
        shape = cut(shape, BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(h.x, h.y, b.height - fall), gp::DZ()),
                                                0.5 * h.diameter, top + slope, fall + 1.0)
                               .Shape());
    }
    return shape;
}

} // namespace

Block seeded(std::uint32_t seed)
{
    std::mt19937 random(seed);
    const auto between = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    Block b;
    b.length = std::round(between(40.0, 100.0));
    b.width = std::round(between(30.0, std::min(70.0, b.length)));
    b.height = std::round(between(12.0, 40.0));
    if (random() % 2)
        b.cornerRadius = std::round(between(2.0, 8.0));
    if (random() % 2) {
        b.shoulderWidth = std::round(between(6.0, 0.25 * b.length));
        b.shoulderDepth = std::round(between(3.0, 0.6 * b.height));
    }
    const int holes = 1 + static_cast<int>(random() % 3);
    const double room = b.topRight() - 12.0;
    for (int k = 0; k < holes; ++k) {
        Hole h;
        h.diameter = std::round(between(4.0, 9.0) * 10.0) / 10.0;
        // Centres are spread evenly: with room 60 and three holes they fall at X 18, 38 and 58,
        // clear of the shoulder, which starts at topRight().
        h.x = 8.0 + room * (k + 0.5) / holes;
        h.y = 0.5 * b.width + between(-0.2, 0.2) * b.width;
        // Half the holes go through; a blind one leaves at least 3 mm of floor.
        h.depth = random() % 2 ? 0.0 : std::round(between(4.0, b.height - 3.0));
        b.holes.push_back(h);
    }
    return b;
}

Block seededStep(std::uint32_t seed, int side, bool closedSlot)
{
    // The side is mixed into the seed, so one seed gives a different block for each side.
    std::mt19937 random(seed * 7919u + static_cast<std::uint32_t>(side));
    const auto between = [&](double low, double high) {
        return std::round(std::uniform_real_distribution<double>(low, high)(random));
    };
    Block b;
    b.length = between(60.0, 90.0);
    b.width = between(40.0, 65.0);
    // The whole height within the shipped library's longest flute, which
    // the outside contour takes down to the foot.
    b.height = between(12.0, 18.0);
    // Together with the odd-seed test below, four seeds in a row cover every pairing: 0 rounded
    // with a full-length step, 1 rounded with a partial one, 2 and 3 the same with square corners.
    if (seed % 4 < 2)
        b.cornerRadius = between(3.0, 8.0);
    Cut c;
    c.depth = between(0.3 * b.height, b.height - 3.0);
    if (closedSlot) {
        const double across = between(12.0, 18.0);
        c.x0 = between(0.2 * b.length, 0.3 * b.length);
        c.x1 = b.length - between(0.2 * b.length, 0.3 * b.length);
        c.y0 = 0.5 * (b.width - across);
        c.y1 = c.y0 + across;
        // Replaces the depth drawn above with a shallower range; the first draw still advances the
        // stream.
        c.depth = between(0.3 * b.height, 0.6 * b.height);
        b.cuts.push_back(c);
        return b;
    }
    // Sides 0 and 1 are the low and high X faces, 2 and 3 the low and high Y faces.
    const bool alongX = side < 2;
    const double along = alongX ? b.width : b.length;  // the open side's length
    const double inward = alongX ? b.length : b.width; // from it into the block
    const double deep = between(10.0, 0.3 * inward);
    double from = -1.0, to = along + 1.0;
    if (seed % 2 == 1) {
        const double span = between(0.4 * along, 0.6 * along);
        from = 0.5 * (along - span);
        to = from + span;
    }
    const bool atLow = side == 0 || side == 2;
    // The step overshoots its open face by 1 mm: 20 mm deep into an 80 mm length, it spans -1 to
    // 20 from the low side or 60 to 81 from the high one.
    const double inLow = atLow ? -1.0 : inward - deep;
    const double inHigh = atLow ? deep : inward + 1.0;
    if (alongX) {
        c.x0 = inLow;
        c.x1 = inHigh;
        c.y0 = from;
        c.y1 = to;
    } else {
        c.x0 = from;
        c.x1 = to;
        c.y0 = inLow;
        c.y1 = inHigh;
    }
    b.cuts.push_back(c);
    return b;
}

Block seededConePlate(std::uint32_t seed)
{
    std::mt19937 random(seed);
    const auto between = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const auto angle = [&] { return random() % 2 ? 90.0 : 60.0; };
    Block b;
    b.length = std::round(between(60.0, 90.0));
    b.width = std::round(between(40.0, 60.0));
    b.height = std::round(between(8.0, 20.0));
    const int countersunk = 1 + static_cast<int>(random() % 2);
    for (int k = 0; k < countersunk; ++k) {
        Hole h;
        h.diameter = std::round(between(4.0, 6.5) * 10.0) / 10.0;
        // Within what the shipped 6 mm V-bit's cone spans across.
        h.countersink = h.diameter + std::round(between(2.0, 4.4) * 10.0) / 10.0;
        h.coneAngle = angle();
        h.x = 10.0 + 0.25 * b.length * k;
        h.y = 0.25 * b.width;
        b.holes.push_back(h);
    }
    Hole bore;
    bore.diameter = std::round(between(12.0, 18.0));
    bore.chamfer = std::round(between(0.8, 1.5) * 10.0) / 10.0;
    bore.coneAngle = angle();
    // Keeps 8 mm beyond the bore's radius and chamfer: length 80, diameter 16 and chamfer 1 put
    // the centre at X 63.
    bore.x = b.length - 0.5 * bore.diameter - bore.chamfer - 8.0;
    bore.y = 0.6 * b.width;
    b.holes.push_back(bore);
    return b;
}

bool write(const Block& b, const std::string& path, std::vector<glm::vec3>* solid)
{
    TopoDS_Shape shape = roundedBox(b);
    if (shape.IsNull())
        return false;
    if (b.shoulderWidth > 0.0 && b.shoulderDepth > 0.0)
        shape = cut(shape,
                    BRepPrimAPI_MakeBox(gp_Pnt(b.topRight(), -1.0, b.height - b.shoulderDepth),
                                        b.shoulderWidth + 1.0, b.width + 2.0, b.shoulderDepth + 1.0)
                        .Shape());
    for (const Cut& c : b.cuts)
        shape = cut(shape, BRepPrimAPI_MakeBox(gp_Pnt(c.x0, c.y0, b.height - c.depth), c.x1 - c.x0,
                                               c.y1 - c.y0, c.depth + 1.0)
                               .Shape());
    for (const Hole& h : b.holes)
        shape = holed(shape, b, h);
    // Lifted last, because the cuts above place themselves from a foot at Z 0.
    if (b.foot != 0.0) {
        gp_Trsf lift;
        lift.SetTranslation(gp_Vec(0.0, 0.0, b.foot));
        shape = BRepBuilderAPI_Transform(shape, lift, true).Shape();
    }
    // The mesh is taken from the lifted shape and filled before the file is written, so it is set
    // even when writing fails.
    if (solid)
        *solid = audit::meshOf(shape);
    return writeStep(shape, path);
}

} // namespace sharpblock
