#pragma once
// Taking meshes out of the scene and putting them back where they were, for
// the delete, cut and paste commands, and their reports of the project's 3D
// model layers to the hub. A mesh taken out keeps its parent pointer and is
// retired to the scene, which destroys it once the history is cleared and
// nothing holds it; the commands never destroy it.

#include <glm/vec3.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

class Mesh;
class Scene;

// Where a mesh sat: the node that listed it, else the scene layer that held
// it; neither when it was not in the scene.
struct MeshPlacement
{
    Mesh* parent = nullptr;
    std::string layer;
};

// Whether `child` is among the parent's children (a mesh taken out keeps
// its parent pointer, so the pointer alone does not say).
bool parentLists(const Mesh& parent, const Mesh* child);

// Records where the mesh sits, hides it and takes it out of the scene,
// retiring it when the scene held it.
MeshPlacement takeOutOfScene(Scene& scene, Mesh* mesh);
// Takes the mesh off the retired list, shows it and puts it back: under its
// recorded parent (once), else into its recorded layer; a mesh that was
// nowhere stays detached.
void putBackIntoScene(Scene& scene, Mesh* mesh, const MeshPlacement& placement);

// Model layers as the commands name them to the hub: id -> name, with one
// colour per layer in id order.
using ModelLayerNames = std::map<int, std::string>;
using ModelLayerColours = std::vector<glm::vec3>;

// The layer-restore signal once for all layers.
void reportModelLayers(const ModelLayerNames& names, const ModelLayerColours& colours, bool restore,
                       const std::vector<std::string>& uuids);
// The layer-restore signal once per layer, in id order: a one-entry map, the
// colour at the layer's position (`fallback` past the end of the list), and
// the uuids `uuidsOf` gives for its id.
void restoreModelLayersEach(const ModelLayerNames& names, const ModelLayerColours& colours,
                            const glm::vec3& fallback,
                            const std::function<std::vector<std::string>(int id)>& uuidsOf);
