#pragma once
// The settings the pipeline hands to the middle and finishing stages, and
// the model and slices it gives them.

#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/collision/MeshSlicerTriangle.h"
#include "toolpath/fouraxis/contours/LayerFrame.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace FourAxisContours {

struct MiddleStageSettings
{
    bool shortRetracts = true;
    ToolGeometry roughTool;
    float stockRadius = 0.0f;
    float stockMargin = 1.0f;
    float finishAllowance = 0.0f;
    float roughStepover = 0.0f;
    float segmentSpacing = 0.75f;
    float roughFeedRate = 0.0f;
    ToolGeometry middleTool;
    float middleStepover = 0.3f;
    float middleSegmentSpacing = 0.1f;
    float middleFeedRate = 0.0f;
};

struct FinishStageSettings
{
    bool fastValidation = true;
    float layerSpacing = 0.2f;
    float atomicSpacing = 0.2f;
    bool g1Simplification = true;
    ToolGeometry finishTool;
    float toolLength = 200.0f;
    float retractDistance = 200.0f;
    float feedRate = 800.0f;
    std::int32_t plannerTuningInteger = 2000;
    float minMdsSegmentLength = 5.0f;
    std::int32_t minMdsSegmentAtoms = 5;
    std::int32_t plannerTuningCount = 1;
    float plannerTuningFloat = 4.0f;
    bool adaptiveLayerLinks = true;
    float adaptiveLinkMaxDistance = 2.0f;
    float adaptiveLinkMaxAngle = 5.0f;
    bool dynamicSafetyRadius = true;
    float safetyClearance = 1.0f;
    float stockRadius = 0.0f;       // the stock's outer radius; 0: not known
    float standingAllowance = 0.0f; // the roughing allowance the layers carry
};

// The job's model: its vertices and one triangle per three of them.
struct FourAxisMesh
{
    std::vector<glm::vec3> vertices;
    std::vector<ToolCollision::MeshSlicerTriangle> triangles;
};

struct SlicedContours
{
    LayerContours layers;
    glm::vec3 direction{1.0f, 0.0f, 0.0f};
    float spacing = 0.0f;
};

// Throws std::invalid_argument at the first failed check: the two tools,
// then the positive sizes and feeds, the non-negative stock values and a
// rest tool no wider than the roughing tool.
void ValidateMiddleStageSettings(const MiddleStageSettings& settings);

} // namespace FourAxisContours
