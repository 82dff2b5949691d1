// A chosen cutter whose flute does not reach the operation's end depth:
// found for the kinds whose flutes cut to their end depth, for every chosen
// cutter of the list, and never for "None", an unknown flute, a thread
// mill's profile or a depth not set.
#include "ui/operations/checks/CutterReach.h"

#include "model/CutterReachRule.h"

#include "model/DepthMarks.h"
#include "model/Pocket2DPath.h"
#include "model/Tool.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {

Tool* namedCutter(const char* name, double flute)
{
    auto* tool = new Tool();
    tool->setToolName(QString::fromLatin1(name));
    tool->setFluteLength(flute);
    return tool;
}

// An operation of `kind` down to `end` with the cutters (name, flute).
Pocket2DPath operation(PathType kind, double end,
                       std::initializer_list<std::pair<const char*, double>> cutters)
{
    Pocket2DPath path;
    path.setType(kind);
    path.setDepth(Depth(0.0, end));
    for (const auto& [name, flute] : cutters)
        path.appendTool(name ? namedCutter(name, flute) : new Tool());
    return path;
}

TEST(CutterReach, ShortFlutesAreFoundWhereTheEndDepthIsTheCut)
{
    const struct
    {
        const char* what;
        PathType kind;
        double end;
        std::initializer_list<std::pair<const char*, double>> cutters;
        QStringList short_; // the cutters found short, in order
    } cases[] = {
        {"a 2D contour through 20 mm on a 19.05 flute",
         PathType::Contour2D,
         20.0,
         {{"Flat 6", 19.05}},
         {"Flat 6"}},
        {"a flute as long as the depth reaches", PathType::Contour2D, 12.0, {{"Flat 6", 12.0}}, {}},
        {"a pocket's clean-up cutter alone short",
         PathType::Pocket2D,
         8.0,
         {{"rough", 10.0}, {"clean-up", 6.0}},
         {"clean-up"}},
        {"\"None\" is no cutter to measure", PathType::Pocket2D, 8.0, {{nullptr, 0.0}}, {}},
        {"an unknown flute is not judged", PathType::Drill2D, 8.0, {{"drill", 0.0}}, {}},
        {"a 3D contour", PathType::Contour3D, 24.2, {{"Flat 3.175", 19.05}}, {"Flat 3.175"}},
        {"a 3D drill", PathType::Drill3D, 15.0, {{"Drill 5", 12.0}}, {"Drill 5"}},
        // A thread mill's profile climbs the hole: its neck reaches.
        {"a 3D thread", PathType::Thread3D, 15.0, {{"M6", 1.4}}, {}},
        {"a 2D thread", PathType::Thread2D, 15.0, {{"M6", 1.4}}, {}},
        {"a 2D chamfer", PathType::Chamfer2D, 6.0, {{"V 90", 5.0}}, {"V 90"}},
        // These find their own bottom from the model: not their end depth.
        {"a 3D pocket", PathType::Pocket3D, 30.0, {{"Flat 6", 5.0}}, {}},
        {"a relief", PathType::Relief3D, 30.0, {{"Ball 3", 5.0}}, {}},
        {"a laser", PathType::LaserVector, 30.0, {{"Laser", 5.0}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Pocket2DPath path = operation(c.kind, c.end, c.cutters);
        const QStringList findings = cutterReachFindings(path);
        ASSERT_EQ(findings.size(), c.short_.size()) << findings.join('\n').toStdString();
        for (int i = 0; i < findings.size(); ++i)
            EXPECT_TRUE(findings[i].contains(QStringLiteral("\"%1\"").arg(c.short_[i])))
                << findings[i].toStdString();
    }
    EXPECT_TRUE(cutterReachFindings(operation(PathType::Contour2D, kDepthNotSet, {{"Flat 6", 5.0}}))
                    .isEmpty());
}

TEST(CutterReach, TheSentenceNamesTheDepthTheFluteAndWhatToDo)
{
    Tool tool;
    tool.setToolName(QStringLiteral("Flat End 3.175 mm"));
    tool.setFluteLength(19.05);
    EXPECT_EQ(shortFluteFinding(tool, 24.2),
              "Flute is shorter than the cut depth: the cut depth is 24.200 mm; the flute of "
              "\"Flat End 3.175 mm\" is 19.05 mm, so its shank would go into the material. "
              "Choose a cutter whose flute reaches 24.200 mm, on the card or from the library. "
              "Add a cutter that reaches the depth if there is none.");
    // Short by what a depth written to the hundredth rounds away, it
    // reaches; by more, the written program cuts past it.
    EXPECT_TRUE(shortFluteFinding(tool, 19.054).isEmpty());
    EXPECT_FALSE(shortFluteFinding(tool, 19.056).isEmpty());
    EXPECT_FALSE(shortFluteFinding(tool, 19.059).isEmpty());
}

// Where the depth is cut, when the caller knows it (a drill's deepest
// hole), goes into the first clause; an operation's finding carries it.
TEST(CutterReach, TheSentenceNamesTheHoleWhereTheCallerKnowsIt)
{
    Tool tool;
    tool.setToolName(QStringLiteral("Drill 3.175 mm"));
    tool.setFluteLength(19.05);
    const QString hole = QStringLiteral("the plain blind hole of diameter 8.50 at (20.00, 37.50)");
    EXPECT_EQ(cutterreach::shortFlute(tool, 24.2, hole),
              "Flute is shorter than the cut depth in the plain blind hole of diameter 8.50 at "
              "(20.00, 37.50): the cut depth is 24.200 mm; the flute of \"Drill 3.175 mm\" is "
              "19.05 mm, so its shank would go into the material. Choose a cutter whose flute "
              "reaches 24.200 mm, on the card or from the library. Add a cutter that reaches the "
              "depth if there is none.");
    EXPECT_TRUE(cutterreach::shortFlute(tool, 19.0, hole).isEmpty());
    const Pocket2DPath drill = operation(PathType::Drill3D, 24.2, {{"Drill 3.175 mm", 19.05}});
    const QStringList findings = cutterReachFindings(drill, hole);
    ASSERT_EQ(findings.size(), 1);
    EXPECT_TRUE(findings.first().contains(QLatin1String(" in ") + hole + QLatin1Char(':')))
        << findings.first().toStdString();
}

} // namespace
