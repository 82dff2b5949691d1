// The small-hole operations of a roughing item: which of the pocket and
// the contour are made, with which cutter, faces, counts and parameters.

#include "tests/toolpath/heightmap/pocket/PocketRoughScene.h"
#include "toolpath/heightmap/pocket/PocketRoughBuilder.h"

#include "tests/model/AppDataSandbox.h"

#include "model/Contour3DPath.h"
#include "model/Pocket3DPath.h"
#include "model/Tool.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <memory>

namespace {

using pockettest::PocketRoughScene;

// Passes hand-made hole snapshots to PocketRoughBuilder::buildSmallHolePaths and checks which of
// the two paths is made and how it is filled in. SetUp installs services whose cutter lookup knows
// only the id "7" and which record each request. Tests start from both(), a snapshot that allows
// both operations, and take parts away from it. build() calls the builder and hands the results to
// the fixture, so pocket and contour are read after it and replaced by the next call.
class SmallHoleOperations : public ::testing::Test, protected PocketRoughScene
{
protected:
    void SetUp() override
    {
        // Two boxes 6 apart in one mesh, so faces of different boxes do not touch.
        part = stepBoxes({{{0, 0, 0}, {4, 4, 6}}, {{10, 0, 0}, {14, 4, 6}}});
        item.objectCount = 2;
        item.objectIds = {part->uuid, "other"};
        // The blanks around the id are deliberate: the lookup below accepts only an exact "7", so
        // an untrimmed id would find no cutter.
        item.smallHoleCutterId = "  7 ";
        HeightMapServices table = faces.table();
        table.cutterById = [this](const std::string& id, Tool& tool) {
            // Recorded before the comparison, so failed lookups show up in the list too.
            askedIds.push_back(id);
            if (id != "7")
                return false;
            tool.setToolName(QStringLiteral("Flat 1")); // a library cutter has a name
            tool.setToolNumber(3);
            return true;
        };
        table.cuttingData = [this](Tool&) { ++cuttingDataCalls; };
        scoped = std::make_unique<ScopedHeightMapServices>(table);
    }
    // Blind small holes with usable faces, and three small through-hole
    // contours.
    PocketRoughHoleAnalysisSnapshot both() const
    {
        PocketRoughHoleAnalysisSnapshot s;
        s.smallHoleFaceSelection = {{part->uuid, {1, 7}}};
        // The contour test expects a count of three, which is the number of indices here and not
        // their values.
        s.holeFeatureSets.smallHoleContourIndices = {0, 2, 5};
        return s;
    }
    PocketRoughSmallHolePaths build(const PocketRoughHoleAnalysisSnapshot& s)
    {
        PocketRoughSmallHolePaths paths = PocketRoughBuilder::buildSmallHolePaths(
            item, s, QStringLiteral("3D Pocket Small Hole-1"),
            QStringLiteral("3D Contour(Small Hole)-1"));
        // The builder returns raw pointers and the fixture takes ownership. The struct handed back
        // holds the same pointers, so callers must not delete them, and they are valid only until
        // the next build().
        pocket.reset(paths.pocketPath);
        contour.reset(paths.contourPath);
        return paths;
    }

