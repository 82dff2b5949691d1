// Every milling writer, right after a tool change: the tool rises to the
// clearance height before it moves across the work, with and without a
// start position; and where the retract and clearance heights are equal
// (at the stock top, as a new operation once had them, or above it) each
// height is written once; and a start position is gone to once.
#include "tests/support/ProgramRules.h"
#include "tests/toolpath/gcode/WriterFixtures.h"
#include "toolpath/gcode/GCodeGenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using brenwick::test::makeToolpath;
using brenwick::test::millingParam;
using brenwick::test::SegmentPath;

constexpr bool travel = true;
constexpr bool cuts = false;

// One writer with a toolpath it accepts; it writes a fresh job's first
// toolpath, so its opening holds the tool change.
struct WriterCase
{
    // Shown in failure messages, and also the key by which the start position test picks its
    // writers.
    const char* name;
    // The parameters come by value, so a case can set its own flags, such as isDrill, without
    // changing the caller's copy.
    std::function<std::string(GCodeGenerator&, ContourParam)> write;
};

// Two cuts at Z-1 with a rise to Z5 and a travel from X10 to X20 between them. Each call builds a
// new path, so a case may add an angle or vertex values to its own.
std::unique_ptr<GCodeGeometry> generalPath()
{
    return makeToolpath({{{0, 0, -1}, cuts},
                         {{10, 0, -1}, cuts},
                         {{10, 0, 5}, travel},
                         {{20, 0, 5}, travel},
                         {{20, 0, -1}, cuts, true}});
}

// The flags and values hold one entry for each of the three vertices, so a vertex added here needs
// an entry in both lists. The travel vertex is the one with flag 0.
std::unique_ptr<GCodeGeometry> rotaryPath()
{
    auto path = makeToolpath({{{3, 0, -4}, cuts}, {{5, 0, -4}, cuts}, {{5, 0, 6}, travel}});
    for (int32_t& code : path->vertexCodes)
        code = 1500;
    path->vertexFlags = {1, 1, 0};
    path->vertexValues = {1.0, 1.0, 1.0};
    return path;
}

// Built once, on the first call, and shared by the tests that loop over it. The cases keep no
// state: each makes its path anew and writes with the generator it is handed.
const std::vector<WriterCase>& writers()
{
    static const std::vector<WriterCase> cases = {
        {"general", [](GCodeGenerator& w,
                       ContourParam p) { return w.getGCode(generalPath().get(), p, true); }},
        {"drill",
         [](GCodeGenerator& w, ContourParam p) {
             // General, drill and thread all go through getGCode; the flag in the parameters
             // chooses between them.
             p.isDrill = true;
             auto path = makeToolpath({{{0, 0, -3}, cuts}, {{10, 0, -3}, cuts}});
             return w.getGCode(path.get(), p, true);
         }},
        {"thread",
         [](GCodeGenerator& w, ContourParam p) {
             p.isThread = true;
             auto path = makeToolpath({{{0, 0, 5}, travel},
                                       {{9, 9, 9}, travel},
                                       {{1, 0, -2}, cuts},
                                       {{2, 0, -2}, cuts}});
             return w.getGCode(path.get(), p, true);
         }},
        {"arcs",
         [](GCodeGenerator& w, ContourParam p) {
             // The path object owns the geometry and has to live until the program text is
             // returned.
             SegmentPath path;
             path.add({{0, 0, -1}, {10, 0, -1}, {10, 5, -1}}, false);
             return w.getGCodeToArc(path.geometry.get(), p, true);
         }},
        {"relief", [](GCodeGenerator& w,
                      ContourParam p) { return w.getGCodeRelief(generalPath().get(), p, true); }},
        {"rotary V relief",
         [](GCodeGenerator& w, ContourParam p) {
             auto path = generalPath();
             path->rotary.rotaryAngle = 90.0;
             return w.getGCodeRotationVRelief(path.get(), p, true);
         }},
        {"rotary V relief, turned before the start",
         [](GCodeGenerator& w, ContourParam p) {
             // This flag matters only together with a start position, where it decides whether the
             // axis turn or the move to that position comes first. Without one, both settings open
             // the same way.
             p.rotaryStartMove = true;
             auto path = generalPath();
             path->rotary.rotaryAngle = 90.0;
             return w.getGCodeRotationVRelief(path.get(), p, true);
         }},
        {"knife",
         [](GCodeGenerator& w, ContourParam p) {
             auto path = generalPath();
             // One value for each vertex, sized from the positions so that it follows any change
             // to the general path.
             path->vertexValues.assign(path->position.data.size(), 90.0);
             return w.getGCodeTangentialCut(path.get(), p, true);
         }},
        {"four-axis",
         [](GCodeGenerator& w, ContourParam p) {
             return w.getGCodeForAaxis(rotaryPath().get(), p, true, glm::AABB());
         }},
        {"segment milling",
         [](GCodeGenerator& w, ContourParam p) {
             auto path = makeToolpath({{{0, 0, -1}},
                                       {{10, 0, -1}},
                                       {{10, 0, 5}, travel},
                                       {{20, 0, 5}, travel},
                                       {{20, 0, -1}},
                                       {{25, 0, -1}}});
             return w.getGCodeNew(path.get(), p, true);
         }},
        {"segment drilling",
         [](GCodeGenerator& w, ContourParam p) {
             // Two depths in one hole, Z-2 and then Z-4, a rise in place, and a second hole 10
             // further along X.
             p.isDrill = true;
             auto path =
                 makeToolpath({{{5, 5, -2}}, {{5, 5, -4}}, {{5, 5, 5}, travel}, {{15, 5, -3}}});
             return w.getGCodeNew(path.get(), p, true);
         }},
    };
    return cases;
}

