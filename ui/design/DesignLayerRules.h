#pragma once
// The rules of the Design page's layer and model lists that need no page:
// finding an entry by id and the mesh-id bookkeeping of a move into a
// layer.

#include <QList>
#include <QString>

#include <set>
#include <string>

class Graphics;
class Mesh;
class Scene;

namespace DesignLayers {

// The first entry with this id, or null.
Graphics* findById(const QList<Graphics*>& entries, int id);
// Whether `mesh` already sits in the layer whose node has id `nodeId`: it
// is that node, or the node is on its parent chain below the first
// coordinate-system node.
bool isInsideLayerNode(const Mesh* mesh, const std::string& nodeId);
// Removes every id of `ids` from the entry's list (the rest keep their
// order); true when the list changed.
bool removeMeshIds(Graphics& entry, const std::set<std::string>& ids);
// Appends the ids of `ids` the entry does not hold yet; true when any was.
bool appendMissingMeshIds(Graphics& entry, const std::set<std::string>& ids);
// An id of the entry resolves to an object in the scene: a mesh that is not
// an empty layer node.
bool holdsObject(const Graphics& entry, Scene& scene);

} // namespace DesignLayers
