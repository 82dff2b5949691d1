/*
 * Runs short hand-made routes through the finishing G-code export and compares the text, block
 * counts and error messages exactly. The lower-level tests turn poses into moves with
 * FinishBlockMoves, then into text with WriteFinishBlocks, optionally with a proof made of nominal
 * blocks, verdicts and check callbacks. The later tests call WriteFinishProgram on a file in a
 * temporary folder, with or without a cylinder mesh, and also look at the reported lines and at
 * whether a file remains. Poses are given in planning axes and come out as machine axes: planning
 * (x, y, z) at A = 0 is written as Y, Z, X.
 */
#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/BallOverCylinder.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "tests/support/fouraxis/ReportCapture.h"
#include "toolpath/fouraxis/finishing/ExportSweepChecks.h"
#include "toolpath/fouraxis/finishing/FinishProgramBlocks.h"
#include "toolpath/fouraxis/finishing/FinishProgramHeader.h"
#include "toolpath/fouraxis/finishing/FinishProgramWriter.h"

#include <QTemporaryDir>

#include <fmt/format.h>

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace programShapes = brenwick::test::fouraxis;
using programShapes::ReportCapture;

// A route pose whose tool points at rotary angle aDegrees: (sin A, cos A, 0).
ToolCollision::FinishLayerPose programPose(float x, float y, float z, double aDegrees, bool rapid,
                                           int layer = 0)
{
    // The direction carries the angle only up to whole turns: 400 degrees gives the same vector as
    // 40, so code that needs a growing A must rebuild it from neighbouring poses. The position is
    // not rotated here; a caller that wants the tool over a point at angle A has to place x and y
    // itself.
    const double a = aDegrees * Math::kPi / 180.0;
    ToolCollision::FinishLayerPose pose;
    pose.position = {x, y, z};
    pose.direction = {float(std::sin(a)), float(std::cos(a)), 0.0f};
    pose.rapid = rapid;
    pose.layer = layer;
    return pose;
}

// Plans the moves with the same settings that are passed to the writer, then lets the writer
// append its blocks to an empty string. The feed is fixed at 800, which is where F800.00000 in the
// expected texts comes from. Without a proof no verdicts are consumed, and the tally is copied out
// only when the caller asks for it.
std::string blocksOf(const std::vector<ToolCollision::FinishLayerPose>& route,
                     const FourAxisFinishing::FinishExportSettings& settings = {},
                     const FourAxisFinishing::FinishProgramProof* proof = nullptr,
                     FourAxisFinishing::FinishBlockTally* tally = nullptr)
{
    std::string text;
    const FourAxisFinishing::FinishBlockTally counted = FourAxisFinishing::WriteFinishBlocks(
        text, route, FourAxisFinishing::FinishBlockMoves(route, settings),
        programShapes::sixMillimetreBall(), 800.0f, settings, proof);
    if (tally)
        *tally = counted;
    return text;
}