struct Heights
{
    float safe;
    float retract;
};

TEST(ToolChangeRetractFirst, EveryWriterLiftsBeforeItsFirstTravel)
{
    for (const WriterCase& writer : writers()) {
        for (bool startPosition : {false, true}) {
            // One pair has the clearance height above the retract height, the other has them
            // equal, where a single lift must serve for both.
            for (const Heights heights : {Heights{15, 5}, Heights{10, 10}}) {
                ContourParam param = millingParam();
                param.safeZ = heights.safe;
                param.startZ = heights.retract;
                param.enableStartPosition = startPosition;
                param.startX = 2.0f;
                param.startY = 3.0f;
                // A generator remembers its last tool, so one reused from an earlier case would
                // leave out the tool change this test depends on.
                GCodeGenerator fresh;
                const std::string program = writer.write(fresh, param);
                // Without a tool change in the program the check below would prove nothing, so the
                // test stops here.
                ASSERT_NE(program.find("T1 M6"), std::string::npos) << writer.name;
                // The helper returns a text describing the first breach it finds, and an empty one
                // when the program keeps the rule.
                EXPECT_EQ(brenwick::test::travelBeforeLift(program, heights.safe), "")
                    << writer.name << (startPosition ? ", from the start position" : "") << "\n"
                    << program;
            }
        }
    }
}

TEST(ToolChangeRetractFirst, TheSameToolCarriesOnFromItsKnownHeight)
{
    GCodeGenerator writer;
    const ContourParam param = millingParam();
    // The text is dropped; the call is made for the tool and height it leaves in the writer.
    writer.getGCode(generalPath().get(), param, false);
    // The second toolpath of the tool starts where the first left it: no
    // extra lift before its rapid across.
    const std::vector<std::string> second =
        brenwick::test::lines(writer.getGCode(generalPath().get(), param, true));
    // Calling front() on an empty vector is undefined, so the test must stop before it.
    ASSERT_FALSE(second.empty());
    // The general path starts at X0 Y0, so its rapid across comes first; an extra lift would stand
    // in front of it as a Z line.
    EXPECT_EQ(second.front(), "G0 X0 Y0");
}

TEST(SingleRetractLines, EqualHeightsAreWrittenOnce)
{
    for (const WriterCase& writer : writers()) {
        for (bool startPosition : {false, true}) {
            // At 0 the path's own travel at Z5 lies above both heights; at 5 it coincides with
            // them, so a third source could repeat the line.
            for (float height : {0.0f, 5.0f}) {
                ContourParam param = millingParam();
                param.safeZ = height;
                param.startZ = height;
                param.enableStartPosition = startPosition;
                GCodeGenerator fresh;
                const std::string program = writer.write(fresh, param);
                EXPECT_EQ(brenwick::test::repeatedHeightLine(program), "")
                    << writer.name << " at " << height
                    << (startPosition ? ", from the start position" : "") << "\n"
                    << program;
            }
        }
    }
}

// A start position over the toolpath's first point, or away from it: the
// opening goes there once, and the entry does not go there again. The
// writers that share the milling opening and entry.
TEST(StartPositionWrittenOnce, NoWriterRapidsToWhereTheStartLeftIt)
{
    // These must match the names in the table exactly: a writer whose name is not found here is
    // skipped without any failure.
    const std::set<std::string> sharedEntry = {"general", "drill", "thread", "arcs", "relief"};
    for (const WriterCase& writer : writers()) {
        if (!sharedEntry.count(writer.name))
            continue;
        // The paths of these writers begin at X0 Y0. So 0 is right over the first point, 7 is well
        // away, and 0.001 differs from 0 as a float but would read X0 once rounded to two
        // decimals, where comparing unrounded positions could give the same rapid twice.
        for (const float startX : {0.0f, 0.001f, 7.0f}) {
            ContourParam param = millingParam();
            param.enableStartPosition = true;
            param.startX = startX;
            param.startY = 0.0f;
            GCodeGenerator fresh;
            const std::string program = writer.write(fresh, param);
            EXPECT_EQ(brenwick::test::rapidToWhereItStands(program), "")
                << writer.name << ", start at X" << startX << "\n"
                << program;
        }
    }
}

} // namespace
