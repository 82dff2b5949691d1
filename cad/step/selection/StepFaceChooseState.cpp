/*
 * Keeps the choose session in two function-local statics, the similarity options and the choose
 * state, which begin and end calls change together. Every begin goes through startSession, which
 * wipes the pocket flags, the refused holes and the changed mark, so whatever belongs to a session
 * has to be set after its begin. The session kind decides whether a session runs;
 * similarityChooseActive in the options is written alongside it.
 */
#include "cad/step/selection/StepFaceChooseState.h"

#include <algorithm>

StepFaceSimilarityConfig& g_step_face_similarity_config()
{
    static StepFaceSimilarityConfig config;
    return config;
}

namespace StepFaceSelection {

namespace {

StepFaceChooseState& chooseState()
{
    static StepFaceChooseState state;
    return state;
}

// What every begin clears; `kind` is the session it starts.
void startSession(int32_t kind, bool active)
{
    // The stored face selection context is not touched, so one set before the begin survives it.
    StepFaceChooseState& s = chooseState();
    StepFaceSimilarityConfig& c = g_step_face_similarity_config();
    s.pocketFinishingChooseContext = false;
    c.pocketSameBoundsCenterZ = false;
    c.pocketSameBoundsSize = false;
    s.threadHoleExcludedLogicalHoleIds.clear();
    s.allowPlainFacePick = false;
    s.chooseSelectionChanged = false;
    // A begin with `active` false starts nothing and leaves no session running, whatever kind it
    // names.
    s.chooseSessionKind = active ? kind : StepFaceChooseSessionKind::None;
    c.similarityChooseActive = active;
}

void startThreadSession(int32_t kind, bool active, bool sameDiameter, bool sameDepth, bool anyHole,
                        bool allowPlain)
{
    startSession(kind, active);
    StepFaceChooseState& s = chooseState();
    g_step_face_similarity_config().chainWithinSeedHeight = false;
    s.threadMatchSameDiameter = sameDiameter;
    s.threadMatchSameDepth = sameDepth;
    s.threadMatchAnyHole = anyHole;
    // Has to follow startSession, which clears this flag. An inactive begin leaves plain picks off
    // even when `allowPlain` is true.
    s.allowPlainFacePick = active && allowPlain;
}

} // namespace

const StepFaceChooseState& stepFaceChooseState()
{
    return chooseState();
}

// Call it after the begin: each begin, like the end, sets the flag back to false.
void setPocketFinishingChooseContext(bool enabled)
{
    chooseState().pocketFinishingChooseContext = enabled;
}

void setPocketBoundsChooseOptions(bool sameBoundsCenterZ, bool sameBoundsSize)
{
    StepFaceSimilarityConfig& c = g_step_face_similarity_config();
    c.pocketSameBoundsCenterZ = sameBoundsCenterZ;
    c.pocketSameBoundsSize = sameBoundsSize;
    // Passing false for both only clears the bounds flags; chain and feature growth that an
    // earlier call turned off stay off.
    if (sameBoundsCenterZ || sameBoundsSize) {
        c.chainSelection = false;
        c.featureSelection = false;
        c.chainWithinSeedHeight = false;
    }
}

void beginSimilarityChoose(bool active)
{
    startSession(StepFaceChooseSessionKind::Similarity, active);
}

void beginThreadHoleChoose(bool active, bool sameDiameter, bool sameDepth, bool anyHole,
                           bool allowPlain)
{
    startThreadSession(StepFaceChooseSessionKind::ThreadHole, active, sameDiameter, sameDepth,
                       anyHole, allowPlain);
}

void beginThreadWallChoose(bool active, bool sameDiameter, bool sameDepth, bool anyHole,
                           bool allowPlain)
{
    startThreadSession(StepFaceChooseSessionKind::ThreadWall, active, sameDiameter, sameDepth,
                       anyHole, allowPlain);
}

// Changes the matching of a running thread session without a new begin, so the refused holes and
// the changed mark are kept.
void setThreadHoleChooseOptions(bool sameDiameter, bool sameDepth, bool anyHole)
{
    StepFaceChooseState& s = chooseState();
    s.threadMatchSameDiameter = sameDiameter;
    s.threadMatchSameDepth = sameDepth;
    s.threadMatchAnyHole = anyHole;
}

void endSimilarityChoose()
{
    StepFaceChooseState& s = chooseState();
    StepFaceSimilarityConfig& c = g_step_face_similarity_config();
    s.pocketFinishingChooseContext = false;
    c.pocketSameBoundsCenterZ = false;
    c.pocketSameBoundsSize = false;
    s.threadHoleExcludedLogicalHoleIds.clear();
    s.chooseSessionKind = StepFaceChooseSessionKind::None;
    s.threadMatchSameDiameter = s.threadMatchSameDepth = s.threadMatchAnyHole = false;
    s.allowPlainFacePick = false;
    c.similarityChooseActive = false;
    c.chainWithinSeedHeight = false;
    clearCurrentChooseFaceSelectionContext();
}

void clearCurrentChooseFaceSelectionContext()
{
    StepFaceChooseState& s = chooseState();
    s.hasCurrentChooseFaceSelectionContext = false;
    s.currentChooseFaceSelectionMap.clear();
    s.currentChooseObjectCount = 0;
}

bool isSimilarityChooseActive()
{
    return chooseState().chooseSessionKind != StepFaceChooseSessionKind::None;
}

bool hasCurrentChooseFaceSelectionChanged()
{
    return chooseState().chooseSelectionChanged;
}

void markCurrentChooseFaceSelectionChanged()
{
    if (isSimilarityChooseActive())
        chooseState().chooseSelectionChanged = true;
}

void setCurrentChooseFaceSelectionContext(const StepFaceSelectionMap& map, int32_t objectCount)
{
    StepFaceChooseState& s = chooseState();
    // The caller may hand back the map it got through stepFaceChooseState(), which then needs no
    // copy.
    if (&map != &s.currentChooseFaceSelectionMap)
        s.currentChooseFaceSelectionMap = map;
    s.currentChooseObjectCount = objectCount;
    // Objects alone are enough: two objects with no chosen faces make a context, while zero
    // objects and an empty map make none.
    s.hasCurrentChooseFaceSelectionContext =
        objectCount > 0 || !s.currentChooseFaceSelectionMap.empty();
}

void setThreadHoleChooseExcludedLogicalHoleIds(std::vector<LogicalClosedHoleId> ids)
{
    // unique drops only neighbouring repeats, so the sort must come first: (b,2), (a,5), (a,1),
    // (a,5) becomes (a,1), (a,5), (b,2).
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    chooseState().threadHoleExcludedLogicalHoleIds = std::move(ids);
}

void resetStepFaceChooseStateForTest()
{
    chooseState() = StepFaceChooseState{};
    g_step_face_similarity_config() = StepFaceSimilarityConfig{};
}

} // namespace StepFaceSelection
