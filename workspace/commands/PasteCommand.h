#pragma once
// Pastes the clipboard: the first redo clones each source, shifted (by the
// given offset, else 5 mm along X), and places the clone: models of a cut
// under their old parents in the recorded colours, other models in new
// 3D-model layers (the parts of one STEP model sharing one), drawings and
// the rest in the current drawing layer. Later redos show and re-attach the
// same clones and put their layers back. Undo hides and detaches the clones
// and the layer nodes made for them and withdraws from the project's model
// layers what the paste added. The clones and nodes an undo takes out are
// retired to the scene, which destroys them once no redo can bring them back.

#include "workspace/commands/Command.h"
#include "workspace/commands/SceneRemoval.h"

#include <glm/vec3.hpp>

#include <map>
#include <string>
#include <vector>

class Mesh;
class Scene;

class PasteCommand : public Command
{
public:
    PasteCommand(Scene* scene, const std::vector<Mesh*>& sources, const glm::vec3& offset,
                 bool useOffset);

    void redo() override;
    void undo() override;

    Scene* scene = nullptr;
    std::vector<Mesh*> sources;
    glm::vec3 offset{0.0f};
    bool useOffset = false;
    // One clone per source, made by the first redo.
    std::vector<Mesh*> pasted;
    // Layer nodes the first redo made or filled with clones.
    std::vector<Mesh*> extraNodes;
    // The 3D-model layers the first redo made: names, colours in id order,
    // and the uuid each layer holds (its node).
    ModelLayerNames layerNames;
    ModelLayerColours layerColours;
    std::map<int, std::string> layerUuids;

private:
    // What one restore added to the project's model layers: the layer was
    // not listed before (undo withdraws it whole), or these uuids joined it.
    struct LayerAddition
    {
        int id = 0;
        std::string name;
        glm::vec3 colour{1.0f};
        bool created = true;
        std::vector<std::string> added;
    };

    void pasteFirst();
    void pasteAgain();
    void placeModel(Mesh* source, Mesh* clone, int modelIndex, Mesh*& lastParent,
                    Mesh*& lastLayerNode);
    // Records the layer the pasted-mesh signal made for `node`.
    void recordPastedLayer(int id, const std::string& layerName);
    void restoreCutRecord();
    // Has the hub put one layer back and records what that added.
    LayerAddition restoreTracked(int id, const std::string& layerName, const glm::vec3& colour,
                                 const std::vector<std::string>& uuids);
    static void withdraw(const std::vector<LayerAddition>& additions);

    std::vector<LayerAddition> pastedLayerAdditions;
    std::vector<LayerAddition> cutRecordAdditions;
    // The clipboard's cut record as the first redo found it: later redos
    // repeat that paste, whatever copy or cut came since.
    bool fromCut = false;
    std::map<int, std::string> cutLayerNames;
    std::map<int, std::string> cutLayerUuids;
    ModelLayerColours cutLayerColours;
};
