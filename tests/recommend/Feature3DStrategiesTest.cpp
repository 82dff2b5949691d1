// The 3D cards' requests on the road to the front end: what each settles
// and writes back, the failures in the order the user sees them, and the
// selection measures (walls, corners, contour depth, floor allowance).
#include "tests/recommend/FrontEndRoad.h"

#include "recommend/ToolRecommendationAPI.h"
#include "recommend/context/RecommendContext.h"
#include "recommend/strategies/Feature3DToolStrategy.h"

#include "model/CutterReachRule.h"

#include "tests/support/shapes/DrawingRings.h"
#include "tests/support/shapes/WallMeshes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

using frontendroad::FeatureStrategies;
using frontendroad::FrontEndProject;
using strategytest::cutter;
using strategytest::group;

// An upright quad in the plane x = `x`.
frontendroad::StepQuad uprightQuad(float face, float x, float y0, float y1, float high)
{
    // The corners run along y at the bottom and then back at the top. With y0 below y1 the quad's
    // normal points along +x, which agrees with the axis in uprightPlane.
    return {face, {{{x, y0, 0.0f}, {x, y1, 0.0f}, {x, y1, high}, {x, y0, high}}}};
}

// A plane whose normal is horizontal, which makes its face a wall. The id has to match the face
// number of a quad, since that is what ties the record to its triangles.
StepFaceRecord uprightPlane(int32_t id)
{
    StepFaceRecord r;
    r.faceIndex = id;
    r.surfaceKind = StepSurfaceKind::Plane;
    r.axis = {1.0f, 0.0f, 0.0f};
    r.centroid = {0.0f, 0.0f, 5.0f};
    return r;
}

// The triangles of a 60 x 40 block, 10 high, with a pocket whose four
// corners are rounded to `radius`.
brenwick::test::shapes::TriangleSoup roundedPocketWalls(double radius)
{
    using namespace brenwick::test::shapes;
    TriangleSoup soup;
    // Radius 0 keeps the block's outer corners sharp, so the pocket's corners are the only rounded
    // ones to measure.
    const double sharp[4] = {0, 0, 0, 0};
    const double round[4] = {radius, radius, radius, radius};
    addWalls(soup, roundedRectangleRing(0, 0, 60, 40, sharp, 1, 0.3), 0.0f, 10.0f);
    // The ring is reversed so that the pocket's walls face the opposite way to the outer ones,
    // into the pocket.
    addWalls(soup, reversedRing(roundedRectangleRing(15, 10, 30, 20, round, 24, 0.3)), 0.0f, 10.0f);
    return soup;
}

// Adds to the base fixture a model with two walls of different height, a builder for a card's
// request, and a check that replays a settled request. The face ids 1 and 2 stand for the heights
// 2 and 5, so a measured height tells which face was used.
class FeatureStrategies3D : public FeatureStrategies
{
protected:
    void SetUp() override
    {
        FeatureStrategies::SetUp();
        showSceneToFaceQueries();
        // Two upright plane walls, 2 and 5 high, 30 apart.
        walls = stepModel({uprightPlane(1), uprightPlane(2)},
                          {uprightQuad(1, 0, 0, 4, 2), uprightQuad(2, 30, 0, 4, 5)});
    }

    // Sets only the name, the stage and one object. Depth, radius and operation stay at their
    // defaults, so whatever a test finds there later was written by the test or by the strategy.
    Feature3DRecommendParams card(const QString& stage, Mesh* object) const
    {
        Feature3DRecommendParams request;
        request.toolpathName = "Pocket 3D";
        request.stage = stage;
        request.objectIds = {object->uuid};
        return request;
    }

    // What the front end answers to the request as the strategy left it.
    static void expectFrontEndAnswer(const ToolRecommendationResponse& got,
                                     const Feature3DRecommendParams& sent)
    {
        // The strategies take the request by reference and write the settled values into it.
        // Sending that same request straight to the front end must therefore give the same answer;
        // a value the strategy used but did not write back could make the two differ. Results are
        // compared by count, not tool by tool.
        const ToolRecommendationResponse want = ToolRecommendationAPI::recommend3DFeature(sent);
        EXPECT_EQ(got.status, want.status) << got.failure.message.toStdString();
        EXPECT_EQ(got.failure.message, want.failure.message);
        EXPECT_EQ(got.results.size(), want.results.size());
    }

