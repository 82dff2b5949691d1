// A contour cut through the stock frees the part only with a flat tip at
// the stock's bottom: a ball, a corner radius or a point leaves a lip along
// the part's bottom edge. Found for contours that reach the bottom, by the
// lip each cutter leaves, and never for a flat end, a contour that stops
// above the bottom, another kind of operation or a stock of unknown height.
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
        double lip; // -1: none
    } cases[] = {
        {"ball nose 2: its radius", cutter(ToolType::BallNose, 2.0, 1.0), 1.0},
        {"bull nose 6 with a 0.5 corner", cutter(ToolType::BullNose, 6.0, 0.5), 0.5},
        {"flat end", cutter(ToolType::FlatEnd, 3.175), -1.0},
        {"flat end with a corner in its record", cutter(ToolType::FlatEnd, 4.0, 1.0), -1.0},
        {"60-degree V-bit, 0.2 tip", cutter(ToolType::VBit, 3.175, 0.0, 60.0, 0.2),
         (3.175 - 0.2) / 2.0 / std::tan(30.0 * M_PI / 180.0)},
        {"118-degree drill", cutter(ToolType::Drill, 6.0, 0.0, 118.0),
         3.0 / std::tan(59.0 * M_PI / 180.0)},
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
        EXPECT_NEAR(lipOf(found), c.lip, 0.006);
        EXPECT_TRUE(found.first().startsWith('"' + c.tool->getToolName() + '"'));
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

// Over seeded stocks, depths and cutters: a finding exactly when the cutter's
// full width does not reach the stock's bottom, naming the lip it leaves.
TEST(ThroughCutTip, FoundExactlyWhereTheFullWidthStopsAboveTheBottom)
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
        const double corner =
            kind == ToolType::FlatEnd && seed % 4 == 0 ? 0.0 : share(random) * d / 2;
        const double a = angle(random);
        const double tip = share(random) * d * 0.5;
        Tool* tool = cutter(kind, d, corner, a, tip);
        double rise = 0.0;
        if (kind == ToolType::BallNose)
            rise = d / 2;
        else if (kind == ToolType::BullNose)
            rise = corner;
        else if (kind == ToolType::FlatEnd)
            rise = 0.0;
        else
            rise = (d - (kind == ToolType::Drill ? 0.0 : tip)) / 2 / std::tan(a / 2 * M_PI / 180.0);
        const double lip = rise - (end - stock);
        const Pocket2DPath path = contour(PathType::Contour2D, end, tool);
        const QStringList found = throughCutTipFindings(path, stock);
        SCOPED_TRACE(testing::Message() << "seed " << seed << " stock " << stock << " end " << end
                                        << " rise " << rise);
        if (end < stock || lip <= 0.011) {
            if (end < stock || lip < 0.009) {
                EXPECT_TRUE(found.isEmpty());
            }
            continue;
        }
        ASSERT_EQ(found.size(), 1);
        EXPECT_NEAR(lipOf(found), lip, 0.006);
    }
}
