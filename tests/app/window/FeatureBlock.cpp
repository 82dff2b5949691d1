/*
 * A seed becomes a set of dimensions, and those become a solid written as a STEP file. The ranges
 * drawn in blockOf keep the features apart, and writeBlock relies on that without checking it.
 */
#include "tests/app/window/FeatureBlock.h"

#include "tests/support/StepKit.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>

#include <algorithm>
#include <random>
#include <tuple>

namespace featureblock {

Block blockOf(std::uint32_t seed)
{
    Block block;
    if (seed == 0)
        return block;
    std::mt19937 random(seed);
    // Each call advances the one generator, so adding or reordering draws changes every later
    // dimension for the same seed.
    const auto within = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    block.length = within(100.0, 125.0);
    block.width = within(60.0, 80.0);
    block.body = within(22.0, 30.0);
    block.height = block.body + within(4.0, 6.0);
    block.ledgeFrom = block.length - within(15.0, 22.0);
    block.ledgeTop = within(10.0, block.body - 8.0);
    block.pocketX0 = within(40.0, 48.0);
    // The cap keeps a 6 wall before the ledge. At worst, length 100 and a 22 ledge cap it at 72;
    // from 48 the pocket is 24 long, leaving 6 either side of a 12 island.
    block.pocketX1 = std::min(block.ledgeFrom - 6.0, block.pocketX0 + within(30.0, 40.0));
    block.pocketY0 = within(8.0, 14.0);
    block.pocketY1 = block.pocketY0 + within(26.0, 32.0);
    block.pocketDepth = within(6.0, 11.0);
    block.islandSide = within(8.0, 12.0);
    return block;
}

bool writeBlock(const Block& b, const std::string& path)
{
    using namespace brenwick::test::stepkit;
    TopoDS_Shape part = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), b.length, b.width, b.body).Shape();
    const auto box = [](double x0, double y0, double z0, double x1, double y1, double z1) {
        return BRepPrimAPI_MakeBox(gp_Pnt(x0, y0, z0), gp_Pnt(x1, y1, z1)).Shape();
    };
    // The ledge: the block's end cut down to the ledge's top.
    part = cut(part, box(b.ledgeFrom, -1, b.ledgeTop, b.length + 1, b.width + 1, b.body + 1));
    // The pocket round its island.
    TopoDS_Shape pocket =
        box(b.pocketX0, b.pocketY0, b.body - b.pocketDepth, b.pocketX1, b.pocketY1, b.body + 1);
    const double midX = (b.pocketX0 + b.pocketX1) / 2, midY = (b.pocketY0 + b.pocketY1) / 2;
    const double half = b.islandSide / 2;
    // The island is taken out of the cutting tool, so the later cut leaves it standing to the
    // block's top. Tools overrun the faces they cut through by at least 1, avoiding coincident
    // faces in the boolean operations.
    pocket = cut(pocket, box(midX - half, midY - half, b.body - b.pocketDepth - 1, midX + half,
                             midY + half, b.body + 2));
    part = cut(part, pocket);
    // A slot across the block's front half, 6 wide and 5 deep.
    part = cut(part, box(8, b.pocketY0 + 2, b.body - 5, 34, b.pocketY0 + 8, b.body + 1));
    // Two bosses behind the pocket, up to the part's height.
    const double bossY = b.width - 13;
    // Each boss starts 1 inside the body so that the two fuse by volume: with body 25 and height
    // 30 it runs from 24, 6 tall, to 30.
    for (const double x : {12.0, 30.0})
        part = BRepAlgoAPI_Fuse(
                   part, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, bossY, b.body - 1), gp::DZ()),
                                                  6.0, b.height - b.body + 1)
                             .Shape())
                   .Shape();
    // Through holes in the ledge and one behind the pocket.
    const double ledgeX = (b.ledgeFrom + b.length) / 2;
    for (const auto& [x, y, r] : {std::tuple<double, double, double>{ledgeX, 15, 3.0},
                                  {ledgeX, b.width - 15, 3.0},
                                  {midX, b.width - 10, 2.5}})
        part = cut(
            part,
            BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, -1), gp::DZ()), r, b.body + 2).Shape());
    return writeStep(part, path);
}

} // namespace featureblock
