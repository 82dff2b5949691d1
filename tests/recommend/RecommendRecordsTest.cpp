// The recommendation records: standard messages, the chuck table, the
// validity of a response and the defaults of the request records.
#include "recommend/Feature3DRecommendParams.h"
#include "recommend/Graph2DRecommendParams.h"
#include "recommend/ToolRecommendationAPI.h"
#include "recommend/ToolRecommendationParseOutcome.h"

#include <gtest/gtest.h>

namespace {

TEST(RecommendRecords, FailureMessages)
{
    struct Case
    {
        int status;
        const char* message;
    };
    // The statuses 0, 9 and -1 share the general text, which makes it the fallback for values
    // without a message of their own. The other rows each have a specific message.
    const Case cases[] = {
        {0, "Tool recommendation failed."},
        {9, "Tool recommendation failed."},
        {-1, "Tool recommendation failed."},
        {2, "No tools found for the current chuck diameter and workpiece material. \nPlease "
            "check project settings or add tools in the tool library."},
        {3, "Recommendation rules file is missing or invalid."},
        {4, "Failed to parse tool recommendation result."},
        {5, "Project information is incomplete. Please set chuck diameter and workpiece "
            "material first."},
    };
    for (const Case& c : cases) {
        const auto status = static_cast<ToolRecommendationStatus>(c.status);
        const ToolRecommendationFailureInfo info = ToolRecommendationAPI::makeFailureInfo(
            status, "Pocket 1", "roughing", 12, 7, {"a", "b"});
        // Streaming the status number names the failing row, since every row runs through the same
        // assertion. The checks below confirm that the remaining arguments are copied into the
        // record unchanged, whatever the status.
        EXPECT_EQ(info.message, QString::fromUtf8(c.message)) << c.status;
        EXPECT_EQ(info.status, status);
        EXPECT_EQ(info.toolpathName, "Pocket 1");
        EXPECT_EQ(info.stage, "roughing");
        EXPECT_EQ(info.libraryCount, 12);
        EXPECT_EQ(info.rejectedCount, 7);
        EXPECT_EQ(info.reasons, QStringList({"a", "b"}));
    }
    // Compared by its opening words only, so the rest of this message can change without breaking
    // the test.
    EXPECT_TRUE(ToolRecommendationAPI::standardMessage(ToolRecommendationStatus::NoMatchingTool)
                    .startsWith("Tools are available, but none satisfy"));
}

TEST(RecommendRecords, ChuckTable)
{
    using V = QVector<int>;
    // Code 4 maps to 6.35, while 7 has no entry and is left out without a placeholder. The result
    // can therefore be shorter than the input, and positions in the two lists need not match.
    EXPECT_EQ(ToolRecommendationAPI::chuckDiametersFromCodes(V{4, 7}), QList<double>{6.35});
    // The extra parentheses around the expected list are needed: the preprocessor does not treat
    // braces as grouping and would split the macro arguments at the commas.
    EXPECT_EQ(ToolRecommendationAPI::chuckDiametersFromCodes(V{0, 1, 2, 3, 4, -1}),
              (QList<double>{3.0, 3.175, 4.0, 6.0, 6.35}));
    // Repeated codes are kept, so the result is not a set.
    EXPECT_EQ(ToolRecommendationAPI::chuckDiametersFromCodes(V{3, 3}), (QList<double>{6.0, 6.0}));
    EXPECT_TRUE(ToolRecommendationAPI::chuckDiametersFromCodes({}).isEmpty());
}

TEST(RecommendRecords, ValidRecommendation)
{
    ToolRecommendationResponse response;
    // A response nobody has filled in reports ParseError, both in itself and in its failure
    // record, so it cannot pass for a success.
    EXPECT_EQ(response.status, ToolRecommendationStatus::ParseError);
    EXPECT_EQ(response.failure.status, ToolRecommendationStatus::ParseError);
    EXPECT_FALSE(ToolRecommendationAPI::hasValidRecommendedTool(response));

    RecommendedToolResult empty;
    // The id has to be cleared by hand because a default cutter already carries a non-empty one.
    empty.tool.setId(QString());
    response.status = ToolRecommendationStatus::Success;
    response.results << empty;
    EXPECT_FALSE(ToolRecommendationAPI::hasValidRecommendedTool(response));

    // A cutter with an id but no name is a blank one, not a recommendation.
    RecommendedToolResult blank;
    blank.tool.setId("{blank}");
    response.results << blank;
    EXPECT_FALSE(ToolRecommendationAPI::hasValidRecommendedTool(response));

    RecommendedToolResult found;
    found.tool.setId("{cutter}");
    found.tool.setToolName("Flat 3.175");
    // The results accumulate, so the list now holds the empty, the blank and the named cutter. One
    // usable entry is enough, even behind unusable ones.
    response.results << found;
    EXPECT_TRUE(ToolRecommendationAPI::hasValidRecommendedTool(response));
    // The same results no longer count once the status is not Success: both the status and a
    // usable cutter are required.
    response.status = ToolRecommendationStatus::NoMatchingTool;
    EXPECT_FALSE(ToolRecommendationAPI::hasValidRecommendedTool(response));
}

TEST(RecommendRecords, Defaults)
{
    const Feature3DRecommendParams feature;
    // The unset value differs by field: the duty filter and the corner radius start at -1, but the
    // machining depth starts at 0. Code testing for "not given" cannot use one value for all of
    // them.
    EXPECT_EQ(feature.metalDutyFilter, -1);
    EXPECT_EQ(feature.minCornerRadius, -1.0f);
    EXPECT_EQ(feature.machiningDepth, 0.0);
    EXPECT_FALSE(feature.cutThrough);
    EXPECT_TRUE(feature.faceSelection.empty());

    const Graph2DRecommendParams graph;
    EXPECT_FALSE(graph.isPocket);
    EXPECT_EQ(graph.minCornerRadius, -1.0f);
    EXPECT_EQ(graph.minLineSpacing, -1.0f);
    EXPECT_TRUE(graph.chuckDiameters.isEmpty());

    const ToolRecommendationParseOutcome outcome;
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.libraryCount, 0);
    EXPECT_TRUE(outcome.recommendation.tool.getToolName().isEmpty());
    // A default cutter has an id but no name, so an empty name, not an empty id, marks an outcome
    // without a cutter.
    EXPECT_FALSE(outcome.recommendation.tool.getId().isEmpty());
    EXPECT_EQ(outcome.recommendation.effectiveCutDepth, 0.0);
}

} // namespace
