#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/BallOverCylinder.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "tests/support/fouraxis/ReportCapture.h"
#include "toolpath/fouraxis/finishing/FinishExportRoute.h"
#include "toolpath/fouraxis/finishing/FinishProgramBlocks.h"
#include "toolpath/fouraxis/finishing/FinishProgramExport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace exportRouteShapes = brenwick::test::fouraxis;
using exportRouteShapes::ReportCapture;

// A closed ring of cutting poses at radius r and height z, pointing away from
// the axis, every 10 degrees from startDegrees.
std::vector<FourAxisContours::PipelinePose> ringPath(float r, float z, float startDegrees = 0.0f)
{
    std::vector<FourAxisContours::PipelinePose> path;
    for (int k = 0; k <= 36; ++k) {
        const float a = (startDegrees + 10.0f * float(k % 36)) * Math::kRadPerDegF;
        FourAxisContours::PipelinePose pose;
        pose.position = {r * std::cos(a), r * std::sin(a), z};
        pose.toolDirection = {std::cos(a), std::sin(a), 0.0f};
        path.push_back(pose);
    }
    return path;
}

std::vector<glm::vec3> contourCircle(float r, float z)
{
    std::vector<glm::vec3> c;
    for (int k = 0; k <= 72; ++k) {
        const float a = Math::kTwoPiF * float(k % 72) / 72.0f;
        c.push_back({r * std::cos(a), r * std::sin(a), z});
    }
    return c;
}

// Pipeline coordinates equal to the planning frame: slices across z.
FourAxisContours::MdsLayerSet ringSet(int layers, float firstZ = 20.0f, float step = 1.0f)
{
    FourAxisContours::MdsLayerSet set;
    set.valid = true;
    for (int i = 0; i < layers; ++i) {
        FourAxisContours::MdsLayer layer;
        layer.layerIndex = i;
        layer.path = ringPath(23.0f, firstZ + step * float(i));
        set.layers.push_back(layer);
    }
    return set;
}

std::string exportFailure(const FourAxisContours::MdsLayerSet& set,
                          const FourAxisFinishing::FinishExportSettings& settings,
                          const ToolGeometry& tool = exportRouteShapes::sixMillimetreBall())
{
    QTemporaryDir dir;
    const std::filesystem::path path =
        std::filesystem::path(dir.path().toStdString()) / "finish_toolpath.gcode";
    const ReportCapture capture;
    FourAxisFinishing::FinishExportStats stats;
    stats.programBlocks = 12345;
    try {
        FourAxisFinishing::ExportFinishProgram(stats, set, path, tool, settings, 800.0f);
    } catch (const std::exception& e) {
        EXPECT_EQ(stats.programBlocks, 12345u);
        EXPECT_FALSE(std::filesystem::exists(path));
        return e.what();
    }
    EXPECT_TRUE(std::filesystem::exists(path));
    return "";
}

// The settings of an export whose program is proven against (and whose
// tool is placed on) the radius-20 cylinder under the rings.
FourAxisFinishing::FinishExportSettings modelledExport()
{
    FourAxisFinishing::FinishExportSettings settings;
    settings.validationMesh = exportRouteShapes::radiusTwentyCylinderMesh();
    return settings;
}

