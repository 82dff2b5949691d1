#include "ui/design/PocketReach.h"

#include "model/Pocket3DPath.h"
#include "recommend/Feature3DRecommendParams.h"
#include "recommend/strategies/PocketRoughToolStrategy.h"
#include "toolpath/heightmap/pocket/PocketRoughBuilder.h"
#include "toolpath/heightmap/pocket/PocketRoughSmallHoleMetrics.h"

#include <algorithm>

namespace pocketreach {

namespace {

// Whether `chosen` holds every face of `all`.
bool holdsEvery(const StepFaceSelectionMap& chosen, const StepFaceSelectionMap& all)
{
    for (const auto& [id, faces] : all) {
        const auto found = chosen.find(id);
        for (const int face : faces)
            if (found == chosen.end() ||
                std::find(found->second.begin(), found->second.end(), face) == found->second.end())
                return false;
    }
    return true;
}

} // namespace

double flutesDepth(const Pocket3DPath& path, double lowestFace)
{
    const QList<bool> finishing = path.getFinshingList();
    if (!finishing.isEmpty() && finishing.first())
        return lowestFace;
    Feature3DRecommendParams request;
    request.objectIds = path.getSelectedMeshesUuid();
    if (request.objectIds.empty())
        return lowestFace;
    const PocketRoughToolRecommendationBuildResult analysis =
        PocketRoughBuilder::buildToolRecommendationMetrics(request.objectIds, false);
    const StepFaceSelectionMap& chosen = path.getStepMeshFaceSelectionMap();
    // Faces chosen short of the whole roughing's bound the region cleared:
    // round it the stock stands at its top, down to the lowest face.
    if (!chosen.empty() && !holdsEvery(chosen, analysis.roughFaceSelection))
        return lowestFace;
    const double reach = PocketRoughToolStrategy::mainToolReach(request, analysis);
    return reach > 0.0 ? std::min(reach, lowestFace) : lowestFace;
}

} // namespace pocketreach
