// Failures explained at once or collected for one warning, as the policy
// says; what the warning box would show is read through the modal seam.
#include "recommend/ToolRecommendationAPI.h"
#include "recommend/ui/ToolRecommendationNotifier.h"
#include "recommend/ui/ToolRecommendationSession.h"
#include "tests/support/ModalScript.h"

#include <gtest/gtest.h>

namespace {

using Policy = ToolRecommendationNotifyPolicy;

ToolRecommendationResponse failedResponse(ToolRecommendationStatus status, const QString& name,
                                          const QString& message, const QStringList& reasons = {})
{
    ToolRecommendationResponse response;
    response.status = status;
    response.failure.status = status;
    response.failure.toolpathName = name;
    response.failure.message = message;
    response.failure.reasons = reasons;
    return response;
}

RecommendedToolResult roleResult(const QString& role, bool withTool)
{
    RecommendedToolResult result;
    result.role = role;
    if (withTool)
        result.tool.setToolName("Flat 6");
    else
        result.tool.setId("");
    return result;
}

std::vector<QString> shownTexts(const ModalScript& script)
{
    std::vector<QString> texts;
    for (const ModalSeam::BoxRecord& box : script.boxes) {
        EXPECT_EQ(box.title, "Tool Recommendation");
        texts.push_back(box.text);
    }
    return texts;
}

TEST(RecommendNotices, WhatNotifyShows)
{
    ToolRecommendationResponse single;
    single.status = ToolRecommendationStatus::Success;
    single.results = {roleResult("", true)};

    ToolRecommendationResponse partial;
    partial.status = ToolRecommendationStatus::Success;
    partial.failure.toolpathName = "Pocket 1";
    partial.results = {roleResult("roughing_main_tool", true),
                       roleResult("cleanup_small_tool", false)};

    const ToolRecommendationResponse failed =
        failedResponse(ToolRecommendationStatus::NoMatchingTool, "Pocket 2", "");
    struct Case
    {
        ToolRecommendationResponse response;
        Policy policy;
        std::vector<QString> shown;
    };
    const Case cases[] = {
        {failed, Policy::Silent, {}},
        {failed, Policy::Suppressed, {}},
        {single, Policy::Immediate, {}},
        {partial,
         Policy::Immediate,
         {"[Pocket 1] Some tool roles failed to recommend a matching tool.\nMissing roles: "
          "cleanup_small_tool"}},
        {failedResponse(ToolRecommendationStatus::NoMatchingTool, "Pocket 2", "", {"a", "b"}),
         Policy::Immediate,
         {"[Pocket 2] a\nRules not met: b"}},
        {failedResponse(ToolRecommendationStatus::ParseError, "", ""),
         Policy::Deferred,
         {"Tool recommendation failed."}},
    };
    for (const Case& c : cases) {
        ModalScript script;
        ToolRecommendationNotifier::notify(nullptr, c.response, c.policy);
        EXPECT_EQ(shownTexts(script), c.shown);
    }
}

// "None satisfy the rules" says which rules the cutters failed, beside the
// collet that would serve when the front end found one; a reason already
// in the text is not repeated.
TEST(RecommendationSaysWhy, TheRulesTheCuttersFailedAreNamed)
{
    const QString none =
        ToolRecommendationAPI::standardMessage(ToolRecommendationStatus::NoMatchingTool);
    const QString collet = "A 4 mm collet would hold Flat End 4 mm, which serves this toolpath.";
    struct Case
    {
        QString message;
        QStringList reasons;
        QString shown;
    };
    const Case cases[] = {
        {none,
         {"Flute is shorter than the cut depth", "Cutter type does not suit this stage"},
         "[Roughing] " + none +
             "\nRules not met: Flute is shorter than the cut depth; Cutter type does not suit "
             "this stage"},
        {none + "\n" + collet,
         {"Flute is shorter than the cut depth"},
         "[Roughing] " + none + "\n" + collet +
             "\nRules not met: Flute is shorter than the cut depth"},
        {none, {}, "[Roughing] " + none},
        {"Flute is shorter than the cut depth",
         {"Flute is shorter than the cut depth", ""},
         "[Roughing] Flute is shorter than the cut depth"},
    };
    for (const Case& c : cases) {
        ModalScript script;
        ToolRecommendationNotifier::notify(nullptr,
                                           failedResponse(ToolRecommendationStatus::NoMatchingTool,
                                                          "Roughing", c.message, c.reasons),
                                           Policy::Immediate);
        EXPECT_EQ(shownTexts(script), std::vector<QString>{c.shown});
    }
}

TEST(RecommendNotices, NoticeNeeds)
{
    ToolRecommendationResponse r;
    r.status = ToolRecommendationStatus::Success;
    EXPECT_TRUE(ToolRecommendationNotifier::needsFailureNotice(r)); // no result at all
    r.results = {roleResult("main", false)};
    EXPECT_TRUE(ToolRecommendationNotifier::needsFailureNotice(r));
    r.results = {roleResult("main", true), roleResult("main", true)};
    EXPECT_FALSE(ToolRecommendationNotifier::needsFailureNotice(r));
    // A role without a cutter is named once, by its operation when it has no role.
    RecommendedToolResult byOperation = roleResult("", false);
    byOperation.operation = "2d_pocket_cleanup";
    r.results << byOperation << byOperation;
    EXPECT_TRUE(ToolRecommendationNotifier::needsFailureNotice(r));
    EXPECT_EQ(ToolRecommendationNotifier::makePartialFailureInfo(r).message,
              "Some tool roles failed to recommend a matching tool.\nMissing roles: "
              "2d_pocket_cleanup");
}

// A rule that matched nothing may answer "success" with a blank cutter (a
// fresh id, no name): that is no recommendation, and the card that asked
// says so instead of standing empty.
TEST(EmptyRecommendationSays, ABlankCutterIsNoRecommendation)
{
    ModalScript script;
    ToolRecommendationResponse response;
    response.status = ToolRecommendationStatus::Success;
    response.failure.toolpathName = "2D Contour-1";
    RecommendedToolResult blank;
    blank.role = "main";
    ASSERT_FALSE(blank.tool.getId().isEmpty());
    response.results = {blank};
    EXPECT_TRUE(ToolRecommendationNotifier::needsFailureNotice(response));
    EXPECT_FALSE(ToolRecommendationAPI::hasValidRecommendedTool(response));
    ToolRecommendationNotifier::notify(nullptr, response, Policy::Immediate);
    ASSERT_EQ(shownTexts(script).size(), 1u);
    EXPECT_EQ(shownTexts(script)[0], "[2D Contour-1] Tool recommendation failed.");

    // One blank among named cutters is a partial failure naming its role.
    RecommendedToolResult named = roleResult("rough", true);
    response.results = {named, blank};
    EXPECT_TRUE(ToolRecommendationNotifier::needsFailureNotice(response));
    EXPECT_TRUE(ToolRecommendationAPI::hasValidRecommendedTool(response));
    EXPECT_TRUE(ToolRecommendationNotifier::makePartialFailureInfo(response).message.endsWith(
        "Missing roles: main"));
}

TEST(RecommendNotices, SessionCollectsMergesAndFlushesOnce)
{
    ModalScript script;
    ToolRecommendationSession session;
    const auto noMatch = [](const QString& name) {
        return failedResponse(ToolRecommendationStatus::NoMatchingTool, name, "No match.");
    };
    session.report(noMatch("Pocket 1"), Policy::Deferred);
    session.report(noMatch("Pocket 1"), Policy::Immediate); // a repeat
    session.report(noMatch("Contour 2"), Policy::Deferred);
    session.report(noMatch("Silent one"), Policy::Silent);
    session.report(failedResponse(ToolRecommendationStatus::EmptyLibrary, "Drill", "Empty."),
                   Policy::Deferred);
    EXPECT_EQ(session.failures().size(), 3);

    session.flush(nullptr, true);
    // The lower status digit sorts first; same causes merge under both names.
    EXPECT_EQ(shownTexts(script),
              std::vector<QString>{"[Pocket 1, Contour 2] No match.\n\n[Drill] Empty."});
    EXPECT_TRUE(session.failures().isEmpty());
    session.flush(nullptr, true); // nothing collected: nothing shown
    EXPECT_EQ(script.boxes.size(), 1u);

    // Not shown, but emptied all the same; the repeat may come again.
    session.report(noMatch("Pocket 1"), Policy::Deferred);
    session.flush(nullptr, false);
    EXPECT_EQ(script.boxes.size(), 1u);
    EXPECT_TRUE(session.failures().isEmpty());

    // The session adds no default message: the name alone is shown.
    session.report(failedResponse(ToolRecommendationStatus::ParseError, "Pocket 3", ""),
                   Policy::Deferred);
    session.flush(nullptr, true);
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(script.boxes[1].text, "[Pocket 3]");
}

} // namespace
