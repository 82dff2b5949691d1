#pragma once
// What the pocket roughing's cutters must fit: the smallest small hole and
// how deep the small holes go, the large-hole group's figures and the main
// roughing's face selection, as the tool recommender reads them field by
// field (keep the names and the order).

#include "cad/step/selection/StepFaceSelectionMap.h"

#include <cstdint>
#include <string>

enum PocketRoughSmallHoleFitMetricMode : int32_t {
    SmallestHoleSize = 0, // the fit diameter is the smallest small-hole size
};

struct PocketRoughSmallHoleFitMetric
{
    bool valid = false;
    double minimumFitDiameter = 0.0;
    double recommendedDiameter = 0.0; // minimumFitDiameter - 0.001
    int32_t mode = SmallestHoleSize;
    // Empty when valid; else "NotImplemented", "NoSmallHoleFeature",
    // "InvalidMinimumFitDiameter" or "NoPositiveRecommendedDiameter".
    std::string reason;
};

struct PocketRoughSmallHoleToolRequirement
{
    bool analyzed = false;
    bool holeSetsConsistent = true;
    bool smallHoleFacesComplete = true;
    bool smallHoleContoursComplete = true;
    bool hasSmallHoles = false;
    bool machiningDepthValid = false; // true when there are no small holes
    PocketRoughSmallHoleFitMetric fitMetric;
    double minimumHoleSize = 0.0;
    double machiningDepth = 0.0;
};

struct PocketRoughBuildResult
{
    bool analyzed = false;
    PocketRoughSmallHoleToolRequirement smallHoleRequirement;
    StepFaceSelectionMap roughExcludedOwnFaceSelection;
};

// The processing-depth figures of a face selection, less its unit counts.
struct PocketRoughProcessingDepthMetric
{
    bool processingFacesFound = false;
    bool depthRangeFound = false;
    double maxDepth = 0.0;
    double minZ = 0.0;
    double maxZ = 0.0;
};

struct PocketRoughToolRecommendationBuildResult
{
    bool analyzed = false;
    bool holeSetsConsistent = true;
    bool hasLargeHoles = false;
    bool largeHoleSizeValid = false;
    bool largeHoleDepthValid = false;
    double minimumLargeHoleSize = 0.0;
    double largeHoleMachiningDepth = 0.0;
    bool hasSmallHoles = false;
    bool smallHoleSizeValid = false;
    bool smallHoleDepthValid = false;
    double minimumSmallHoleSize = 0.0;
    double smallHoleMachiningDepth = 0.0;
    PocketRoughSmallHoleToolRequirement smallHoleRequirement;
    PocketRoughProcessingDepthMetric processingDepthMetric;
    StepFaceSelectionMap roughFaceSelection;
    StepFaceSelectionMap roughExcludedOwnFaceSelection;
    // The rough faces a wall of the part has its layers down to: those
    // outside the large holes (a hole's floor is reached down the hole,
    // not beside the part's outer walls).
    StepFaceSelectionMap wallAnchorFaceSelection;
};
