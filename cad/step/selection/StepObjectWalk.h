#pragma once
// The walk the object-based face queries share: the visible STEP model
// meshes under scene objects of the main scene, each once per call.

#include <functional>
#include <string>
#include <vector>

class Mesh;

namespace StepFaceSelection {

// Calls `visit` once for each visible STEP model mesh (its own flag only)
// in the subtrees of the objects (uuids of the main scene), ids in order,
// empty and repeated ids skipped, each subtree depth first. Stops looking
// up further ids once `done` (when given) answers true. Nothing without a
// main scene.
void forEachStepModelUnderObjects(const std::vector<std::string>& objectIds,
                                  const std::function<void(Mesh*)>& visit,
                                  const std::function<bool()>& done = {});

// Gives a model without any records its face data back (the outcome does
// not matter), then makes its current records; false when they cannot be.
bool prepareStepModelRecords(Mesh* mesh);

} // namespace StepFaceSelection
