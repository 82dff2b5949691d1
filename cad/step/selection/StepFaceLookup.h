#pragma once
// Look-ups every face query shares: a face's current record by id, the
// neighbour list of a face id and the workspace's main scene.

#include "cad/step/StepFaceCache.h"

#include <cstdint>
#include <vector>

class Scene;

namespace StepFaceSelection {

// The record of face `id`: the one at position id - 1 when it holds that
// id (the usual case, in constant time), else the first record that does;
// null for ids below 1 and ids no record holds.
const StepFaceRecord* findStepFaceRecord(const std::vector<StepFaceRecord>& records, int32_t id);

// The faces sharing an edge with face `id`; null when id is below 1 or
// beyond the neighbour lists (such a face has no neighbours).
const std::vector<int32_t>* stepFaceNeighboursOf(const StepFaceCache& cache, int32_t id);

// The main scene of the installed view; null without either.
Scene* stepFaceMainScene();

} // namespace StepFaceSelection
