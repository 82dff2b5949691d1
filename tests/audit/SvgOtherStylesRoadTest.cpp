// SVG drawings written in other programs' idioms
// (tests/import/SvgStyleFamily.h) machined by hand in the program's window
// (tests/audit/TrueOutlineRoad.h): the pocket's and the contour's cutter
// keep their side of the outline the generator drew, not the one the
// reader made of it.

#include "tests/audit/AuditFamilies.h"
#include "tests/audit/TrueOutlineRoad.h"
#include "tests/import/SvgStyleFamily.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using svgstyles::Style;

class SvgOtherStylesRoad : public auditroad::TrueOutlineRoad,
                           public ::testing::WithParamInterface<auditroad::StyleSeed<Style>>
{
};

TEST_P(SvgOtherStylesRoad, PocketAndContourKeepTheirSideOfTheTrueOutline)
{
    const auto& [style, seed] = GetParam();
    const svgstyles::StyledSvg drawing = svgstyles::makeStyledSvg(style, seed);
    const std::string name =
        std::string(svgstyles::styleName(style)) + " seed " + std::to_string(seed);
    pocketAndContourKeepTheirSide(drawing.text, "drawing.svg", drawing.truth, drawing.low,
                                  name + " (" + drawing.description + ")", name);
}

// Idioms whose reading was mended: an S and smooth curves (once flattened
// straight), a symbol placed by a use (once not drawn), a rotated ellipse
// of arcs, an ellipse on a page in bare pixels (once 4/3 too large) and a
// rounded rectangle over a millimetre page's viewBox: one seed each in CI,
// AUDIT_SEEDS from there under scripts/audit. (A drawing with a hole is
// two outlines, and the one click this road makes picks only one.)
INSTANTIATE_TEST_SUITE_P(
    Drawings, SvgOtherStylesRoad,
    ::testing::ValuesIn(auditroad::seededStyles<Style>({{Style::SmoothCurves, 1u},
                                                        {Style::UseSymbol, 2u},
                                                        {Style::RotatedArcs, 3u},
                                                        {Style::PixelPage, 4u},
                                                        {Style::MillimetrePage, 5u}})),
    auditroad::styleSeedName<Style>);

} // namespace
