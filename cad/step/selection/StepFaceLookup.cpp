/*
 * Resolves one-based face ids to entries of the cache's zero-based lists, and finds the main scene
 * through the current view.
 */
#include "cad/step/selection/StepFaceLookup.h"

#include "scene/SceneView.h"

#include <algorithm>

namespace StepFaceSelection {

const StepFaceRecord* findStepFaceRecord(const std::vector<StepFaceRecord>& records, int32_t id)
{
    if (id < 1)
        return nullptr;
    // Face 3 is expected at position 2. Ids below 1 are gone by now, so the unsigned subtraction
    // cannot wrap; the id stored there is still compared, because records may sit elsewhere.
    const auto position = static_cast<std::size_t>(id) - 1;
    if (position < records.size() && records[position].faceIndex == id)
        return &records[position];
    const auto it = std::find_if(records.begin(), records.end(),
                                 [id](const StepFaceRecord& r) { return r.faceIndex == id; });
    return it == records.end() ? nullptr : &*it;
}

const std::vector<int32_t>* stepFaceNeighboursOf(const StepFaceCache& cache, int32_t id)
{
    if (id < 1 || static_cast<std::size_t>(id) > cache.stepFaceNeighbours.size())
        return nullptr;
    return &cache.stepFaceNeighbours[static_cast<std::size_t>(id) - 1];
}

Scene* stepFaceMainScene()
{
    SceneView* view = SceneView::current();
    return view ? view->mainScene : nullptr;
}

} // namespace StepFaceSelection