std::string readAll(const std::filesystem::path& path)
{
    // Binary mode keeps line endings as they are on disk, so the text can be compared with "\n" on
    // each platform. A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FinishProgram, BlocksWriteOnlyChangedWordsAndTheFeedOnce)
{
    // Nine poses give seven blocks. The repeated pose and the change from rapid to cutting at the
    // same place alter no coordinate, so neither writes a line; the G1 appears with the next real
    // motion. The feed stays in force across the G0 in between, so the later G1 lines carry no F.
    // At the end the tool sits on the rotary axis, where turning A leaves Y and Z at zero and only
    // the A word changes.
    const std::vector<ToolCollision::FinishLayerPose> route = {
        programPose(0, 25, 10, 0, true),  programPose(0, 25, 10, 0, true), // a repeat
        programPose(0, 25, 10, 0, false),                                  // same place, cutting
        programPose(0, 22, 10, 0, false), programPose(0, 22, 12, 0, false),
        programPose(0, 30, 12, 0, true),  programPose(0, 22, 12, 0, false),
        programPose(0, 0, 12, 0, false),  programPose(0, 0, 12, 1, false), // on the axis: A only
    };
    FourAxisFinishing::FinishBlockTally tally;
    EXPECT_EQ(blocksOf(route, {}, nullptr, &tally), ";@KSW|LAYER|index=0\n"
                                                    "G0 X10.00000 Y0.00000 Z25.00000 A0.00000\n"
                                                    "G1 Z22.00000 F800.00000\n"
                                                    "G1 X12.00000\n"
                                                    "G0 Z30.00000\n"
                                                    "G1 Z22.00000\n"
                                                    "G1 Z0.00000\n"
                                                    "G1 A1.00000\n"
                                                    "M30\n");
    // Counts the G0 and G1 lines alone: the layer comment and M30 are not blocks.
    EXPECT_EQ(tally.blocks, 7u);
    EXPECT_EQ(tally.verdicts, 0u);
}

TEST(FinishProgram, TheLayerLineComesBeforeTheRetractIntoTheNewLayer)
{
    // Layer 1 begins with a rapid from Z22 to Z40. Its comment line has to stand before that
    // retract, not before the first cut of the layer, so the lifting move already belongs to the
    // new layer. The layer line does not reset the modal state either: the G1 at the end repeats
    // neither X nor F.
    const std::vector<ToolCollision::FinishLayerPose> route = {
        programPose(0, 22, 10, 0, false, 0), programPose(0, 22, 11, 0, false, 0),
        programPose(0, 40, 11, 0, true, 1),  programPose(0, 40, 12, 0, true, 1),
        programPose(0, 22, 12, 0, false, 1),
    };
    EXPECT_EQ(blocksOf(route), ";@KSW|LAYER|index=0\n"
                               "G1 X10.00000 Y0.00000 Z22.00000 A0.00000 F800.00000\n"
                               "G1 X11.00000\n"
                               ";@KSW|LAYER|index=1\n"
                               "G0 Z40.00000\n"
                               "G0 X12.00000\n"
                               "G1 Z22.00000\n"
                               "M30\n");
}

TEST(FinishProgram, TurningMovesAreSplitByTurnAndChord)
{
    // A pose turning 9 degrees in place at 50 mm from the axis.
    const ToolCollision::FinishLayerPose from = programPose(0, 50, 10, 0, false);
    // One combination of move type and settings, with the number of blocks the 9 degree turn must
    // be cut into.
    struct Case
    {
        bool rapid, fast, g1;
        std::int64_t blocks;
    };
    // The limit of 2 degrees per block asks for 9 / 2 = 4.5, so 5 blocks. At 50 mm a 1.8 degree
    // step leaves a chord error of 50 * (1 - cos 0.9) = 0.0062 mm, within the usual 0.01 mm.
    // Cutting moves under FAST validation or G1 simplification get a sixth block, which brings the
    // error down to about 0.0043 mm. Rapids stay at 5 in both modes.
    for (const Case& c :
         {Case{false, true, false, 6}, Case{true, true, false, 5}, Case{false, false, false, 5},
          Case{false, false, true, 6}, Case{true, false, true, 5}}) {
        FourAxisFinishing::FinishExportSettings settings;
        settings.fastValidation = c.fast;
        settings.g1Simplification = c.g1;
        ToolCollision::FinishLayerPose to = programPose(0, 50, 10, 9, c.rapid);
        EXPECT_EQ(FourAxisFinishing::FinishBlockCount(from, to, settings), c.blocks)
            << c.rapid << c.fast << c.g1;
        const std::vector<FourAxisFinishing::FinishBlockMove> moves =
            FourAxisFinishing::FinishBlockMoves({from, to}, settings);
        // There is one move per pose, the first pose included; it has no predecessor and so counts
        // as a single block. The assertion must stop the test here because moves[1] is indexed
        // below.
        ASSERT_EQ(moves.size(), 2u);
        EXPECT_EQ(moves[0].blocks, 1);
        EXPECT_EQ(moves[1].blocks, c.blocks);
        // The last block of the move lands on the pose itself.
        const glm::dvec4 end = FourAxisFinishing::FinishBlockPosition(
            programShapes::sixMillimetreBall(), moves[1], 1.0);
        // The fourth component is A in degrees, and the argument 1.0 above asks for the end of the
        // move. The small tolerance is needed because the angle has passed through a float
        // direction vector.
        EXPECT_NEAR(end.w, 9.0, 1e-5);
    }
    // No turn and no travel: one block.
    EXPECT_EQ(FourAxisFinishing::FinishBlockCount(from, from, {}), 1);
}

TEST(FinishProgram, TheProgramsAStaysContinuousPastAFullTurn)
{
    // 41 poses from 0 to 400 degrees in steps of 10, all on the rotary axis so that nothing but A
    // changes. The last direction equals that of 40 degrees, yet the program has to say 400:
    // jumping back to 40 would unwind the workpiece by a full turn.
    std::vector<ToolCollision::FinishLayerPose> route;
    for (int k = 0; k <= 40; ++k)
        route.push_back(programPose(0, 0, 5, 10.0 * k, false));
    const std::vector<FourAxisFinishing::FinishBlockMove> moves =
        FourAxisFinishing::FinishBlockMoves(route, {});
    EXPECT_NEAR(FourAxisFinishing::FinishBlockPosition(programShapes::sixMillimetreBall(),
                                                       moves.back(), 1.0)
                    .w,
                400.0, 1e-5);
}

TEST(FinishProgram, RouteThatCannotBeWrittenIsRefused)
{
    std::vector<ToolCollision::FinishLayerPose> route = {programPose(0, 25, 10, 0, true),
                                                         programPose(0, 25, 10, 0, false)};
    // Two kinds of bad coordinate are refused: one that is not a number, and below one that is
    // finite but far too large. The message gives the zero-based index of the pose, here 1, so the
    // faulty spot in the route can be found.
    route[1].position.x = std::nanf("");
    EXPECT_THROW(FourAxisFinishing::FinishBlockMoves(route, {}), std::runtime_error);
    route[1].position.x = 2e9f;
    try {
        FourAxisFinishing::FinishBlockMoves(route, {});
        // Without this line the test would pass silently if no exception came, since the message
        // is compared only inside the handler.
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "The finishing route has a pose that cannot be written as machine "
                               "blocks: route pose 1");
    }
}

