// The program audit on programs written by hand: a clean job on a block and
// one on a bar keep every rule and give the figures worked out by hand;
// each broken copy breaks the one rule it was written to break, at the line
// written for it.

#include "tests/audit/AuditCutter.h"
#include "tests/audit/ProgramAudit.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A closed box's twelve triangles, outward.
std::vector<glm::vec3> boxTriangles(glm::vec3 a, glm::vec3 b)
{
    const glm::vec3 c[8] = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z},
                            {a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}};
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    std::vector<glm::vec3> out;
    for (const auto& f : faces)
        for (int k : f)
            out.push_back(c[k]);
    return out;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

// A 60 x 40 x 10 block with its origin at the top front left corner (so
// the stock spans X 0..60, Y 0..40, Z -10..0) and a 6 mm flat end; the
// part is a 40 x 20 x 6 box on the stock's bottom, profiled around at its
// full depth. By hand: rapids 10 + 9.899 + 7 + 20 mm at 3000 mm/min, the
// plunge 13 mm at 300, the profile 144 mm at 1000: 12.178 s.
std::vector<std::string> blockJob()
{
    return {
        ";@KSW|BEGIN",
        ";@KSW|STOCK|id=cuboid|length=60|width=40|height=10|diameter=0",
        ";@KSW|ORIGIN|id=0|type_name=topFrontLeft|x=-30|y=-20|z=5",
        ";@KSW|MAXFEEDRATE|value=3000",
        ";@KSW|TOOL|number=1|id=|name=Flat 6|type=Flat End|handlediameter=6|sticklength=20|"
        "shoulderlength=0|flutelength=15|diameter=6|tipdiameter=0|cornerradius=0|angle=0|"
        "halfAngle=0",
        ";@KSW|TIME|seconds=12.178",
        ";@KSW|TOOLPATH|number=1|tool_number=1|name=Contour",
        ";@KSW|END",
        "G90 G21",
        ";@KSW|TOOLPATH_START|toolpath_number=1",
        "T1 M6",
        "G0 Z10",
        "G0 X7 Y7",
        "G0 Z3",
        "G1 Z-10 F300",
        "G1 X53 F1000",
        "G1 Y33",
        "G1 X7",
        "G1 Y7",
        "G0 Z10",
        "M05",
        "G28",
        "M02",
    };
}

// A 30 mm bar 60 long along X (origin at its left end on the axis), a
// ball nose of 6, and a square part 16 x 16 across on the axis: the tool
// rides the part's top face at A 0 and at A 90, with A turns at radius 20.
// By hand: rapids 20 + 10 + 2 + 12 + 12 mm and a turn of 90 degrees at
// radius 20 (31.416 mm) at 3000, cuts 10 + 40 + 12 + 40 mm at 1000:
// 7.8683 s.
std::vector<std::string> barJob()
{
    return {
        ";@KSW|BEGIN",
        ";@KSW|STOCK|id=cylinder|length=60|width=30|height=30|diameter=30",
        ";@KSW|ORIGIN|id=11|type_name=leftCenter|x=-30|y=0|z=0",
        ";@KSW|MAXFEEDRATE|value=3000",
        ";@KSW|TOOL|number=2|id=|name=Ball 6|type=Ball Nose|handlediameter=6|sticklength=20|"
        "shoulderlength=0|flutelength=12|diameter=6|tipdiameter=0|cornerradius=3|angle=0|"
        "halfAngle=0",
        ";@KSW|TIME|seconds=7.8683",
        ";@KSW|END",
        ";@KSW|TOOLPATH_START|toolpath_number=1",
        "T2 M6",
        "G0 Z20",
        "G0 X10",
        "G0 Z18",
        "G1 Z8 F1000",
        "G1 X50",
        "G0 Z20",
        "G0 A90",
        "G1 Z8",
        "G1 X10",
        "G0 Z20",
    };
}

struct RuleCase
{
    const char* name;
    bool bar;
    std::function<void(std::vector<std::string>&)> edit;
    char rule;                 // 0: the program keeps every rule
    const char* offendingLine; // the first line the report names
};

void PrintTo(const RuleCase& c, std::ostream* out)
{
    *out << c.name;
}

void replaceLine(std::vector<std::string>& lines, const std::string& from,
                 const std::vector<std::string>& to)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == from) {
            lines.erase(lines.begin() + static_cast<long>(i));
            lines.insert(lines.begin() + static_cast<long>(i), to.begin(), to.end());
            return;
        }
    ADD_FAILURE() << "no line " << from;
}

