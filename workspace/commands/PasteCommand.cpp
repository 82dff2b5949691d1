#include "workspace/commands/PasteCommand.h"

#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "workspace/commands/ModelLayerLookup.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

bool isModelKind(int kind)
{
    return kind == MeshType::Model || kind == MeshType::StepModel || kind == MeshType::StepEdges;
}

bool isStepModelWithFaces(const Mesh& mesh)
{
    return mesh.kind == MeshType::StepModel && mesh.stepFaceCount > 0;
}

// Asks the hub for a layer for a pasted mesh; -1 when nothing answered.
int pastedLayerFor(Mesh* mesh)
{
    int id = -1;
    Sigs::get()->sigModelPasted(mesh, id);
    return id;
}

} // namespace

PasteCommand::PasteCommand(Scene* target, const std::vector<Mesh*>& clipboard,
                           const glm::vec3& shift, bool shiftGiven)
    : scene(target), sources(clipboard), offset(shift), useOffset(shiftGiven)
{
    name = fmt::format("paste meshes at [{},{},{}]", offset.x, offset.y, offset.z);
}

void PasteCommand::redo()
{
    if (!scene)
        return;
    if (pasted.empty()) {
        fromCut = scene->clipboardFromCut;
        if (fromCut) {
            cutLayerNames = scene->clipboardLayerNames;
            cutLayerUuids = scene->clipboardLayerNodeIds;
            cutLayerColours = scene->clipboardLayerColors;
        }
        pasteFirst();
    } else
        pasteAgain();
    restoreCutRecord();
    Sigs::get()->sigSelectionChanged(pasted, false);
}

void PasteCommand::pasteFirst()
{
    const glm::vec3 shift = useOffset ? offset : glm::vec3(5.0f, 0.0f, 0.0f);
    Mesh* drawingLayerNode = scene->getMeshById(scene->activeLayerId);
    Mesh* lastParent = nullptr;
    Mesh* lastLayerNode = nullptr;
    int modelIndex = 0;
    pastedLayerAdditions.clear();
    for (Mesh* source : sources) {
        if (!source)
            continue;
        Mesh* clone = source->clone();
        pasted.push_back(clone);
        clone->setPosLocal(source->getPosLocal() + shift);
        if (isModelKind(clone->kind)) {
            placeModel(source, clone, modelIndex, lastParent, lastLayerNode);
            ++modelIndex;
        } else if (drawingLayerNode) {
            drawingLayerNode->add(clone);
            clone->setColor(scene->activeLayerColor, true);
        } else if (Mesh* system = scene->getCoordinateById(scene->currentCoordinateId)) {
            system->add(clone);
        }
    }
}

void PasteCommand::placeModel(Mesh* source, Mesh* clone, int modelIndex, Mesh*& lastParent,
                              Mesh*& lastLayerNode)
{
    Mesh* parent = source->parent;
    if (!parent) {
        if (Mesh* system = scene->getCoordinateById(scene->currentCoordinateId))
            system->add(clone);
        return;
    }
    if (fromCut) {
        // A cut model goes back under its old parent.
        if (static_cast<std::size_t>(modelIndex) < cutLayerColours.size())
            clone->setColor(cutLayerColours[static_cast<std::size_t>(modelIndex)], true);
        parent->add(clone);
        return;
    }
    if (isStepModelWithFaces(*parent)) {
        // The parts of one STEP model share one new layer, whose node is a
        // childless clone of that model.
        if (parent != lastParent || !lastLayerNode) {
            Mesh* node = parent->clone();
            for (Mesh* child : node->children)
                delete child;
            node->children.clear();
            const int id = pastedLayerFor(node);
            if (id < 0) {
                delete node;
                lastLayerNode = nullptr;
            } else {
                recordPastedLayer(id, node->name);
                extraNodes.push_back(node);
                lastLayerNode = node;
            }
            lastParent = parent;
        }
        clone->setColor(scene->modelLayerColor, true);
        if (lastLayerNode)
            lastLayerNode->add(clone);
        return;
    }
    if (isStepModelWithFaces(*clone) && parent->kind == MeshType::Coordinate) {
        // The STEP model is its own layer node.
        const int id = pastedLayerFor(clone);
        clone->setColor(scene->modelLayerColor, true);
        if (id >= 0)
            recordPastedLayer(id, clone->name);
        return;
    }
    if (parent == lastParent && lastLayerNode) {
        clone->setColor(scene->modelLayerColor, true);
        lastLayerNode->add(clone);
        return;
    }
    lastParent = parent;
    if (parent->kind & MeshType::ModelLayer)
        clone->name = parent->name;
    const std::string formerLayerNode = scene->modelLayerId;
    const int id = pastedLayerFor(clone);
    // Only a node the answer made is taken: an unchanged current model layer
    // is another layer's node, which undo must not take out of the scene.
    lastLayerNode = id >= 0 && scene->modelLayerId != formerLayerNode
                        ? scene->getMeshById(scene->modelLayerId)
                        : nullptr;
    if (id >= 0) {
        recordPastedLayer(id, lastLayerNode ? lastLayerNode->name : clone->name);
        if (lastLayerNode)
            extraNodes.push_back(lastLayerNode);
    }
    clone->setColor(scene->modelLayerColor, true);
    if (lastLayerNode)
        lastLayerNode->add(clone);
    else if (Mesh* system = scene->getCoordinateById(scene->currentCoordinateId))
        // No layer was made: the clone still lands in the work system.
        system->add(clone);
}