    AppDataSandbox appData;
    Mesh* part = nullptr;
    PocketRoughSmallHoleItem item;
    std::vector<std::string> askedIds;
    int cuttingDataCalls = 0;
    std::unique_ptr<ScopedHeightMapServices> scoped;
    std::unique_ptr<Pocket3DPath> pocket;
    std::unique_ptr<Contour3DPath> contour;
};

TEST_F(SmallHoleOperations, WhichOperationsAreMade)
{
    PocketRoughHoleAnalysisSnapshot inconsistent = both();
    inconsistent.holeFeatureSets.setsConsistent = false;
    PocketRoughHoleAnalysisSnapshot facesOnly = both();
    facesOnly.holeFeatureSets.smallHoleContourIndices.clear();
    PocketRoughHoleAnalysisSnapshot contoursOnly = both();
    // The map is not empty but holds nothing usable, only a blank key and an empty list, and that
    // must count as no faces at all.
    contoursOnly.smallHoleFaceSelection = {{"", {4}}, {"x", {}}};
    PocketRoughHoleAnalysisSnapshot facesIncomplete = both();
    // Each completeness flag stops only its own operation: incomplete faces block the pocket and
    // incomplete contours block the contour, whereas inconsistent sets block both.
    facesIncomplete.smallHoleFacesComplete = false;
    PocketRoughHoleAnalysisSnapshot contoursIncomplete = both();
    contoursIncomplete.smallHoleContoursComplete = false;
    const struct
    {
        const char* what;
        std::string cutter;
        PocketRoughHoleAnalysisSnapshot snapshot;
        bool pocket, contour;
    } cases[] = {
        {"both", " 7", both(), true, true},
        {"a blank cutter id", "   ", both(), false, false},
        {"inconsistent sets", "7", inconsistent, false, false},
        {"blind holes only", "7", facesOnly, true, false},
        {"through holes only", "7", contoursOnly, false, true},
        {"incomplete faces", "7", facesIncomplete, false, true},
        {"incomplete contours", "7", contoursIncomplete, true, false},
        {"an unknown cutter", "8", both(), false, false},
    };
    for (const auto& c : cases) {
        item.smallHoleCutterId = c.cutter;
        const PocketRoughSmallHolePaths paths = build(c.snapshot);
        EXPECT_EQ(paths.pocketPath != nullptr, c.pocket) << c.what;
        EXPECT_EQ(paths.contourPath != nullptr, c.contour) << c.what;
    }
}

TEST_F(SmallHoleOperations, TheCutterIsLookedUpByItsTrimmedId)
{
    build(both());
    // Each operation looks up the cutter for itself, so two requests are expected, and the cutting
    // data is likewise filled twice.
    EXPECT_EQ(askedIds, (std::vector<std::string>{"7", "7"}));
    EXPECT_EQ(cuttingDataCalls, 2);
    ASSERT_NE(pocket, nullptr);
    ASSERT_EQ(pocket->getTools().size(), 1);
    EXPECT_EQ(pocket->getTools()[0]->getToolNumber(), 3);
    EXPECT_NE(pocket->getTools()[0], contour->getTools()[0]) << "each owns its copy";

    askedIds.clear();
    // Only the outer blanks are trimmed. The lookup fails for this id, yet both operations still
    // ask, which gives two entries.
    item.smallHoleCutterId = " x'; DROP TABLE cutters; -- ";
    build(both());
    EXPECT_EQ(askedIds, (std::vector<std::string>{"x'; DROP TABLE cutters; --",
                                                  "x'; DROP TABLE cutters; --"}))
        << "handed over as a value, unchanged";
}

TEST_F(SmallHoleOperations, ThePocketMachinesTheSmallHoleFaces)
{
    build(both());
    ASSERT_NE(pocket, nullptr);
    // The prefix comes from the tool number 3 set by the lookup, not from the cutter id 7.
    EXPECT_EQ(pocket->getPathName(), "[T3]3D Pocket Small Hole-1");
    // The pocket takes its meshes from the face selection, so "other" from the item's object ids
    // does not appear.
    EXPECT_EQ(pocket->getSelectedMeshesUuid(), std::vector<std::string>{part->uuid});
    EXPECT_EQ(pocket->getStepMeshFaceSelectionMap(), (StepFaceSelectionMap{{part->uuid, {1, 7}}}));
    EXPECT_EQ(pocket->getSelectObjCount(), 2) << "one unit per separate face";
    const std::string id = pocket->getId();
    EXPECT_EQ(id.front(), '{');
    EXPECT_EQ(id.back(), '}');
    EXPECT_NE(id, contour->getId());
}

TEST_F(SmallHoleOperations, TheContourFollowsTheSmallThroughHoles)
{
    // A project default that the small-hole contour overrides.
    Contour3DPath defaults;
    // Each of these values differs from the one expected at the end: false against true, 3.0
    // against 0.0 and 2 against 0. A default that slipped through would therefore be noticed.
    defaults.innerContourOnly = false;
    defaults.setEndOffset(3.0);
    defaults.setChooseType(2);
    // The file has to be written before build(), or the defaults would not be there when the
    // contour is made.
    appData.writeFile("PrjPathConfig/Contour3DPath.json",
                      QJsonDocument(defaults.toJson()).toJson());
    build(both());
    ASSERT_NE(contour, nullptr);
    EXPECT_EQ(contour->getType(), PathType::Contour3D);
    EXPECT_EQ(contour->getPathName(), "[T3]3D Contour(Small Hole)-1");
    EXPECT_TRUE(contour->isShowStrategy2);
    EXPECT_EQ(int(contour->getContourPosition()), 1);
    EXPECT_EQ(int(contour->getPocketStrategy()), 0);
    EXPECT_EQ(int(contour->getDirection()), 2);
    EXPECT_EQ(contour->getPositionOffset(), 0.0);
    EXPECT_EQ(contour->getEndOffset(), 0.0);
    EXPECT_FALSE(contour->bEnableStartPosition);
    EXPECT_TRUE(contour->selectModel);
    EXPECT_FALSE(contour->keepModelOpaque);
    EXPECT_FALSE(contour->outerContourOnly);
    EXPECT_TRUE(contour->innerContourOnly);
    EXPECT_TRUE(contour->smallHoleInnerContourOnly);
    EXPECT_EQ(contour->getChooseType(), 0);
    // Unlike the pocket, the contour takes all the item's object ids as they stand, including
    // "other", which has no mesh in this fixture.
    EXPECT_EQ(contour->getModelMeshList(), item.objectIds);
    EXPECT_EQ(contour->getModelObjCount(), 2);
    EXPECT_EQ(contour->getSelectedMeshesUuid(), item.objectIds);
    // Counts the three through-hole contours of the snapshot, while the model object count above
    // is the item's 2.
    EXPECT_EQ(contour->getSelectObjCount(), 3);
    EXPECT_TRUE(contour->getContourMeshList().empty());
}

} // namespace
