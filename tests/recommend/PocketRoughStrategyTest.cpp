// The pocket roughing's three tool roles: the main tool's checks, depth and
// corner before the engine, its narrowing to the diameters that fit, the
// small-hole tool's checks and labels, and the top-clearance cutter by
// fixed rules.
#include "tests/recommend/FrontEndRoad.h"

#include "recommend/ToolRecommendationAPI.h"
#include "recommend/strategies/Feature3DToolStrategy.h"
#include "recommend/strategies/PocketRoughToolStrategy.h"

#include "toolpath/heightmap/pocket/PocketRoughSmallHoleMetrics.h"

#include "tests/support/shapes/DrawingRings.h"
#include "tests/support/shapes/WallMeshes.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <string>

namespace {

using frontendroad::FeatureStrategies;
using frontendroad::FrontEndProject;
using strategytest::cutter;
using strategytest::group;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// An analysis that found every hole classified and nothing else.
PocketRoughToolRecommendationBuildResult cleanAnalysis()
{
    // The starting point for the failure cases: it passes the first two checks, and each test then
    // adds or spoils just what it is about.
    PocketRoughToolRecommendationBuildResult a;
    a.analyzed = true;
    a.holeSetsConsistent = true;
    return a;
}

// Flat surfaces 2.5 below the stock top, of no height themselves.
PocketRoughToolRecommendationBuildResult sunkenFloor()
{
    // With a maxDepth of 0 the surfaces give no depth of their own, so the depth has to come from
    // their distance below the stock top at 0, here 0 - (-2.5) = 2.5.
    PocketRoughToolRecommendationBuildResult a = cleanAnalysis();
    a.processingDepthMetric.processingFacesFound = true;
    a.processingDepthMetric.depthRangeFound = true;
    a.processingDepthMetric.maxDepth = 0.0;
    a.processingDepthMetric.minZ = -2.5;
    a.processingDepthMetric.maxZ = -2.5;
    return a;
}

// Small holes the main tool cannot reach, all measured.
PocketRoughToolRecommendationBuildResult smallHoles(double fit)
{
    // Passes every check of the small-hole tool, so a test can break one field at a time. The hole
    // is 0.001 wider than the cutter that fits: a fit of 2.999 stands for a 3 mm hole.
    PocketRoughToolRecommendationBuildResult a = cleanAnalysis();
    a.hasSmallHoles = true;
    a.smallHoleRequirement.hasSmallHoles = true;
    a.smallHoleSizeValid = true;
    a.minimumSmallHoleSize = fit + 0.001;
    a.smallHoleDepthValid = true;
    a.smallHoleMachiningDepth = 3.0;
    a.smallHoleRequirement.fitMetric.valid = true;
    a.smallHoleRequirement.fitMetric.recommendedDiameter = fit;
    return a;
}

// The list must not be empty. The chosen tool is also left among the alternatives, so whatever
// reads the result has to cope with the same tool appearing twice.
RecommendedToolResult resultOf(const QList<Tool>& tools)
{
    RecommendedToolResult r;
    r.tool = tools.first();
    r.alternatives = tools;
    r.role = "roughing_main_tool";
    r.operation = "3d_feature_roughing";
    return r;
}

QStringList idsOf(const QList<Tool>& tools)
{
    QStringList ids;
    for (const Tool& t : tools)
        ids << t.getId();
    return ids;
}

class FeatureStrategiesPocketRough : public FeatureStrategies
{
protected:
    // Builds a fresh request for one object. The project context is filled in last, once the
    // object ids are set. The stage is a marker text that shows whether a call has written to the
    // request.
    Feature3DRecommendParams card(Mesh* object) const
    {
        Feature3DRecommendParams request;
        request.toolpathName = "Pocket-3";
        request.stage = "card stage";
        request.objectIds = {object->uuid};
        Feature3DToolStrategy::fillProjectContext(request);
        return request;
    }
};

TEST(FeatureStrategiesRoleLabels, PocketRoughRoles)
{
    struct Case
    {
        const char* name;
        const char* role;
        const char* label;
    };
    // A dash followed by digits is cut off, with the spaces around it, while "-A" stays. When
    // nothing is left of the name the role stands alone. An unknown role adds no suffix, and with
    // an empty role the name keeps even its number.
    const Case cases[] = {
        {"Pocket 3D-12", "roughing", "Pocket 3D / Main Tool"},
        {"Pocket-A", "small_hole", "Pocket-A / Small Hole Tool"},
        {"Pocket - 7 ", "top_clearance", "Pocket / Top Clearance Tool"},
        {"", "top_clearance", "Top Clearance Tool"},
        {"-2", "roughing", "Main Tool"},
        {"Pocket", "boundary", "Pocket"},
        {"Pocket-2", "", "Pocket-2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PocketRoughToolStrategy::roleLabel(c.name, c.role), c.label)
            << c.name << " / " << c.role;
}

// The checks run from the analysis as a whole to the holes, then the surfaces, and the first one
// that fails decides the message.
TEST_F(FeatureStrategiesPocketRough, MainToolChecksInTheOrderTheUserSeesThem)
{
    using Tweak = std::function<void(PocketRoughToolRecommendationBuildResult&)>;
    struct Case
    {
        const char* what;
        Tweak tweak;
        QString message;
    };
    const Case cases[] = {
        {"not analysed",
         [](auto& a) {
             // Both flags are off, yet the message is the one about the analysis, which shows that
             // this check comes before the one on unclassified holes.
             a.analyzed = false;
             a.holeSetsConsistent = false;
         },
         "Unable to analyze Pocket Rough hole features."},
        {"holes unclassified", [](auto& a) { a.holeSetsConsistent = false; },
         "Some holes could not be classified reliably. Please check overlapping or ambiguous "
         "hole geometry."},
        {"large holes without a size",
         [](auto& a) {
             // The flag says valid but the size is NaN, so the number has to be checked as well as
             // its flag.
             a.hasLargeHoles = true;
             a.largeHoleSizeValid = true;
             a.minimumLargeHoleSize = kNaN;
         },
         "Unable to determine the minimum size of the large-hole group."},
        {"large holes without a depth",
         [](auto& a) {
             // The size is now good, so the check moves on to the depth. A depth of 0 is refused
             // even though it is marked valid.
             a.hasLargeHoles = true;
             a.largeHoleSizeValid = true;
             a.minimumLargeHoleSize = 4.0;
             a.largeHoleDepthValid = true;
             a.largeHoleMachiningDepth = 0.0;
         },
         "Unable to determine the machining depth of the large-hole group."},
        {"surfaces without a depth range",
         [](auto& a) { a.processingDepthMetric.processingFacesFound = true; },
         "Unable to determine the machining depth of the Pocket Rough processing surfaces."},
        {"surfaces at the stock top",
         [](auto& a) {
             a.processingDepthMetric.processingFacesFound = true;
             a.processingDepthMetric.depthRangeFound = true;
         },
         "The selected top-facing surfaces have no material removal depth relative to the "
         "stock top."},
        {"nothing to rough", [](auto&) {},
         "No top-facing Pocket Rough machining feature was found for the current selection."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from its own analysis, so what one tweak changes cannot reach the
        // next.
        PocketRoughToolRecommendationBuildResult analysis = cleanAnalysis();
        c.tweak(analysis);
        Feature3DRecommendParams request = card(plate);
        const ToolRecommendationResponse got =
            PocketRoughToolStrategy::recommendMainTool(request, analysis);
        EXPECT_EQ(got.status, ToolRecommendationStatus::InvalidInput);
        EXPECT_EQ(got.failure.message, c.message);
        EXPECT_EQ(got.failure.toolpathName, "Pocket / Main Tool");
        EXPECT_EQ(got.failure.stage, "roughing");
        // Zero because these checks end the call before any cutter is counted.
        EXPECT_EQ(got.failure.libraryCount, 0);
        EXPECT_TRUE(got.failure.reasons.isEmpty());
        EXPECT_EQ(request.stage, "card stage") << "a failure leaves the card's request";
    }
}

TEST_F(FeatureStrategiesPocketRough, MainToolSendsTheDepthBelowTheStockTop)
{
    // Marks the stock as metal. The cutters of this library are not for metal, so the search must
    // come back empty while the request it was given can still be inspected.
    FrontEndProject::info().stStockInfo.material.metalDuty = 1;
    Feature3DRecommendParams request = card(plate);
    const ToolRecommendationResponse got =
        PocketRoughToolStrategy::recommendMainTool(request, sunkenFloor());
    // Strategy and test share the request: the strategy writes depth, stage, operation and corner
    // into it, and those are the values the engine then works with.
    EXPECT_DOUBLE_EQ(request.machiningDepth, 2.5);
    EXPECT_EQ(request.stage, "roughing");
    EXPECT_EQ(request.operation, "3d_feature_roughing");
    EXPECT_EQ(request.zReserveThickness, 0.1);
    EXPECT_EQ(request.metalDutyFilter, 1);
    // No inside corner: the plate's narrowest side (50 mm) bounds the tool.
    EXPECT_FLOAT_EQ(request.minCornerRadius, 25.0f);
    // Every cutter here is non-metal: the front end's own answer.
    EXPECT_EQ(got.status, ToolRecommendationStatus::NoMatchingTool);
    // The request, as the strategy left it, is sent to the front end directly. The two messages
    // must agree, so the strategy passes on the engine's failure text unchanged.
    EXPECT_EQ(got.failure.message,
              ToolRecommendationAPI::recommend3DFeature(request).failure.message);

    // A real processing depth wins over the offset.
    PocketRoughToolRecommendationBuildResult deep = sunkenFloor();
    // The floor still lies 2.5 below the stock top, but a maxDepth above 0 is used in its place.
    // The request is the one from before, so the second call must overwrite the depth it finds
    // there.
    deep.processingDepthMetric.maxDepth = 6.0;
    PocketRoughToolStrategy::recommendMainTool(request, deep);
    EXPECT_DOUBLE_EQ(request.machiningDepth, 6.0);
}

TEST_F(FeatureStrategiesPocketRough, MainToolReachesTheWallsOnTheRoughFacesOnly)
{
    showSceneToFaceQueries();
    // A plane whose normal points along x, reaching up to the given height, with its centroid half
    // way up.
    const auto wall = [](int32_t id, double high) {
        StepFaceRecord r;
        r.faceIndex = id;
        r.surfaceKind = StepSurfaceKind::Plane;
        r.axis = {1.0f, 0.0f, 0.0f};
        r.centroid = {0.0f, 0.0f, static_cast<float>(high / 2)};
        r.zMax = high;
        return r;
    };
    // The drawn quad for such a wall: 4 wide along y, standing at the given x from z = 0 up to the
    // height.
    const auto upright = [](float face, float x, float high) {
        return frontendroad::StepQuad{face, {{{x, 0, 0}, {x, 4, 0}, {x, 4, high}, {x, 0, high}}}};
    };
    StepFaceRecord floor;
    floor.faceIndex = 3;
    floor.surfaceKind = StepSurfaceKind::Plane;
    floor.axis = {0.0f, 0.0f, 1.0f};
    // Walls 2, 5 (the model's whole height, as a step on the outline
    // stands) and 3 high on one floor; the 3 mm wall does not touch it.
    Mesh* part = stepModel({wall(1, 2), wall(2, 5), floor, wall(4, 3)},
                           {upright(1, 0, 2),
                            upright(2, 30, 5),
                            {3.0f, {{{0, 0, 0}, {30, 0, 0}, {30, 4, 0}, {0, 4, 0}}}},
                            upright(4, 15, 3)});
    // Neighbours are listed from position 0 while the faces are numbered from 1, so the first list
    // belongs to face 1. The floor, face 3, touches walls 1 and 2; wall 4 has an empty list and
    // touches nothing.
    part->stepFaceCache->stepFaceNeighbours = {{3}, {3}, {1, 2}, {}};
    struct Case
    {
        const char* what;
        StepFaceSelectionMap rough;
        StepFaceSelectionMap holes;
        double depth; // 0: none found
    };
    // From the rough floor the walls of 2 and 5 are reached, and the taller one gives the depth.
    // Once both are counted as a hole's own faces no wall is left, and without rough faces there
    // is nothing to start from.
    const Case cases[] = {
        // The whole-height wall counts: the layers run beside it wherever
        // the stock reaches past the outline.
        {"walls on the rough floor", {{part->uuid, {3}}}, {}, 5.0},
        {"those walls a hole's own", {{part->uuid, {3}}}, {{part->uuid, {1, 2}}}, 0.0},
        {"no rough faces", {}, {}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PocketRoughToolRecommendationBuildResult analysis = cleanAnalysis();
        // The clean analysis has no surface depth and no holes, so the walls reached from this
        // selection are the only possible source of a depth.
        analysis.roughFaceSelection = c.rough;
        analysis.roughExcludedOwnFaceSelection = c.holes;
        Feature3DRecommendParams request = card(part);
        const ToolRecommendationResponse got =
            PocketRoughToolStrategy::recommendMainTool(request, analysis);
        // A depth of 0 in the table stands for a refusal. In those cases the message is checked
        // and the request's depth is not.
        if (c.depth > 0.0) {
            EXPECT_DOUBLE_EQ(request.machiningDepth, c.depth);
        } else {
            EXPECT_EQ(got.failure.message, "No top-facing Pocket Rough machining feature was "
                                           "found for the current selection.");
        }
    }
    // The 3D feature strategy's own measure takes every wall.
    Feature3DRecommendParams pocket = card(part);
    // This measure is given no face selection, so it looks at the walls of 2, 5 and 3 and takes
    // the tallest.
    EXPECT_DOUBLE_EQ(Feature3DToolStrategy::computeVerticalToolMetric(pocket).maxHeight, 5.0);
}

TEST_F(FeatureStrategiesPocketRough, LargeHolesBoundTheCornerAndTheDepth)
{
    using namespace brenwick::test::shapes;
    TriangleSoup soup;
    const double sharp[4] = {0, 0, 0, 0};
    const double round[4] = {5, 5, 5, 5};
    // The outer ring has sharp corners that point outwards and so do not limit a cutter. The inner
    // ring is reversed, which turns its walls towards the pocket, and its 5 mm rounding is the
    // inside corner.
    addWalls(soup, roundedRectangleRing(0, 0, 60, 40, sharp, 1, 0.3), 0.0f, 10.0f);
    addWalls(soup, reversedRing(roundedRectangleRing(15, 10, 30, 20, round, 24, 0.3)), 0.0f, 10.0f);
    Mesh* block = work.mesh(MeshType::Model, soup.positions, nullptr, soup.indices);
    // The same block centred in a taller stock, its top 1.5 below the
    // stock's: the roughing clears down to the holes' rims before their
    // contour, so the holes ask their own depth, not the drop on top.
    TriangleSoup sunkSoup;
    // Ten high like the first block, but running from -11.5 to -1.5, so its top lies 1.5 below the
    // stock top at 0.
    addWalls(sunkSoup, roundedRectangleRing(0, 0, 60, 40, sharp, 1, 0.3), -11.5f, -1.5f);
    Mesh* sunk = work.mesh(MeshType::Model, sunkSoup.positions, nullptr, sunkSoup.indices);

    // The holes bring both of their limits along: a size of 4 allows a corner radius of 4 / 2 = 2,
    // and their depth is 7.
    PocketRoughToolRecommendationBuildResult holes = cleanAnalysis();
    holes.hasLargeHoles = true;
    holes.largeHoleSizeValid = true;
    holes.minimumLargeHoleSize = 4.0;
    holes.largeHoleDepthValid = true;
    holes.largeHoleMachiningDepth = 7.0;
    struct Case
    {
        const char* what;
        Mesh* object;
        PocketRoughToolRecommendationBuildResult analysis;
        float corner;
        double depth;
    };
    // The smaller limit wins for the corner: 2 from the holes against 5 from the pocket, or
    // against the plate's 25. In the sunk part the depth stays 7 and does not become 8.5. Without
    // holes the pocket's own 5 and the floor's 2.5 remain.
    const Case cases[] = {
        {"a 5 mm corner and 4 mm holes", block, holes, 2.0f, 7.0},
        {"no corner and 4 mm holes", plate, holes, 2.0f, 7.0},
        {"4 mm holes in a part 1.5 below the stock top", sunk, holes, 2.0f, 7.0},
        {"a 5 mm corner without holes", block, sunkenFloor(), 5.0f, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Feature3DRecommendParams request = card(c.object);
        PocketRoughToolStrategy::recommendMainTool(request, c.analysis);
        // The rounding is drawn with short straight edges, so the radius measured from it is only
        // close to 5.
        EXPECT_NEAR(request.minCornerRadius, c.corner, 0.1f);
        // The engine takes the roughing's reserve off the depth; the holes'
        // cutter must reach their depth below the rim and the reserve the
        // roughing leaves on it.
        const double reserve = c.analysis.hasLargeHoles ? 2.0 * request.zReserveThickness : 0.0;
        // With a reserve of 0.1 the request holds 7 + 2 * 0.1 = 7.2 for the holes, and taking the
        // reserve off gives 7 again. Without holes nothing is added.
        EXPECT_DOUBLE_EQ(request.machiningDepth - reserve, c.depth);
    }
}

// Over a seeded family of small parts (outlines 1 to 14 mm a side): every
// main tool the recommendation offers (the chosen one and each
// alternative) is no wider than the part's narrowest side, whatever the
// library's larger cutters; a part narrower than every cutter gets none.
TEST_F(FeatureStrategiesPocketRough, MainToolNeverExceedsTheSmallestPart)
{
    // The fixed seed makes the generator repeat the same sequence, so a failing part turns up
    // again on the next run.
    std::mt19937 dice(20270103u);
    std::uniform_real_distribution<float> side(1.0f, 14.0f);
    int recommended = 0;
    // Part 0 is always 2 wide, narrower than the smallest cutter, so the branch without a tool is
    // sure to be taken at least once.
    for (int seed = 0; seed < 24; ++seed) {
        const float length = side(dice);
        const float width = seed == 0 ? 2.0f : side(dice);
        SCOPED_TRACE("part " + std::to_string(length) + " x " + std::to_string(width));
        // The parts stand 20 apart along x and are at most 14 long, so they never touch one
        // another.
        Mesh* part = work.outline(
            frontendroad::rectangleRing(length, width, 0.0f, glm::vec3(20.0f * seed, 0.0f, 0.0f)));
        Feature3DRecommendParams request = card(part);
        const ToolRecommendationResponse got =
            PocketRoughToolStrategy::recommendMainTool(request, sunkenFloor());
        const double narrowest = std::min(length, width);
        const double smallestCutter = 3.0; // the library's ball nose
        // An empty answer is accepted only below 6 mm. From there on some cutter must be offered,
        // so a strategy that refuses everything would fail here.
        if (!ToolRecommendationAPI::hasValidRecommendedTool(got)) {
            EXPECT_LT(narrowest, 6.0) << got.failure.message.toStdString();
            continue;
        }
        // A tool was offered, so the part has to be at least as wide as the smallest cutter.
        EXPECT_GE(narrowest, smallestCutter - 1e-6);
        ++recommended;
        const RecommendedToolResult& first = got.results.first();
        // The chosen tool is put in front of the alternatives and all of them are checked, since
        // the user may pick any one.
        for (const Tool& tool : QList<Tool>{first.tool} + first.alternatives)
            EXPECT_LE(tool.getDiameter(), narrowest + 1e-6) << tool.getToolName().toStdString();
    }
    // The family holds parts every cutter fits as well as tiny ones.
    EXPECT_GT(recommended, 0);
}

TEST(FeatureStrategiesRefinement, KeepsTheMainToolsThatFitEveryModel)
{
    const Tool f6 = cutter("f6", 1, 6, 6);
    const Tool f4 = cutter("f4", 1, 4, 6);
    const Tool f3 = cutter("f3", 1, 3.175, 3.175);
    ToolRecommendationResponse engine;
    engine.status = ToolRecommendationStatus::Success;
    // f6 is listed twice and is also the chosen tool, so the same cutter reaches the refinement
    // three times. It must be counted once and must not come back as its own alternative.
    engine.results = {resultOf({f6, f6, f4, f3})};

    // 6 is not among the suitable diameters, so the engine's first choice drops out. The next one
    // that fits, f4, takes its place, and f3 stays as the only alternative.
    ToolRecommendationResponse got = PocketRoughToolStrategy::refineMainToolBySuitableDiameters(
        engine, {3.175f, 4.0f}, true, "Pocket-1");
    ASSERT_EQ(got.status, ToolRecommendationStatus::Success);
    ASSERT_EQ(got.results.size(), 1);
    EXPECT_EQ(got.results[0].tool.getId(), "f4");
    EXPECT_EQ(idsOf(got.results[0].alternatives), QStringList{"f3"});
    EXPECT_EQ(got.results[0].role, "roughing_main_tool");
    EXPECT_EQ(got.results[0].operation, "3d_feature_roughing");

    // All three cutters are narrower than 10 and are still refused: the list names the diameters
    // that fit and is not an upper limit. The NaN matches nothing.
    got = PocketRoughToolStrategy::refineMainToolBySuitableDiameters(
        engine, {10.0f, static_cast<float>(kNaN)}, true, "Pocket-1");
    EXPECT_EQ(got.status, ToolRecommendationStatus::NoMatchingTool);
    EXPECT_EQ(got.failure.message,
              "No recommended Main Tool diameter can machine all selected models.");
    // Three different cutters, although the engine's result mentions f6 more than once.
    EXPECT_EQ(got.failure.libraryCount, 3);
    EXPECT_EQ(got.failure.rejectedCount, 3);
    EXPECT_EQ(got.failure.toolpathName, "Pocket / Main Tool");

    // The list holds 4, which f4 would match, but the flag says that the diameters are not known
    // for every model. The flag decides, so the list is not used.
    got = PocketRoughToolStrategy::refineMainToolBySuitableDiameters(engine, {4.0f}, false,
                                                                     "Pocket-1");
    EXPECT_EQ(got.status, ToolRecommendationStatus::InvalidInput);
    EXPECT_EQ(got.failure.message,
              "Unable to determine suitable Main Tool diameters for all selected models.");
    EXPECT_EQ(got.failure.libraryCount, 3);

    // A failed answer comes back as it was, diameters known or not.
    ToolRecommendationResponse failed;
    // This answer holds no results. The refinement must hand it back before it looks at the
    // diameters, or the engine's reason would be replaced by its own.
    failed.status = ToolRecommendationStatus::NoMatchingTool;
    failed.failure.message = "engine said no";
    failed.failure.rejectedCount = 5;
    for (bool known : {true, false}) {
        got = PocketRoughToolStrategy::refineMainToolBySuitableDiameters(failed, {4.0f}, known,
                                                                         "Pocket-1");
        EXPECT_EQ(got.status, ToolRecommendationStatus::NoMatchingTool);
        EXPECT_EQ(got.failure.message, "engine said no");
        EXPECT_EQ(got.failure.rejectedCount, 5);
    }
}

TEST_F(FeatureStrategiesPocketRough, SmallHoleToolChecksThenMillsTheHoles)
{
    using Tweak = std::function<void(PocketRoughToolRecommendationBuildResult&)>;
    struct Case
    {
        const char* what;
        Tweak tweak;
        QString message;
    };
    // Either of the two flags for small holes, when off, leads to the same message: no separate
    // tool is needed. For the cutter, a recommended diameter of zero or less means that the hole
    // leaves no room for one.
    const Case cases[] = {
        {"not analysed", [](auto& a) { a.analyzed = false; },
         "Unable to analyze small-hole features."},
        {"unclassified", [](auto& a) { a.holeSetsConsistent = false; },
         "Some holes could not be classified reliably."},
        {"all selected", [](auto& a) { a.hasSmallHoles = false; },
         "No unselected small holes require a separate tool."},
        {"not needed", [](auto& a) { a.smallHoleRequirement.hasSmallHoles = false; },
         "No unselected small holes require a separate tool."},
        {"faces incomplete", [](auto& a) { a.smallHoleRequirement.smallHoleFacesComplete = false; },
         "Some small-hole machining geometry is incomplete. Please check the model and hole "
         "selection."},
        {"no size", [](auto& a) { a.minimumSmallHoleSize = kNaN; },
         "Unable to determine the minimum small-hole size."},
        {"no depth", [](auto& a) { a.smallHoleDepthValid = false; },
         "Unable to determine the machining depth of the small holes."},
        {"nothing fits",
         [](auto& a) { a.smallHoleRequirement.fitMetric.recommendedDiameter = -0.001; },
         "The smallest hole is too small for contour machining."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A complete analysis each time, so the tweak is the only thing that can cause the
        // refusal.
        PocketRoughToolRecommendationBuildResult analysis = smallHoles(2.999);
        c.tweak(analysis);
        const ToolRecommendationResponse got =
            PocketRoughToolStrategy::recommendSmallHoleTool(card(plate), analysis);
        EXPECT_EQ(got.status, ToolRecommendationStatus::InvalidInput);
        EXPECT_EQ(got.failure.message, c.message);
        EXPECT_EQ(got.failure.toolpathName, "Pocket / Small Hole Tool");
        EXPECT_EQ(got.failure.stage, "small_hole");
    }

    // A 2 mm cutter enters a hole that a 2.999 mm one just fits.
    const ToolProperties data = strategytest::cuttingData("p", "alu", 800);
    // Of the two cutters 3.175 is wider than the fit of 2.999, so only f2 can enter the hole.
    library.official(
        {group("g", "Flat", "",
               {cutter("f3", 1, 3.175, 3.175, {data}), cutter("f2", 1, 2, 3.175, {data})})});
    // The list of initial tools is cached. Without this call the search could still see the
    // library from before the change.
    ToolFilter::invalidateInitialToolsCache();
    const ToolRecommendationResponse milled =
        PocketRoughToolStrategy::recommendSmallHoleTool(card(plate), smallHoles(2.999));
    ASSERT_EQ(milled.status, ToolRecommendationStatus::Success)
        << milled.failure.message.toStdString();
    EXPECT_EQ(milled.results[0].tool.getId(), "f2");
    EXPECT_EQ(milled.results[0].role, "small_hole_tool");
    EXPECT_EQ(milled.results[0].operation, "3d_feature_hole_milling");

    // The engine finds none for a 1 mm fit: its answer, under the role's name.
    const ToolRecommendationResponse tooSmall =
        PocketRoughToolStrategy::recommendSmallHoleTool(card(plate), smallHoles(1.0));
    // The status stays the engine's, while the label and the stage are set to those of the
    // small-hole role.
    EXPECT_EQ(tooSmall.status, ToolRecommendationStatus::NoMatchingTool);
    EXPECT_EQ(tooSmall.failure.toolpathName, "Pocket / Small Hole Tool");
    EXPECT_EQ(tooSmall.failure.stage, "small_hole");
    // Recommending again would find none: the cutter to add, by size.
    EXPECT_TRUE(tooSmall.failure.message.endsWith(
        "\nThe smallest small hole is 1.001 mm across and the small holes are 3.00 mm deep. Add "
        "a cutter at most 1.000 mm across whose flute reaches 3.00 mm, then recommend again."))
        << tooSmall.failure.message.toStdString();
}

TEST_F(FeatureStrategiesPocketRough, TopClearanceTakesTheShortestFluteThatReaches)
{
    const ToolProperties data = strategytest::cuttingData("p", "alu", 800);
    // For a depth of 12 four of these qualify: f12, f15, f15s and f22. "short" misses the depth by
    // 0.01, "thin" is 3.17 and not 3.175, and "ball" has another type. They stand out of order, so
    // the result shows the sorting.
    library.official({group(
        "g", "Flat", "",
        {cutter("f22", 1, 3.175, 6, {data}, 22), cutter("f12", 1, 3.175, 6, {data}, 12.0000001),
         cutter("short", 1, 3.175, 6, {data}, 11.99), cutter("f15", 1, 3.175, 6, {data}, 15),
         cutter("thin", 1, 3.17, 6, {data}, 14), cutter("ball", 0, 3.175, 6, {data}, 14),
         cutter("f15s", 1, 3.175, 3.175, {data}, 15)})});
    ToolFilter::invalidateInitialToolsCache();
    const ToolRecommendationResponse got =
        PocketRoughToolStrategy::recommendTopClearancePocketTool(card(plate), 12.0);
    ASSERT_EQ(got.status, ToolRecommendationStatus::Success);
    ASSERT_EQ(got.results.size(), 1);
    // f12 reaches 12 with almost nothing to spare. A longer flute would do as well, but the
    // shortest that reaches is preferred.
    EXPECT_EQ(got.results[0].tool.getId(), "f12");
    // Equal flutes: the 6 mm shank before the 3.175 mm one.
    EXPECT_EQ(idsOf(got.results[0].alternatives), (QStringList{"f15", "f15s", "f22"}));
    EXPECT_EQ(got.results[0].role, "top_clearance_tool");
    EXPECT_EQ(got.results[0].operation, "3d_feature_contour");
}

TEST_F(FeatureStrategiesPocketRough, TopClearanceFailures)
{
    const ToolProperties data = strategytest::cuttingData("p", "alu", 800);
    // Two flat cutters, only one of them 3.175 wide, with a flute of 15. The table below reuses
    // them wherever the library itself is not the reason for the failure.
    const QList<Tools> flats = {group(
        "g", "Flat", "", {cutter("f15", 1, 3.175, 6, {data}, 15), cutter("f6", 1, 6, 6, {data})})};
    using S = ToolRecommendationStatus;
    struct Case
    {
        const char* what;
        double depth;
        QList<Tools> groups;
        int metalDuty;
        S status;
        int count;
        QString message;
    };
    // Each case passes the checks before its own: depth, library, material, diameter, flute
    // length. A depth of 1e-7 counts as none. The count is that of the whole library, so f6 is
    // included even where only the flute of f15 is too short.
    const Case cases[] = {
        {"no depth", 1e-7, flats, 0, S::InvalidInput, 0,
         "Unable to determine the machining depth of the top-clearance pocket."},
        {"depth NaN", kNaN, flats, 0, S::InvalidInput, 0,
         "Unable to determine the machining depth of the top-clearance pocket."},
        {"empty library",
         5,
         {},
         0,
         S::EmptyLibrary,
         0,
         "No tools found for the current chuck diameter and workpiece material. Please check "
         "project settings or add tools in the tool library."},
        {"metal stock", 5, flats, 1, S::NoMatchingTool, 2,
         "No Flat End tools match the workpiece material type for the top-clearance pocket."},
        {"no 3.175",
         5,
         {group("g", "Flat", "", {cutter("f6", 1, 6, 6, {data}), cutter("f4", 1, 4, 6, {data})})},
         0,
         S::NoMatchingTool,
         2,
         "No 3.175 mm Flat End tool is available for the top-clearance pocket."},
        {"flutes too short", 30.25, flats, 0, S::NoMatchingTool, 2,
         "The available 3.175 mm Flat End tools do not have enough flute length. A flute length "
         "of at least 30.250 mm is required."},
    };
    // Library, cache and metal duty are set again for every case, because they outlive the call
    // and would otherwise carry over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        library.official(c.groups);
        ToolFilter::invalidateInitialToolsCache();
        FrontEndProject::info().stStockInfo.material.metalDuty = c.metalDuty;
        const ToolRecommendationResponse got =
            PocketRoughToolStrategy::recommendTopClearancePocketTool(card(plate), c.depth);
        EXPECT_EQ(got.status, c.status);
        // The status is held twice, on the response and inside its failure, and both must agree.
        EXPECT_EQ(got.failure.status, c.status);
        EXPECT_EQ(got.failure.message, c.message);
        EXPECT_EQ(got.failure.libraryCount, c.count);
        EXPECT_EQ(got.failure.toolpathName, "Pocket / Top Clearance Tool");
        EXPECT_EQ(got.failure.stage, "top_clearance");
        EXPECT_TRUE(got.results.isEmpty());
    }

    // The last case left the flat cutters and non-metal stock in place, and f15 would reach a
    // depth of 5. The missing material is therefore the one thing that can refuse here.
    FrontEndProject::info().stStockInfo.materialobj.materialId.clear();
    EXPECT_EQ(
        PocketRoughToolStrategy::recommendTopClearancePocketTool(card(plate), 5).failure.message,
        "Workpiece material is not set. Please configure material in project settings first.");
}

} // namespace