    Mesh* walls = nullptr;
};

TEST_F(FeatureStrategies3D, PocketFinishingWithoutAWallStillAsksRoughingDoesNot)
{
    Feature3DRecommendParams finishing = card("finishing", plate);
    // A stale depth that the strategy has to replace with its own measurement.
    finishing.machiningDepth = 7.0;
    const ToolRecommendationResponse asked = Feature3DToolStrategy::recommendPocket(finishing);
    // No wall, but the ball goes down to the part: as deep as the
    // generation's reach check measures, never the card's stale depth.
    EXPECT_DOUBLE_EQ(finishing.machiningDepth,
                     RecommendContext::current()->deepestCutDepth({}, {plate->uuid}));
    EXPECT_EQ(finishing.operation, "3d_feature_finishing");
    EXPECT_EQ(finishing.zReserveThickness, 0.0);
    // The request may still fail for another reason, so only the missing-wall message is ruled out
    // here.
    EXPECT_NE(asked.failure.message, "No valid vertical face found for the current selection.");
    expectFrontEndAnswer(asked, finishing);

    Feature3DRecommendParams roughing = card("roughing", plate);
    // A value no strategy would write, so that any write-back on the failing path is noticed.
    roughing.operation = "card's own";
    const ToolRecommendationResponse refused = Feature3DToolStrategy::recommendPocket(roughing);
    EXPECT_EQ(refused.status, ToolRecommendationStatus::InvalidInput);
    EXPECT_EQ(refused.failure.message, "No valid vertical face found for the current selection.");
    EXPECT_EQ(refused.failure.stage, "roughing");
    EXPECT_EQ(refused.failure.toolpathName, "Pocket 3D");
    EXPECT_TRUE(refused.results.isEmpty());
    EXPECT_EQ(roughing.operation, "card's own") << "a failure writes nothing back";
}