// The checks of a test: no pose collides; refined moves are clear or not.
FourAxisFinishing::FinishBlockChecks fixedChecks(bool movesClear)
{
    // The callbacks ignore their arguments, so a test decides the outcome of refinement without
    // any mesh. The flag is captured by value because the callbacks outlive this call.
    FourAxisFinishing::FinishBlockChecks checks;
    checks.poseCollides = [](const glm::dvec4&) { return false; };
    checks.moveClear = [movesClear](const glm::dvec4&, const glm::dvec4&, bool) {
        return movesClear;
    };
    return checks;
}

// A two-pose route with matching nominal blocks and one verdict for each: the first block is
// proven, the second, 100 mm along X, is not. Tests change a copy of this consistent state in one
// place to provoke one particular failure.
struct ProvenRoute
{
    ProvenRoute()
        : route{programPose(0, 22, 0, 0, false, 3), programPose(0, 22, 100, 0, false, 3)},
          nominal(FourAxisFinishing::BuildFinishNominalBlocks(
              route, FourAxisFinishing::FinishBlockMoves(route, {}),
              programShapes::sixMillimetreBall())),
          verdicts{FourAxisFinishing::kProvenContinuous, FourAxisFinishing::kNotProven}
    {
    }
    // Passes the current nominal blocks and verdicts, so changes a test makes to the public
    // members after construction take effect. The route is planned again inside blocksOf with
    // default settings, the same ones the constructor used; different settings could split the
    // moves differently and no longer match the nominal blocks.
    std::string write(const FourAxisFinishing::FinishBlockChecks& checks,
                      FourAxisFinishing::FinishBlockTally* tally = nullptr) const
    {
        const FourAxisFinishing::FinishProgramProof proof{nominal, verdicts, checks};
        return blocksOf(route, {}, &proof, tally);
    }
    // Has to stay declared before nominal: members are initialised in declaration order, and the
    // initialiser of nominal reads the route.
    std::vector<ToolCollision::FinishLayerPose> route;
    FourAxisFinishing::FinishNominalBlocks nominal;
    // Parallel to nominal.targets, one entry per nominal block in output order.
    std::vector<std::uint8_t> verdicts;
};

