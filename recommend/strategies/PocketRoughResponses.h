#pragma once
// The answers the pocket-rough strategy builds itself, and the analysis
// figures it reads, under the names it reasons with.
#include "recommend/ToolRecommendationResponse.h"

#include "cad/step/selection/StepFaceSelectionMap.h"

#include <QList>
#include <QString>

#include <cmath>

class Tool;
struct PocketRoughToolRecommendationBuildResult;

namespace PocketRoughAnswer {

// A failure whose record names the role, without a standard message.
ToolRecommendationResponse failure(ToolRecommendationStatus status, const QString& toolpathName,
                                   const QString& role, int libraryCount, const QString& message);
// One result: `chosen`, with the other candidates as its alternatives.
ToolRecommendationResponse success(const Tool& chosen, const QList<Tool>& candidates,
                                   const QString& role, const QString& operation);

inline bool usable(double value)
{
    return std::isfinite(value);
}

} // namespace PocketRoughAnswer

// What the pocket-rough analysis found, as the tool roles read it.
struct PocketRoughFacts
{
    bool analysisValid = false;
    bool holesClassified = false;
    bool hasLargeHoles = false;
    bool largeHoleMinSizeValid = false;
    double largeHoleMinSize = 0.0;
    bool largeHoleDepthValid = false;
    double largeHoleDepth = 0.0;
    bool smallHoleToolNeeded = false;
    bool hasUnselectedSmallHoles = false;
    bool smallHoleGeometryComplete = false;
    bool smallHoleSelectionComplete = false;
    bool smallHoleMinSizeValid = false;
    double smallHoleMinSize = 0.0;
    bool smallHoleDepthValid = false;
    double smallHoleDepth = 0.0;
    double smallHoleFitDiameter = 0.0; // largest cutter that fits the smallest small hole
    bool hasTopFacingFeature = false;
    bool topFacingDepthValid = false;
    double topFacingDepth = 0.0;
    double topFacingOffset = 0.0; // highest processing surface against the stock top
    StepFaceSelectionMap roughFaceSelection;
    StepFaceSelectionMap holeAnalysisFaceSelection;
    StepFaceSelectionMap wallAnchorFaceSelection; // rough faces outside the large holes
};

PocketRoughFacts pocketRoughFacts(const PocketRoughToolRecommendationBuildResult& analysis);