TEST_F(FeatureStrategies3D, PocketDepthFromTheTallestWallAndTheFloorAllowance)
{
    struct Case
    {
        const char* stage;
        int metalDuty;
        double allowance;
        const char* operation;
    };
    // Roughing leaves 0.1 on the floor for duty 1 and 0.4 for duty 0 and -1. Finishing leaves
    // nothing, even with duty 1.
    const Case cases[] = {
        {"roughing", 1, 0.1, "3d_feature_roughing"},
        {"roughing", 0, 0.4, "3d_feature_roughing"},
        {"roughing", -1, 0.4, "3d_feature_roughing"},
        {"finishing", 1, 0.0, "3d_feature_finishing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stage) + " duty " + std::to_string(c.metalDuty));
        // The duty is read from the project and not from the request, so it has to be set before
        // the call.
        FrontEndProject::info().stStockInfo.material.metalDuty = c.metalDuty;
        Feature3DRecommendParams request = card(c.stage, walls);
        const ToolRecommendationResponse got = Feature3DToolStrategy::recommendPocket(request);
        EXPECT_EQ(request.operation, c.operation);
        EXPECT_EQ(request.zReserveThickness, c.allowance);
        // Finishing goes as deep as the lowest face where that is deeper
        // than the tallest wall.
        const double cut = c.operation == std::string("3d_feature_finishing")
                               ? RecommendContext::current()->deepestCutDepth({}, {walls->uuid})
                               : 0.0;
        // For roughing the cut term is 0, so the taller wall gives 5. For finishing the larger of
        // 5 and the measured cut depth wins.
        EXPECT_DOUBLE_EQ(request.machiningDepth, std::max(5.0, cut));
        EXPECT_EQ(request.minCornerRadius, -1.0f) << "straight walls have no rounded corner";
        expectFrontEndAnswer(got, request);
    }
}

TEST_F(FeatureStrategies3D, HoleMillingNeedsADepthThenARadius)
{
    const QString noDepth = "Unable to compute hole depth from the current selection.";
    const QString noDiameter = "Unable to compute hole diameter from the current selection.";
    struct Case
    {
        const char* what;
        double depth;
        float radius;
        QString failure; // empty: reaches the front end
    };
    // A radius of 0 is accepted, while a negative one or NaN is refused. The last case breaks both
    // rules and must report the depth, which shows that depth is checked before radius.
    const Case cases[] = {
        {"radius 0", 4.0, 0.0f, ""},
        {"radius 1.5", 4.0, 1.5f, ""},
        {"radius -1", 4.0, -1.0f, noDiameter},
        {"radius NaN", 4.0, std::numeric_limits<float>::quiet_NaN(), noDiameter},
        {"no depth, radius -1", 0.0, -1.0f, noDepth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Feature3DRecommendParams request = card("finishing", plate);
        // Set on purpose, so that the check for an empty mode below shows it was cleared.
        request.contourMode = "boundary";
        request.machiningDepth = c.depth;
        request.minCornerRadius = c.radius;
        const ToolRecommendationResponse got = Feature3DToolStrategy::recommendHoleMilling(request);
        if (!c.failure.isEmpty()) {
            EXPECT_EQ(got.status, ToolRecommendationStatus::InvalidInput);
            EXPECT_EQ(got.failure.message, c.failure);
            // The failure names the stage of the hole strategy although the request itself keeps
            // the card's stage, because a refusal does not settle the request.
            EXPECT_EQ(got.failure.stage, "hole_milling");
            EXPECT_EQ(request.stage, "finishing");
            continue;
        }
        EXPECT_EQ(request.stage, "hole_milling");
        EXPECT_EQ(request.operation, "3d_feature_hole_milling");
        EXPECT_TRUE(request.contourMode.isEmpty());
        // The radius is passed on as given, including 0; the roughing opening, in contrast, resets
        // it to -1.
        EXPECT_EQ(request.minCornerRadius, c.radius);
        expectFrontEndAnswer(got, request);
    }
}

TEST_F(FeatureStrategies3D, ContourDepthFromTheMeshesOrTheStock)
{
    using featurescene::rectangleRing;
    // Two outlines at different depths, 4 and 6 below the work plane. Either alone gives a depth,
    // but together they give no single one.
    Mesh* low = work.outline(rectangleRing(20.0f, 10.0f, 0.0f, glm::vec3(10, 5, -4)));
    Mesh* lower = work.outline(rectangleRing(20.0f, 10.0f, 0.0f, glm::vec3(40, 5, -6)));
    const QString fromObjects = "Unable to compute machining depth from the selected objects.";
    const QString fromStock = "Unable to compute machining depth from the stock height.";
    struct Case
    {
        const char* what;
        std::vector<std::string> ids;
        bool cutThrough;
        double stockHeight;
        QString failure;
        double depth;
    };
    // Without cutThrough the depth comes from the outlines, which must agree and lie below the
    // work plane. With it the stock height is taken instead, so the same two outlines that were
    // refused now give 20. An empty selection is refused even then, so cutting through does not
    // excuse a missing object.
    const Case cases[] = {
        {"one bottom 4 down", {low->uuid}, false, 20, "", 4.0},
        {"bottoms at two depths", {low->uuid, lower->uuid}, false, 20, fromObjects, 0},
        {"bottom on the work plane", {plate->uuid}, false, 20, fromObjects, 0},
        {"cut through: the stock", {low->uuid, lower->uuid}, true, 20, "", 20.0},
        {"cut through, no stock", {low->uuid}, true, 0, fromStock, 0},
        {"nothing selected",
         {},
         true,
         20,
         "No valid machining objects selected. Please select objects for this toolpath first.",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case, because the project info is shared and one case uses a height of
        // 0.
        FrontEndProject::info().stStockInfo.height = c.stockHeight;
        Feature3DRecommendParams request = card("roughing", plate);
        request.objectIds = c.ids;
        request.cutThrough = c.cutThrough;
        const ToolRecommendationResponse got = Feature3DToolStrategy::recommendContour(request);
        if (!c.failure.isEmpty()) {
            EXPECT_EQ(got.status, ToolRecommendationStatus::InvalidInput);
            EXPECT_EQ(got.failure.message, c.failure);
            EXPECT_EQ(got.failure.stage, "roughing") << "the card's stage before it is settled";
            // The mode is written only once a depth is found, so a refused request still has none.
            EXPECT_TRUE(request.contourMode.isEmpty());
            continue;
        }
        EXPECT_NEAR(request.machiningDepth, c.depth, 1e-5);
        EXPECT_EQ(request.stage, "contour");
        EXPECT_EQ(request.operation, "3d_feature_contour");
        EXPECT_EQ(request.contourMode, "boundary");
        EXPECT_EQ(request.zReserveThickness, 0.0);
        expectFrontEndAnswer(got, request);
    }
}

// A contour along whole models' outlines is as deep as their lowest point
// inside its outline, where the generator cuts it, also where the outline
// lies on the work plane (a plate's projected top at the stock's top, which
// measured no depth at all); a deeper model beside the outline changes
// nothing.
TEST_F(FeatureStrategies3D, ContourAroundWholeModelsIsAsDeepAsTheirLowestPointInside)
{
    using namespace brenwick::test::shapes;
    const double sharp[4] = {0, 0, 0, 0};
    TriangleSoup part, other;
    // This model reaches 12 down within x 10 to 70 and y 10 to 40. The other one reaches 30 down
    // but starts at x 150, so taking the deepest model without looking at the outline would give
    // 30.
    addWalls(part, roundedRectangleRing(10, 10, 60, 30, sharp, 1, 0.3), -12.0f, 0.0f);
    addWalls(other, roundedRectangleRing(150, 10, 20, 20, sharp, 1, 0.3), -30.0f, 0.0f);
    Mesh* inside = work.mesh(MeshType::Model, part.positions, nullptr, part.indices);
    Mesh* beside = work.mesh(MeshType::Model, other.positions, nullptr, other.indices);
    // Differs from both model depths, so a depth taken from the stock by mistake would show as 40.
    FrontEndProject::info().stStockInfo.height = 40;
    Feature3DRecommendParams request = card("contour", plate);
    request.modelMeshIds = {inside->uuid, beside->uuid};
    // Listing the models is not enough: without the flag only the plate's outline is measured, and
    // that lies on the work plane.
    const ToolRecommendationResponse outlineOnly = Feature3DToolStrategy::recommendContour(request);
    EXPECT_EQ(outlineOnly.failure.message,
              "Unable to compute machining depth from the selected objects.");

    // The flag is the one change from the refused call, so the depth of 12 is due to it.
    request.aroundWholeModels = true;
    const ToolRecommendationResponse got = Feature3DToolStrategy::recommendContour(request);
    EXPECT_NEAR(request.machiningDepth, 12.0, 1e-5);
    EXPECT_EQ(request.operation, "3d_feature_contour");
    expectFrontEndAnswer(got, request);
}

TEST_F(FeatureStrategies3D, RoughingOpeningTakesTheWallWhenNoDepthIsGiven)
{
    Feature3DRecommendParams request = card("finishing", walls);
    // The opening pass is settled without a corner radius, so this value has to be back at -1
    // afterwards.
    request.minCornerRadius = 2.0f;
    const ToolRecommendationResponse got = Feature3DToolStrategy::recommendRoughingOpening(request);
    EXPECT_DOUBLE_EQ(request.machiningDepth, 5.0);
    // The card came in as finishing. The opening is a roughing pass, so stage, operation and floor
    // allowance are all settled as for roughing.
    EXPECT_EQ(request.stage, "roughing");
    EXPECT_EQ(request.operation, "3d_feature_roughing");
    EXPECT_EQ(request.minCornerRadius, -1.0f);
    EXPECT_EQ(request.zReserveThickness, 0.4);
    expectFrontEndAnswer(got, request);

    Feature3DRecommendParams flat = card("finishing", plate);
    const ToolRecommendationResponse none = Feature3DToolStrategy::recommendRoughingOpening(flat);
    EXPECT_EQ(none.failure.message, "No valid vertical face found for the current selection.");
    // The refusal comes before the stage is settled, so it still carries the card's own stage.
    EXPECT_EQ(none.failure.stage, "finishing");
}

TEST_F(FeatureStrategies3D, MissingProjectFactsComeFirst)
{
    FrontEndProject::info().stStockInfo.materialobj.materialId.clear();
    Feature3DRecommendParams request = card("roughing", walls);
    using Entry = ToolRecommendationResponse (*)(Feature3DRecommendParams&);
    // One request goes through all four entries in turn. Each must stop at the missing material
    // before it looks at walls, depth or radius, hence the same message from entries that
    // otherwise fail in different ways.
    for (Entry entry :
         {&Feature3DToolStrategy::recommendPocket, &Feature3DToolStrategy::recommendHoleMilling,
          &Feature3DToolStrategy::recommendRoughingOpening,
          &Feature3DToolStrategy::recommendContour}) {
        const ToolRecommendationResponse got = entry(request);
        EXPECT_EQ(got.status, ToolRecommendationStatus::InvalidInput);
        EXPECT_EQ(got.failure.message, "Workpiece material is not set. Please configure material "
                                       "in project settings first.");
        EXPECT_TRUE(got.failure.reasons.isEmpty());
    }
}

TEST_F(FeatureStrategies3D, CornerRadiusLeavesEdgeLinesOut)
{
    const auto soup = roundedPocketWalls(5.0);
    Mesh* model = work.mesh(MeshType::Model, soup.positions, nullptr, soup.indices);
    Mesh* edges = work.mesh(MeshType::StepEdges, soup.positions, nullptr, soup.indices);

    Feature3DRecommendParams request = card("roughing", model);
    // The rounded corners are made of short straight pieces, so the measured radius is compared
    // with a tolerance.
    EXPECT_NEAR(Feature3DToolStrategy::computeMinCornerRadius(request), 5.0f, 0.1f);
    request.stage = "finishing";
    EXPECT_NEAR(Feature3DToolStrategy::computeMinCornerRadius(request), 5.0f, 0.1f);
    // The same surface as a STEP model's edge lines is never measured.
    request.objectIds = {edges->uuid, "no such mesh"};
    // The unknown id is passed over without an error, and -1 is the answer when nothing can be
    // measured.
    EXPECT_EQ(Feature3DToolStrategy::computeMinCornerRadius(request), -1.0f);
    // The edge lines stay in objectIds, so the radius found now can come only from the model mesh.
    request.modelMeshIds = {model->uuid};
    EXPECT_NEAR(Feature3DToolStrategy::computeMinCornerRadius(request), 5.0f, 0.1f)
        << "model meshes are measured first";

    // Kept for the end, because without a bound context nothing can be measured any more. Both
    // functions then return their empty answers, -1 and not found with depth 0, instead of
    // failing.
    RecommendContextBinding::unbind();
    EXPECT_EQ(Feature3DToolStrategy::computeMinCornerRadius(request), -1.0f);
    EXPECT_EQ(Feature3DToolStrategy::computeContourMachiningDepth({model->uuid}),
              std::make_pair(false, 0.0));
}

TEST_F(FeatureStrategies3D, TallestWallOfFacesObjectsOrTheScenesSelection)
{
    Feature3DRecommendParams request = card("roughing", walls);
    StepFaceSelection::VerticalToolMetric metric =
        Feature3DToolStrategy::computeVerticalToolMetric(request);
    EXPECT_TRUE(metric.found);
    EXPECT_DOUBLE_EQ(metric.maxHeight, 5.0);
    // Face 1 is the lower wall, so a height of 2 in place of 5 proves that the named face was
    // measured and not the whole object.
    request.faceSelection = {{walls->uuid, {1}}};
    EXPECT_DOUBLE_EQ(Feature3DToolStrategy::computeVerticalToolMetric(request).maxHeight, 2.0)
        << "the card's faces before its objects";

    // Finishing asks the scene's current face selection first.
    walls->selectedFaces = {2};
    // The scene now has face 2 selected, 5 high, while the card still names face 1, 2 high. The
    // height that comes back tells which of the two selections was used: the scene's for
    // finishing, the card's for roughing.
    work.scene().selectMesh(walls, true);
    request.stage = "finishing";
    EXPECT_DOUBLE_EQ(Feature3DToolStrategy::computeVerticalToolMetric(request).maxHeight, 5.0);
    request.stage = "roughing";
    EXPECT_DOUBLE_EQ(Feature3DToolStrategy::computeVerticalToolMetric(request).maxHeight, 2.0);

    request.faceSelection.clear();
    request.objectIds.clear();
    // The stage is still roughing and the scene still has its selection, but roughing does not
    // fall back on it, so nothing is found.
    EXPECT_FALSE(Feature3DToolStrategy::computeVerticalToolMetric(request).found);
}

} // namespace

// A finishing ball follows its faces down to the lowest, so its flute must
// reach as deep as the generation's reach check measures (the stock's top
// to the lowest face), not only the tallest upright wall. Over a seeded
// family of parts deeper than the library's flutes, with a long ball nose
// added to the user's library whose flute reaches or falls just short: the
// recommendation names a cutter the reach rule takes, or none.
TEST_F(FeatureStrategies3D, FinishingRecommendsOnlyACutterTheReachRuleTakes)
{
    // One generator serves all eight parts and draws the stock height before the wall height.
    // Adding a draw or swapping the two changes the sizes of the parts that follow.
    std::mt19937 random(201);
    for (int seed = 0; seed < 8; ++seed) {
        const float tall = std::uniform_real_distribution<float>(20.0f, 38.0f)(random);
        const float wall = std::uniform_real_distribution<float>(2.0f, 6.0f)(random);
        FrontEndProject::info().stStockInfo.height = tall;
        // Two short upright walls near the stock's bottom (the stock
        // stands centred on the frame's plane): the tallest wall says
        // little of how deep the ball goes.
        const float foot = 1.0f - tall / 2.0f;
        // uprightQuad starts at z 0, so the corners are shifted by foot. For a stock 30 high foot
        // is 1 - 15 = -14, one above the stock's bottom at -15, and a wall 4 high then runs from
        // -14 to -10.
        const auto lowWall = [&](float face, float x, float high) {
            frontendroad::StepQuad quad = uprightQuad(face, x, 0, 4, high);
            for (glm::vec3& corner : quad.second)
                corner.z += foot;
            return quad;
        };
        // The second wall is half as high, so the first one stays the tallest.
        Mesh* part = stepModel({uprightPlane(1), uprightPlane(2)},
                               {lowWall(1, 0, wall), lowWall(2, 30, wall / 2.0f)});
        Feature3DRecommendParams request = card("finishing", part);
        request.faceSelection = {{part->uuid, {1, 2}}};
        const double depth =
            RecommendContext::current()->deepestCutDepth(request.faceSelection, request.objectIds);
        // These two conditions make the part worth testing: going by the walls a short flute would
        // seem enough, going by the depth it is not. If either fails, the checks below would prove
        // little.
        ASSERT_GT(depth, 10.0) << "the family stands deeper than the shipped flutes";
        ASSERT_LT(wall, 10.0) << "its walls alone the shipped flutes reach";
        const bool reaches = seed % 2 == 0;
        // At a depth of 29 the long cutter gets a flute of 34 in even rounds and 28 in odd ones,
        // so the short case misses by only 1.
        const double flute = reaches ? depth + 5.0 : depth - 1.0;
        library.user({group("u", "Custom", "", {cutter("long", 0, 3, 3.175, {alu}, flute)})});
        // The user's library has just changed, so the cached tools must be dropped; otherwise a
        // round could be answered with the long cutter of the round before.
        ToolFilter::invalidateInitialToolsCache();
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + std::to_string(depth) +
                     " mm deep, long flute " + std::to_string(flute));

        const ToolRecommendationResponse got = Feature3DToolStrategy::recommendPocket(request);
        // The walls are at most 6 high, so a depth taken from them alone would fail here.
        EXPECT_GE(request.machiningDepth, depth - cutterreach::kTolerance);
        const QList<double> collets = FrontEndProject::info().lstClamDiameter;
        // The reach rule answers with a refusal text, and an empty one means that the cutter is
        // accepted. With no results the loop checks nothing, which is why both branches below also
        // test the status.
        for (const RecommendedToolResult& result : got.results)
            EXPECT_TRUE(cutterreach::refusal(result.tool, depth, collets).isEmpty())
                << result.tool.getToolName().toStdString() << " is refused by the reach rule";
        if (reaches) {
            ASSERT_EQ(got.status, ToolRecommendationStatus::Success)
                << got.failure.message.toStdString() << " "
                << got.failure.reasons.join(QLatin1Char('|')).toStdString();
            // The long cutter is expected first, as the one added for exactly this depth.
            EXPECT_EQ(got.results.first().tool.getId(), "long");
        } else {
            // Which failure it is stays open, but it must come without results and with a message
            // for the user.
            EXPECT_NE(got.status, ToolRecommendationStatus::Success);
            EXPECT_TRUE(got.results.isEmpty());
            EXPECT_FALSE(got.failure.message.isEmpty());
        }
    }
}
