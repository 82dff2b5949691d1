// The guided 3-axis relief road on a part deeper than the library's
// longest flute (a plate meshed and written as a mesh file, its through
// holes the full depth), by hand in the program's window from a fresh data
// folder. With the shipped library no cutter reaches the cut: the road
// stops on Next saying the cut depth and that a cutter reaching it is what
// is missing, not only that a tool is required. Once the user has added
// such a cutter, the road takes it and makes every stage.

#include "tests/audit/AuditFamilies.h"
#include "tests/audit/AuditRoads.h"

#include <QTemporaryDir>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct DeepCase
{
    const char* name;
    std::uint32_t seed; // a plate of the "meshsolid" family
    // Cutters the user has added to the shipped library.
    std::vector<roadsteps::LibraryCutter> cutters;
    // What the stop says; empty where the road makes its program.
    const char* stop;
};

void PrintTo(const DeepCase& c, std::ostream* out)
{
    *out << c.name << " (meshsolid seed " << c.seed << ")";
}

// A flat end on the default collet whose flute reaches through the
// deepest plate of the cases: for metals (the default stock is
// aluminium), or for wood.
roadsteps::LibraryCutter longFlatEnd(int metalDuty)
{
    roadsteps::LibraryCutter cutter;
    cutter.id = QStringLiteral("{long-flat-end-3175}");
    cutter.name = QStringLiteral("Flat End 3.175 mm long");
    cutter.shank = 3.175;
    cutter.diameter = 3.175;
    cutter.flute = 34.0;
    cutter.metalDuty = metalDuty;
    return cutter;
}

// A ball nose on the default collet whose flute reaches as deep, for
// metals: what the finishing passes follow the surface down with (a
// finishing flute is asked the depth it cuts, as the roughing's is).
roadsteps::LibraryCutter longBallNose(double diameter)
{
    roadsteps::LibraryCutter cutter;
    cutter.id = QStringLiteral("{long-ball-nose-%1}").arg(diameter * 10.0, 0, 'f', 0);
    cutter.name = QStringLiteral("Ball Nose %1 mm long").arg(diameter);
    cutter.type = ToolType::BallNose;
    cutter.shank = 3.175;
    cutter.diameter = diameter;
    cutter.flute = 34.0;
    cutter.metalDuty = 1;
    return cutter;
}

class ReliefDeepPartRoad : public auditroad::GuidedRoad,
                           public ::testing::WithParamInterface<DeepCase>
{
};

TEST_P(ReliefDeepPartRoad, TheRoadTakesACutterThatReachesOrSaysTheDepthItNeeds)
{
    const DeepCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const audit::FamilyPart part =
        audit::makeFamilyPart(audit::Family::MeshSolid, c.seed, folder.path().toStdString());
    ASSERT_TRUE(roadsteps::addLibraryCutters(*library, c.cutters));
    ASSERT_TRUE(startWithPart(QStringLiteral("3-Axis Relief Carving"),
                              QString::fromStdString(part.file), true));

    const testing::AssertionResult walked = walkToToolpaths();
    if (!*c.stop) {
        ASSERT_TRUE(walked) << part.description << boxTexts();
        const std::vector<Paths*> made = auditroad::operations();
        EXPECT_GT(made.size(), 1u);
        // Every added cutter is taken by a stage: no shipped flute
        // reaches this deep.
        QStringList taken;
        for (const Paths* path : made) {
            EXPECT_EQ(path->getPathState(), PathState::Success)
                << path->getPathName().toStdString() << boxTexts();
            for (const Tool* tool : path->getTools())
                if (tool)
                    taken << tool->getToolName();
        }
        for (const roadsteps::LibraryCutter& cutter : c.cutters)
            EXPECT_TRUE(taken.contains(cutter.name))
                << "no stage took " << cutter.name.toStdString() << ": "
                << taken.join(", ").toStdString() << boxTexts();
        return;
    }
    ASSERT_FALSE(walked) << part.description;
    ASSERT_FALSE(script.boxes.empty());
    const QString said = script.boxes.back().text;
    EXPECT_TRUE(said.startsWith(QLatin1String("At least one tool is required"))) << boxTexts();
    EXPECT_TRUE(said.contains(QString::fromUtf8(c.stop))) << boxTexts();
    EXPECT_TRUE(said.contains(QLatin1String("Add a cutter that reaches the depth."))) << boxTexts();
    EXPECT_FALSE(said.contains(QLatin1String("Please calculate tools"))) << boxTexts();
    EXPECT_EQ(auditroad::generatedOperations(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, ReliefDeepPartRoad,
    ::testing::Values(
        // A plate 24.4 thick with a boss of 5.9: 30.3 mm against the
        // library's longest flute, 19.05 mm (the 6.35 mm cutters).
        DeepCase{"ShippedLibrary",
                 0,
                 {},
                 "The cut depth is 30.3 mm; the longest flute in the library, for any collet, "
                 "is 19.05 mm (\""},
        // 19.6 mm, just past the longest flute.
        DeepCase{"JustPastTheLongestFlute",
                 3,
                 {},
                 "The cut depth is 19.6 mm; the longest flute in the library"},
        // A flute that long in the library, on a cutter for wood only.
        DeepCase{"ALongCutterOfAnotherDuty",
                 0,
                 {longFlatEnd(0)},
                 "The cut depth is 30.3 mm; no cutter in the library that meets the other rules "
                 "has a flute that long."},
        // The roughing's flat end and the two finishing passes' ball
        // noses, each as long.
        DeepCase{
            "ACutterThatReaches", 0, {longFlatEnd(1), longBallNose(2.0), longBallNose(1.5)}, ""}),
    [](const ::testing::TestParamInfo<DeepCase>& info) { return std::string(info.param.name); });

} // namespace