TEST(FinishExport, SettingsAndResultAreCheckedBeforeAnythingIsWritten)
{
    const FourAxisContours::MdsLayerSet set = ringSet(2);
    FourAxisContours::MdsLayerSet unfinished = set;
    unfinished.valid = false;
    EXPECT_EQ(exportFailure(unfinished, {}), "The current MDS result is not complete");
    FourAxisContours::MdsLayerSet empty = set;
    for (FourAxisContours::MdsLayer& layer : empty.layers)
        layer.path.clear();
    EXPECT_EQ(exportFailure(empty, modelledExport()),
              "The displayed result has no exportable combined MDS tool positions");
    ToolGeometry bad = exportRouteShapes::sixMillimetreBall();
    bad.tipDiameter = 8.0;
    EXPECT_EQ(exportFailure(set, {}, bad),
              "Tool tip diameter cannot be greater than shank diameter.");

    const std::string links =
        "The adjacent-layer direct-link distance and angle parameters are invalid";
    const std::string chord = "The in-layer G1 chord error must lie between 0 and 0.01 mm";
    const std::string margin = "The dynamic safety radius margin must be a finite positive number";
    struct Case
    {
        bool adaptive;
        float distance, angle;
        bool g1;
        float tolerance;
        bool dynamic;
        float clearance;
        std::string expected;
    };
    const Case cases[] = {
        {true, 2.0f, 180.0f, false, 0.0f, false, 0.0f, ""},
        {true, 2.0f, 180.5f, false, 0.0f, false, 0.0f, links},
        {true, 2.0f, 0.0f, false, 0.0f, false, 0.0f, links},
        {true, 0.0f, 15.0f, false, 0.0f, false, 0.0f, links},
        {true, std::nanf(""), 15.0f, false, 0.0f, false, 0.0f, links},
        {false, 0.0f, 720.0f, false, 0.0f, false, 0.0f, ""}, // not checked when off
        {false, 0.0f, 0.0f, true, 0.004f, false, 0.0f, ""},
        {false, 0.0f, 0.0f, true, 0.01f, false, 0.0f, chord},
        {false, 0.0f, 0.0f, true, 0.0f, false, 0.0f, chord},
        {false, 0.0f, 0.0f, false, 0.0f, false, 0.0f, ""},
        {false, 0.0f, 0.0f, false, 0.0f, true, 0.0f, margin},
        {false, 0.0f, 0.0f, false, 0.0f, true, 0.5f, ""},
    };
    for (const Case& c : cases) {
        FourAxisFinishing::FinishExportSettings settings = modelledExport();
        settings.adaptiveLayerLinks = c.adaptive;
        settings.adaptiveLinkMaxDistance = c.distance;
        settings.adaptiveLinkMaxAngle = c.angle;
        settings.g1Simplification = c.g1;
        settings.g1ChordTolerance = c.tolerance;
        settings.dynamicSafetyRadius = c.dynamic;
        settings.safetyClearance = c.clearance;
        EXPECT_EQ(exportFailure(set, settings), c.expected)
            << c.adaptive << " " << c.angle << " " << c.g1 << " " << c.tolerance;
    }
}

// Without a model nothing can bring the tool down from a tip radius off
// the part onto it: the export is refused before anything is written, and
// the planning model alone places the tool as the validation model does.
TEST(FinishWithoutModel, ExportIsRefusedOrPlacedFromThePlanningModel)
{
    const FourAxisContours::MdsLayerSet set = ringSet(2);
    EXPECT_EQ(exportFailure(set, {}), "A finishing program needs a model to place the tool.");

    FourAxisFinishing::FinishExportSettings planning;
    planning.collisionMesh = exportRouteShapes::radiusTwentyCylinderMesh();
    QTemporaryDir dir;
    const std::filesystem::path path =
        std::filesystem::path(dir.path().toStdString()) / "finish_toolpath.gcode";
    const ReportCapture capture;
    FourAxisFinishing::FinishExportStats stats;
    FourAxisFinishing::ExportFinishProgram(stats, set, path, exportRouteShapes::sixMillimetreBall(),
                                           planning, 800.0f);
    const std::vector<std::string> tips =
        capture.linesStartingWith("Finish tool tips on the part: ");
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_NE(tips[0], "Finish tool tips on the part: lowered=0; partly=0; blocked=0\n");
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find("validation: none"), std::string::npos);
}

TEST(FinishExport, SafetyExitsMeetTheCylinderAlongTheTool)
{
    ToolCollision::FinishLayerPose pose;
    pose.position = {0, 0, 7};
    pose.direction = {0, 0, 0};
    const ToolCollision::FinishLayerPose axis = FourAxisFinishing::FinishSafetyExit(pose, 50.0f);
    EXPECT_EQ(axis.position, glm::vec3(50, 0, 7));
    EXPECT_TRUE(axis.rapid);
    pose.position = {0, 10, 3};
    pose.direction = {1, 0, 0};
    EXPECT_NEAR(FourAxisFinishing::FinishSafetyExit(pose, 26.0f).position.x, 24.0f, 1e-4f);
    // Beyond the cylinder already: straight out from the axis onto it.
    pose.position = {0, 40, 3};
    EXPECT_NEAR(FourAxisFinishing::FinishSafetyExit(pose, 26.0f).position.y, 26.0f, 1e-4f);
}

