// The pocket-roughing analyses end to end over a real STEP block: written
// by the geometry library, loaded through the loader under a moved work
// frame and answered by the STEP face queries themselves. The block (top
// at z 0 of the frame, 10 deep) has through holes of 3.0 and 4.0, a blind
// hole of 2.0 and 4 deep, a through hole of 5.0 that a 3D drill item takes
// and a 3 high boss on its top.

#include "tests/toolpath/heightmap/pocket/PocketRoughScene.h"
#include "toolpath/heightmap/pocket/PocketRoughBuilder.h"

#include "tests/model/AppDataSandbox.h"

#include "geometry/FileHelper.h"
#include "import/LoadingManager.h"
#include "model/Contour3DPath.h"
#include "model/Pocket3DPath.h"
#include "model/Tool.h"
#include "tests/support/StepKit.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <gp_Trsf.hxx>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using pockettest::PocketRoughScene;

// An offset with three different, nonzero parts, so a result left in world coordinates misses the
// expected value: the 3.0 hole sits at x 8 in the frame but at x 20 in the world.
const glm::vec3 kBlockFrame(12.0f, -7.0f, 4.0f);

// Centre and diameter in the block's own x and y, which are also the work frame's. The bores in
// SetUp take radii instead, so a changed diameter needs its radius changed there too.
struct HoleAt
{
    double x, y, diameter;
};
const HoleAt kThrough3{8, 8, 3.0};
const HoleAt kThrough4{20, 8, 4.0};
const HoleAt kBlind2{8, 22, 2.0};
const HoleAt kClaimed5{32, 22, 5.0};

class PocketRoughBlock : public ::testing::Test, protected PocketRoughScene
{
protected:
    void SetUp() override
    {
        using namespace brenwick::test::stepkit;
        // The default messenger is shared by the whole process, so the geometry library's stream
        // output stays off for later tests as well.
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
        ASSERT_TRUE(folder.isValid());
        // 40 x 30 x 10 with a 6 x 6 x 3 boss on the top.
        TopoDS_Shape block = boxWithBores(40, 30, 10,
                                          {{kThrough3.x, kThrough3.y, 1.5, 0.0},
                                           {kThrough4.x, kThrough4.y, 2.0, 0.0},
                                           {kBlind2.x, kBlind2.y, 1.0, 4.0},
                                           {kClaimed5.x, kClaimed5.y, 2.5, 0.0}});
        // The boss stands on the top face, from (30, 2) to (36, 8), clear of the four holes, so it
        // changes none of their openings.
        block = BRepAlgoAPI_Fuse(block, BRepPrimAPI_MakeBox(gp_Pnt(30, 2, 10), 6, 6, 3).Shape())
                    .Shape();
        gp_Trsf down;
        // Modelled from z 0 to 10, the block moves down by its thickness: its top lands at 0, its
        // bottom at -10, the blind floor at -4 and the boss's top at 3.
        down.SetTranslation(gp_Vec(0, 0, -10));
        block = BRepBuilderAPI_Transform(block, down, true).Shape();
        const std::string file = folder.filePath("block.step").toStdString();
        ASSERT_TRUE(writeStep(block, file));
        LoadingManager loader;
        const std::vector<Mesh*> loaded =
            loader.load(Utility::utf8ToWstring(file), LoadFormat::ByExtension);
        ASSERT_EQ(loaded.size(), 1u) << loader.lastError();
        // The loaded root goes under the work frame before moveFrame runs, because that call syncs
        // the meshes already in the frame's tree.
        model = underFrame(loaded.front());
        // The face records are read from the StepModel child, not from the root, so the tests need
        // both pointers.
        for (Mesh* child : model->children)
            if (child->kind == MeshType::StepModel)
                faces = child;
        ASSERT_NE(faces, nullptr);
        // The frame still stands at its old place here, so the offset is added to the stock's
        // corners by hand. In the frame the stock leaves 5 at each side and 3 above the boss.
        addStock(glm::vec3(-5, -5, -10) + kBlockFrame, glm::vec3(45, 35, 6) + kBlockFrame);
        moveFrame(kBlockFrame);

        // The real queries, a drill item on the 5.0 hole, a cutter "small".
        HeightMapServices table;
        // The wall's face id is looked up when the query is asked, not here; the lambda reads the
        // fixture, so it must not outlive it.
        table.schemeHoleItems = [this] {
            SchemeHoleItemSelections items;
            items.drillItems = {{{faces->uuid, {wallOf(kClaimed5)}}}};
            return items;
        };
        // The tool gets its number for whatever id is asked, but only "small" counts as found.
        table.cutterById = [](const std::string& id, Tool& tool) {
            tool.setToolNumber(4);
            return id == "small";
        };
        real = std::make_unique<ScopedHeightMapServices>(table);
    }
    // The builder keeps prepared analyses in static state, which would otherwise carry over into
    // the next test with meshes that are gone.
    void TearDown() override { PocketRoughBuilder::clearPreparedThroughContourAnalyses(); }

