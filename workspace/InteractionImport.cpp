// Files into the scene as project layers: drawings, images and board layers
// of the current coordinate system, 3D models of the whole project, each
// named, numbered and coloured, models and images placed on the stock.
#include "workspace/Interaction.h"

#include "commands/WorkspaceServices.h"
#include "import/LoadingManager.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "workspace/ImportLayers.h"

namespace {

Graphics* newLayer(int kind, const QString& name, int id, const std::vector<std::string>& uuids,
                   const QColor& colour)
{
    auto* layer = new Graphics();
    layer->setType(static_cast<GraphicsType>(kind));
    layer->setName(name);
    layer->setId(id);
    layer->setActiveState(false);
    layer->setShowState(true);
    layer->setMeshesUuidList(uuids);
    layer->setColor(colour);
    return layer;
}

std::vector<std::string> openInWorkspace(const QString& path, LoadFormat format, bool lift)
{
    return WorkspaceServices::get().open(path.toStdWString(), format, lift);
}

} // namespace

void Interaction::importModelFile(QString path)
{
    ProjectManager& projects = ProjectManager::getInstance();
    Coordinates* coordinates = projects.getCurCoordinates();
    const int kind = importlayers::layerKindFor(path);
    if (!coordinates || kind < 0)
        return;
    ProjectInfo& project = projects.getProjectInfo();
    auto paint = [this](Graphics* layer) {
        const QColor colour = layer->getColor();
        setModelMeshColor(layer, static_cast<float>(colour.red()) / 255.0f,
                          static_cast<float>(colour.green()) / 255.0f,
                          static_cast<float>(colour.blue()) / 255.0f);
    };

    if (kind == importlayers::DrawingLayer) {
        QList<QString> names;
        const ImportResult result =
            importVectorModel(path, project.nGraphihcessMaxNum, names, project.b4DType);
        int i = 0;
        for (const auto& entry : result) {
            const QString name = reGraphicsName(path + "--" + names.value(i++), true);
            Graphics* layer = newLayer(kind, name, entry.first, entry.second,
                                       importlayers::paletteColour(project.nGraphihcessMaxNum));
            QList<Graphics*> layers = coordinates->getGraphics();
            layers.append(layer);
            coordinates->setGraphics(layers);
            ++project.nGraphihcessMaxNum;
            paint(layer);
        }
        return;
    }
    if (kind == importlayers::BoardLayer) {
        QList<QString> names;
        const ImportResult result = importPCBModel(path, project.nGraphihcessMaxNum, names);
        QList<Graphics*> layers = coordinates->getGraphics();
        int i = 0;
        for (const auto& entry : result) {
            const QString name = reGraphicsName(path + "--" + names.value(i++), true);
            Graphics* layer = newLayer(kind, name, entry.first, entry.second,
                                       importlayers::paletteColour(project.nGraphihcessMaxNum));
            layers.append(layer);
            ++project.nGraphihcessMaxNum;
            paint(layer);
        }
        coordinates->setGraphics(layers);
        return;
    }
    if (kind == importlayers::ImageLayer) {
        const ImportResult result =
            importImageModel(path, project.nGraphihcessMaxNum, project.b4DType);
        for (const auto& entry : result) {
            Graphics* layer = newLayer(kind, reGraphicsName(path, true), entry.first, entry.second,
                                       importlayers::paletteColour(project.nGraphihcessMaxNum));
            QList<Graphics*> layers = coordinates->getGraphics();
            layers.append(layer);
            coordinates->setGraphics(layers);
            ++project.nGraphihcessMaxNum;
            paint(layer);
            setAnchorMode(0);
            unSelectedMeshes();
            selectMeshes(layer);
            moveModeltoCenter(static_cast<int>(coordinates->getOriginPoint()));
            unSelectedMeshes();
        }
        return;
    }
    const ImportResult result = import3DModel(path, project.nGraphihcessMaxNum);
    for (const auto& entry : result) {
        Graphics* layer = newLayer(kind, reGraphicsName(path, false), entry.first, entry.second,
                                   importlayers::modelLayerColour());
        project.lst3DModels.append(layer);
        ++project.nGraphihcessMaxNum;
        paint(layer);
        unSelectedMeshes();
        selectMeshes(layer);
        autoProcessModelOnLoad(layer, true, importlayers::isStepFile(path));
    }
    // Once per file, also when it gave nothing: the stock may have changed
    // since the boundary was last drawn.
    updateStockBoundaryRendering();
    syncStockBoundaryModels();
}