// The block's cutter with other words in its TOOL line.
void editCutter(std::vector<std::string>& lines, const std::string& from, const std::string& to)
{
    for (std::string& line : lines)
        if (line.rfind(";@KSW|TOOL|number=1|", 0) == 0) {
            const std::size_t at = line.find(from);
            ASSERT_NE(at, std::string::npos) << line;
            line.replace(at, from.size(), to);
            return;
        }
    ADD_FAILURE() << "no TOOL line";
}

const std::vector<RuleCase>& ruleCases()
{
    static const std::vector<RuleCase> cases = {
        {"CleanBlock", false, [](auto&) {}, 0, ""},
        {"CleanBar", true, [](auto&) {}, 0, ""},
        // A bottom origin works on the block turned over (a board's far
        // side): the same corner seen from below, X and Z the other way, so
        // the job still runs down from the top.
        {"CleanBlockTurnedOver", false,
         [](auto& l) {
             replaceLine(l, ";@KSW|ORIGIN|id=0|type_name=topFrontLeft|x=-30|y=-20|z=5",
                         {";@KSW|ORIGIN|id=5|type_name=bottomFrontLeft|x=30|y=-20|z=-5"});
         },
         0, ""},
        // (a) rapids
        {"RapidIntoTheBlock", false, [](auto& l) { replaceLine(l, "G0 Z3", {"G0 Z-2"}); }, 'a',
         "G0 Z-2"},
        {"LateralRapidUnderTheClearance", false,
         [](auto& l) {
             replaceLine(l, "G0 X7 Y7", {"G0 Z0.5", "G0 X7 Y7"});
             replaceLine(l, "G0 Z3", {});
         },
         'a', "G0 X7 Y7"},
        {"LateralRapidOnTheBarSurface", true,
         [](auto& l) {
             replaceLine(l, "G0 Z20", {"G0 Z15.5"});
             replaceLine(l, "G0 Z18", {});
         },
         'a', "G0 X10"},
        // A square bar turned by A sweeps its half diagonal (21.21 for 30 x
        // 30): the tool comes down to radius 20 inside that.
        {"RapidInsideTheTurnedBlock", true,
         [](auto& l) {
             replaceLine(l, ";@KSW|STOCK|id=cylinder|length=60|width=30|height=30|diameter=30",
                         {";@KSW|STOCK|id=cuboid|length=60|width=30|height=30|diameter=30"});
         },
         'a', "G0 Z20"},
        {"RapidIntoTheBar", true, [](auto& l) { replaceLine(l, "G0 Z18", {"G0 Z12"}); }, 'a',
         "G0 Z12"},
        {"RotaryRapidAtTheBarRadius", true,
         [](auto& l) {
             replaceLine(l, "G0 A90", {"G0 Z15", "G0 A90"});
         },
         'a', "G0 A90"},
        // (b) lift first
        {"LiftAfterTheLateralRapid", false,
         [](auto& l) {
             replaceLine(l, "G0 Z10", {"G0 Z3", "G0 X7 Y7", "G0 Z10"});
         },
         'b', "G0 X7 Y7"},
        {"LateralRapidThatLifts", false,
         [](auto& l) {
             replaceLine(l, "G0 Z10", {"G0 Z3", "G0 X7 Y7 Z10"});
         },
         'b', "G0 X7 Y7 Z10"},
        {"LateralRapidBeforeAnyHeight", false,
         [](auto& l) {
             replaceLine(l, "G0 Z10", {"G0 X7 Y7", "G0 Z10"});
         },
         'b', "G0 X7 Y7"},
        {"RotaryTurnBeforeTheLift", true,
         [](auto& l) {
             replaceLine(l, "G0 A90", {"G0 Z18", "G0 A90", "G0 Z20"});
         },
         'b', "G0 A90"},
        // (c) cuts
        {"CutUnderTheStockBottom", false,
         [](auto& l) { replaceLine(l, "G1 Z-10 F300", {"G1 Z-10.5 F300"}); }, 'c',
         "G1 Z-10.5 F300"},
        {"CutIntoThePartWall", false,
         [](auto& l) { replaceLine(l, "G1 X53 F1000", {"G1 X52 F1000"}); }, 'c', "G1 Y33"},
        {"CutThroughTheAxis", true, [](auto& l) { replaceLine(l, "G1 Z8", {"G1 Z-0.5"}); }, 'c',
         "G1 Z-0.5"},
        {"CutIntoThePartTurned", true, [](auto& l) { replaceLine(l, "G0 A90", {"G0 A45"}); }, 'c',
         "G1 Z8"},
        // (d) the through-profile
        {"ThroughProfileStopsShort", false,
         [](auto& l) { replaceLine(l, "G1 Z-10 F300", {"G1 Z-5 F300"}); }, 'd', "G1 Z-5 F300"},
        // (f) the flute's reach: the 10 mm plunge past an 8 mm flute; a
        // thread mill's flute is its profile, and is not judged.
        {"CutPastTheFlute", false,
         [](auto& l) { editCutter(l, "flutelength=15", "flutelength=8"); }, 'f', "G1 Z-10 F300"},
        {"CutAtTheFlute", false, [](auto& l) { editCutter(l, "flutelength=15", "flutelength=10"); },
         0, ""},
        {"ThreadMillPastItsProfile", false,
         [](auto& l) {
             editCutter(l, "flutelength=15", "flutelength=2");
             editCutter(l, "type=Flat End", "type=Thread");
         },
         0, ""},
        // (e) the header's time
        {"HeaderTimeTooShort", false,
         [](auto& l) { replaceLine(l, ";@KSW|TIME|seconds=12.178", {";@KSW|TIME|seconds=11.4"}); },
         'e', ""},
        {"HeaderTimeMissing", true,
         [](auto& l) { replaceLine(l, ";@KSW|TIME|seconds=7.8683", {}); }, 'e', ""},
    };
    return cases;
}

