#pragma once
// The project's 3D-model layers as the undo commands ask for them through
// the hub: a layer and group node for a created primitive, a layer for each
// pasted or mirrored copy, and the restore or removal of layers around
// delete, cut and paste. The facade connects them; they work on the scene
// given (null: only the project's layer list changes) and on the record.

#include <QColor>

#include <glm/vec3.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

class Mesh;
class Scene;
struct ProjectInfo;

// Every layer made here starts in this colour.
inline QColor defaultModelLayerColor()
{
    return QColor(0xFB, 0xFD, 0xFD);
}

// Paints every node below each named mesh (the mesh included) except support
// triangles, which keep their colour; also the nodes' base colour. Unknown
// ids are skipped.
void paintMeshTrees(Scene* scene, const std::vector<std::string>& ids, const QColor& colour);

// A created primitive: a new layer named after its type label and a group
// node under the active coordinate system that the command attaches the
// primitive to.
void addCreatedModelLayer(Scene* scene, ProjectInfo& project, Mesh* mesh);

// A pasted (or, with `mirrored`, mirrored) copy: a new layer whose id goes
// to `layerId`, with a group node for the copy, or the copy itself as the
// node when it is a STEP model with face data. Tells the hub the layer list
// changed.
void addCopiedModelLayer(Scene* scene, ProjectInfo& project, Mesh* mesh, int& layerId,
                         bool mirrored);

// Puts layers back (`restore`) with the whole `meshIds` each, or takes
// `meshIds` out of the named layers and drops those left empty. A layer put
// back under an id still listed is merged into that layer: `meshIds` first,
// then its own, each once. Nothing for an empty `layers`; otherwise tells
// the hub the layer list changed.
void restoreModelLayers(ProjectInfo& project, const std::map<int, std::string>& layers,
                        const std::vector<glm::vec3>& colours, bool restore,
                        const std::vector<std::string>& meshIds);

// The uuid list of the listed 3D-model layer with this id, or nothing.
std::optional<std::vector<std::string>> modelLayerUuids(const ProjectInfo& project, int id);
