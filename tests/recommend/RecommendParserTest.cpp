// Reading the engine's result document: roots, elements with and without
// roles, cutters resolved in a fake library, candidate order and counts.
#include "model/Tool.h"
#include "recommend/ToolRecommendationHandler.h"
#include "recommend/engine/ToolRecommender.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each TEST_F, so every test starts with a fresh
// library, a zero lookup count and a handler that has loaded nothing. The handler resolves cutter
// ids only through the callback installed in SetUp, which lets a test decide which ids exist and
// count how often the parser asks.
class RecommendParser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Four cutters whose names derive from their ids ("b" is named "cutter b"), so a test can
        // tell that a full library record came back and not just the id from the JSON.
        for (const char* id : {"a", "b", "c", "d"}) {
            Tool t;
            t.setId(QLatin1String(id));
            t.setToolName(QStringLiteral("cutter %1").arg(QLatin1String(id)));
            library.insert(t.getId(), t);
        }
        // The counter goes up before the library is checked, so failed lookups count as well. On a
        // miss the callback returns false and leaves the output tool untouched.
        handler.setCutterLookup([this](const QString& id, Tool& tool) {
            ++lookups;
            if (!library.contains(id))
                return false;
            tool = library.value(id);
            return true;
        });
    }

    bool load(const char* json) { return handler.loadFromJsonData(QByteArray(json)); }

    // Flattens the candidates into "id:score" strings, so a single list comparison checks
    // membership, order and scores together.
    QStringList candidateIds(const ToolRecommendationItem& item)
    {
        QStringList ids;
        for (const ToolCandidate& c : item.candidates)
            ids << c.tool.getId() + ":" + QString::number(c.score);
        return ids;
    }

    // The callback held by the handler reads both library and lookups. Members are destroyed in
    // reverse order of declaration, so keep these two above the handler and they outlive it.
    QHash<QString, Tool> library;
    int lookups = 0;
    ToolRecommendationHandler handler;
};

TEST_F(RecommendParser, Roots)
{
    QSignalSpy loaded(&handler, &ToolRecommendationHandler::recommendationLoaded);
    // An empty array is a valid answer with nothing in it: the load succeeds and the signal fires,
    // though no outcome is stored.
    EXPECT_TRUE(load("[]"));
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_TRUE(handler.getParseOutcomes().isEmpty());

    // An object root and a truncated array both fail, and the signal count stays at 1 because a
    // failed load does not emit recommendationLoaded.
    EXPECT_FALSE(load("{}"));
    EXPECT_FALSE(load("[1,"));
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_FALSE(handler.loadFromJson("/nonexistent/answer.json"));
}

TEST_F(RecommendParser, ElementsWithoutToolpathOrRoles)
{
    // Of three elements only the last gives an outcome: the number 3 is skipped, and so is the
    // object that has neither a toolpath nor roleResults. Inside roleResults the stray 5 is
    // skipped too, leaving one entry.
    ASSERT_TRUE(load(R"([3, {"engineStatus":"ok"},
        {"roleResults":[{"role":"r","engineStatus":"all_rejected","recommendedTool":null}, 5]}])"));
    const auto outcomes = handler.getParseOutcomes();
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_EQ(outcomes[0].recommendation.toolpathName, QString());
    EXPECT_EQ(outcomes[0].recommendation.role, "r");
    EXPECT_EQ(outcomes[0].engineStatus, "all_rejected");
    EXPECT_FALSE(outcomes[0].success);
}

TEST_F(RecommendParser, NullRecommendedToolKeepsCandidatesEmpty)
{
    // Candidate "a" exists in the library, yet it is dropped because recommendedTool is null.
    // Among the reject reasons the empty string and the number 7 are filtered out, leaving "x" and
    // "y". With no effectiveCutDepth given, the depth falls back to requiredCutDepth, 4.
    ASSERT_TRUE(load(R"([{"toolpath":{"name":"P","stage":"roughing","requiredCutDepth":4},
        "engineStatus":"below_min_score","libraryCount":3,"rejectedCount":1,
        "topRejectReasons":["x","",7,"y"],"recommendedTool":null,
        "candidates":[{"toolId":"a","score":5}]}])"));
    const auto outcomes = handler.getParseOutcomes();
    ASSERT_EQ(outcomes.size(), 1);
    const ToolRecommendationParseOutcome& o = outcomes[0];
    EXPECT_FALSE(o.success);
    EXPECT_TRUE(o.recommendation.candidates.isEmpty());
    EXPECT_EQ(o.libraryCount, 3);
    EXPECT_EQ(o.rejectedCount, 1);
    EXPECT_EQ(o.topRejectReasons, QStringList({"x", "y"}));
    EXPECT_EQ(o.recommendation.toolpathName, "P");
    EXPECT_EQ(o.recommendation.stage, "roughing");
    EXPECT_EQ(o.recommendation.effectiveCutDepth, 4.0);
    // A failed outcome stays in the parse outcomes for its status and counts, but is not counted
    // as a recommendation.
    EXPECT_EQ(handler.getRecommendationCount(), 0);
}