struct AssembledRoute
{
    FourAxisFinishing::FinishRoute route;
    std::vector<std::string> entryLines;
};

AssembledRoute assemble(const FourAxisContours::MdsLayerSet& set,
                        const FourAxisFinishing::FinishExportSettings& settings)
{
    const ReportCapture capture;
    const FourAxisFinishing::FinishRouteLayers lists =
        FourAxisFinishing::BuildFinishLayerLists(set);
    const FourAxisFinishing::FinishRadiusInputs radii = FourAxisFinishing::FinishExportRadii(
        set, lists, settings, exportRouteShapes::sixMillimetreBall());
    AssembledRoute out;
    out.route = FourAxisFinishing::AssembleFinishRoute(
        lists, set, settings, exportRouteShapes::sixMillimetreBall(), radii);
    out.entryLines = capture.linesStartingWith("Finish layer entries: ");
    return out;
}

TEST(FinishExport, ASingleLayerIsApproachedCutAndLeft)
{
    const AssembledRoute one = assemble(ringSet(1), {});
    const std::vector<ToolCollision::FinishLayerPose>& poses = one.route.poses;
    ASSERT_EQ(poses.size(), 1u + 37u + 1u);
    // The exit on the 150 mm fallback cylinder is rapid; the way down onto
    // the ring ends in the stock the finish is still to cut, so it is fed
    // (and the ring's first pose, the same cutting pose, is not repeated).
    EXPECT_TRUE(poses[0].rapid);
    EXPECT_NEAR(poses[0].position.x, 150.0f, 1e-3f);
    EXPECT_FALSE(poses[1].rapid);
    EXPECT_TRUE(poses[1].link && poses[1].straightFeed);
    EXPECT_NEAR(poses[1].position.x, 23.0f, 1e-4f);
    EXPECT_FALSE(poses[2].rapid || poses[2].link);
    EXPECT_TRUE(poses.back().rapid);
    EXPECT_NEAR(std::hypot(poses.back().position.x, poses.back().position.y), 150.0f, 1e-3f);
    EXPECT_EQ(one.route.directLayerLinks + one.route.retractLayerLinks, 0u);
    EXPECT_EQ(one.route.retractRadiusMin + one.route.retractRadiusAvg + one.route.retractRadiusMax,
              0.0f);
    EXPECT_EQ(one.entryLines, (std::vector<std::string>{
                                  "Finish layer entries: reselected=0; candidate checks=0\n"}));
}

TEST(FinishExport, FullRetractsGoRoundTheCylinderInPiecesOfAtMost2mm)
{
    FourAxisContours::MdsLayerSet set = ringSet(2);
    set.layers[1].path = ringPath(23.0f, 21.0f, 90.0f); // enters 90 degrees further on
    // With contours for layer 0 only the short retract is not tried.
    const LayerContourMap contours = {{0, {contourCircle(20, 20)}}};
    FourAxisFinishing::FinishExportSettings settings;
    settings.layerContours = &contours;
    settings.validationMesh = exportRouteShapes::radiusTwentyCylinderMesh(); // proves the rapids
    const AssembledRoute assembled = assemble(set, settings);
    const FourAxisFinishing::FinishRoute& route = assembled.route;
    EXPECT_EQ(route.retractLayerLinks, 1u);
    EXPECT_EQ(route.directLayerLinks, 0u);
    EXPECT_FLOAT_EQ(route.retractRadiusMin, 150.0f);
    EXPECT_FLOAT_EQ(route.retractRadiusMax, 150.0f);
    EXPECT_FLOAT_EQ(route.retractRadiusAvg, 150.0f);
    std::size_t arc = 0;
    for (const ToolCollision::FinishLayerPose& pose : route.poses) {
        if (pose.rapid && pose.link) {
            ++arc;
            EXPECT_NEAR(std::hypot(pose.position.x, pose.position.y), 150.0f, 1e-3f);
            EXPECT_EQ(pose.layer, 1);
        }
    }
    EXPECT_EQ(arc, 117u); // ceil(pi/2 * 150 / 2) = 118 pieces
}

