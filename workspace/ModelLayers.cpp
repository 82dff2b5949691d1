#include "workspace/ModelLayers.h"

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectInfo.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "workspace/commands/CreationNodes.h"

#include <QSet>

#include <algorithm>
#include <set>

namespace {

constexpr GraphicsType kModelLayer = static_cast<GraphicsType>(3);

glm::vec3 unitColour(const QColor& colour)
{
    return glm::vec3(colour.red() / 255.0f, colour.green() / 255.0f, colour.blue() / 255.0f);
}

// A new shown, inactive 3D-model layer in the default colour.
Graphics* newModelLayer(const QString& name, int id)
{
    auto* layer = new Graphics();
    layer->setType(kModelLayer);
    layer->setName(name);
    layer->setId(id);
    layer->setActiveState(false);
    layer->setShowState(true);
    layer->setColor(defaultModelLayerColor());
    return layer;
}

// Makes `node` the scene's current model layer under the active coordinate
// system and paints it; false when the scene has no active coordinate system
// (the node is then left to the caller).
bool adoptLayerNode(Scene& scene, Mesh* node, Graphics& layer)
{
    if (!scene.addToCoordinate(node))
        return false;
    scene.modelLayerId = node->uuid;
    scene.modelLayerColor = unitColour(layer.getColor());
    paintMeshTrees(&scene, {node->uuid}, layer.getColor());
    layer.setMeshesUuidList({node->uuid});
    return true;
}

Graphics* findModelLayer(const QList<Graphics*>& list, int id)
{
    for (Graphics* layer : list)
        if (layer && layer->getId() == id)
            return layer;
    return nullptr;
}

// `first`, then the uuids of `then` it lacks, each once.
std::vector<std::string> mergedUuids(const std::vector<std::string>& first,
                                     const std::vector<std::string>& then)
{
    std::vector<std::string> merged;
    for (const std::vector<std::string>* part : {&first, &then})
        for (const std::string& uuid : *part)
            if (std::find(merged.begin(), merged.end(), uuid) == merged.end())
                merged.push_back(uuid);
    return merged;
}

QString createdLayerName(const ProjectInfo& project, const Mesh& mesh)
{
    QSet<QString> taken;
    for (const Graphics* layer : project.lst3DModels)
        if (layer)
            taken.insert(layer->getName());
    const QString label = QString::fromStdString(*mesh.typeText);
    for (int i = 1; i <= 999; ++i) {
        const QString candidate = label + QString::number(i);
        if (!taken.contains(candidate))
            return candidate;
    }
    return QString::fromStdString(mesh.name);
}

} // namespace

void paintMeshTrees(Scene* scene, const std::vector<std::string>& ids, const QColor& colour)
{
    if (!scene || ids.empty())
        return;
    const glm::vec3 rgb = unitColour(colour);
    for (const std::string& id : ids) {
        Mesh* mesh = scene->getMeshById(id);
        if (!mesh)
            continue;
        mesh->traverse([&rgb](Mesh* node) {
            // Support triangles keep their own colour.
            if (node->kind != MeshType::TabMarker)
                node->setColor(rgb, true);
        });
    }
}

void addCreatedModelLayer(Scene* scene, ProjectInfo& project, Mesh* mesh)
{
    if (!mesh)
        return;
    if (mesh->kind == MeshType::Model)
        mesh->setStockBoundaryEffect(true);
    const QString name = createdLayerName(project, *mesh);
    Graphics* layer = newModelLayer(name, project.nGraphihcessMaxNum);
    ++project.nGraphihcessMaxNum;

    auto* node = new Mesh(name.toStdString(), nullptr, MeshType::ModelLayer);
    if (!scene || !adoptLayerNode(*scene, node, *layer)) {
        // The layer still records the node it was given, as it would be
        // without a scene; a node no scene took is not kept.
        layer->setMeshesUuidList({node->uuid});
        delete node;
    }
    project.lst3DModels.append(layer);

    if (Coordinates* current = project.lstCoordinate.value(project.emCurMachiningAngle, nullptr))
        mesh->originPoint = current->getOriginPoint();
}

void addCopiedModelLayer(Scene* scene, ProjectInfo& project, Mesh* mesh, int& layerId,
                         bool mirrored)
{
    if (!mesh)
        return;
    const bool stepWithFaces = creation::isStepModelWithFaceData(mesh);
    const QString name = QString::fromStdString(
        stepWithFaces && mirrored ? MeshHelper::makeMirrorCloneName(mesh->name) : mesh->name);
    Graphics* layer = newModelLayer(name, project.nGraphihcessMaxNum);
    layerId = project.nGraphihcessMaxNum;
    ++project.nGraphihcessMaxNum;

    if (scene) {
        if (stepWithFaces) {
            adoptLayerNode(*scene, mesh, *layer);
        } else {
            auto* node = new Mesh(mesh->name, nullptr, MeshType::ModelLayer);
            if (!adoptLayerNode(*scene, node, *layer))
                delete node;
        }
    }
    project.lst3DModels.append(layer);
    Sigs::get()->sigProjectObjectsChanged();
}

void restoreModelLayers(ProjectInfo& project, const std::map<int, std::string>& layers,
                        const std::vector<glm::vec3>& colours, bool restore,
                        const std::vector<std::string>& meshIds)
{
    if (layers.empty())
        return;
    QList<Graphics*>& list = project.lst3DModels;
    if (restore) {
        std::size_t i = 0;
        for (const auto& [id, name] : layers) {
            // A layer still listed takes the uuids in, ahead of its own, so
            // that no two layers share an id.
            if (Graphics* listed = findModelLayer(list, id)) {
                listed->setMeshesUuidList(mergedUuids(meshIds, listed->getMeshesUuidList()));
                ++i;
                continue;
            }
            Graphics* layer = newModelLayer(QString::fromStdString(name), id);
            layer->setMeshesUuidList(meshIds);
            // The commands pass one colour per layer; a layer without one
            // takes the default rather than reading past the list.
            if (i < colours.size()) {
                const glm::vec3 c = colours[i] * 255.0f;
                layer->setColor(
                    QColor(static_cast<int>(c.r), static_cast<int>(c.g), static_cast<int>(c.b)));
            }
            list.append(layer);
            ++i;
        }
    } else {
        std::set<int> emptied;
        for (const auto& entry : layers) {
            for (int position = 0; position < list.size(); ++position) {
                Graphics* layer = list[position];
                if (!layer || layer->getId() != entry.first)
                    continue;
                std::vector<std::string> kept;
                for (const std::string& uuid : layer->getMeshesUuidList())
                    if (std::find(meshIds.begin(), meshIds.end(), uuid) == meshIds.end())
                        kept.push_back(uuid);
                if (kept.empty())
                    emptied.insert(position);
                layer->setMeshesUuidList(std::move(kept));
            }
        }
        // From the last to the first, so earlier positions stay valid.
        for (auto it = emptied.rbegin(); it != emptied.rend(); ++it) {
            delete list[*it];
            list.removeAt(*it);
        }
    }
    Sigs::get()->sigProjectObjectsChanged();
}

std::optional<std::vector<std::string>> modelLayerUuids(const ProjectInfo& project, int id)
{
    if (const Graphics* layer = findModelLayer(project.lst3DModels, id))
        return layer->getMeshesUuidList();
    return std::nullopt;
}
