// DXF drawings written in other programs' idioms
// (tests/import/DxfStyleFamily.h) machined by hand in the program's window
// (tests/audit/TrueOutlineRoad.h): the pocket's and the contour's cutter
// keep their side of the shape the generator drew, not the one the reader
// made of it.

#include "tests/audit/AuditFamilies.h"
#include "tests/audit/TrueOutlineRoad.h"
#include "tests/import/DxfStyleFamily.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using dxfstyles::Style;

using StyleCase = auditroad::StyleSeed<Style>;

// The styles whose reading was mended, a nested insert, mirrored arcs (seed
// 10's pocket once ended on a pass of one point: a rapid sideways at the
// working height before the lift), a spline, a half ellipse and lines and
// arcs written with six digits (refused as a non-closed graphic while
// their ends did not meet): one seed each in CI, AUDIT_SEEDS from there
// under scripts/audit.
std::vector<StyleCase> styleCases()
{
    return auditroad::seededStyles<Style>(
        {std::pair{Style::OldPolyline, 1u}, std::pair{Style::Inches, 2u},
         std::pair{Style::NestedInsert, 3u}, std::pair{Style::LwOpenHalves, 4u},
         std::pair{Style::RationalCircle, 5u}, std::pair{Style::DuplicatedLines, 6u},
         std::pair{Style::MirroredArcs, 10u}, std::pair{Style::CubicSpline, 8u},
         std::pair{Style::HalfEllipse, 9u}, std::pair{Style::SixDigits, 12u}});
}

class DxfOtherStylesRoad : public auditroad::TrueOutlineRoad,
                           public ::testing::WithParamInterface<StyleCase>
{
};

TEST_P(DxfOtherStylesRoad, PocketAndContourKeepTheirSideOfTheTrueOutline)
{
    const StyleCase& c = GetParam();
    // Near the origin, where the view shows it for the click that picks it.
    const dxfstyles::StyledDrawing drawing = dxfstyles::makeStyledDrawing(c.style, c.seed, 10.0);
    const std::string where = std::string("seed ") + std::to_string(c.seed) + ", style " +
                              dxfstyles::styleName(c.style) + " (" + drawing.description + ")";
    pocketAndContourKeepTheirSide(drawing.text, "drawing.dxf", {drawing.truth}, drawing.low, where,
                                  std::string(dxfstyles::styleName(c.style)) + " seed " +
                                      std::to_string(c.seed));
}

INSTANTIATE_TEST_SUITE_P(Drawings, DxfOtherStylesRoad, ::testing::ValuesIn(styleCases()),
                         auditroad::styleSeedName<Style>);

} // namespace
