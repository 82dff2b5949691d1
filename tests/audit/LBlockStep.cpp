/*
 * Fuses two overlapping boxes into one shape and returns whether the STEP writer succeeded.
 */
#include "tests/audit/LBlockStep.h"

#include "tests/support/StepKit.h"

#include <BRepAlgoAPI_Fuse.hxx>

namespace lblock {

bool writeBlock(const Block& block, const std::string& path)
{
    const TopoDS_Shape base =
        BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), block.length, block.width, block.base).Shape();
    // Starts at z 0, not on the plate's top, so the boxes share volume (x 0 to 10, z 0 to 2 by
    // default) for the fuse to merge.
    const TopoDS_Shape upright =
        BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), block.upright, block.width, block.height).Shape();
    return brenwick::test::stepkit::writeStep(BRepAlgoAPI_Fuse(base, upright).Shape(), path);
}

} // namespace lblock
