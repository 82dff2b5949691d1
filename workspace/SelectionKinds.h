#pragma once
// What kind of objects a list of meshes holds: the tests behind the
// facade's selection queries and their id-list forms, the narrowing of a
// selection to one kind and its grouping per owner. Pure functions over
// mesh lists; null entries are passed over.

#include <map>
#include <string>
#include <vector>

class Mesh;
class Scene;

namespace selectionkinds {

// Every mesh of a kind test: a list passes when it holds a mesh and none of
// its meshes breaks the rule.
enum class KindRule {
    OnlyImages,             // anything but an image breaks
    NoModelOrImage,         // a model or an image breaks (a STEP model passes)
    NoModelImageOrStep,     // a model, an image or a STEP model breaks
    OnlyModels,             // anything but a plain model breaks
    NoVectorOrImage,        // a drawing or an image breaks
    OnlyStepModels,         // anything but a STEP model breaks
    OnlyStepParts,          // anything but a STEP model or its edges breaks
    ModelsVectorsOrStep,    // anything but a model, drawing, STEP model or edges
    ModelsOrStep,           // anything but a model, STEP model or edges
    ModelsAndVectorsNoImage // an image breaks; needs a drawing and a model or STEP model
};

bool holds(const std::vector<Mesh*>& meshes, KindRule rule);
// Whether a mesh of the kind is among them.
bool anyOfKind(const std::vector<Mesh*>& meshes, int kind);

// The scene's meshes for the uuids in uuid order, unknown ones skipped.
std::vector<Mesh*> resolve(Scene& scene, const std::vector<std::string>& uuids);
// The same, keeping each uuid's first occurrence only.
std::vector<Mesh*> resolveOnce(Scene& scene, const std::vector<std::string>& uuids);
// The same, only the visible ones.
std::vector<Mesh*> resolveVisible(Scene& scene, const std::vector<std::string>& uuids);

// The meshes of the kind among them, in order.
std::vector<Mesh*> ofKind(const std::vector<Mesh*>& meshes, int kind);
// The meshes of the kind whose uuid is among `uuids`, in order.
std::vector<Mesh*> ofKindAndIds(const std::vector<Mesh*>& meshes, int kind,
                                const std::vector<std::string>& uuids);

// Groups a whole-model selection per owner: models, STEP models and STEP
// edges go to their parent's entry in order; each drawing or image adds 1
// to `count`, and the number of entries is added at the end.
std::map<Mesh*, std::vector<Mesh*>> groupByOwner(const std::vector<Mesh*>& meshes, int& count);

// Nodes of a subtree (the node first) that carry geometry and are not tab
// markers: what selecting a layer selects.
std::vector<Mesh*> selectableNodes(Mesh* root);

// A selection of STEP parts widened to whole STEP models: each part is
// replaced by all children of its STEP model (once per model); parts
// without a STEP model parent are dropped; other meshes stay.
std::vector<Mesh*> widenStepParts(const std::vector<Mesh*>& selection);

} // namespace selectionkinds