TEST_F(RecommendParser, CandidatesSortedAndResolved)
{
    // The input order is a, b, zz, c, d. "zz" has the highest score but is not in the library, so
    // it is dropped, as is the bare 7. The rest are sorted by falling score.
    ASSERT_TRUE(load(R"([{"toolpath":{"name":"P","effectiveCutDepth":2,"requiredCutDepth":4},
        "engineStatus":"ok","libraryCount":5,"rejectedCount":"2",
        "role":"roughing_main_tool","operation":"2d_pocket_roughing",
        "recommendedTool":{"toolId":"b"},
        "candidates":[{"toolId":"a","score":40},{"toolId":"b","score":90},
                      {"toolId":"zz","score":99},{"toolId":"c","score":70},
                      {"toolId":"d","score":12.5},7]}])"));
    ASSERT_EQ(handler.getRecommendationCount(), 1);
    const ToolRecommendationItem item = handler.getRecommendationAt(0);
    EXPECT_EQ(item.tool.getId(), "b");
    EXPECT_EQ(item.tool.getToolName(), "cutter b");
    // The score 12.5 is not a whole number and reads as 0, which puts "d" last.
    EXPECT_EQ(candidateIds(item), QStringList({"b:90", "c:70", "a:40", "d:0"}));
    EXPECT_EQ(item.role, "roughing_main_tool");
    EXPECT_EQ(item.operation, "2d_pocket_roughing");
    EXPECT_EQ(item.effectiveCutDepth, 2.0);
    // The count arrives as the string "2"; it is not converted and reads as 0.
    EXPECT_EQ(handler.getParseOutcomes()[0].rejectedCount, 0);
    EXPECT_EQ(handler.getParseOutcomes()[0].libraryCount, 5);
}

TEST_F(RecommendParser, RecommendedToolMissingFromTheLibrary)
{
    ASSERT_TRUE(load(R"([{"toolpath":{},"recommendedTool":{"toolId":"gone"},
                          "candidates":[{"toolId":"a","score":1}]},
                         {"toolpath":{},"recommendedTool":{"toolId":""}}])"));
    const auto outcomes = handler.getParseOutcomes();
    ASSERT_EQ(outcomes.size(), 2);
    for (const auto& o : outcomes) {
        EXPECT_FALSE(o.success);
        EXPECT_TRUE(o.recommendation.candidates.isEmpty());
    }
    // The single lookup is for "gone". Candidate "a" is therefore not looked up once the
    // recommended cutter has failed to resolve.
    EXPECT_EQ(lookups, 1); // the empty id is never looked up
}

TEST_F(RecommendParser, RolesTakeTheToolpathName)
{
    // Both roles take the name from the shared toolpath. The first also inherits its depth of 6,
    // while the second overrides it with its own 3. The second has no candidates list and still
    // counts as a recommendation.
    ASSERT_TRUE(load(R"([{"toolpath":{"name":"Pocket","stage":"s","effectiveCutDepth":6},
        "roleResults":[
          {"role":"roughing_main_tool","recommendedTool":{"toolId":"a"},"candidates":[{"toolId":"a","score":3}]},
          {"role":"cleanup_small_tool","effectiveCutDepth":3,"recommendedTool":{"toolId":"c"}}]}])"));
    const auto outcomes = handler.getParseOutcomes();
    ASSERT_EQ(outcomes.size(), 2);
    EXPECT_EQ(outcomes[0].recommendation.toolpathName, "Pocket");
    EXPECT_EQ(outcomes[0].recommendation.effectiveCutDepth, 6.0);
    EXPECT_EQ(outcomes[1].recommendation.effectiveCutDepth, 3.0);
    EXPECT_EQ(outcomes[1].recommendation.role, "cleanup_small_tool");
    EXPECT_EQ(handler.getRecommendationCount(), 2);
    EXPECT_EQ(handler.getRecommendationAt(1).tool.getId(), "c");

    // With two recommendations the valid indexes are 0 and 1, so these are the nearest values
    // outside on either side. Both give a blank item, recognised by its empty name and role.
    for (int index : {-1, 2}) {
        const ToolRecommendationItem none = handler.getRecommendationAt(index);
        EXPECT_TRUE(none.tool.getToolName().isEmpty());
        EXPECT_TRUE(none.role.isEmpty());
    }

    // A new load starts from empty lists.
    ASSERT_TRUE(load("[]"));
    EXPECT_EQ(handler.getRecommendationCount(), 0);
}

// Feeds the engine's real output straight into the parser, so a change of key names or value types
// on one side only shows up here.
TEST_F(RecommendParser, ReadsWhatTheEngineWrites)
{
    ToolRecommender engine;
    // The filter demands an id other than "d", so one of the three cutters is rejected with the
    // reason "not d". The score rule gives 7 to "c" alone; "a" passes the filter, matches no score
    // rule and stays at 0.
    engine.setRules(QJsonDocument::fromJson(R"({"id":"t","preFilterRules":[
        {"conditions":{"tool.id":{"!=":"d"}},"onFail":{"reason":"not d"}}],
        "scoreRules":[{"conditions":{"tool.id":"c"},"score":7}]})")
                        .object());
    QList<Tool> tools;
    for (const char* id : {"a", "c", "d"})
        tools << library.value(QLatin1String(id));
    const QJsonObject job{
        {"toolpaths", QJsonArray{QJsonObject{{"name", "Contour"}, {"requiredCutDepth", 2}}}}};
    ASSERT_TRUE(handler.loadFromJsonData(engine.process(job, tools)));
    const auto outcomes = handler.getParseOutcomes();
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_TRUE(outcomes[0].success);
    EXPECT_EQ(outcomes[0].engineStatus, "ok");
    EXPECT_EQ(outcomes[0].libraryCount, 3);
    EXPECT_EQ(outcomes[0].rejectedCount, 1);
    EXPECT_EQ(outcomes[0].topRejectReasons, QStringList{"not d"});
    EXPECT_EQ(outcomes[0].recommendation.toolpathName, "Contour");
    EXPECT_EQ(outcomes[0].recommendation.effectiveCutDepth, 2.0);
    EXPECT_EQ(candidateIds(outcomes[0].recommendation), QStringList({"c:7", "a:0"}));
}

} // namespace
