// The three request entries: what they check before the engine runs, the job
// records they write, how the engine's outcomes become a response, and the
// road through the built rule sets over a library and a scene made in code,
// and the 2D cards' entries that hand their requests to it.
#include "tests/recommend/FrontEndRoad.h"

#include "recommend/ToolRecommendationAPI.h"
#include "recommend/frontend/RecommendJobRecords.h"
#include "recommend/strategies/Graph2DToolStrategy.h"

#include "project/ProjectManager.h"

#include <QJsonDocument>

#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

namespace {

using frontendroad::FeatureStrategies;
using frontendroad::FrontEndProject;
using frontendroad::RecommendFrontEndRoad;

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

ToolRecommendationParseOutcome outcome(bool success, const QString& status, int library,
                                       int rejected, const QStringList& reasons = {},
                                       const QString& toolName = QString())
{
    ToolRecommendationParseOutcome o;
    o.success = success;
    o.engineStatus = status;
    o.libraryCount = library;
    o.rejectedCount = rejected;
    o.topRejectReasons = reasons;
    if (!toolName.isEmpty()) {
        o.recommendation.tool.setToolName(toolName);
        o.recommendation.candidates << ToolCandidate{o.recommendation.tool, 10};
    }
    return o;
}

ToolRecommendationResponse started(const QString& name, const QString& stage = QString())
{
    ToolRecommendationResponse response;
    response.failure.toolpathName = name;
    response.failure.stage = stage;
    return response;
}

TEST(RecommendFrontEnd, GeneralJobRecord)
{
    FrontEndProject project;
    ProjectInfo& info = FrontEndProject::info();
    info.stModelInfo.modelLength = 80.0f;
    info.stModelInfo.modelWidth = 40.0f;
    info.stModelInfo.modelHeight = 10.0f;
    info.stModelInfo.requiredCutDepth = 5.5f;
    info.stStockInfo.material.metalDuty = 1;
    EXPECT_EQ(compact(RecommendJob::general(info, "Rough 1", "roughing", "")),
              QByteArray("{\"blank\":{\"height\":20,\"length\":200,\"width\":120},"
                         "\"material\":{\"name\":\"MDF\"},"
                         "\"model\":{\"height\":10,\"length\":80,\"width\":40},"
                         "\"toolpaths\":[{\"name\":\"Rough 1\",\"requiredCutDepth\":5.5,"
                         "\"stage\":\"roughing\",\"zReserveThickness\":0.10000000149011612}]}"));

    // Any other duty, an operation, and a round stock measured by its diameter.
    info.stStockInfo.material.metalDuty = 0;
    info.stStockInfo.StockShape = StockShapeType::RoundBar;
    const QJsonObject job = RecommendJob::general(info, "Finish", "finishing", "3d_finish");
    EXPECT_EQ(compact(job["blank"].toObject()),
              QByteArray("{\"height\":50,\"length\":200,\"width\":50}"));
    EXPECT_EQ(compact(job["toolpaths"].toArray()[0].toObject()),
              QByteArray("{\"name\":\"Finish\",\"operation\":\"3d_finish\",\"requiredCutDepth\":"
                         "5.5,\"stage\":\"finishing\",\"zReserveThickness\":0.4000000059604645}"));
}

TEST(RecommendFrontEnd, Graph2DAnd3DJobRecords)
{
    FrontEndProject project;
    const StockInfo& stock = FrontEndProject::info().stStockInfo;
    SelectionBounds bounds{true, 100.0, 50.0, 0.0};

    Graph2DRecommendParams pocket;
    pocket.toolpathName = "Pocket 1";
    pocket.isPocket = true;
    pocket.operation = "ignored for a pocket";
    pocket.machiningEndDepth = 3.0;
    pocket.minCornerRadius = 2.0f;
    pocket.materialName = "MDF";
    EXPECT_EQ(
        compact(RecommendJob::graph2D(stock, pocket, bounds)),
        QByteArray(
            "{\"blank\":{\"height\":20,\"length\":200,\"width\":120},\"material\":{\"name\":"
            "\"MDF\"},\"model\":{\"boundingBoxX\":100,\"boundingBoxY\":50,\"height\":0,\"length\":"
            "100,\"minCornerRadius\":2,\"width\":50},\"toolpaths\":[{\"machiningEndDepth\":3,"
            "\"name\":\"Pocket 1\",\"operation\":\"2d_pocket\",\"toolRoles\":[{"
            "\"machiningEndDepth\":3,\"operation\":\"2d_pocket_roughing\",\"role\":"
            "\"roughing_main_tool\",\"zReserveThickness\":0},{\"machiningEndDepth\":3,"
            "\"operation\":\"2d_pocket_cleanup\",\"role\":\"cleanup_small_tool\","
            "\"zReserveThickness\":0}],\"zReserveThickness\":0}]}"));

    Graph2DRecommendParams contour;
    contour.toolpathName = "Contour";
    contour.minLineSpacing = 1.5f;
    QJsonObject job = RecommendJob::graph2D(stock, contour, bounds);
    EXPECT_FALSE(job["toolpaths"].toArray()[0].toObject().contains("operation"));
    EXPECT_FALSE(job["toolpaths"].toArray()[0].toObject().contains("stage"));
    EXPECT_EQ(job["model"].toObject()["minLineSpacing"].toDouble(), 1.5);
    EXPECT_FALSE(job["model"].toObject().contains("minCornerRadius"));
    contour.operation = "2d_contour";
    job = RecommendJob::graph2D(stock, contour, bounds);
    EXPECT_EQ(job["toolpaths"].toArray()[0].toObject()["operation"].toString(), "2d_contour");

    Feature3DRecommendParams feature;
    feature.toolpathName = "Hole";
    feature.stage = "roughing";
    feature.operation = "3d_feature_roughing";
    feature.machiningDepth = 7.5;
    feature.zReserveThickness = 0.2;
    EXPECT_TRUE(RecommendJob::feature3DModel(SelectionBounds{}, -1.0f).isEmpty());
    EXPECT_EQ(compact(RecommendJob::feature3DModel(SelectionBounds{}, 0.0f)),
              QByteArray("{\"minCornerRadius\":0}"));
    job = RecommendJob::feature3D(stock, feature, RecommendJob::feature3DModel(bounds, -1.0f));
    EXPECT_FALSE(job["model"].toObject().contains("minLineSpacing"));
    EXPECT_EQ(compact(job["toolpaths"].toArray()[0].toObject()),
              QByteArray("{\"machiningEndDepth\":-7.5,\"name\":\"Hole\",\"operation\":"
                         "\"3d_feature_roughing\",\"stage\":\"roughing\",\"zReserveThickness\":"
                         "0.2}"));
    feature.contourMode = "boundary";
    job = RecommendJob::feature3D(stock, feature, {});
    EXPECT_EQ(job["toolpaths"].toArray()[0].toObject()["contourMode"].toString(), "boundary");
}

TEST(RecommendFrontEnd, EngineStatusWords)
{
    using S = ToolRecommendationStatus;
    struct Case
    {
        const char* word;
        int count;
        S status;
    };
    const Case cases[] = {
        {"ok", 3, S::Success},
        {"ok", 0, S::EmptyLibrary},
        {"empty_library", 3, S::EmptyLibrary},
        {"all_rejected", 3, S::NoMatchingTool},
        {"below_min_score", 3, S::NoMatchingTool},
        {"something new", 3, S::NoMatchingTool},
        {"all_rejected", -1, S::EmptyLibrary},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecommendJob::statusOf(c.word, c.count), c.status) << c.word << " " << c.count;
}

TEST(RecommendFrontEnd, OkWithoutALibraryCutterIsAnUnreadableAnswer)
{
    // The engine said "ok" but the library lacks its cutter: the card must
    // hear of a failure, not an empty success.
    const QVector<ToolRecommendationParseOutcome> lost = {outcome(false, "ok", 4, 1, {"r"})};
    ToolRecommendationResponse general = started("T", "roughing");
    RecommendJob::answerGeneral(lost, 4, general);
    EXPECT_EQ(general.status, ToolRecommendationStatus::ParseError);
    EXPECT_EQ(general.failure.message,
              ToolRecommendationAPI::standardMessage(ToolRecommendationStatus::ParseError));
    EXPECT_EQ(general.failure.libraryCount, 4);
    EXPECT_EQ(general.failure.rejectedCount, 1);
    EXPECT_EQ(general.failure.stage, "roughing");
    EXPECT_FALSE(ToolRecommendationAPI::hasValidRecommendedTool(general));

    ToolRecommendationResponse flat = started("T");
    RecommendJob::answerGraph2D(lost, 6, false, flat);
    EXPECT_EQ(flat.status, ToolRecommendationStatus::ParseError);
    EXPECT_EQ(flat.failure.libraryCount, 6);

    ToolRecommendationResponse solid = started("T", "roughing");
    RecommendJob::answerFeature3D(lost, 4, solid);
    EXPECT_EQ(solid.status, ToolRecommendationStatus::ParseError);

    // No outcome at all reads the same way, with the number of cutters sent.
    ToolRecommendationResponse none = started("T", "roughing");
    RecommendJob::answerFeature3D({}, 7, none);
    EXPECT_EQ(none.status, ToolRecommendationStatus::ParseError);
    EXPECT_EQ(none.failure.libraryCount, 7);
    EXPECT_EQ(none.failure.stage, "roughing");
}

TEST(RecommendFrontEnd, PocketKeepsTheFirstRoleWithACutter)
{
    const auto main = outcome(true, "ok", 5, 0, {}, "main cutter");
    const auto cleanup = outcome(true, "ok", 5, 0, {}, "cleanup cutter");
    const auto failedMain = outcome(false, "all_rejected", 5, 5, {"too wide"});
    struct Case
    {
        QVector<ToolRecommendationParseOutcome> outcomes;
        QString kept;
    };
    for (const Case& c :
         {Case{{main, cleanup}, "main cutter"}, Case{{failedMain, cleanup}, "cleanup cutter"}}) {
        ToolRecommendationResponse response = started("Pocket 1");
        RecommendJob::answerGraph2D(c.outcomes, 5, true, response);
        EXPECT_EQ(response.status, ToolRecommendationStatus::Success);
        ASSERT_EQ(response.results.size(), 1);
        EXPECT_EQ(response.results[0].tool.getToolName(), c.kept);
        EXPECT_EQ(response.results[0].alternatives.size(), 1);
    }
    // Not a pocket: every outcome's result stays.
    ToolRecommendationResponse both = started("Contour");
    RecommendJob::answerGraph2D({failedMain, cleanup}, 5, false, both);
    EXPECT_EQ(both.results.size(), 2);
}

TEST(RecommendFrontEnd, NoRoleSucceededReportsTheFirstStatusWithSums)
{
    auto first = outcome(false, "all_rejected", 9, 4, {"too wide", "flute short"});
    first.recommendation.toolpathName = "";
    const auto second = outcome(false, "below_min_score", 9, 3, {"flute short", "duty"});
    ToolRecommendationResponse response = started("Pocket 1");
    RecommendJob::answerGraph2D({first, second}, 6, true, response);
    EXPECT_EQ(response.status, ToolRecommendationStatus::NoMatchingTool);
    EXPECT_EQ(response.failure.toolpathName, "Pocket 1");
    EXPECT_TRUE(response.failure.stage.isEmpty());
    EXPECT_EQ(response.failure.libraryCount, 6); // cutters sent, not the engine's count
    EXPECT_EQ(response.failure.rejectedCount, 7);
    EXPECT_EQ(response.failure.reasons, QStringList({"too wide", "flute short", "duty"}));
    EXPECT_EQ(response.results.size(), 2); // kept, without cutters
    EXPECT_TRUE(response.results[0].tool.getToolName().isEmpty());
}

TEST_F(RecommendFrontEndRoad, MissingProjectFactsStopBeforeTheEngine)
{
    ProjectInfo& info = FrontEndProject::info();
    const QString incomplete =
        ToolRecommendationAPI::standardMessage(ToolRecommendationStatus::InvalidInput);
    const QString noChuck =
        "Chuck diameter is not set. Please configure chuck diameter in project settings first.";
    const QString noMaterial =
        "Workpiece material is not set. Please configure material in project settings first.";

    info.lstClamDiameter = {};
    info.vecClamDiameter = {9}; // outside the chuck table: no diameter
    ToolRecommendationResponse r = ToolRecommendationAPI::recommend("T", "roughing", "");
    EXPECT_EQ(r.status, ToolRecommendationStatus::InvalidInput);
    EXPECT_EQ(r.failure.message, incomplete);
    EXPECT_EQ(r.failure.stage, "roughing");
    r = ToolRecommendationAPI::recommendGraph2D(pocketRequest());
    EXPECT_EQ(r.failure.message, noChuck);
    r = ToolRecommendationAPI::recommend3DFeature(featureRequest("3d_feature_roughing", 5));
    EXPECT_EQ(r.failure.message, noChuck);
    EXPECT_EQ(r.failure.stage, "roughing");

    info.vecClamDiameter = {1};
    info.stStockInfo.materialobj.materialId.clear();
    r = ToolRecommendationAPI::recommend("T", "roughing", "");
    EXPECT_EQ(r.status, ToolRecommendationStatus::InvalidInput);
    EXPECT_EQ(r.failure.libraryCount, 0);
    EXPECT_EQ(r.failure.rejectedCount, 0);
    r = ToolRecommendationAPI::recommendGraph2D(pocketRequest());
    EXPECT_EQ(r.failure.message, noMaterial);
    EXPECT_TRUE(r.failure.reasons.isEmpty());
    EXPECT_TRUE(ToolRecommendationAPI::getRecommendation("T", "roughing").isEmpty());
}

TEST_F(RecommendFrontEndRoad, SelectionAndDepthChecks)
{
    const QString noObjects =
        "No valid machining objects selected. Please select objects for this toolpath first.";
    Graph2DRecommendParams request = pocketRequest();
    request.objectIds = {"no such mesh"};
    ToolRecommendationResponse r = ToolRecommendationAPI::recommendGraph2D(request);
    EXPECT_EQ(r.status, ToolRecommendationStatus::InvalidInput);
    EXPECT_EQ(r.failure.message, noObjects);
    EXPECT_EQ(r.failure.reasons,
              QStringList{"No valid selection bounding box for 2D tool recommendation."});

    // Depth 0 is fine for finishing only.
    r = ToolRecommendationAPI::recommend3DFeature(featureRequest("3d_feature_roughing", 0));
    EXPECT_EQ(r.status, ToolRecommendationStatus::InvalidInput);
    EXPECT_EQ(r.failure.message, "Machining depth is invalid. Please verify the selected objects "
                                 "or faces.");
    Feature3DRecommendParams finishing = featureRequest("3d_feature_finishing", 0);
    finishing.objectIds = {};
    r = ToolRecommendationAPI::recommend3DFeature(finishing);
    EXPECT_EQ(r.failure.message, noObjects);
    EXPECT_EQ(r.failure.reasons,
              QStringList{"No valid selection bounding box for 3D tool recommendation."});
    r = ToolRecommendationAPI::recommend3DFeature(featureRequest("3d_feature_finishing", 0));
    EXPECT_NE(r.failure.message, noObjects); // measured, so it reached the engine
}

TEST_F(RecommendFrontEndRoad, PocketAndGeneralThroughTheRuleSets)
{
    const ToolRecommendationResponse pocket =
        ToolRecommendationAPI::recommendGraph2D(pocketRequest());
    ASSERT_EQ(pocket.status, ToolRecommendationStatus::Success)
        << pocket.failure.message.toStdString();
    ASSERT_EQ(pocket.results.size(), 1);
    EXPECT_FALSE(pocket.results[0].tool.getToolName().isEmpty());
    EXPECT_EQ(pocket.results[0].role, "roughing_main_tool");
    EXPECT_EQ(pocket.results[0].tool.getToolType(), 1); // roughing takes flat ends only

    const QList<RecommendedToolResult> general =
        ToolRecommendationAPI::getRecommendation("Rough", "roughing");
    ASSERT_FALSE(general.isEmpty());
    EXPECT_FALSE(general[0].tool.getId().isEmpty());
    EXPECT_TRUE(general[0].role.isEmpty());
}

TEST_F(RecommendFrontEndRoad, MetalDutyFilterAndEmptyLibrary)
{
    Feature3DRecommendParams request = featureRequest("3d_feature_roughing", 5);
    request.metalDutyFilter = 1; // every cutter here is non-metal
    ToolRecommendationResponse r = ToolRecommendationAPI::recommend3DFeature(request);
    EXPECT_EQ(r.status, ToolRecommendationStatus::NoMatchingTool);
    EXPECT_EQ(r.failure.libraryCount, 3);
    EXPECT_EQ(r.failure.rejectedCount, 3);
    // The refusal says what would serve: no collet holds a metal-duty cutter.
    EXPECT_EQ(r.failure.message, "No tools match the workpiece material type for this toolpath.\n"
                                 "Add a metal-duty cutter for this toolpath to the library.");

    // A cutter of the duty in a collet the project lacks: that collet is
    // named.
    Tool metal = frontendroad::cutter("f6m", 1, 6, 6, {alu});
    metal.setMetalDuty(1);
    library.official({frontendroad::group(
        "g", "Flat", "", {frontendroad::cutter("f3", 1, 3.175, 3.175, {alu}), metal})});
    FrontEndProject::info().lstClamDiameter = {3.175};
    ToolFilter::invalidateInitialToolsCache();
    r = ToolRecommendationAPI::recommend3DFeature(request);
    EXPECT_EQ(r.status, ToolRecommendationStatus::NoMatchingTool);
    EXPECT_TRUE(r.failure.message.endsWith(
        "A 6 mm collet would hold name f6m, which serves this toolpath."))
        << r.failure.message.toStdString();

    // With no cutter at all the engine itself reports the empty library.
    library.official({});
    ToolFilter::invalidateInitialToolsCache();
    r = ToolRecommendationAPI::recommend3DFeature(request);
    EXPECT_EQ(r.status, ToolRecommendationStatus::EmptyLibrary);
    EXPECT_EQ(r.failure.libraryCount, 0);
}

// The 2D cards' entries on the same road: each answers exactly as the front
// end answers the request with its kind's pocket flag and operation, and the
// card's request is left as it was.
TEST_F(FeatureStrategies, Graph2DEntriesSendTheirKindAndLeaveTheCardsRequest)
{
    using Entry = ToolRecommendationResponse (*)(const Graph2DRecommendParams&);
    struct Case
    {
        const char* name;
        Entry entry;
        bool cardPocket;
        QString cardOperation;
        bool sentPocket;
        QString sentOperation;
    };
    const Case cases[] = {
        // A pocket keeps the card's operation and sets only the flag.
        {"pocket", &Graph2DToolStrategy::recommendPocket, false, "2d_contour", true, "2d_contour"},
        {"pocket, empty", &Graph2DToolStrategy::recommendPocket, false, "", true, ""},
        // A contour names its operation whatever the card carried.
        {"contour", &Graph2DToolStrategy::recommendContour, true, "2d_pocket_roughing", false,
         "2d_contour"},
        {"contour, empty", &Graph2DToolStrategy::recommendContour, false, "", false, "2d_contour"},
        {"pocket roughing", &Graph2DToolStrategy::recommendPocketRoughing, true, "2d_contour",
         false, "2d_pocket_roughing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graph2DRecommendParams card = pocketRequest();
        card.isPocket = c.cardPocket;
        card.operation = c.cardOperation;
        const ToolRecommendationResponse got = c.entry(card);
        ASSERT_EQ(got.status, ToolRecommendationStatus::Success)
            << got.failure.message.toStdString();
        ASSERT_FALSE(got.results.isEmpty());
        // The pocket comes back by its roles, the others by their operation.
        EXPECT_EQ(got.results[0].role, c.sentPocket ? "roughing_main_tool" : "");
        if (!c.sentPocket) {
            EXPECT_EQ(got.results[0].operation, c.sentOperation);
        }

        EXPECT_EQ(card.isPocket, c.cardPocket);
        EXPECT_EQ(card.operation, c.cardOperation);

        Graph2DRecommendParams sent = pocketRequest();
        sent.isPocket = c.sentPocket;
        sent.operation = c.sentOperation;
        const ToolRecommendationResponse want = ToolRecommendationAPI::recommendGraph2D(sent);
        ASSERT_EQ(got.status, want.status) << got.failure.message.toStdString();
        EXPECT_EQ(got.failure.message, want.failure.message);
        ASSERT_EQ(got.results.size(), want.results.size());
        for (int i = 0; i < got.results.size(); ++i) {
            EXPECT_EQ(got.results[i].tool.getId(), want.results[i].tool.getId());
            EXPECT_EQ(got.results[i].role, want.results[i].role);
            EXPECT_EQ(got.results[i].operation, want.results[i].operation);
        }
    }
}

} // namespace

namespace {

// Recommendations that find no cutter in a library of a 6 mm cutter (its
// flute the case's) and a 3.175 mm one of the same type, for a project
// with the 3.175 mm collet a new project has.
class NoMatchHints : public RecommendFrontEndRoad
{
protected:
    struct Case
    {
        const char* what;
        int type;         // of both cutters: 1 flat end, 2 V-bit
        double longFlute; // of the 6 mm one
        const char* hint; // the answer's last line
        int longType = 0; // of the 6 mm one where it differs from `type`
    };