void PasteCommand::recordPastedLayer(int id, const std::string& layerName)
{
    layerNames[id] = layerName;
    layerColours.push_back(scene->modelLayerColor);
    layerUuids[id] = scene->modelLayerId;
    LayerAddition addition;
    addition.id = id;
    addition.name = layerName;
    addition.colour = scene->modelLayerColor;
    addition.added = {scene->modelLayerId};
    pastedLayerAdditions.push_back(addition);
}

void PasteCommand::pasteAgain()
{
    auto reattach = [this](Mesh* node) {
        if (!node)
            return;
        scene->unretire(node);
        node->show(true);
        if (node->parent && !parentLists(*node->parent, node))
            node->parent->add(node);
    };
    for (Mesh* node : extraNodes)
        reattach(node);
    for (Mesh* clone : pasted)
        reattach(clone);
    pastedLayerAdditions.clear();
    std::size_t position = 0;
    for (const auto& [id, layerName] : layerNames) {
        const glm::vec3 colour =
            position < layerColours.size() ? layerColours[position] : scene->modelLayerColor;
        std::vector<std::string> uuids;
        const auto found = layerUuids.find(id);
        if (found != layerUuids.end())
            uuids.push_back(found->second);
        pastedLayerAdditions.push_back(restoreTracked(id, layerName, colour, uuids));
        ++position;
    }
}

void PasteCommand::restoreCutRecord()
{
    cutRecordAdditions.clear();
    if (!fromCut)
        return;
    std::map<int, std::string> translated = cutLayerUuids;
    for (auto& entry : translated) {
        std::size_t clone = 0;
        for (Mesh* source : sources) {
            if (!source)
                continue;
            if (source->uuid == entry.second && clone < pasted.size()) {
                entry.second = pasted[clone]->uuid;
                break;
            }
            ++clone;
        }
    }
    std::size_t position = 0;
    for (const auto& [id, layerName] : cutLayerNames) {
        const glm::vec3 colour =
            position < cutLayerColours.size() ? cutLayerColours[position] : glm::vec3(1.0f);
        std::vector<std::string> uuids;
        const auto found = translated.find(id);
        if (found != translated.end() && !found->second.empty())
            uuids.push_back(found->second);
        cutRecordAdditions.push_back(restoreTracked(id, layerName, colour, uuids));
        ++position;
    }
}

PasteCommand::LayerAddition PasteCommand::restoreTracked(int id, const std::string& layerName,
                                                         const glm::vec3& colour,
                                                         const std::vector<std::string>& uuids)
{
    LayerAddition addition;
    addition.id = id;
    addition.name = layerName;
    addition.colour = colour;
    const std::optional<std::vector<std::string>> listed = lookUpModelLayer(id);
    addition.created = !listed;
    for (const std::string& uuid : uuids) {
        const bool known =
            listed && std::find(listed->begin(), listed->end(), uuid) != listed->end();
        if (!known &&
            std::find(addition.added.begin(), addition.added.end(), uuid) == addition.added.end())
            addition.added.push_back(uuid);
    }
    Sigs::get()->sigModelLayersChanged({{id, layerName}}, {colour}, true, uuids);
    return addition;
}

void PasteCommand::withdraw(const std::vector<LayerAddition>& additions)
{
    for (const LayerAddition& addition : additions) {
        // A layer that was listed before keeps what it had; one with nothing
        // added is left alone (an empty list would drop it when empty).
        if (!addition.created && addition.added.empty())
            continue;
        Sigs::get()->sigModelLayersChanged({{addition.id, addition.name}}, {addition.colour}, false,
                                           addition.added);
    }
}

void PasteCommand::undo()
{
    if (!scene)
        return;
    // Retired: the scene destroys what the paste made once no redo can
    // bring it back.
    for (Mesh* clone : pasted) {
        clone->show(false);
        scene->retire(clone);
    }
    for (Mesh* node : extraNodes) {
        node->show(false);
        scene->retire(node);
    }
    withdraw(cutRecordAdditions);
    withdraw(pastedLayerAdditions);
}