// The rings stand 3 mm off a radius-20 part in a 30 mm bar. The dynamic
// safety cylinder (the contours' reach, the tool, the clearance: 24 mm)
// would run its rapids through the bar: the approach, the full retract
// round the cylinder and the final exit stay a clearance outside it.
TEST(RetractCylinderRadius, RapidsOverTheCylinderRunOutsideTheStock)
{
    FourAxisContours::MdsLayerSet set = ringSet(2);
    set.layers[1].path = ringPath(23.0f, 21.0f, 90.0f);
    const LayerContourMap contours = {{0, {contourCircle(20, 20)}}};
    FourAxisFinishing::FinishExportSettings settings;
    settings.layerContours = &contours;
    settings.dynamicSafetyRadius = true;
    settings.safetyClearance = 1.0f;
    settings.validationMesh = exportRouteShapes::radiusTwentyCylinderMesh();
    settings.stockRadius = 30.0f;
    const AssembledRoute assembled = assemble(set, settings);
    const FourAxisFinishing::FinishRoute& route = assembled.route;
    ASSERT_EQ(route.retractLayerLinks, 1u);
    EXPECT_GE(route.retractRadiusMin, 31.0f - 1e-3f);
    const auto radius = [](const ToolCollision::FinishLayerPose& p) {
        return std::hypot(p.position.x, p.position.y);
    };
    EXPECT_GE(radius(route.poses.front()), 31.0f - 1e-3f);
    EXPECT_GE(radius(route.poses.back()), 31.0f - 1e-3f);
    std::size_t arc = 0;
    for (const ToolCollision::FinishLayerPose& pose : route.poses)
        if (pose.rapid && pose.link) {
            ++arc;
            EXPECT_GE(radius(pose), 31.0f - 1e-3f);
        }
    EXPECT_GT(arc, 0u);
    EXPECT_EQ(route.fedRetractMoves, 0u);
}

// The full retract is proven like every other rapid, against the stock
// still standing: with an allowance deeper than the 3 mm the ring stands
// off the part, the lift out of it cannot be proven and is fed; the rapids
// on the cylinder stay.
TEST(RetractCylinderRadius, FullRetractLegsNotProvenClearAreFed)
{
    FourAxisContours::MdsLayerSet set = ringSet(2);
    set.layers[1].path = ringPath(23.0f, 21.0f, 90.0f);
    const LayerContourMap contours = {{0, {contourCircle(20, 20)}}};
    for (const float allowance : {0.5f, 3.5f}) {
        FourAxisFinishing::FinishExportSettings settings;
        settings.layerContours = &contours;
        settings.validationMesh = exportRouteShapes::radiusTwentyCylinderMesh();
        settings.standingAllowance = allowance;
        const FourAxisFinishing::FinishRoute route = assemble(set, settings).route;
        std::size_t last = 0;
        while (route.poses[last + 1].layer == 0)
            ++last;
        const ToolCollision::FinishLayerPose& lift = route.poses[last + 1];
        EXPECT_EQ(lift.rapid, allowance < 3.0f) << allowance;
        EXPECT_EQ(route.fedRetractMoves, allowance < 3.0f ? 0u : 1u) << allowance;
        EXPECT_TRUE(
            std::any_of(route.poses.begin(), route.poses.end(),
                        [](const ToolCollision::FinishLayerPose& p) { return p.rapid && p.link; }));
    }
}

TEST(FinishExport, ShortRetractsLiftOnlyAsFarAsTheContoursAsk)
{
    const FourAxisContours::MdsLayerSet set = ringSet(2);
    const LayerContourMap contours = {{0, {contourCircle(20, 20)}}, {1, {contourCircle(20, 21)}}};
    FourAxisFinishing::FinishExportSettings settings;
    settings.layerContours = &contours;
    const FourAxisFinishing::FinishRoute route = assemble(set, settings).route;
    EXPECT_EQ(route.retractLayerLinks, 1u);
    // Nothing stands in the way: 1/16 of the way to the 150 mm cylinder
    // passes, and five halvings towards 0 pass as well.
    EXPECT_NEAR(route.retractRadiusMax, 23.0f + (150.0f - 23.0f) / 512.0f, 1e-3f);
    // Adaptive links with the contours alone: the layers are joined directly.
    settings.adaptiveLayerLinks = true;
    settings.adaptiveLinkMaxDistance = 2.0f;
    settings.adaptiveLinkMaxAngle = 15.0f;
    const FourAxisFinishing::FinishRoute direct = assemble(set, settings).route;
    EXPECT_EQ(direct.directLayerLinks, 1u);
    EXPECT_EQ(direct.retractLayerLinks, 0u);
}