    // The cylinder face of the hole at that place.
    int32_t wallOf(const HoleAt& hole) const
    {
        // Size alone decides the match, x and y are not compared, so the block's holes must keep
        // different diameters. Without a match the id is -1.
        for (const StepFaceRecord& r : faces->stepFaceCache->stepFaceRecords)
            if (r.surfaceKind == 1 && std::abs(r.radius * 2.0 - hole.diameter) < 1e-3)
                return r.faceIndex;
        return -1;
    }
    // The result points into the caller's vector and is valid only as long as that snapshot lives;
    // null means no hole within 0.01 of the size.
    static const PocketRoughHoleFeature*
    holeOfSize(const std::vector<PocketRoughHoleFeature>& holes, double diameter)
    {
        for (const PocketRoughHoleFeature& h : holes)
            if (std::abs(h.classSize - diameter) < 0.01)
                return &h;
        return nullptr;
    }
    // Bounds of a line mesh in the work frame.
    glm::AABB frameBounds(Mesh* outline)
    {
        // Points go from the outline's own space to the world and then back through the frame's
        // inverse: world x 32 becomes 20, the centre of the 4.0 hole.
        const glm::mat4 toFrame = glm::inverse(scene.getCoordinateById(coordinateId)->worldMatrix);
        glm::AABB box;
        for (const glm::vec3& p : outline->geometry->position.data)
            box.extend(glm::vec3(toFrame * outline->worldMatrix * glm::vec4(p, 1.0f)));
        return box;
    }
    // A null outline ends only this helper, not the calling test. The width is checked along x
    // alone.
    void expectAround(Mesh* outline, const HoleAt& hole)
    {
        ASSERT_NE(outline, nullptr);
        const glm::AABB box = frameBounds(outline);
        EXPECT_NEAR((box.min.x + box.max.x) * 0.5, hole.x, 0.01);
        EXPECT_NEAR((box.min.y + box.max.y) * 0.5, hole.y, 0.01);
        EXPECT_NEAR(box.max.x - box.min.x, hole.diameter, 0.02);
    }

    AppDataSandbox sandbox;
    QTemporaryDir folder;
    Mesh* model = nullptr;
    Mesh* faces = nullptr;
    // Declared last, and so destroyed first: it goes before the members its lambda reads and
    // before the fake table in the base class, which keeps the two service scopes nested.
    std::unique_ptr<ScopedHeightMapServices> real;
};

