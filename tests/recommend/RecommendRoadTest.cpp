// A 2D pocket's cutters from the road the program takes: the library
// seeded at first start, a plate drawing whose slot and corners the
// detectors measure on the headless workspace, the built rule sets, the
// cutter selector filled from the answer, and the notice of a project
// without a material.
#include "tests/library/LibraryDbFixture.h"
#include "tests/support/shapes/DrawingRings.h"
#include "tests/workspace/FeatureScene.h"

#include "recommend/ToolRecommendationAPI.h"
#include "recommend/ToolRecommendationHandler.h"
#include "recommend/engine/ToolRecommender.h"
#include "recommend/frontend/RecommendJobRecords.h"
#include "recommend/strategies/Graph2DToolStrategy.h"
#include "recommend/strategies/ToolFilter.h"
#include "recommend/ui/ToolRecommendationSession.h"
#include "recommend/ui/ToolSlotHelper.h"
#include "tests/support/ModalScript.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "workspace/Interaction.h"
#include "workspace/RecommendContextBinding.h"

#include "library/CutterLibraryStore.h"
#include "library/LibraryProvisioning.h"
#include "project/ProjectManager.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <string>

namespace {

using featurescene::FeatureScene;

struct SeedMaterial
{
    QString id;
    QString name;
    int metalDuty = -1;
};

// A material of the seed with its category's metal duty.
SeedMaterial seedMaterial(librarytest::LibraryFile& file, const QString& name)
{
    QSqlQuery query(file.arrange());
    query.prepare("SELECT m.materialID, c.metalDuty FROM t_MaterialList m JOIN t_MaterialCategory "
                  "c ON c.materialCategoryID = m.materialCategoryID WHERE "
                  "m.materialSubcategoryName = :name");
    query.bindValue(":name", name);
    SeedMaterial found;
    if (query.exec() && query.next())
        found = {query.value(0).toString(), name, query.value(1).toInt()};
    file.arrange().close();
    return found;
}

bool isSeedCutter(librarytest::LibraryFile& file, const QString& id)
{
    QSqlQuery query(file.arrange());
    query.prepare("SELECT 1 FROM t_TovrinCutterList WHERE cutterId = :id");
    query.bindValue(":id", id);
    const bool found = query.exec() && query.next();
    file.arrange().close();
    return found;
}

std::vector<glm::vec3> ringIn3D(const std::vector<glm::dvec2>& ring)
{
    std::vector<glm::vec3> points;
    for (const glm::dvec2& p : ring)
        points.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
    return points;
}

class RecommendRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(LibraryProvisioning().ensure().status, LibraryProvisioning::Status::Failed);
        aluminium = seedMaterial(file, "Aluminium 6061");
        mdf = seedMaterial(file, "MDF");
        ASSERT_FALSE(aluminium.id.isEmpty());
        ASSERT_FALSE(mdf.id.isEmpty());
        CutterLibraryStore::instance().getAllToolListFromDatabase(); // this test's seeded file
        ToolFilter::invalidateInitialToolsCache();
        RecommendContextBinding::bind([this] { return &work.scene(); });

        ProjectInfo& info = ProjectManager::getInstance().getProjectInfo();
        info.vecClamDiameter = {1, 3};
        info.lstClamDiameter = {};
        useMaterial(aluminium);

        // A 100 x 50 plate with 2 mm corners and a 40 x 6 slot in its middle.
        using brenwick::test::shapes::roundedRectangleRing;
        const double corners[4] = {2, 2, 2, 2};
        const double sharp[4] = {0, 0, 0, 0};
        plate = work.outline(ringIn3D(roundedRectangleRing(0, 0, 100, 50, corners, 2, 200)));
        slot = work.outline(ringIn3D(roundedRectangleRing(30, 22, 40, 6, sharp, 1, 200)));
    }
    void TearDown() override
    {
        RecommendContextBinding::unbind();
        ToolFilter::invalidateInitialToolsCache();
    }

    static void useMaterial(const SeedMaterial& material)
    {
        StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
        stock.materialobj.materialId = material.id;
        stock.materialobj.materialSubcategoryName = material.name;
        stock.material.metalDuty = material.metalDuty;
        ToolFilter::invalidateInitialToolsCache();
    }

    // The card's request with the corners and the slot measured. The gap is
    // taken on the slot: the gap search also counts the short chords of a
    // drawn arc.
    Graph2DRecommendParams pocketCard()
    {
        Interaction& facade = *Interaction::getInstance();
        Graph2DRecommendParams request;
        request.toolpathName = "Pocket 1";
        request.isPocket = true;
        request.machiningEndDepth = 3.0;
        request.minCornerRadius = facade.detectRoundCorner_2D({plate, slot}, false);
        request.minLineSpacing = facade.detectNarrowDist_2D({slot}, false);
        request.objectIds = {plate->uuid, slot->uuid};
        Graph2DToolStrategy::fillProjectContext(request);
        return request;
    }

    librarytest::LibraryFile file;
    // The workspace starts the project afresh: before the project is set.
    FeatureScene work;
    SeedMaterial aluminium;
    SeedMaterial mdf;
    Mesh* plate = nullptr;
    Mesh* slot = nullptr;
};