// A layer change lifts out of the ring just finished as a rapid; what runs
// low over the next ring (the short retract's crossing) and the way down
// onto it are fed, tip on the straight line the link checks proved, and
// flagged as links so the export always proves them. The full retract keeps
// its rapids on the cylinder and feeds only its way down.
TEST(FinishExport, LayerChangesAreFedWhereTheyMeetTheNextLayersStock)
{
    const LayerContourMap both = {{0, {contourCircle(20, 20)}}, {1, {contourCircle(20, 21)}}};
    const LayerContourMap firstOnly = {{0, {contourCircle(20, 20)}}};
    struct Case
    {
        const char* name;
        const LayerContourMap* contours;
        bool shortRetract;
        float entryDegrees;
    };
    for (const Case& c :
         {Case{"short", &both, true, 0.0f}, Case{"full", &firstOnly, false, 90.0f}}) {
        FourAxisContours::MdsLayerSet set = ringSet(2);
        set.layers[1].path = ringPath(23.0f, 21.0f, c.entryDegrees);
        const glm::vec3 start = set.layers[1].path.front().position;
        FourAxisFinishing::FinishExportSettings settings;
        settings.layerContours = c.contours;
        settings.validationMesh = exportRouteShapes::radiusTwentyCylinderMesh();
        const std::vector<ToolCollision::FinishLayerPose> poses =
            assemble(set, settings).route.poses;
        std::size_t last = 0; // the ring just finished ends here
        while (poses[last + 1].layer == 0)
            ++last;
        std::size_t entry = last + 1; // the next ring's first pose
        while (glm::length(poses[entry].position - start) > 1e-3f)
            ++entry;
        ASSERT_LT(entry + 1, poses.size()) << c.name;
        EXPECT_TRUE(poses[last + 1].rapid) << c.name; // out of the finished surface
        EXPECT_FALSE(poses[entry].rapid) << c.name;
        EXPECT_TRUE(poses[entry].link && poses[entry].straightFeed) << c.name;
        EXPECT_FALSE(poses[entry + 1].rapid || poses[entry + 1].straightFeed) << c.name;
        if (c.shortRetract) {
            ASSERT_EQ(entry, last + 3) << c.name;
            EXPECT_FALSE(poses[last + 2].rapid) << c.name;
            EXPECT_TRUE(poses[last + 2].link && poses[last + 2].straightFeed) << c.name;
            EXPECT_LT(std::hypot(poses[last + 2].position.x, poses[last + 2].position.y), 30.0f);
        } else {
            for (std::size_t k = last + 1; k < entry; ++k) {
                EXPECT_TRUE(poses[k].rapid) << c.name << " " << k;
                EXPECT_GE(std::hypot(poses[k].position.x, poses[k].position.y), 23.0f) << k;
            }
        }
        // The program's blocks run the fed link straight, as they did the rapid.
        const std::vector<FourAxisFinishing::FinishBlockMove> moves =
            FourAxisFinishing::FinishBlockMoves(poses, settings);
        EXPECT_TRUE(moves[entry].straight && moves[last + 2].straight) << c.name;
        EXPECT_FALSE(moves[entry + 1].straight) << c.name;
    }
}