class ProgramAuditRules : public ::testing::TestWithParam<RuleCase>
{
protected:
    ProgramAuditRules()
        : plate(boxTriangles({10, 10, -10}, {50, 30, -4})),
          square(boxTriangles({10, -8, -8}, {50, 8, 8}))
    {
        limits.toolpaths[1].throughProfile = true;
    }
    audit::ModelSolid plate;
    audit::ModelSolid square;
    audit::AuditLimits limits;
};

TEST_P(ProgramAuditRules, EachBrokenRuleIsFoundAtItsLine)
{
    const RuleCase& c = GetParam();
    std::vector<std::string> lines = c.bar ? barJob() : blockJob();
    c.edit(lines);
    const audit::AuditReport report =
        audit::auditProgram(joined(lines), c.bar ? &square : &plate, limits);
    EXPECT_TRUE(report.problems.empty()) << report.summary();
    if (c.rule == 0) {
        EXPECT_TRUE(report.breaches.empty()) << report.summary();
        return;
    }
    const audit::Breach* breach = report.breach(c.rule);
    ASSERT_NE(breach, nullptr) << report.summary();
    EXPECT_EQ(breach->text, c.offendingLine) << report.summary();
    // An edit that changes the moves may change their time as well; no
    // other rule is broken.
    for (const audit::Breach& other : report.breaches)
        EXPECT_TRUE(other.rule == c.rule || other.rule == 'e') << report.summary();
}

INSTANTIATE_TEST_SUITE_P(HandWritten, ProgramAuditRules, ::testing::ValuesIn(ruleCases()),
                         [](const ::testing::TestParamInfo<RuleCase>& info) {
                             return std::string(info.param.name);
                         });

// The figures of the closing table on the clean jobs, worked out by hand.
TEST(ProgramAuditRulesFigures, CleanJobsGiveTheirFiguresByHand)
{
    audit::AuditLimits limits;
    limits.toolpaths[1].throughProfile = true;
    const audit::ModelSolid plate(boxTriangles({10, 10, -10}, {50, 30, -4}));
    const audit::AuditReport block = audit::auditProgram(joined(blockJob()), &plate, limits);
    EXPECT_NEAR(block.figures.lowestLateralRapidAboveTop, 10.0, 1e-9);
    EXPECT_NEAR(block.figures.deepestCutAboveBottom, 0.0, 1e-9);
    EXPECT_LT(block.figures.largestGouge, 0.01);
    EXPECT_NEAR(block.figures.profileDepthOverLowest, 0.0, 1e-6);
    EXPECT_NEAR(block.figures.movesSeconds, 12.178, 0.001);
    // The 10 mm plunge with a 15 mm flute.
    EXPECT_NEAR(block.figures.deepestCutPastFlute, -5.0, 1e-9);

    const audit::ModelSolid square(boxTriangles({10, -8, -8}, {50, 8, 8}));
    const audit::AuditReport bar = audit::auditProgram(joined(barJob()), &square, limits);
    EXPECT_NEAR(bar.figures.lowestLateralRapidAboveTop, 5.0, 1e-9);
    EXPECT_NEAR(bar.figures.deepestCutAboveBottom, 8.0, 1e-9);
    EXPECT_LT(bar.figures.largestGouge, 0.01);
    EXPECT_NEAR(bar.figures.movesSeconds, 7.8683, 0.001);
    EXPECT_TRUE(std::isnan(bar.figures.deepestCutPastFlute));
}

