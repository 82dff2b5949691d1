// A contour cut through the stock frees the part only where the cutter is
// wider than a point at the stock's bottom: a ball leaves a lip of its
// radius, a point leaves the part joined along its bottom edge. Found for
// contours that reach the bottom, and never for a flat or bull nose, a V
// bit with a tip, a contour that stops above the bottom, another kind of
// operation or a stock of unknown height.
#include "ui/operations/checks/ThroughCutTip.h"

#include "model/DepthMarks.h"
#include "model/Pocket2DPath.h"
#include "model/Tool.h"
#include "model/ToolType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

Tool* cutter(ToolType type, double diameter, double corner = 0.0, double angle = 0.0,
             double tip = 0.0)
{
    auto* tool = new Tool();
    tool->setToolName(
        QStringLiteral("%1 %2").arg(Tool::typeLabel(static_cast<int>(type))).arg(diameter));
    tool->setToolType(static_cast<std::int32_t>(type));
    tool->setDiameter(diameter);
    tool->setCornerRadius(corner);
    tool->setAngle(angle);
    tool->setHalfAngle(angle / 2.0); // as the library's records hold both
    tool->setTipDiameter(tip);
    return tool;
}

Pocket2DPath contour(PathType kind, double end, Tool* tool)
{
    Pocket2DPath path;
    path.setType(kind);
    path.setDepth(Depth(0.0, end));
    path.appendTool(tool);
    return path;
}

// The lip named in the one finding, or -1 with none.
double lipOf(const QStringList& findings)
{
    if (findings.isEmpty())
        return -1.0;
    const QString text = findings.first();
    const int at = text.indexOf(QStringLiteral("lip "));
    return text.mid(at + 4, text.indexOf(QStringLiteral(" mm"), at) - at - 4).toDouble();
}

} // namespace

TEST(ThroughCutTip, EachTipLeavesItsOwnLipAtTheBottom)
{
    const struct
    {
        const char* what;
        Tool* tool;
        double lip; // -1: none; 0: joined at a point
    } cases[] = {
        {"ball nose 2: its radius", cutter(ToolType::BallNose, 2.0, 1.0), 1.0},
        {"tapered ball nose: the ball of its tip",
         cutter(ToolType::TaperedBallNose, 3.175, 0.25, 10.0, 0.5), 0.25},
        {"bull nose 6 with a 0.5 corner: its flat middle cuts free",
         cutter(ToolType::BullNose, 6.0, 0.5), -1.0},
        {"flat end", cutter(ToolType::FlatEnd, 3.175), -1.0},
        {"flat end with a corner in its record", cutter(ToolType::FlatEnd, 4.0, 1.0), -1.0},
        {"60-degree V-bit with a 0.2 tip", cutter(ToolType::VBit, 3.175, 0.0, 60.0, 0.2), -1.0},
        {"engraving bit with a 0.1 tip", cutter(ToolType::Engraving, 3.175, 0.0, 30.0, 0.1), -1.0},
        {"V-bit without a tip", cutter(ToolType::VBit, 6.0, 0.0, 90.0, 0.0), 0.0},
        {"118-degree drill", cutter(ToolType::Drill, 6.0, 0.0, 118.0), 0.0},
        {"thread mill: no tip rule", cutter(ToolType::Thread, 6.0), -1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Pocket2DPath path = contour(PathType::Contour2D, 10.0, c.tool);
        const QStringList found = throughCutTipFindings(path, 10.0);
        if (c.lip < 0.0) {
            EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
            continue;
        }
        ASSERT_EQ(found.size(), 1);
        EXPECT_TRUE(found.first().startsWith('"' + c.tool->getToolName() + '"'));
        if (c.lip > 0.0) {
            EXPECT_NEAR(lipOf(found), c.lip, 0.006);
        } else {
            EXPECT_TRUE(found.first().contains("comes to a point")) << found.first().toStdString();
        }
    }
}

TEST(ThroughCutTip, OnlyContoursThatReachTheBottomAreAsked)
{
    const struct
    {
        const char* what;
        PathType kind;
        double end;
        double stock;
        bool found;
    } cases[] = {
        {"2D contour to the bottom", PathType::Contour2D, 10.0, 10.0, true},
        {"3D contour to the bottom", PathType::Contour3D, 20.0, 20.0, true},
        {"a contour above the bottom", PathType::Contour2D, 6.0, 10.0, false},
        {"a pocket to the bottom", PathType::Pocket2D, 10.0, 10.0, false},
        {"stock height unknown", PathType::Contour2D, 10.0, 0.0, false},
        {"depth not set", PathType::Contour2D, kDepthNotSet, 10.0, false},
        {"0.5 below the bottom: the lip less 0.5", PathType::Contour2D, 10.5, 10.0, true},
        {"as deep below the bottom as the ball", PathType::Contour2D, 11.0, 10.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Pocket2DPath path = contour(c.kind, c.end, cutter(ToolType::BallNose, 2.0, 1.0));
        EXPECT_EQ(!throughCutTipFindings(path, c.stock).isEmpty(), c.found);
    }
    Pocket2DPath none = contour(PathType::Contour2D, 10.0, new Tool());
    EXPECT_TRUE(throughCutTipFindings(none, 10.0).isEmpty()) << "a row at None is not judged here";
}

// Over seeded stocks, depths and cutters: a finding exactly where the
// cutter's width at the stock's bottom is a point, naming the lip a ball
// leaves.
TEST(ThroughCutTip, FoundExactlyWhereTheTipMeetsTheBottomAsAPoint)
{
    std::mt19937 random(2027);
    std::uniform_real_distribution<double> stockHeight(1.0, 40.0), over(-2.0, 2.0),
        diameter(0.5, 12.0), share(0.0, 1.0), angle(20.0, 150.0);
    const ToolType kinds[] = {ToolType::BallNose, ToolType::BullNose,  ToolType::FlatEnd,
                              ToolType::VBit,     ToolType::Engraving, ToolType::Drill};
    for (int seed = 0; seed < 400; ++seed) {
        const double stock = stockHeight(random);
        const double end = stock + over(random);
        const ToolType kind = kinds[seed % 6];
        const double d = diameter(random);
        const double corner = share(random) * d / 2;
        const double a = angle(random);
        // Every other cone bit has no tip.
        const double tip = seed % 12 < 6 ? share(random) * d * 0.5 : 0.0;
        Tool* tool = cutter(kind, d, corner, a, tip);
        const double below = end - stock;
        bool joined = false;
        double lip = 0.0;
        if (kind == ToolType::BallNose) {
            lip = d / 2 - below;
            joined = lip > 0.0;
        } else if (kind == ToolType::Drill ||
                   ((kind == ToolType::VBit || kind == ToolType::Engraving) && tip <= 0.01)) {
            joined = below <= 0.01;
        }
        const Pocket2DPath path = contour(PathType::Contour2D, end, tool);
        const QStringList found = throughCutTipFindings(path, stock);
        SCOPED_TRACE(testing::Message() << "seed " << seed << " stock " << stock << " end " << end
                                        << " kind " << static_cast<int>(kind) << " tip " << tip);
        if (end < stock || !joined) {
            // At the tolerances' edges either answer holds.
            if (end < stock || lip < 0.009 || (kind != ToolType::BallNose && below > 0.011)) {
                EXPECT_TRUE(found.isEmpty());
            }
            continue;
        }
        if (kind == ToolType::BallNose && lip <= 0.011)
            continue;
        ASSERT_EQ(found.size(), 1);
        if (kind == ToolType::BallNose) {
            EXPECT_NEAR(lipOf(found), lip, 0.006);
        }
    }
}