TEST(FinishExport, ClosedLayersAreEnteredAtTheBestCandidate)
{
    FourAxisFinishing::FinishExportSettings settings;
    settings.adaptiveLayerLinks = true;
    settings.adaptiveLinkMaxDistance = 2.0f;
    settings.adaptiveLinkMaxAngle = 15.0f;
    settings.collisionMesh = exportRouteShapes::radiusTwentyCylinderMesh();
    const LayerContourMap contours = {{0, {contourCircle(20, 20)}}, {1, {contourCircle(20, 21)}}};
    settings.layerContours = &contours;

    // Entered at its first pose: no rotation, no reselection.
    const AssembledRoute straight = assemble(ringSet(2), settings);
    EXPECT_EQ(straight.route.directLayerLinks, 1u);
    EXPECT_EQ(
        straight.entryLines,
        (std::vector<std::string>{"Finish layer entries: reselected=0; candidate checks=1\n"}));

    // The second ring starts 90 degrees on: it is rotated to start above the
    // end of the first.
    FourAxisContours::MdsLayerSet turned = ringSet(2);
    turned.layers[1].path = ringPath(23.0f, 21.0f, 90.0f);
    const AssembledRoute rotated = assemble(turned, settings);
    EXPECT_EQ(rotated.route.directLayerLinks, 1u);
    EXPECT_EQ(rotated.entryLines, (std::vector<std::string>{
                                      "Finish layer entries: reselected=1; candidate checks=1\n"}));
    const std::vector<ToolCollision::FinishLayerPose>& poses = rotated.route.poses;
    const std::size_t entry = 1 + 37; // approach, the first ring from its fed start
    ASSERT_GT(poses.size(), entry + 37);
    EXPECT_FALSE(poses[entry].rapid);
    EXPECT_NEAR(poses[entry].position.x, 23.0f, 1e-4f);
    EXPECT_NEAR(poses[entry].position.y, 0.0f, 1e-4f);
    EXPECT_EQ(poses[entry].layer, 1);
    EXPECT_EQ(poses[entry + 36].position, poses[entry].position); // still closed
}

std::string readProgram(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FinishExport, ProgramOfThreeRingsIsWrittenWithItsFigures)
{
    QTemporaryDir dir;
    const std::filesystem::path path =
        std::filesystem::path(dir.path().toStdString()) / "finish" / "finish_toolpath.gcode";
    FourAxisContours::MdsLayerSet set = ringSet(3);
    set.bridgeCandidates = 4;
    set.bridgesAccepted = 1;
    FourAxisFinishing::FinishExportSettings settings;
    settings.validationMesh = exportRouteShapes::radiusTwentyCylinderMesh();
    FourAxisFinishing::FinishExportStats stats;
    const ReportCapture capture;
    FourAxisFinishing::ExportFinishProgram(stats, set, path, exportRouteShapes::sixMillimetreBall(),
                                           settings, 800.0f);
    EXPECT_EQ(stats.exportedLayers, 3u);
    EXPECT_EQ(stats.sourceCuttingPoses, 3u * 37u); // closed rings repeat their first pose
    EXPECT_EQ(stats.retainedCuttingPoses, stats.sourceCuttingPoses);
    EXPECT_EQ(stats.retractLayerLinks, 2u);
    EXPECT_FLOAT_EQ(stats.retractRadiusMax, 150.0f);
    const std::string text = readProgram(path);
    EXPECT_NE(text.find("; Safety-cylinder fallback radius mm: 150.000 (manual)\n"),
              std::string::npos);
    EXPECT_NE(text.find("; Conservative artificial-bridge cleanup: candidates 4; accepted 1;"),
              std::string::npos);
    EXPECT_NE(text.find("T1 M6\n; Finish validation: FULL; continuous mesh sweeps\n"),
              std::string::npos);
    EXPECT_EQ(text.find(";@KSW|LAYER|index=0\nG0 "), text.find(";@KSW|LAYER|index=0\n"));
    EXPECT_EQ(capture
                  .linesStartingWith("Finish short retracts: direct=0; lowered=0; original "
                                     "fallback=0; wall=")
                  .size(),
              1u);
    // The rings stand a tip radius off the cylinder, 10 degrees apart: the
    // cuts come down onto it, short of where their chords would cut it.
    const std::vector<std::string> tips =
        capture.linesStartingWith("Finish tool tips on the part: lowered=");
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_NE(tips[0].find("; blocked=0"), std::string::npos) << tips[0];
    EXPECT_EQ(tips[0].find("partly=0;"), std::string::npos) << tips[0];
    EXPECT_EQ(capture
                  .linesStartingWith("Finish mesh sweep validation: checked " +
                                     std::to_string(stats.programBlocks) + " exported poses")
                  .size(),
              1u);
}

} // namespace