TEST_F(RecommendRoad, AnAluminiumPocketGetsSeedCuttersForBothRoles)
{
    const Graph2DRecommendParams card = pocketCard();
    EXPECT_NEAR(card.minCornerRadius, 2.0f, 0.1f);
    EXPECT_NEAR(card.minLineSpacing, 6.0f, 0.05f);
    EXPECT_EQ(card.chuckDiameters, (QList<double>{3.175, 6.0}));

    const ToolRecommendationResponse answer = Graph2DToolStrategy::recommendPocket(card);
    ASSERT_EQ(answer.status, ToolRecommendationStatus::Success)
        << answer.failure.message.toStdString();
    ASSERT_EQ(answer.results.size(), 1);
    const RecommendedToolResult& main = answer.results[0];
    EXPECT_EQ(main.role, "roughing_main_tool");
    EXPECT_TRUE(isSeedCutter(file, main.tool.getId()));
    EXPECT_EQ(main.tool.getToolType(), 1) << "pocket roughing takes flat ends";
    EXPECT_EQ(main.tool.getMetalDuty(), 1);
    EXPECT_LE(main.tool.getDiameter(), card.minLineSpacing + 1e-6) << "it passes the slot";
    EXPECT_EQ(main.tool.getMaterialPropertyId().isEmpty(), false)
        << "the cutter carries its aluminium cutting data";

    // The engine's answer behind it: both roles found a seed cutter, the
    // clean-up one small enough for the corners.
    Graph2DRecommendParams sent = card;
    const QJsonObject job =
        RecommendJob::graph2D(ProjectManager::getInstance().getProjectInfo().stStockInfo, sent,
                              Graph2DToolStrategy::computeSelectionBounds(sent.objectIds));
    ToolRecommender engine(":/config/production_rules_2d.dat");
    ToolRecommendationHandler handler;
    ASSERT_TRUE(handler.loadFromJsonData(
        engine.process(job, ToolFilter::initialTools(sent.materialId, sent.chuckDiameters))));
    const QVector<ToolRecommendationParseOutcome> roles = handler.getParseOutcomes();
    ASSERT_EQ(roles.size(), 2);
    for (const ToolRecommendationParseOutcome& role : roles) {
        EXPECT_TRUE(role.success) << role.engineStatus.toStdString();
        EXPECT_TRUE(isSeedCutter(file, role.recommendation.tool.getId()));
        EXPECT_EQ(role.recommendation.tool.getMetalDuty(), 1);
    }
    EXPECT_EQ(roles[0].recommendation.tool.getId(), main.tool.getId());
    EXPECT_LE(roles[1].recommendation.tool.getDiameter(), 2.0 * card.minCornerRadius + 1e-6);

    // The card's selector takes the first cutter.
    CutterCmbWgt selector;
    Tool slotTool;
    ToolSlotHelper::applyFresh(&selector, answer, slotTool);
    EXPECT_EQ(slotTool.getId(), main.tool.getId());
    EXPECT_EQ(selector.getCurrentTool().getId(), main.tool.getId());
    EXPECT_EQ(selector.currentIndex(), 0);
    EXPECT_TRUE(selector.inRecommendationMode());
}