// Returns the exception text, or a fixed phrase if the write succeeds, so that a plain string
// comparison covers both outcomes and a mismatch prints what really happened. Exceptions of other
// types pass through and fail the test.
std::string failureOf(const ProvenRoute& proven, const FourAxisFinishing::FinishBlockChecks& checks)
{
    try {
        proven.write(checks);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no exception";
}

TEST(FinishProgram, UnprovenBlocksAreSplitInHalvesUntilProvenOrDepth16)
{
    const ProvenRoute proven;
    // Guards the premise of the cases below: one nominal block for the start and one for the 100
    // mm move.
    ASSERT_EQ(proven.nominal.targets.size(), 2u);
    FourAxisFinishing::FinishBlockTally tally;
    // The second block is unproven, so it is cut at X50 and both halves are accepted by the
    // callback. That makes three written blocks and one refinement, while the verdict count stays
    // at two because halves are judged by the callback and use up no verdict.
    EXPECT_EQ(proven.write(fixedChecks(true), &tally),
              ";@KSW|LAYER|index=3\n"
              "G1 X0.00000 Y0.00000 Z22.00000 A0.00000 F800.00000\n"
              "G1 X50.00000\n"
              "G1 X100.00000\n"
              "M30\n");
    EXPECT_EQ(tally.blocks, 3u);
    EXPECT_EQ(tally.refinements, 1u);
    EXPECT_EQ(tally.verdicts, 2u);

    // Never proven: the halves go down to depth 16, 100 / 2^16 mm from the start.
    EXPECT_EQ(failureOf(proven, fixedChecks(false)),
              "Finishing mesh sweep re-check failed: layer 3, output move 1, G1 X0.00153 Y0.00000 "
              "Z22.00000 A0.00000, start 0.00000,0.00000,22.00000,0.00000, subdivision depth=16, "
              "continuous check=0, end collision=0");

    // A first block that is not proven cannot be split.
    ProvenRoute first;
    // The callback would accept any motion here, but a first block has no start point to sweep
    // from or to halve. It fails at depth 0, and the message shows zeros as its start.
    first.verdicts[0] = FourAxisFinishing::kNotProven;
    EXPECT_EQ(failureOf(first, fixedChecks(true)),
              "Finishing mesh sweep re-check failed: layer 3, output move 0, G1 X0.00000 Y0.00000 "
              "Z22.00000 A0.00000, start 0.00000,0.00000,0.00000,0.00000, subdivision depth=0, "
              "continuous check=0, end collision=0");
}

TEST(FinishProgram, VerdictsThatDoNotMatchTheWrittenBlocksFail)
{
    const std::string mismatch =
        "The finishing parallel re-check motion differs from the exported motion";
    ProvenRoute moved;
    // A difference of a thousandth is enough to be caught. A verdict holds for exactly the motion
    // it was computed on, so the writer must not apply it to a block that ends elsewhere.
    moved.nominal.targets[1].x += 0.001;
    EXPECT_EQ(failureOf(moved, fixedChecks(true)), mismatch);
    ProvenRoute shortVerdicts;
    // Leaves two blocks to write but one verdict, so the second block finds none to consume. This
    // is reported as a mismatch and not treated as unproven, which would only cause a split.
    shortVerdicts.verdicts.pop_back();
    EXPECT_EQ(failureOf(shortVerdicts, fixedChecks(true)), mismatch);
    ProvenRoute extra;
    // Here both lists grow together and the first two entries still fit, so each block is written
    // without complaint. The surplus shows up only when the writer compares, at the end, how many
    // verdicts it has used.
    extra.nominal.targets.push_back(extra.nominal.targets.back());
    extra.verdicts.push_back(FourAxisFinishing::kProvenContinuous);
    EXPECT_EQ(failureOf(extra, fixedChecks(true)),
              "The finishing parallel re-check results were not fully consumed");
}

TEST(FinishProgram, HeaderNamesTheToolOfEveryKind)
{
    // Tool dimensions to put in, and the tail of the tool line that must come out.
    struct Case
    {
        std::int32_t kind;
        double tip, shank, halfAngle;
        const char* line;
    };
    // The derived values follow from the kind. Ball kinds 1 and 2 get a corner radius of half the
    // tip diameter, for example 2 / 2 = 1; flat kinds get 0. The full angle is twice the half
    // angle, 10 giving 20, and diameter repeats the shank, not the tip. A kind outside the known
    // ones is labelled Unknown and still produces a complete line.
    const Case cases[] = {
        {0, 6, 6, 0,
         "|type=Flat End|handlediameter=6.000|sticklength=30.000|shoulderlength=30.000|"
         "flutelength=30.000|diameter=6.000|tipdiameter=6.000|cornerradius=0.000|angle=0.000|"
         "halfAngle=0.000\n"},
        {1, 6, 6, 0,
         "|type=Ball End|handlediameter=6.000|sticklength=30.000|shoulderlength=30.000|"
         "flutelength=30.000|diameter=6.000|tipdiameter=6.000|cornerradius=3.000|angle=0.000|"
         "halfAngle=0.000\n"},
        {2, 2, 6, 10,
         "|type=Tapered Ball End|handlediameter=6.000|sticklength=30.000|shoulderlength=30.000|"
         "flutelength=30.000|diameter=6.000|tipdiameter=2.000|cornerradius=1.000|angle=20.000|"
         "halfAngle=10.000\n"},
        {3, 0.5, 6, 15,
         "|type=Tapered Flat End|handlediameter=6.000|sticklength=30.000|shoulderlength=30.000|"
         "flutelength=30.000|diameter=6.000|tipdiameter=0.500|cornerradius=0.000|angle=30.000|"
         "halfAngle=15.000\n"},
        {7, 6, 6, 0,
         "|type=Unknown|handlediameter=6.000|sticklength=30.000|shoulderlength=30.000|"
         "flutelength=30.000|diameter=6.000|tipdiameter=6.000|cornerradius=0.000|angle=0.000|"
         "halfAngle=0.000\n"},
    };
    for (const Case& c : cases) {
        // Starts from the common test tool so that fields not set below, such as the 30 mm length,
        // are the same in each case.
        ToolGeometry tool = programShapes::sixMillimetreBall();
        tool.kind = c.kind;
        tool.tipDiameter = c.tip;
        tool.shankDiameter = c.shank;
        tool.taperHalfAngle = c.halfAngle;
        const std::string header = FourAxisFinishing::FinishProgramHeader({}, tool, {});
        const std::string toolLine =
            std::string(";@KSW|TOOL|number=1|id=closed_mds_fine|name=Closed MDS Fine") + c.line;
        // Searching for one joined string checks the order as well as the content: tool length,
        // tool line, then the unit, distance and feed modes, then the tool change, with nothing in
        // between.
        EXPECT_NE(header.find("; Tool length mm: 30.000\n" + toolLine + "G21\nG90\nG94\nT1 M6\n"),
                  std::string::npos)
            << header;
    }
}

TEST(FinishProgram, HeaderReportsTheRouteAndTheValidationThatRan)
{
    FourAxisFinishing::FinishExportSettings settings;
    settings.dynamicSafetyRadius = true;
    settings.safetyClearance = 1.0f;
    settings.adaptiveLayerLinks = true;
    settings.adaptiveLinkMaxDistance = 2.0f;
    settings.adaptiveLinkMaxAngle = 15.0f;
    settings.g1Simplification = true;
    FourAxisFinishing::FinishProgramReport report;
    report.fallbackRadius = 31.25f;
    report.retractRadiusMin = 25.0f;
    report.retractRadiusAvg = 27.5f;
    report.retractRadiusMax = 30.0f;
    report.sourceCuttingPoses = 900;
    report.retainedCuttingPoses = 400;
    report.directLayerLinks = 11;
    report.retractLayerLinks = 4;
    report.reselectedEntries = 3;
    // Filled by position: direct, lowered, original fallback. They add up to the 4 retract links
    // above, since each retract ends up in one of the three groups.
    report.shortenedRetracts = {1, 2, 1};
    // Also by position: candidates, accepted, then skipped for short, clearance and direction. The
    // numbers are consistent, 2 + 1 + 2 + 1 = 6. Reordering the fields of this type would put
    // values under the wrong label in the expected text.
    report.bridges = {6, 2, 1, 2, 1};
    const std::string header = FourAxisFinishing::FinishProgramHeader(
        settings, programShapes::sixMillimetreBall(), report);
    // Compares everything ahead of the tool line, whose own content is covered by the test of the
    // tool kinds.
    EXPECT_EQ(header.substr(0, header.find(";@KSW|TOOL")),
              "; Closed-MDS simultaneous four-axis toolpath (X axis, Z up)\n"
              "; Connection mode: safe_retract\n"
              "; XYZ = Rx(A) * (planning Z, planning X, planning Y).\n"
              "; A rotates the workpiece about +X; tool shank points +Z.\n"
              "; XYZ are tool-center positions; rotary center is Y=Z=0.\n"
              "; Safety-cylinder fallback radius mm: 31.250 (automatic envelope)\n"
              "; Dynamic safety radius: enabled; clearance mm: 1.000; assembly min/avg/max mm "
              "(before shortening): 25.000/27.500/30.000\n"
              "; Adaptive adjacent-layer direct links: enabled; maximum distance mm: 2.000; "
              "maximum angle deg: 15.000\n"
              "; In-layer finish G1 simplification: enabled; chord tolerance mm: 0.004; "
              "retained/source cutting poses: 400/900\n"
              "; Direct adjacent-layer links: 11; retract layer links before shortening: 4\n"
              "; Reselected closed-layer entries: 3\n"
              "; Shortened retracts: direct=1; lowered=2; original fallback=1\n"
              "; Conservative artificial-bridge cleanup: candidates 6; accepted 2; skipped short "
              "1; skipped clearance 2; skipped direction 1\n"
              "; Calibrate axis signs, rotary zero and fixture offsets before machining.\n"
              "; Tool length mm: 30.000\n");
    // With default settings and an empty report the fallback radius is labelled manual, not
    // automatic envelope, and the dynamic radius line says disabled.
    EXPECT_NE(FourAxisFinishing::FinishProgramHeader({}, programShapes::sixMillimetreBall(), {})
                  .find("; Safety-cylinder fallback radius mm: 150.000 (manual)\n"
                        "; Dynamic safety radius: disabled;"),
              std::string::npos);

    const std::string rest = "; Four-axis workpiece-line tolerance: 0.01 mm; maximum block turn: "
                             "2 deg\n; Modal output: unchanged X/Y/Z/A coordinates and repeated "
                             "feed are omitted\n";
    FourAxisFinishing::FinishExportSettings fast;
    fast.fastValidation = true;
    // The second argument tells whether there is a collision model. With one, the wording depends
    // on the mode, and the FAST text states that clearance of the whole path is not proved.
    EXPECT_EQ(FourAxisFinishing::FinishValidationHeader({}, true),
              "; Finish validation: FULL; continuous mesh sweeps\n" + rest);
    EXPECT_EQ(FourAxisFinishing::FinishValidationHeader(fast, true),
              "; Finish validation: FAST; slice body, sampled links, continuous shortened "
              "transfers; whole-path clearance not proved\n" +
                  rest);
    // Without a model neither mode may claim a check, so both must give the same line.
    for (const bool isFast : {false, true}) {
        FourAxisFinishing::FinishExportSettings mode;
        mode.fastValidation = isFast;
        EXPECT_EQ(FourAxisFinishing::FinishValidationHeader(mode, false),
                  "; Finish validation: none (no collision model)\n" + rest);
    }
}

// Approach, plunge, a ring 3 mm off the cylinder every 10 degrees, retract.
std::vector<ToolCollision::FinishLayerPose> ringRoute(float radius)
{
    std::vector<ToolCollision::FinishLayerPose> route = {programPose(0, 40, 30, 0, true),
                                                         programPose(0, radius, 30, 0, true)};
    // x and y turn together with A, so in machine axes Y stays 0 and Z stays at the radius while
    // the workpiece rotates underneath. Both ends of the loop are included: k = 0 repeats the end
    // of the plunge and k = 36 closes the ring at A = 360. With the three rapids the route has 40
    // poses.
    for (int k = 0; k <= 36; ++k) {
        const double a = 10.0 * k * Math::kPi / 180.0;
        route.push_back(programPose(radius * float(std::sin(a)), radius * float(std::cos(a)), 30,
                                    10.0 * k, false));
    }
    route.push_back(programPose(0, 40, 30, 360, true));
    return route;
}

// What one export leaves behind: the file text, the returned block count and the reported lines in
// order, each with its stream.
struct ProgramRun
{
    std::string text;
    std::uint64_t blocks = 0;
    std::vector<std::pair<FourAxis::ReportStream, std::string>> lines;
};

ProgramRun runProgram(const std::vector<ToolCollision::FinishLayerPose>& route,
                      const FourAxisFinishing::FinishExportSettings& settings)
{
    QTemporaryDir dir;
    // The "finish" subfolder is not created here, so the writer has to make it before it opens the
    // file.
    const std::filesystem::path path =
        std::filesystem::path(dir.path().toStdString()) / "finish" / "finish_toolpath.gcode";
    // Has to exist before the export starts, or lines reported during it would be missed.
    const ReportCapture capture;
    ProgramRun run;
    run.blocks = FourAxisFinishing::WriteFinishProgram(
        route, path, programShapes::sixMillimetreBall(), 800.0f, settings, {});
    // The file must be read before this function returns, because the temporary folder is deleted
    // with dir.
    run.text = readAll(path);
    run.lines = capture.lines();
    return run;
}

// Runs an export that may fail and returns its message. Whether the file exists is checked while
// the temporary folder is still alive; afterwards it would be gone in any case.
std::string programFailure(const std::vector<ToolCollision::FinishLayerPose>& route,
                           const FourAxisFinishing::FinishExportSettings& settings, bool& fileLeft)
{
    QTemporaryDir dir;
    const std::filesystem::path path =
        std::filesystem::path(dir.path().toStdString()) / "finish_toolpath.gcode";
    std::string message = "no exception";
    const ReportCapture capture;
    try {
        FourAxisFinishing::WriteFinishProgram(route, path, programShapes::sixMillimetreBall(),
                                              800.0f, settings, {});
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
    fileLeft = std::filesystem::exists(path);
    return message;
}

TEST(FinishProgram, ProgramIsProvenAgainstTheModelInEitherModeAndNamesIt)
{
    const std::vector<ToolCollision::FinishLayerPose> route = ringRoute(23.0f);
    // One validation setup. The summary is a format pattern that takes the block count, or null
    // where no checks run and so no summary is expected.
    struct Case
    {
        bool fast;
        bool mesh;
        const char* validation;
        const char* summary;
    };
    const Case cases[] = {
        {false, true, "; Finish validation: FULL;",
         "Finish mesh sweep validation: checked {} exported poses (including rapids), refined 0 "
         "rotary blocks; no detected mesh collision\n"},
        {true, true, "; Finish validation: FAST;",
         "Finish FAST validation (continuous shortened transfers, sampled body): processed {} "
         "exported poses (including rapids), refined 0 rotary blocks; no sampled collision "
         "detected\n"},
        {false, false, "; Finish validation: none (no collision model)\n", nullptr},
    };
    // Filled by the last case, the one without a mesh, and compared after the loop with a proven
    // program.
    std::string unproven;
    for (const Case& c : cases) {
        FourAxisFinishing::FinishExportSettings settings;
        settings.fastValidation = c.fast;
        if (c.mesh)
            settings.validationMesh = programShapes::radiusTwentyCylinderMesh();
        const ProgramRun run = runProgram(route, settings);
        EXPECT_NE(run.text.find(std::string("T1 M6\n") + c.validation), std::string::npos)
            << run.text;
        EXPECT_EQ(run.text.compare(run.text.size() - 4, 4, "M30\n"), 0);
        // 2 rapids (the first ring pose is where the plunge ends: no line),
        // 36 turns of 10 degrees and 4 mm of chord (6 blocks each, 8 at
        // FAST's tighter tolerance), the retract.
        EXPECT_EQ(run.blocks, 2u + 36u * (c.fast ? 8u : 6u) + 1u);
        std::vector<std::string> texts;
        for (const auto& line : run.lines) {
            EXPECT_EQ(line.first, FourAxis::ReportStream::Error);
            texts.push_back(line.second);
        }
        // Gives the first reported line with this prefix, or an empty string if there is none.
        // Being the first match, it can also be used to check order.
        const auto has = [&texts](const std::string& prefix) {
            for (const std::string& t : texts)
                if (t.compare(0, prefix.size(), prefix) == 0)
                    return t;
            return std::string();
        };
        EXPECT_FALSE(has("Finish export timing: simplify=").empty());
        // The coverage line must be present when FAST runs against a mesh, and absent in the other
        // two cases.
        EXPECT_EQ(has("Finish FAST coverage: ").empty(), !(c.fast && c.mesh));
        if (c.summary) {
            // The first line starting with "Finish " has to be the sweep check line, which means
            // it is reported ahead of the timing line and the summary.
            EXPECT_EQ(has("Finish ").find("Finish export sweep checks: "), 0u);
            const std::string summary =
                has(c.fast ? "Finish FAST validation" : "Finish mesh sweep");
            EXPECT_EQ(summary, fmt::format(c.summary, run.blocks));
        } else {
            EXPECT_TRUE(has("Finish mesh sweep").empty());
            EXPECT_TRUE(has("Finish export sweep checks").empty());
            unproven = run.text;
        }
    }
    // The same program text whatever the validation: only the header line differs.
    FourAxisFinishing::FinishExportSettings full;
    full.validationMesh = programShapes::radiusTwentyCylinderMesh();
    std::string proven = runProgram(route, full).text;
    const std::string fullLine = "; Finish validation: FULL; continuous mesh sweeps\n";
    // Swaps the one line that may differ. If the FULL line were not in the text, find would return
    // npos and replace would throw, which fails the test too.
    proven.replace(proven.find(fullLine), fullLine.size(),
                   "; Finish validation: none (no collision model)\n");
    EXPECT_EQ(proven, unproven);
}

TEST(FinishProgram, ProgramTextIsTheSameAtOneAndFourThreads)
{
    // The thread count is global to the process, so it is saved here and restored at the end for
    // the tests that run later. The check in the loop is an EXPECT, which lets the test go on to
    // that restore after a mismatch.
    const int threads = omp_get_max_threads();
    for (const bool fast : {false, true}) {
        FourAxisFinishing::FinishExportSettings settings;
        settings.fastValidation = fast;
        settings.collisionMesh = programShapes::radiusTwentyCylinderMesh();
        omp_set_num_threads(1);
        const std::string one = runProgram(ringRoute(23.0f), settings).text;
        omp_set_num_threads(4);
        EXPECT_EQ(runProgram(ringRoute(23.0f), settings).text, one) << fast;
    }
    omp_set_num_threads(threads);
}

TEST(FinishProgram, GougingProgramsFailAndLeaveNoFile)
{
    FourAxisFinishing::FinishExportSettings settings;
    settings.validationMesh = programShapes::radiusTwentyCylinderMesh();
    bool fileLeft = true;
    // A plunge 0.5 mm into the cylinder: the pre-check finds the colliding end.
    const std::string plunge = programFailure(ringRoute(19.5f), settings, fileLeft);
    // Looks at the beginning of the message only and stops after the end Z, leaving the end angle
    // open. Move 1 is the rapid from Z40 down to Z19.5, so the error comes before the ring is
    // reached.
    EXPECT_EQ(plunge.rfind("Finishing export end-point collision: layer 0, nominal move 1, start "
                           "30.00000,0.00000,40.00000,0.00000, end 30.00000,0.00000,19.50000,",
                           0),
              0u)
        << plunge;
    EXPECT_FALSE(fileLeft);

    // A rapid along the axis through the part, both ends clear: the block is
    // split and its midpoint collides.
    const std::vector<ToolCollision::FinishLayerPose> through = {programPose(0, 15, -10, 0, true),
                                                                 programPose(0, 15, 70, 0, true)};
    // The midpoint of X-10 and X70 is X30, which is the end point in the message. A colliding
    // midpoint stops the splitting at once, at depth 1, and does not go on to depth 16 as an
    // unproven but collision-free block would. FAST must find it as well.
    for (const bool fast : {false, true}) {
        settings.fastValidation = fast;
        EXPECT_EQ(programFailure(through, settings, fileLeft),
                  "Finishing mesh sweep re-check failed: layer 0, output move 1, G0 X30.00000 "
                  "Y0.00000 Z15.00000 A0.00000, start -10.00000,0.00000,15.00000,0.00000, "
                  "subdivision depth=1, continuous check=0, end collision=1")
            << fast;
        EXPECT_FALSE(fileLeft);
    }
    // Unproven, the same route is written.
    EXPECT_EQ(programFailure(through, {}, fileLeft), "no exception");
    EXPECT_TRUE(fileLeft);
}

TEST(FinishProgram, FileThatCannotBeWrittenFailsBeforeAnyCheck)
{
    QTemporaryDir dir;
    const std::filesystem::path folder(dir.path().toStdString());
    FourAxisFinishing::FinishExportSettings settings;
    settings.validationMesh = programShapes::radiusTwentyCylinderMesh();
    const ReportCapture capture;
    try {
        // The target path is the folder itself, which cannot be opened as a file. The route is the
        // one that plunges into the cylinder, so getting the write error instead of the collision
        // error shows that the file is tried first.
        FourAxisFinishing::WriteFinishProgram(
            ringRoute(19.5f), folder, programShapes::sixMillimetreBall(), 800.0f, settings, {});
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot write the G-code: " + folder.string());
    }
    // No line was reported, so neither the checks nor the timing output had started.
    EXPECT_TRUE(capture.lines().empty());
    // A feed that is not a number is refused even though the route and path are usable, and no
    // file may be left behind.
    EXPECT_THROW(FourAxisFinishing::WriteFinishProgram(ringRoute(23.0f), folder / "p.gcode",
                                                       programShapes::sixMillimetreBall(),
                                                       std::nanf(""), {}, {}),
                 std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(folder / "p.gcode"));
}

} // namespace