// (f) counts from the material standing round the cutter, as the
// program's earlier moves left it. The block job's profile (a 15 mm flute)
// leaves a 6 mm slot 10 deep round the part; a second cutter, 3 across
// with a 4 mm flute, then cuts: in the slot it meets no material above
// its flute, beside the slot the stock's top stands over it.
TEST(ProgramAuditRulesReach, TheFluteReachesFromTheMaterialEarlierCutsLeft)
{
    const struct
    {
        const char* what;
        bool slotFirst;        // the profile runs before the second cutter
        const char* position;  // where the second cutter goes down
        const char* plunge;    // and how far
        const char* offending; // the line (f) names, empty where it keeps
        double pastFlute;      // the deepest cut past a flute
    } cases[] = {
        {"down the slot to its floor", true, "G0 X7 Y20", "G1 Z-10 F300", "", -4.0},
        {"beside the slot, into the stock", true, "G0 X57.5 Y20", "G1 Z-6 F300", "G1 Z-6 F300",
         2.0},
        {"where no slot was cut", false, "G0 X7 Y20", "G1 Z-10 F300", "G1 Z-10 F300", 6.0},
    };
    const audit::ModelSolid plate(boxTriangles({10, 10, -10}, {50, 30, -4}));
    audit::AuditLimits limits;
    limits.toolpaths[1].throughProfile = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = blockJob();
        replaceLine(lines, ";@KSW|TIME|seconds=12.178",
                    {";@KSW|TOOL|number=2|id=|name=Flat 3|type=Flat End|handlediameter=3|"
                     "sticklength=20|shoulderlength=0|flutelength=4|diameter=3|tipdiameter=0|"
                     "cornerradius=0|angle=0|halfAngle=0",
                     ";@KSW|TIME|seconds=12.178"});
        const std::vector<std::string> second{";@KSW|TOOLPATH_START|toolpath_number=2",
                                              "T2 M6",
                                              "G0 Z10",
                                              c.position,
                                              "G0 Z3",
                                              c.plunge,
                                              "G0 Z10"};
        // After the profile, or before it.
        const std::string at =
            c.slotFirst ? "M05" : std::string(";@KSW|TOOLPATH_START|toolpath_number=1");
        std::vector<std::string> inserted = second;
        inserted.push_back(at);
        replaceLine(lines, at, inserted);
        const audit::AuditReport report = audit::auditProgram(joined(lines), &plate, limits);
        const audit::Breach* reach = report.breach('f');
        if (*c.offending) {
            ASSERT_NE(reach, nullptr) << report.summary();
            EXPECT_EQ(reach->text, c.offending);
        } else {
            EXPECT_EQ(reach, nullptr) << report.summary();
        }
        EXPECT_NEAR(report.figures.deepestCutPastFlute, c.pastFlute, 1e-6) << report.summary();
    }
}