TEST_F(PocketRoughBlock, HoleAnalysisOfTheBlock)
{
    // The child mesh is passed in, yet the features further down must still name the root as their
    // object.
    const PocketRoughHoleAnalysisSnapshot s = PocketRoughBuilder::analyze({faces}, false);
    const PocketRoughHoleFeatureSets& sets = s.holeFeatureSets;
    ASSERT_EQ(sets.claimedHoles.size(), 1u);
    EXPECT_NEAR(sets.claimedHoles[0].circleDiameter, 5.0, 0.01);
    ASSERT_EQ(sets.largeHoles.size(), 1u);
    EXPECT_NEAR(sets.largeHoles[0].circleDiameter, 4.0, 0.01);
    // The line between small and large falls somewhere above 3.0 and no higher than 4.0; the blind
    // 2.0 counts as small too.
    ASSERT_EQ(sets.smallHoles.size(), 2u);
    const PocketRoughHoleFeature* through3 = holeOfSize(sets.smallHoles, 3.0);
    const PocketRoughHoleFeature* blind2 = holeOfSize(sets.smallHoles, 2.0);
    ASSERT_NE(through3, nullptr);
    ASSERT_NE(blind2, nullptr);
    EXPECT_FALSE(through3->blind);
    EXPECT_TRUE(blind2->blind);
    EXPECT_FALSE(blind2->selectionFaceIds.empty());
    EXPECT_TRUE(sets.setsConsistent);
    EXPECT_EQ(sets.missingClaimedHoleCount, 0);

    // The claimed hole's opening is left out; the others are tied to their
    // holes.
    EXPECT_EQ(s.throughContourFeatures.size(), 2u);
    // These sets hold indices into throughContourFeatures, so their size is checked before they
    // are used.
    ASSERT_EQ(sets.largeHoleContourIndices.size(), 1u);
    ASSERT_EQ(sets.smallHoleContourIndices.size(), 1u);
    const PocketRoughThroughContourFeature& small =
        s.throughContourFeatures[sets.smallHoleContourIndices[0]];
    EXPECT_EQ(small.objectId, model->uuid);
    EXPECT_EQ(small.logicalHoleId, through3->logicalHoleId);
    EXPECT_NEAR((small.minX + small.maxX) * 0.5, kThrough3.x, 0.01);
    EXPECT_TRUE(small.hasBottomZ);
    EXPECT_NEAR(small.bottomZ, -10.0, 1e-3);
    EXPECT_TRUE(s.smallHoleContoursComplete);
    EXPECT_TRUE(s.smallHoleFacesComplete);
    // Small holes split by kind: the through one is covered by its contour, the blind one by its
    // faces, so only the blind hole's faces belong in this map.
    EXPECT_EQ(s.smallHoleFaceSelection,
              (StepFaceSelectionMap{{faces->uuid, blind2->selectionFaceIds}}));
}

TEST_F(PocketRoughBlock, FiguresOperationsAndOutlines)
{
    const PocketRoughToolRecommendationBuildResult r =
        PocketRoughBuilder::buildToolRecommendationMetrics({model->uuid});
    EXPECT_TRUE(r.analyzed);
    EXPECT_TRUE(r.holeSetsConsistent);
    EXPECT_TRUE(r.hasLargeHoles);
    EXPECT_NEAR(r.minimumLargeHoleSize, 4.0, 0.01);
    EXPECT_TRUE(r.largeHoleDepthValid);
    // Measured from the block's top at 0 to its bottom at -10; counting from the boss would give
    // 13.
    EXPECT_NEAR(r.largeHoleMachiningDepth, 10.0, 0.01);
    EXPECT_TRUE(r.hasSmallHoles);
    EXPECT_NEAR(r.minimumSmallHoleSize, 2.0, 0.01);
    EXPECT_NEAR(r.smallHoleRequirement.fitMetric.recommendedDiameter, 1.999, 0.01);
    EXPECT_TRUE(r.smallHoleDepthValid);
    // Size and depth come from different holes: the smallest is the blind 2.0, only 4 deep, while
    // the 10 comes from the through 3.0.
    EXPECT_NEAR(r.smallHoleMachiningDepth, 10.0, 0.01);
    EXPECT_TRUE(PocketRoughBuilder::hasUnselectedSmallHoleFromObjects({model->uuid}));

    // The small-hole operations of a roughing item over the block.
    const PocketRoughHoleAnalysisSnapshot s =
        PocketRoughBuilder::analyzeAndPrepareThroughContours({model->uuid});
    PocketRoughSmallHoleItem item;
    item.objectCount = 1;
    item.objectIds = {model->uuid};
    item.smallHoleCutterId = "small";
    const PocketRoughSmallHolePaths paths =
        PocketRoughBuilder::buildSmallHolePaths(item, s, QStringLiteral("3D Pocket Small Hole-1"),
                                                QStringLiteral("3D Contour(Small Hole)-1"));
    // The paths come back as raw pointers and are owned here at once, so a failed assertion below
    // does not leak them.
    const std::unique_ptr<Pocket3DPath> pocket(paths.pocketPath);
    const std::unique_ptr<Contour3DPath> contour(paths.contourPath);
    ASSERT_NE(pocket, nullptr);
    ASSERT_NE(contour, nullptr);
    EXPECT_EQ(pocket->getStepMeshFaceSelectionMap(), s.smallHoleFaceSelection);
    EXPECT_EQ(contour->getSelectObjCount(), 1);

    // The openings' outlines from the kept analysis, at the holes' bottoms.
    const PocketRoughThroughContours made =
        PocketRoughBuilder::buildPreparedThroughContours({model}, true, true);
    // buildPreparedThroughContours takes no snapshot and relies on the analysis kept by
    // analyzeAndPrepareThroughContours, so that call has to come first.
    ASSERT_EQ(made.large.size(), 1u);
    ASSERT_EQ(made.small.size(), 1u);
    expectAround(made.large[0], kThrough4);
    expectAround(made.small[0], kThrough3);
    EXPECT_NEAR(frameBounds(made.small[0]).min.z, -10.0, 1e-3);

    // The top clearance: the boss's top 3, the outline 0.1 above it.
    const std::vector<PocketRoughTopClearanceAnalysis> groups =
        PocketRoughBuilder::analyzeTopClearanceContourGroups({model->uuid});
    ASSERT_FALSE(groups.empty());
    const std::vector<Mesh*> outlines = PocketRoughBuilder::buildTopClearanceContours(groups[0]);
    ASSERT_FALSE(outlines.empty());
    EXPECT_NEAR(frameBounds(outlines[0]).min.z, 3.1, 1e-3);
}

