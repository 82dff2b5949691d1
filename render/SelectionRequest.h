#pragma once
// How the workspace applies a selection request of the Sigs hub (signal 4,
// sent by clicks, pasting, undo and typed transforms): an empty list clears
// the selection and announces the empty selection (signal 5); otherwise the
// meshes are selected through a SelectCommand run once and never recorded,
// so a selection adds no undo step.

#include <vector>

class Mesh;
class Scene;

void applySelectionRequest(Scene& scene, const std::vector<Mesh*>& meshes);
