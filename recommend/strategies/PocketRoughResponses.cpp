/*
 * Builds the success and failure answers that the pocket-rough strategy gives without the rule
 * engine, and copies the analysis record into the names the strategy reasons with. A failure
 * carries its status, a role label and a message; a success carries a single result whose
 * alternatives come from the same candidate list as the chosen tool. The copying function makes no
 * decisions, so the validity flags travel beside the figures for the reader to test.
 */
#include "recommend/strategies/PocketRoughResponses.h"

#include "recommend/strategies/PocketRoughToolStrategy.h"

#include "model/Tool.h"
#include "toolpath/heightmap/pocket/PocketRoughSmallHoleMetrics.h"

namespace PocketRoughAnswer {

// The status goes both on the response and in its failure record, so the two cannot disagree. The
// record's toolpathName holds the display label, such as "Pocket / Main Tool" for "Pocket-2" and
// "roughing", while stage keeps the raw role key.
ToolRecommendationResponse failure(ToolRecommendationStatus status, const QString& toolpathName,
                                   const QString& role, int libraryCount, const QString& message)
{
    ToolRecommendationResponse response;
    response.status = status;
    response.failure.toolpathName = PocketRoughToolStrategy::roleLabel(toolpathName, role);
    response.failure.stage = role;
    response.failure.status = status;
    response.failure.message = message;
    response.failure.libraryCount = libraryCount;
    response.failure.rejectedCount = 0;
    return response;
}

ToolRecommendationResponse success(const Tool& chosen, const QList<Tool>& candidates,
                                   const QString& role, const QString& operation)
{
    RecommendedToolResult result;
    result.tool = chosen;
    // `candidates` may include the chosen tool: it is left out by id, not by position. The rest
    // keep their order, so a ranked list gives ranked alternatives, and a list of one gives none.
    for (const Tool& tool : candidates)
        if (tool.getId() != chosen.getId())
            result.alternatives << tool;
    result.role = role;
    result.operation = operation;
    ToolRecommendationResponse response;
    response.status = ToolRecommendationStatus::Success;
    response.results = {result};
    return response;
}

} // namespace PocketRoughAnswer

// The builder's record keeps its own field names; the offset of the
// top-facing surfaces is their highest Z in the active work frame, whose
// origin plane is the stock top.
PocketRoughFacts pocketRoughFacts(const PocketRoughToolRecommendationBuildResult& analysis)
{
    // Figures are copied even when their flag is false, so a reader must test the flag before
    // using the number.
    PocketRoughFacts facts;
    facts.analysisValid = analysis.analyzed;
    facts.holesClassified = analysis.holeSetsConsistent;
    facts.hasLargeHoles = analysis.hasLargeHoles;
    facts.largeHoleMinSizeValid = analysis.largeHoleSizeValid;
    facts.largeHoleMinSize = analysis.minimumLargeHoleSize;
    facts.largeHoleDepthValid = analysis.largeHoleDepthValid;
    facts.largeHoleDepth = analysis.largeHoleMachiningDepth;
    // Two similar flags with different sources: this one comes from the nested small-hole
    // requirement, the next from the analysis record itself. Swapping them would still compile.
    facts.smallHoleToolNeeded = analysis.smallHoleRequirement.hasSmallHoles;
    facts.hasUnselectedSmallHoles = analysis.hasSmallHoles;
    facts.smallHoleGeometryComplete = analysis.smallHoleRequirement.smallHoleFacesComplete;
    facts.smallHoleSelectionComplete = analysis.smallHoleRequirement.smallHoleContoursComplete;
    facts.smallHoleMinSizeValid = analysis.smallHoleSizeValid;
    facts.smallHoleMinSize = analysis.minimumSmallHoleSize;
    facts.smallHoleDepthValid = analysis.smallHoleDepthValid;
    facts.smallHoleDepth = analysis.smallHoleMachiningDepth;
    facts.smallHoleFitDiameter = analysis.smallHoleRequirement.fitMetric.recommendedDiameter;
    facts.hasTopFacingFeature = analysis.processingDepthMetric.processingFacesFound;
    facts.topFacingDepthValid = analysis.processingDepthMetric.depthRangeFound;
    facts.topFacingDepth = analysis.processingDepthMetric.maxDepth;
    facts.topFacingOffset = analysis.processingDepthMetric.maxZ;
    facts.roughFaceSelection = analysis.roughFaceSelection;
    facts.holeAnalysisFaceSelection = analysis.roughExcludedOwnFaceSelection;
    facts.wallAnchorFaceSelection = analysis.wallAnchorFaceSelection;
    return facts;
}