Interaction::ImportResult Interaction::importVectorModel(QString path, int firstId,
                                                         QList<QString>& names,
                                                         bool liftForFourAxis)
{
    ImportResult result;
    names.clear();
    Scene* scene = getScene();
    const std::vector<std::string> uuids =
        openInWorkspace(path, LoadFormat::ByExtension, liftForFourAxis);
    for (std::size_t i = 0; i < uuids.size(); ++i) {
        result[firstId + static_cast<int>(i)] = {uuids[i]};
        Mesh* mesh = scene ? scene->getMeshById(uuids[i]) : nullptr;
        names.append(mesh ? QString::fromStdString(mesh->name) : QString());
    }
    return result;
}

Interaction::ImportResult Interaction::importPCBModel(QString path, int firstId,
                                                      QList<QString>& names)
{
    ImportResult result;
    names.clear();
    Scene* scene = getScene();
    const std::vector<std::string> uuids = openInWorkspace(path, LoadFormat::Gerber, false);
    for (std::size_t i = 0; i < uuids.size(); ++i) {
        result[firstId + static_cast<int>(i)] = {uuids[i]};
        Mesh* mesh = scene ? scene->getMeshById(uuids[i]) : nullptr;
        names.append(mesh ? QString::fromStdString(mesh->name) : QString());
    }
    return result;
}

Interaction::ImportResult Interaction::importImageModel(QString path, int id, bool liftForFourAxis)
{
    std::vector<std::string> uuids =
        openInWorkspace(path, LoadFormat::ByExtension, liftForFourAxis);
    ImportResult result;
    if (!uuids.empty())
        result[id] = std::move(uuids);
    return result;
}

Interaction::ImportResult Interaction::import3DModel(QString path, int id)
{
    std::vector<std::string> uuids = openInWorkspace(path, LoadFormat::ByExtension, false);
    ImportResult result;
    if (!uuids.empty())
        result[id] = std::move(uuids);
    return result;
}

QString Interaction::reGraphicsName(const QString& path, bool amongCoordinateLayers)
{
    ProjectManager& projects = ProjectManager::getInstance();
    QList<Graphics*> layers;
    if (!amongCoordinateLayers)
        layers = projects.getProjectInfo().lst3DModels;
    else if (Coordinates* coordinates = projects.getCurCoordinates())
        layers = coordinates->getGraphics();
    return importlayers::uniqueName(path, layers);
}

void Interaction::setModelMeshColor(Graphics* layer, float r, float g, float b)
{
    Scene* scene = getScene();
    if (!scene || !layer)
        return;
    const glm::vec3 colour(r, g, b);
    for (const std::string& uuid : layer->getMeshesUuidList()) {
        Mesh* mesh = scene->getMeshById(uuid);
        if (!mesh)
            continue;
        mesh->traverse([&colour](Mesh* node) {
            if (node->kind != MeshType::TabMarker)
                node->setColor(colour, true);
        });
    }
}

void Interaction::autoProcessModelOnLoad(Graphics* layer, bool autoProcess, bool isStep)
{
    if (!layer || !ProjectManager::getInstance().getCurCoordinates())
        return;
    unSelectedMeshes();
    selectMeshes(layer);
    setAnchorMode(0);
    const ModelAutoProcess options =
        ProjectManager::getInstance().getProjectInfo().stModelAutoProcess;
    const bool scale = options.bAutoScale && !isStep;
    if (autoProcess) {
        if (scale || options.bAutoRotate) {
            if (options.bAutoRotate)
                autoRotateLongAxisHorizontal();
            if (scale)
                autoScaleObjectToStockSize();
            if (options.bAutoAlign)
                quickAlignSelectedToStockCenter();
        } else {
            quickAlignSelectedToStockCenter();
        }
    } else if (options.bAutoAlign2D) {
        const glm::AABB stock = getStockAABBInCoord();
        const glm::AABB selection = getSelectedAABBInCoord();
        const bool apart = stock.min.x > selection.max.x || selection.min.x > stock.max.x ||
                           stock.min.y > selection.max.y || selection.min.y > stock.max.y;
        if (!stock.isEmpty() && !selection.isEmpty() && apart)
            quickAlignSelectedToStockCenter();
    }
    unSelectedMeshes();
}