    // `ask` arranges the project's request and asks; each answer finds no
    // cutter and ends with the case's hint. The answers, for more checks.
    template <typename Ask>
    std::vector<ToolRecommendationResponse> expectHints(std::initializer_list<Case> cases, Ask ask)
    {
        std::vector<ToolRecommendationResponse> answers;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            library.official({strategytest::group(
                "g", "Flat", "",
                {strategytest::cutter("f6", c.longType ? c.longType : c.type, 6, 6, {alu},
                                      c.longFlute),
                 strategytest::cutter("f3", c.type, 3.175, 3.175, {alu}, 9.52)})});
            ToolFilter::invalidateInitialToolsCache();
            ProjectInfo& info = FrontEndProject::info();
            info.vecClamDiameter = {1};
            const ToolRecommendationResponse r = ask(info);
            EXPECT_EQ(r.status, ToolRecommendationStatus::NoMatchingTool)
                << r.failure.message.toStdString();
            const QStringList lines = r.failure.message.split('\n');
            EXPECT_EQ(lines.last().toStdString(), c.hint) << r.failure.message.toStdString();
            // A named remedy stands in place of the generic advice to
            // adjust the stock blank size; with none, the advice stays.
            const bool remedy =
                !QString::fromUtf8(c.hint).startsWith(QLatin1String("No cutter in the library"));
            EXPECT_TRUE(lines.first().startsWith(QLatin1String("Tools are available, but none")))
                << r.failure.message.toStdString();
            EXPECT_NE(r.failure.message.contains(QLatin1String("stock blank size")), remedy)
                << r.failure.message.toStdString();
            answers.push_back(r);
        }
        return answers;
    }
};

using ReliefRoughingCollet = NoMatchHints;
using RecommendationSaysWhy = NoMatchHints;

} // namespace

