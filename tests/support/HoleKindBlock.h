#pragma once
// Seeded STEP blocks with one hole of every kind (HoleKindLayout.h), made
// in code through OpenCASCADE (see StepKit.h): for test units that link it
// and keep out of unity batches. The block's corner at the origin, its top
// at z = height (loadIntoScene lowers it to z 0).

#include "tests/support/HoleKindLayout.h"
#include "tests/support/StepKit.h"

#include <BRepPrimAPI_MakeCone.hxx>

namespace brenwick::test::holekinds {

inline TopoDS_Shape shapeOf(const Block& block)
{
    using stepkit::cut;
    TopoDS_Shape shape =
        BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), block.length, block.width, block.height).Shape();
    const double top = block.height;
    for (const Hole& h : block.holes) {
        const double r = 0.5 * h.diameter;
        const bool through = h.wallDepth >= block.height;
        const double low = through ? -1.0 : top - h.wallDepth;
        shape = cut(shape, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(h.x, h.y, low), gp::DZ()), r,
                                                    top + 1.0 - low)
                               .Shape());
        if (h.kind == Kind::DrillPoint) {
            const double length = h.pointLength();
            shape = cut(shape, BRepPrimAPI_MakeCone(
                                   gp_Ax2(gp_Pnt(h.x, h.y, low - length), gp::DZ()), 0.0, r, length)
                                   .Shape());
        } else if (h.kind == Kind::Counterbored) {
            shape =
                cut(shape,
                    BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(h.x, h.y, top - h.stepDepth), gp::DZ()),
                                             0.5 * h.stepDiameter, h.stepDepth + 1.0)
                        .Shape());
        } else if (h.kind == Kind::Countersunk) {
            // Past the top by 1, so that no face of the tool lies on it.
            shape = cut(shape,
                        BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(h.x, h.y, top - h.stepDepth), gp::DZ()),
                                             r, 0.5 * h.stepDiameter + 1.0, h.stepDepth + 1.0)
                            .Shape());
        }
    }
    return shape;
}

} // namespace brenwick::test::holekinds