// The cutter's forms, radius by height, against their geometry.
TEST(ProgramAuditRulesCutters, EachFormHasItsRadiusByHeight)
{
    audit::CutterRecord ball{1, "Ball Nose", 6.0, 0.0, 3.0, 0.0, 0.0, 12.0};
    audit::CutterRecord vbit{2, "V-Bit", 6.0, 0.2, 0.0, 60.0, 30.0, 10.0};
    audit::CutterRecord bull{3, "Bull Nose", 6.0, 0.0, 1.0, 0.0, 0.0, 12.0};
    audit::CutterRecord drill{4, "Drill", 3.0, 0.0, 0.0, 118.0, 0.0, 9.0};
    const audit::CutterSolid b(ball), v(vbit), n(bull), d(drill);
    EXPECT_NEAR(b.radiusAt(0.0), 0.0, 1e-9);
    EXPECT_NEAR(b.radiusAt(3.0), 3.0, 1e-9);
    EXPECT_NEAR(b.radiusAt(1.0), std::sqrt(5.0), 1e-9);
    EXPECT_NEAR(v.radiusAt(0.0), 0.1, 1e-9);
    EXPECT_NEAR(v.radiusAt(1.0), 0.1 + std::tan(30.0 * 3.14159265358979 / 180.0), 1e-9);
    EXPECT_NEAR(n.radiusAt(0.0), 2.0, 1e-9);
    EXPECT_NEAR(n.radiusAt(1.0), 3.0, 1e-9);
    EXPECT_NEAR(d.radiusAt(1.5 / std::tan(59.0 * 3.14159265358979 / 180.0)), 1.5, 1e-9);
}

// The model's solid through the BVH: inside and distance on a box.
TEST(ProgramAuditRulesModel, TheBoxIsMeasuredFromInsideAndOutside)
{
    const audit::ModelSolid box(boxTriangles({0, 0, 0}, {10, 20, 5}));
    EXPECT_TRUE(box.inside({5, 5, 1}));
    EXPECT_FALSE(box.inside({5, 5, 6}));
    EXPECT_FALSE(box.inside({-1, 5, 1}));
    EXPECT_NEAR(box.depth({5, 5, 1}), 1.0, 1e-6);
    EXPECT_NEAR(box.distance({5, 5, 8}), 3.0, 1e-6);
    EXPECT_NEAR(box.distance({13, 24, 5}), 5.0, 1e-6);
    EXPECT_EQ(box.depth({5, 5, 8}), 0.0);
}

} // namespace

namespace {

// A pocket inside an outline: the part is the stock outside the outline's
// solid. The block job's profile runs outside the box, so read as a pocket
// of the box it cuts the part; the same moves moved inside the box do not.
TEST(ProgramAuditRulesPocket, APocketStaysInsideItsOutline)
{
    audit::AuditLimits limits;
    limits.toolpaths[1].insideTheSolid = true;
    const audit::ModelSolid outline(boxTriangles({0, 0, -10}, {60, 40, 0}));
    const audit::ModelSolid box(boxTriangles({10, 10, -10}, {50, 30, 0}));
    std::vector<std::string> lines = blockJob();
    const audit::AuditReport outside = audit::auditProgram(joined(lines), &box, limits);
    ASSERT_NE(outside.breach('c'), nullptr) << outside.summary();
    EXPECT_EQ(outside.breach('c')->text, "G1 Z-10 F300");
    const audit::AuditReport inside = audit::auditProgram(joined(lines), &outline, limits);
    EXPECT_EQ(inside.breach('c'), nullptr) << inside.summary();
}

} // namespace

namespace {

// Which way A turns the part: at A 90 the tool above the axis stands over
// the part's +Y side, at A -90 over its -Y side (the generators' columns
// and the simulation's stock turn so). A ridge on the +Y side only, 4 to
// 12 from the axis, is cut into by a pass at radius 8 at A 90 and cleared
// at A -90.
TEST(ProgramAuditRulesTurn, APositiveTurnBringsThePlusYSideUnderTheTool)
{
    const audit::ModelSolid ridge(boxTriangles({10, 4, -3}, {50, 12, 3}));
    const struct
    {
        const char* angle;
        bool cuts;
    } turns[] = {{"90", true}, {"-90", false}, {"0", false}};
    for (const auto& turn : turns) {
        const std::vector<std::string> job = barJob();
        // Its header, then a pass at the turn.
        std::vector<std::string> lines(job.begin(), job.begin() + 8);
        for (const std::string& line :
             {std::string("T2 M6"), std::string("G0 Z20"), "G0 A" + std::string(turn.angle),
              std::string("G0 X10"), std::string("G0 Z18"), std::string("G1 Z8 F1000"),
              std::string("G1 X50"), std::string("G0 Z20")})
            lines.push_back(line);
        const audit::AuditReport report = audit::auditProgram(joined(lines), &ridge, {});
        EXPECT_EQ(report.breach('c') != nullptr, turn.cuts) << "A" << turn.angle << "\n"
                                                            << report.summary();
        if (turn.cuts) {
            EXPECT_GT(report.figures.largestGouge, 2.0) << "A" << turn.angle;
        }
    }
}

} // namespace