// A relief deeper than every flute the project's collets hold finds no
// roughing cutter; the answer says which collet would hold one that
// serves, or, when none would, how far the longest flute falls short, or,
// when the long flute is on a cutter that fails another rule, that one
// meeting them must reach the depth, or, where the depth is not what
// stands in the way, that a cutter meeting the rules is wanted.
TEST_F(ReliefRoughingCollet, ANoMatchSaysWhatWouldServe)
{
    expectHints({{"a 6 mm collet serves", 1, 18.0,
                  "A 6 mm collet would hold name f6, which serves this toolpath."},
                 {"no collet serves", 1, 10.0,
                  "The cut depth is 13.0 mm; the longest flute in the library, for any collet, "
                  "is 10 mm (\"name f6\"). Add a cutter that reaches the depth."},
                 // The flute would reach; a rule other than the depth's
                 // stands in the way with every collet (V-bits do not rough).
                 {"no collet serves, the flute reaches", 2, 18.0,
                  "No cutter in the library meets these rules with any collet: add one that "
                  "does."},
                 // The long flute is on a V-bit, the flat end that roughs
                 // falls short: a roughing cutter that reaches is wanted.
                 {"the long flute on a cutter that does not rough", 1, 18.0,
                  "The cut depth is 13.0 mm; no cutter in the library that meets the other "
                  "rules has a flute that long. Add a cutter that reaches the depth.",
                  2}},
                [](ProjectInfo& info) {
                    info.stModelInfo.modelHeight = 13.0f;
                    info.stModelInfo.requiredCutDepth = 13.0f;
                    return ToolRecommendationAPI::recommend("Rough", "roughing", "");
                });
}

