#pragma once
// What the 3D pocket card asks outside itself: the pocket analyses of the
// chosen objects, the clearing diameters that fit a face mesh, the three
// recommendations and the progress shown while roughing is recommended.
// The defaults are the real ones; tests put their own in place of any part.

#include "recommend/ToolRecommendationResponse.h"

#include <functional>
#include <string>
#include <vector>

struct Feature3DRecommendParams;
struct PocketRoughToolRecommendationBuildResult;
class Interaction;
class Mesh;

struct Pocket3DCardServices
{
    using Ids = std::vector<std::string>;

    std::function<PocketRoughToolRecommendationBuildResult(const Ids&)> metrics;
    std::function<std::string(const Ids&)> requirementKey;
    std::function<bool(const Ids&)> unselectedSmallHoles;
    // The diameters that clear the face, measured in the card's workspace.
    std::function<std::vector<float>(Interaction&, Mesh*)> suitableDiameters;
    std::function<ToolRecommendationResponse(Feature3DRecommendParams&)> finishing;
    std::function<ToolRecommendationResponse(Feature3DRecommendParams&,
                                             const PocketRoughToolRecommendationBuildResult&)>
        mainTool;
    std::function<ToolRecommendationResponse(const Feature3DRecommendParams&,
                                             const PocketRoughToolRecommendationBuildResult&)>
        smallHoleTool;
    // Told each progress value of a roughing run instead of a progress
    // dialog being shown.
    std::function<void(int)> progress;

    // The services in use; a part left empty in `replacement` is the real
    // one. An empty argument restores them all.
    static const Pocket3DCardServices& current();
    static void install(Pocket3DCardServices replacement);
};