namespace {

// A laser's job on the block: its Z is the beam's focus at the stock top,
// its rapids run there with the beam off. By hand: rapids 9.899 + 46 mm at
// 3000 mm/min, burns 46 + 26 + 26 mm at 1000: 6.998 s.
std::vector<std::string> laserJob()
{
    // The block's stock, origin and feed ceiling, no cutter.
    const std::vector<std::string> block = blockJob();
    std::vector<std::string> lines(block.begin(), block.begin() + 4);
    for (const char* line :
         {";@KSW|TIME|seconds=6.998", ";@KSW|END", ";@KSW|TOOLPATH_START|toolpath_number=1", "M321",
          "G0 Z0", "S0", "M3", "G0 X7 Y7", "G1 X53 S800 F1000", "G1 Y33", "G1 S0", "G0 X7 Y33",
          "G1 Y7 S800", "G1 S0", "M5"})
        lines.emplace_back(line);
    return lines;
}

// The laser's rules: the clean job keeps them (a cutter's rapids at the
// top would not), a rapid with the beam on and a focus under the stock's
// bottom are found at their lines.
TEST(ProgramAuditRulesLaser, TheBeamIsOffOnRapidsAndTheFocusAboveTheBottom)
{
    audit::AuditLimits beam;
    beam.standard.beam = true;
    const struct
    {
        const char* name;
        std::function<void(std::vector<std::string>&)> edit;
        char rule;
        const char* offendingLine;
    } cases[] = {
        {"clean", [](auto&) {}, 0, ""},
        {"rapid with the beam on", [](auto& l) { replaceLine(l, "G1 S0", {}); }, 'a', "G0 X7 Y33"},
        {"focus under the bottom", [](auto& l) { replaceLine(l, "G0 Z0", {"G0 Z-10.5"}); }, 'c',
         "G1 X53 S800 F1000"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = laserJob();
        c.edit(lines);
        const audit::AuditReport report = audit::auditProgram(joined(lines), nullptr, beam);
        EXPECT_TRUE(report.problems.empty()) << c.name << "\n" << report.summary();
        if (c.rule == 0) {
            EXPECT_TRUE(report.breaches.empty()) << c.name << "\n" << report.summary();
            EXPECT_NEAR(report.figures.movesSeconds, 6.998, 0.001);
            EXPECT_NEAR(report.figures.lowestLateralRapidAboveTop, 0.0, 1e-9);
            // Read as a cutter's job, its rapids at the top break (a).
            EXPECT_NE(audit::auditProgram(joined(lines), nullptr, {}).breach('a'), nullptr);
            continue;
        }
        const audit::Breach* breach = report.breach(c.rule);
        ASSERT_NE(breach, nullptr) << c.name << "\n" << report.summary();
        EXPECT_EQ(breach->text, c.offendingLine) << c.name;
    }
}

} // namespace

namespace {

// A prism over a toothed outline (24 teeth of 16 points, as the gear
// family's), its walls split in two triangles a quad and its faces fans
// from the middle: the seams a ray may slip through are many.
std::vector<glm::vec3> toothedPrism(const std::vector<glm::dvec2>& ring, float height)
{
    std::vector<glm::vec3> out;
    const auto at = [](const glm::dvec2& p, float z) {
        return glm::vec3(static_cast<float>(p.x), static_cast<float>(p.y), z);
    };
    const glm::vec3 low(0.0f), high(0.0f, 0.0f, height);
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const glm::dvec2& a = ring[k];
        const glm::dvec2& b = ring[(k + 1) % ring.size()];
        for (const glm::vec3& v :
             {at(a, 0), at(b, 0), at(b, height), at(a, 0), at(b, height), at(a, height), high,
              at(a, height), at(b, height), low, at(b, 0), at(a, 0)})
            out.push_back(v);
    }
    return out;
}

// Points a twentieth of a millimetre off the walls of the toothed prism,
// at heights through it: every one outside is outside, every one inside
// inside, whatever seam its ray meets.
TEST(ProgramAuditRulesModel, AToothedPrismIsToldFromInsideAndOutsideAtItsWalls)
{
    std::vector<glm::dvec2> ring;
    const int teeth = 24, perTooth = 16;
    for (int k = 0; k < teeth * perTooth; ++k) {
        const double phase = static_cast<double>(k % perTooth) / perTooth;
        const double lift = phase < 0.15   ? phase / 0.15
                            : phase < 0.4  ? 1.0
                            : phase < 0.55 ? 1.0 - (phase - 0.4) / 0.15
                                           : 0.0;
        const double r = 30.0 + 4.0 * lift;
        const double a = 2.0 * 3.14159265358979 * k / (teeth * perTooth);
        ring.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    const audit::ModelSolid prism(toothedPrism(ring, 10.0f));
    int wrongOutside = 0, wrongInside = 0, points = 0;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const glm::dvec2 a = ring[k], b = ring[(k + 1) % ring.size()];
        const glm::dvec2 along = b - a;
        const glm::dvec2 outward = glm::normalize(glm::dvec2(along.y, -along.x));
        for (double t : {0.25, 0.5, 0.75})
            for (double z : {0.5, 3.3, 6.1, 9.5}) {
                const glm::dvec2 p = a + t * along;
                const glm::dvec2 out = p + 0.05 * outward, in = p - 0.05 * outward;
                wrongOutside += prism.inside({out.x, out.y, z});
                wrongInside += !prism.inside({in.x, in.y, z});
                ++points;
            }
    }
    EXPECT_EQ(wrongOutside, 0) << "of " << points;
    EXPECT_EQ(wrongInside, 0) << "of " << points;
}

} // namespace