// The 3D roughing of a plate deeper than the flute of every cutter the
// project's collet holds: the answer names the rules the cutters failed
// and the collet that would hold one that serves, or how far the longest
// flute falls short when none would.
TEST_F(RecommendationSaysWhy, AFeatureRoughingNoMatchSaysWhatWouldServe)
{
    const std::vector<ToolRecommendationResponse> answers =
        expectHints({{"a 6 mm collet serves", 1, 30.0,
                      "A 6 mm collet would hold name f6, which serves this toolpath."},
                     {"no collet serves", 1, 12.0,
                      "The cut depth is 20.0 mm; the longest flute in the library, for any "
                      "collet, is 12 mm (\"name f6\"). Add a cutter that reaches the depth."}},
                    [this](ProjectInfo& info) {
                        info.lstClamDiameter = {3.175};
                        return ToolRecommendationAPI::recommend3DFeature(
                            featureRequest("3d_feature_roughing", 20));
                    });
    for (const ToolRecommendationResponse& r : answers)
        EXPECT_FALSE(r.failure.reasons.isEmpty());
    // The long flute is on a cutter wider than the part's narrowest corner
    // lets the roughing take, the narrow one falls short: a narrow cutter
    // that reaches is what would serve, not one of another duty.
    const auto tooWide = [this](const QList<double>& collets) {
        return [this, collets](ProjectInfo& info) {
            info.lstClamDiameter = collets;
            info.vecClamDiameter = collets.contains(6.0) ? QVector<int>{1, 3} : QVector<int>{1};
            Feature3DRecommendParams request = featureRequest("3d_feature_roughing", 20);
            request.minCornerRadius = 2.0f;
            request.metalDutyFilter = 0;
            return ToolRecommendationAPI::recommend3DFeature(request);
        };
    };
    const char* const wanted = "The cut depth is 20.0 mm; no cutter in the library that meets "
                               "the other rules has a flute that long. Add a cutter that "
                               "reaches the depth.";
    // The flute rule names its figures: the depth and the longest flute
    // held where it falls short, or, where a held flute reaches on the
    // cutter too wide, that cutter and that the other rules refuse it.
    const auto fluteReason = [](const ToolRecommendationResponse& r) {
        for (const QString& reason : r.failure.reasons)
            if (reason.startsWith(QLatin1String("Flute is shorter than the cut depth")))
                return reason.toStdString();
        return std::string();
    };
    const std::vector<ToolRecommendationResponse> shortHeld =
        expectHints({{"the long flute on a cutter too wide", 1, 30.0, wanted}}, tooWide({3.175}));
    EXPECT_EQ(fluteReason(shortHeld.front()),
              "Flute is shorter than the cut depth: the cut is 20.00 mm deep, and the longest "
              "flute the project's collets hold, on \"name f3\", is 9.52 mm");
    const std::vector<ToolRecommendationResponse> reachingHeld = expectHints(
        {{"the long flute held, on a cutter too wide", 1, 30.0, wanted}}, tooWide({3.175, 6.0}));
    EXPECT_EQ(fluteReason(reachingHeld.front()),
              "Flute is shorter than the cut depth: the cut is 20.00 mm deep, and the held "
              "cutters whose flute reaches it, as \"name f6\" (30 mm), fail the other rules");
}

