// The 3D model scheme's conversion keeps the hole analysis of each roughing
// item, so that the generation's through-hole contours, built afterwards
// from the same objects, analyse none of them again. Over a plate with two
// through openings and the STEP hole questions faked; the hole analysis and
// its keeping are the program's.

#include "project/ProjectManager.h"
#include "schemes/core/CNC3DStrategy.h"
#include "schemes/core/SchemeConversionServices.h"
#include "tests/toolpath/heightmap/pocket/HoleScene.h"
#include "toolpath/heightmap/pocket/PocketRoughBuilder.h"
#include "toolpath/heightmap/pocket/PocketRoughPreparedAnalyses.h"

#include <gtest/gtest.h>

namespace {

using pockettest::FaceModel;
using pockettest::FakeHoleTable;
using pockettest::Opening;

const Opening kSmallOpening{3, 3, 6, 6};
const Opening kLargeOpening{10, 3, 14, 7};

class SchemeConvert3DThroughHoles : public ::testing::Test, protected pockettest::PocketRoughScene
{
protected:
    void SetUp() override
    {
        PocketRoughBuilder::clearPreparedThroughContourAnalyses();
        FaceModel model;
        const pockettest::PlateFaces faces = pockettest::plateWithOpenings(
            model, {0, 0, 1}, {30, 20, 6}, {kSmallOpening, kLargeOpening});
        plate = stepModel(model);
        holes.holes = {FakeHoleTable::hole(plate, 1, 3.0, kSmallOpening, faces.openingWalls[0]),
                       FakeHoleTable::hole(plate, 2, 4.0, kLargeOpening, faces.openingWalls[1])};
        holes.bottoms = {FakeHoleTable::bottom(plate, 1, kSmallOpening, 1.0),
                         FakeHoleTable::bottom(plate, 2, kLargeOpening, 1.0)};

        // Only the analysis and its keeping run for real.
        SchemeConversionServices s;
        s.findCutterGroup = [](const QString&, QList<Tool>&, int&) { return false; };
        s.topClearanceGroups = [](const std::vector<std::string>&) {
            return std::vector<PocketRoughTopClearanceAnalysis>();
        };
        s.automaticFaceSelection = [](const std::vector<std::string>&,
                                      StepFaceSelection::Pocket3DAutoFaceSelectionKind,
                                      bool) { return StepFaceSelectionMap(); };
        s.pocketProcessingUnits = [](const StepFaceSelectionMap&) { return 0; };
        previous = SchemeConversionServices::set(s);
        saved = project().SchemeInfo3DCNC;
    }
    void TearDown() override
    {
        qDeleteAll(paths);
        project().SchemeInfo3DCNC = saved;
        SchemeConversionServices::set(previous);
        PocketRoughBuilder::clearPreparedThroughContourAnalyses();
    }

    static ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }
    void convert()
    {
        qDeleteAll(paths);
        paths.clear();
        paths = strategy.convertSchemeToPaths(nullptr);
    }

    FakeHoleTable holes;
    Mesh* plate = nullptr;
    CNC3DStrategy strategy;
    QList<Paths*> paths;
    SchemeConversionServices previous;
    SchemeInfo3DCNC saved;
};

TEST_F(SchemeConvert3DThroughHoles, TheGenerationReusesTheConversionsAnalyses)
{
    Pocket3DSchemeItemInfo rough;
    rough.lstSelectMashID = {plate->uuid};
    rough.nSelectObjCount = 1;
    project().SchemeInfo3DCNC = SchemeInfo3DCNC();
    project().SchemeInfo3DCNC.lstRoughPocket3DScheme = {rough};

    // What an earlier run kept, of other objects, is dropped first.
    Mesh* other = stepBoxes({{{40, 0, 0}, {50, 10, 5}}});
    PocketRoughBuilder::analyzeAndPrepareThroughContours({other->uuid});
    ASSERT_EQ(holes.floorCalls, 1);
    convert();
    EXPECT_EQ(holes.floorCalls, 2) << "the item analysed once";
    EXPECT_EQ(PreparedThroughContourAnalyses::instance().size(), 1u);
    ASSERT_FALSE(paths.isEmpty());

    const PocketRoughThroughContours made =
        PocketRoughBuilder::buildPreparedThroughContours({plate}, true, true);
    EXPECT_EQ(made.large.size(), 1u);
    EXPECT_EQ(made.small.size(), 1u);
    EXPECT_EQ(holes.floorCalls, 2) << "the generation's pass analyses nothing again";
}

} // namespace
