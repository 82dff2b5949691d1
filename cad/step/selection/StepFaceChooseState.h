#pragma once
// How the 3D view's picks behave while the user chooses faces of a STEP
// model for an operation: the similarity options, which choose session
// runs with its options, whether the selection changed during it, and the
// face selection the choosing card held when it began. One instance each
// in the process, used on the user-interface thread only.

#include "cad/step/selection/StepFaceSelectionMap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace StepFaceSelection {

// One logical closed hole across meshes: the mesh's uuid and the hole's
// number in its records. Ordered by uuid bytewise, then by number.
struct LogicalClosedHoleId
{
    std::string meshUuid;
    int32_t closedHoleId = -1;

    bool operator==(const LogicalClosedHoleId& o) const
    {
        return meshUuid == o.meshUuid && closedHoleId == o.closedHoleId;
    }
    bool operator<(const LogicalClosedHoleId& o) const
    {
        const int c = meshUuid.compare(o.meshUuid);
        return c != 0 ? c < 0 : closedHoleId < o.closedHoleId;
    }
};

} // namespace StepFaceSelection

struct StepFaceSimilarityConfig
{
    bool chainSelection = false;
    bool featureSelection = false;
    bool useTopShading = true;
    bool allowTopShadedFaceSelection = false;
    bool similarityChooseActive = false;
    bool chainWithinSeedHeight = false;
    bool pocketSameBoundsCenterZ = false;
    bool pocketSameBoundsSize = false;
    double radiusRatioTolerance = 0.1;
    double coneSemiAngleTolerance = 0.0873; // radians, as stored
    double downFacingCosine = 0.9659;       // as stored
    double verticalAngleThreshold = 1.0;    // degrees
    double holeRadiusTolerance = 10.0;
    double holeDepthTolerance = 10.0;
    double featureHeightTolerance = 159.0;
    double coneAngleThreshold = 1.0; // degrees
};

// The options record, with its defaults before first use.
StepFaceSimilarityConfig& g_step_face_similarity_config();

namespace StepFaceSelection {

namespace StepFaceChooseSessionKind {
enum Code : int32_t {
    None = 0,
    Similarity = 1,
    ThreadHole = 2,
    ThreadWall = 3,
};
} // namespace StepFaceChooseSessionKind

struct StepFaceChooseState
{
    int32_t chooseSessionKind = StepFaceChooseSessionKind::None;
    bool pocketFinishingChooseContext = false;
    bool allowPlainFacePick = false;
    bool chooseSelectionChanged = false;
    bool threadMatchSameDiameter = false;
    bool threadMatchSameDepth = false;
    bool threadMatchAnyHole = false;
    std::vector<LogicalClosedHoleId> threadHoleExcludedLogicalHoleIds; // sorted, no repeats
    StepFaceSelectionMap currentChooseFaceSelectionMap;
    int32_t currentChooseObjectCount = 0;
    bool hasCurrentChooseFaceSelectionContext = false;
};

// The choose state, read only; the operations below change it.
const StepFaceChooseState& stepFaceChooseState();

void setPocketFinishingChooseContext(bool enabled);
// Bounds matching replaces chain and feature growth: either flag set turns
// those off.
void setPocketBoundsChooseOptions(bool sameBoundsCenterZ, bool sameBoundsSize);
void beginSimilarityChoose(bool active);
void beginThreadHoleChoose(bool active, bool sameDiameter, bool sameDepth, bool anyHole,
                           bool allowPlain = false);
void beginThreadWallChoose(bool active, bool sameDiameter, bool sameDepth, bool anyHole,
                           bool allowPlain = false);
void setThreadHoleChooseOptions(bool sameDiameter, bool sameDepth, bool anyHole);
// Ends any session; whether the selection changed is kept for the ender.
void endSimilarityChoose();
void clearCurrentChooseFaceSelectionContext();
// Whether a similarity or thread choose session runs.
bool isSimilarityChooseActive();
bool hasCurrentChooseFaceSelectionChanged();
// Notes a change of the face selection, while a session runs only.
void markCurrentChooseFaceSelectionChanged();
void setCurrentChooseFaceSelectionContext(const StepFaceSelectionMap& map, int32_t objectCount);
// Sorted and without repeats; the next begin empties it again.
void setThreadHoleChooseExcludedLogicalHoleIds(std::vector<LogicalClosedHoleId> ids);

// Back to the start of the process: default options and no session. For
// tests.
void resetStepFaceChooseStateForTest();

} // namespace StepFaceSelection