TEST_F(RecommendRoad, AnMdfPocketGetsNonMetalCutters)
{
    useMaterial(mdf);
    const ToolRecommendationResponse answer = Graph2DToolStrategy::recommendPocket(pocketCard());
    ASSERT_EQ(answer.status, ToolRecommendationStatus::Success)
        << answer.failure.message.toStdString();
    ASSERT_FALSE(answer.results.isEmpty());
    EXPECT_TRUE(isSeedCutter(file, answer.results[0].tool.getId()));
    EXPECT_EQ(answer.results[0].tool.getMetalDuty(), 0);
    // Metal-duty cutters cut MDF too, after every cutter made for it.
    bool metalSeen = false;
    for (const Tool& alternative : answer.results[0].alternatives) {
        metalSeen = metalSeen || alternative.getMetalDuty() == 1;
        if (metalSeen) {
            EXPECT_EQ(alternative.getMetalDuty(), 1) << alternative.getToolName().toStdString();
        }
    }
}

TEST_F(RecommendRoad, WithoutAMaterialTheNoticeIsShownOnce)
{
    useMaterial({});
    const Graph2DRecommendParams card = pocketCard();
    ModalScript script;
    ToolRecommendationSession session;
    // Two cards of the page ask, one warning explains.
    for (int i = 0; i < 2; ++i) {
        const ToolRecommendationResponse answer = Graph2DToolStrategy::recommendPocket(card);
        EXPECT_EQ(answer.status, ToolRecommendationStatus::InvalidInput);
        session.report(answer, ToolRecommendationNotifyPolicy::Deferred);
    }
    session.flush(nullptr, true);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, "[Pocket 1] Workpiece material is not set. Please configure "
                                    "material in project settings first.");
}

// Every material of the seed: the relief and rotary roughing (the general
// rules' roughing stage) finds a flat or ball cutter for the default
// 3.175 mm collet where its flutes reach, whatever the stock; metal stock
// only with metal-duty cutters, others with any, those made for them
// first. Deeper, the answer names the collet or the flute that would serve.
TEST_F(RecommendRoad, ReliefRoughingServesEveryMaterialOfTheSeed)
{
    QSqlQuery query(file.arrange());
    ASSERT_TRUE(query.exec("SELECT m.materialSubcategoryName FROM t_MaterialList m"));
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    file.arrange().close();
    ASSERT_FALSE(names.isEmpty());

    struct Depth
    {
        float required;
        const char* says; // empty: a cutter is found
    };
    const Depth depths[] = {
        {5.0f, ""},
        {9.0f, ""},
        {11.5f, "A 4 mm collet would hold"},
        {25.0f, "the longest flute in the library, for any collet, is 19.05 mm"},
    };
    ProjectInfo& info = ProjectManager::getInstance().getProjectInfo();
    info.vecClamDiameter = {1};
    for (const QString& name : names) {
        const SeedMaterial material = seedMaterial(file, name);
        useMaterial(material);
        for (const Depth& depth : depths) {
            for (const char* road : {"3D Relief Rough-1", "4-Axis Relief"}) {
                SCOPED_TRACE(name.toStdString() + ", " + road + ", depth " +
                             std::to_string(depth.required));
                info.stModelInfo.requiredCutDepth = depth.required;
                const ToolRecommendationResponse answer = ToolRecommendationAPI::recommend(
                    QLatin1String(road), QStringLiteral("roughing"), QString());
                if (*depth.says) {
                    EXPECT_NE(answer.status, ToolRecommendationStatus::Success);
                    EXPECT_TRUE(answer.failure.message.contains(QLatin1String(depth.says)))
                        << answer.failure.message.toStdString();
                    continue;
                }
                ASSERT_EQ(answer.status, ToolRecommendationStatus::Success)
                    << answer.failure.message.toStdString();
                ASSERT_FALSE(answer.results.isEmpty());
                const Tool& tool = answer.results[0].tool;
                EXPECT_TRUE(isSeedCutter(file, tool.getId()));
                EXPECT_TRUE(tool.getToolType() == 0 || tool.getToolType() == 1)
                    << tool.getToolName().toStdString();
                EXPECT_DOUBLE_EQ(tool.getHandleDiameter(), 3.175);
                EXPECT_GE(tool.getFluteLength(), depth.required - 0.4);
                if (material.metalDuty == 1) {
                    EXPECT_EQ(tool.getMetalDuty(), 1) << tool.getToolName().toStdString();
                }
            }
        }
    }
}

} // namespace