// A drawing narrower somewhere than every cutter the collets hold (a
// gear's tooth gaps and roots against the smallest cutter): the narrowest
// cutter that meets the other rules and fits inside the selection is
// recommended, with a note that it leaves material where the drawing is
// narrower; a selection narrower than every cutter still gets none.
TEST_F(RecommendationSaysWhy, ADrawingNarrowerThanEveryCutterTakesTheNarrowest)
{
    struct Case
    {
        const char* what;
        bool pocket;
        float cornerRadius; // mm
        float gap;          // mm; negative: not measured
        float outlineWidth; // mm; of the selection, 50 for the road's plate
        const char* cutter; // recommended; empty for none
        const char* note;
    };
    const Case cases[] = {
        {"contour, a cutter fits the corner", false, 2.0f, -1.0f, 50.0f, "name f3", ""},
        {"contour, corners narrower than every cutter", false, 1.0f, -1.0f, 50.0f, "name b3",
         "No cutter in the library is as narrow as the drawing's narrowest feature (2.00 mm). "
         "name b3, the narrowest that meets the other rules, leaves material where the drawing "
         "is narrower than it."},
        {"pocket, gaps and corners narrower than every cutter", true, 1.0f, 2.0f, 50.0f, "name f3",
         "No cutter in the library is as narrow as the drawing's narrowest feature (2.00 mm). "
         "name f3, the narrowest that meets the other rules, leaves material where the drawing "
         "is narrower than it."},
        {"pocket narrower than every cutter", true, 1.0f, 2.0f, 2.5f, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Graph2DRecommendParams request = pocketRequest();
        request.isPocket = c.pocket;
        request.operation = c.pocket ? QString() : QStringLiteral("2d_contour");
        request.minCornerRadius = c.cornerRadius;
        request.minLineSpacing = c.gap;
        if (c.outlineWidth < 50.0f) {
            const Mesh* narrow = work.outline(frontendroad::rectangleRing(
                c.outlineWidth, c.outlineWidth, 0.0f, glm::vec3(150, 60, 0)));
            request.objectIds = {narrow->uuid};
        }
        const ToolRecommendationResponse r = ToolRecommendationAPI::recommendGraph2D(request);
        if (!*c.cutter) {
            EXPECT_EQ(r.status, ToolRecommendationStatus::NoMatchingTool);
            EXPECT_TRUE(r.note.isEmpty()) << r.note.toStdString();
            continue;
        }
        ASSERT_EQ(r.status, ToolRecommendationStatus::Success) << r.failure.message.toStdString();
        ASSERT_FALSE(r.results.isEmpty());
        EXPECT_EQ(r.results.first().tool.getToolName().toStdString(), c.cutter);
        EXPECT_EQ(r.note.toStdString(), c.note);
    }
}

// A 2D contour or pocket through a stock deeper than the flutes the
// project's collet holds: the answer names the collet whose cutter serves,
// as the 3D roads do, also where that cutter is wider than the drawing's
// narrowest feature.
TEST_F(RecommendationSaysWhy, A2DCutTooDeepForTheColletSaysWhichServes)
{
    using strategytest::cutter;
    using strategytest::group;
    library.official(
        {group("g", "Flat", "",
               {cutter("f6", 1, 6, 6, {alu}, 18.0), cutter("f3", 1, 3.175, 3.175, {alu}, 9.52)})});
    ToolFilter::invalidateInitialToolsCache();
    ProjectInfo& info = frontendroad::FrontEndProject::info();
    info.vecClamDiameter = {1}; // the 3.175 mm collet a new project has
    info.lstClamDiameter = {3.175};
    for (bool pocket : {false, true})
        for (float cornerRadius : {-1.0f, 1.0f}) {
            SCOPED_TRACE(std::string(pocket ? "pocket" : "contour") + ", corner radius " +
                         std::to_string(cornerRadius));
            Graph2DRecommendParams request = pocketRequest();
            request.isPocket = pocket;
            request.operation = pocket ? QString() : QStringLiteral("2d_contour");
            request.machiningEndDepth = 10.0;
            request.minCornerRadius = cornerRadius;
            const ToolRecommendationResponse r = ToolRecommendationAPI::recommendGraph2D(request);
            ASSERT_EQ(r.status, ToolRecommendationStatus::NoMatchingTool);
            EXPECT_EQ(r.failure.message.split('\n').last().toStdString(),
                      "A 6 mm collet would hold name f6, which serves this toolpath.")
                << r.failure.message.toStdString();
        }
}

// A 2D contour cut through the stock frees the part only with a flat tip at
// the stock's bottom: a ball leaves a lip along the part's bottom edge.
// Through the stock the flat end is recommended and the ball never; with
// only the ball none is, and the answer says why. A contour above the
// bottom may take the ball.
TEST_F(RecommendationSaysWhy, A2DContourThroughTheStockTakesAFlatTip)
{
    using strategytest::cutter;
    using strategytest::group;
    Tool ball = cutter("b2", 0, 2, 3.175, {alu}, 25.0);
    ball.setCornerRadius(1.0);
    const Tool flat = cutter("f4", 1, 4, 3.175, {alu}, 25.0);
    ProjectInfo& info = frontendroad::FrontEndProject::info();
    info.vecClamDiameter = {1};
    info.lstClamDiameter = {3.175};
    const double stock = info.stStockInfo.height;
    const struct
    {
        const char* what;
        QList<Tool> library;
        double end;
        const char* cutter; // empty: none
    } cases[] = {
        {"through, flat and ball", {ball, flat}, stock, "name f4"},
        {"through, the ball alone", {ball}, stock, ""},
        {"deeper than the stock, the ball alone", {ball}, stock + 0.5, ""},
        {"above the bottom, the ball alone", {ball}, stock - 1.0, "name b2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        library.official({group("g", "Mills", "", c.library)});
        ToolFilter::invalidateInitialToolsCache();
        Graph2DRecommendParams request = pocketRequest();
        request.isPocket = false;
        request.operation = QStringLiteral("2d_contour");
        request.machiningEndDepth = c.end;
        const ToolRecommendationResponse r = ToolRecommendationAPI::recommendGraph2D(request);
        if (!*c.cutter) {
            EXPECT_EQ(r.status, ToolRecommendationStatus::NoMatchingTool);
            EXPECT_TRUE(r.failure.reasons.join('\n').contains("not flat"))
                << r.failure.message.toStdString();
            continue;
        }
        ASSERT_EQ(r.status, ToolRecommendationStatus::Success)
            << r.failure.reasons.join('\n').toStdString();
        EXPECT_EQ(r.results.first().tool.getToolName().toStdString(), c.cutter);
        if (c.end >= stock) {
            for (const Tool& other : r.results.first().alternatives) {
                EXPECT_NE(other.getToolName(), "name b2");
            }
        }
    }
}