TEST_F(PocketRoughBlock, TheSmallHolePocketCutsOnlyInsideItsHole)
{
    // The small-hole pocket's faces (the blind hole's floor) generated with
    // a 1.5 mm flat end.
    const PocketRoughHoleAnalysisSnapshot s = PocketRoughBuilder::analyze({model}, false);
    ASSERT_EQ(s.smallHoleFaceSelection.size(), 1u);
    // The generator works from the mesh's committed faces, so they are set before the mesh is
    // handed over.
    faces->selectedFaces = s.smallHoleFaceSelection.begin()->second;
    ContourParam p = flatRecord();
    // flatRecord's 2 mm cutter would fill the 2.0 hole exactly; a radius of 0.75 leaves 0.25 to
    // move in.
    p.toolRadius = 0.75f;
    p.stepDown = 1.0f;
    pocket.setSelectedMeshes({faces});
    // Starts at a value other than the expected 0, so the check passes only if the generator wrote
    // its result.
    int result = 99;
    const std::vector<Mesh*> shown = previews(pocket.generateToScene(p, result, false));
    EXPECT_EQ(result, 0);
    ASSERT_FALSE(shown.empty());

    // Below the top the cutter stays where it fits in the hole.
    const double room = kBlind2.diameter * 0.5 - 0.75 + 0.02;
    float deepest = 0.0f;
    for (Mesh* preview : shown)
        for (const glm::vec3& v : preview->geometry->position.data) {
            // Moves at or above the top may lie anywhere, so only vertices below -0.02 are held to
            // the hole.
            if (v.z > -0.02f)
                continue;
            // The limit is 1.0 - 0.75 + 0.02 = 0.27 from the hole's centre. The vertices are
            // compared untransformed, as work frame coordinates.
            EXPECT_LE(glm::length(glm::dvec2(v.x, v.y) - glm::dvec2(kBlind2.x, kBlind2.y)), room);
            deepest = std::min(deepest, v.z);
        }
    // Also catches a preview that never goes below the top: the loop would then check nothing and
    // deepest would stay 0.
    EXPECT_NEAR(deepest, -4.0f, 0.02f) << "down to the hole's floor";
}

} // namespace