namespace {

// A closed box of half sizes `half` about `centre` along the frame's
// three unit axes.
std::vector<glm::vec3> turnedBox(const glm::dvec3& centre, const glm::dvec3 axes[3],
                                 const glm::dvec3& half)
{
    std::vector<glm::vec3> corners;
    for (int k = 0; k < 8; ++k)
        corners.emplace_back(centre + axes[0] * (k & 1 ? half.x : -half.x) +
                             axes[1] * (k & 2 ? half.y : -half.y) +
                             axes[2] * (k & 4 ? half.z : -half.z));
    // Corner k: bit 0 along the first axis, bit 1 the second, bit 2 the third.
    const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                              {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    std::vector<glm::vec3> out;
    for (const auto& f : faces)
        for (int k : f)
            out.push_back(corners[static_cast<std::size_t>(k)]);
    return out;
}

// A face that the inside test's rays run almost along, as a rotary part's
// groove wall is where its side turns towards them: a ray stepped on past
// its hit there in single precision may start again just before the same
// triangle and meet it a second time, one crossing counted twice. Points
// a thousandth to three hundredths of a millimetre outside that face are
// outside (a point 1.2 mm outside a rotary part's side was once taken as
// 1.5 mm deep in it). The box lies as far out as the parts do, where
// single precision is as coarse.
TEST(ProgramAuditRulesModel, APointBesideAFaceTheRaysGrazeIsOutside)
{
    // The face holds, but for a slant of two thousandths, the directions of
    // two of the three rays the test casts (nearly along +Z).
    const glm::dvec3 first = glm::normalize(glm::dvec3(0.0137, 0.0291, 1.0));
    const glm::dvec3 third = glm::normalize(glm::dvec3(0.0311, -0.0173, 1.0));
    const glm::dvec3 along = glm::normalize(first + third);
    const glm::dvec3 normal0 = glm::normalize(glm::cross(first, third));
    const double slant = 0.002;
    const glm::dvec3 normal = glm::normalize(normal0 + slant * along);
    const glm::dvec3 across = glm::normalize(glm::cross(normal, along));
    const glm::dvec3 axes[3] = {glm::cross(across, normal), across, normal};
    const glm::dvec3 centre(60.0, 17.0, 0.0);
    const glm::dvec3 half(20.0, 20.0, 5.0);
    const audit::ModelSolid box(turnedBox(centre, axes, half));
    int wrong = 0, points = 0;
    // Beneath the bottom face the rays climb onto it over some millimetres.
    for (double u = -19.0; u < 0.0; u += 0.37)
        for (double v = -18.0; v < 18.0; v += 0.41)
            for (const double off : {0.001, 0.004, 0.013, 0.03}) {
                const glm::dvec3 p = centre + axes[0] * u + axes[1] * v - normal * (half.z + off);
                wrong += box.inside(p);
                ++points;
            }
    EXPECT_EQ(wrong, 0) << "of " << points;
    EXPECT_TRUE(box.inside(centre + normal * (half.z - 0.01)));
}

} // namespace
