/*
 * Turns a file into project layers and places images and models on the stock. importFile picks a
 * branch by layer kind; the branch loads meshes through the openFile callback, gets layer ids
 * mapped to mesh uuids, wraps each entry in a Graphics and paints it. Ids and palette colours both
 * come from project.nGraphihcessMaxNum, which must rise by one for each layer added. Drawing,
 * board and image layers go to the current coordinate system, models to the project's own list.
 * Placement works on the shared scene selection, so it replaces what was selected and leaves the
 * selection empty.
 */
#include "workspace/SceneImport.h"

#include "geometry/Aabb.h"
#include "import/LoadingManager.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "workspace/ImportLayers.h"
#include "workspace/SceneSelection.h"
#include "workspace/SceneStockFit.h"
#include "workspace/SceneVisibility.h"

#include <QColor>

#include <glm/vec3.hpp>

#include <cstddef>
#include <utility>

namespace {

// Builds the record only: the layer is in no list and its meshes keep their colour until the
// caller appends it and calls paintInItsColour, which reads back the colour set here.
Graphics* newImportedLayer(int kind, const QString& name, int id,
                           const std::vector<std::string>& uuids, const QColor& colour)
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

// An unset callback gives the same empty list as a failed load, so callers treat both as a file
// without layers.
std::vector<std::string> openInWorkspace(const SceneImport::OpenFile& open, const QString& path,
                                         LoadFormat format, bool lift)
{
    return open ? open(path.toStdWString(), format, lift) : std::vector<std::string>();
}

// One layer per mesh, ids from `firstId`, with the meshes' names.
SceneImport::ImportResult layerPerMesh(Scene* scene, const std::vector<std::string>& uuids,
                                       int firstId, QList<QString>& names)
{
    // Ids rise with the mesh index and the map iterates by ascending id, so the n-th entry belongs
    // to the n-th name. With firstId 7 and three meshes the ids are 7, 8 and 9 and their names sit
    // at 0, 1 and 2.
    SceneImport::ImportResult result;
    names.clear();
    for (std::size_t i = 0; i < uuids.size(); ++i) {
        result[firstId + static_cast<int>(i)] = {uuids[i]};
        Mesh* mesh = scene ? scene->getMeshById(uuids[i]) : nullptr;
        // A mesh that is not found still takes an empty name; skipping it would shift every later
        // name onto the wrong layer.
        names.append(mesh ? QString::fromStdString(mesh->name) : QString());
    }
    return result;
}

// One layer holding every mesh, or nothing.
SceneImport::ImportResult oneLayer(std::vector<std::string> uuids, int id)
{
    // A load that gave no meshes yields an empty map, so the caller's loop adds no layer instead
    // of one without meshes.
    SceneImport::ImportResult result;
    if (!uuids.empty())
        result[id] = std::move(uuids);
    return result;
}

} // namespace

void SceneImport::importFile(const QString& path)
{
    ProjectManager& projects = ProjectManager::getInstance();
    Coordinates* coordinates = projects.getCurCoordinates();
    const int kind = importlayers::layerKindFor(path);
    // A negative kind means the file is not imported. The coordinate system is required for models
    // too, because placeOnLoad gives up without one.
    if (!coordinates || kind < 0)
        return;
    // Must stay a reference: the branches raise the layer count and append models in the project
    // itself.
    ProjectInfo& project = projects.getProjectInfo();
    if (kind == importlayers::DrawingLayer)
        addDrawingLayers(path, kind, *coordinates, project);
    else if (kind == importlayers::BoardLayer)
        addBoardLayers(path, kind, *coordinates, project);
    else if (kind == importlayers::ImageLayer)
        addImageLayers(path, kind, *coordinates, project);
    else
        addModelLayers(path, kind, project);
}

void SceneImport::addDrawingLayers(const QString& path, int kind, Coordinates& coordinates,
                                   ProjectInfo& project)
{
    QList<QString> names;
    const ImportResult result =
        importDrawings(path, project.nGraphihcessMaxNum, names, project.b4DType);
    int i = 0;
    // Each pass raises the count by one, so the palette index used for a layer equals its id:
    // starting at 4, the layers take 4, 5, 6.
    for (const auto& entry : result) {
        addNumberedLayer(kind, uniqueLayerName(path + "--" + names.value(i++), true), entry,
                         coordinates, project);
    }
}

Graphics* SceneImport::addNumberedLayer(int kind, const QString& name,
                                        const ImportResult::value_type& entry,
                                        Coordinates& coordinates, ProjectInfo& project)
{
    Graphics* layer = newImportedLayer(kind, name, entry.first, entry.second,
                                       importlayers::paletteColour(project.nGraphihcessMaxNum));
    QList<Graphics*> layers = coordinates.getGraphics();
    layers.append(layer);
    // The append above changed only the local list. Writing it back here lets the next
    // uniqueLayerName call see this layer.
    coordinates.setGraphics(layers);
    // Raised only after the colour was picked, or the layer would take its successor's colour.
    ++project.nGraphihcessMaxNum;
    paintInItsColour(layer);
    return layer;
}

void SceneImport::addBoardLayers(const QString& path, int kind, Coordinates& coordinates,
                                 ProjectInfo& project)
{
    QList<QString> names;
    const ImportResult result = importBoardLayers(path, project.nGraphihcessMaxNum, names);
    QList<Graphics*> layers = coordinates.getGraphics();
    int i = 0;
    for (const auto& entry : result) {
        const QString name = uniqueLayerName(path + "--" + names.value(i++), true);
        Graphics* layer = newImportedLayer(kind, name, entry.first, entry.second,
                                           importlayers::paletteColour(project.nGraphihcessMaxNum));
        layers.append(layer);
        ++project.nGraphihcessMaxNum;
        paintInItsColour(layer);
    }
    // The layers were gathered in the local list; without this call none of them would belong to
    // the coordinate system.
    coordinates.setGraphics(layers);
}

void SceneImport::addImageLayers(const QString& path, int kind, Coordinates& coordinates,
                                 ProjectInfo& project)
{
    const ImportResult result = importImage(path, project.nGraphihcessMaxNum, project.b4DType);
    for (const auto& entry : result) {
        Graphics* layer =
            addNumberedLayer(kind, uniqueLayerName(path, true), entry, coordinates, project);
        moves.setAnchorMode(0);
        // The move acts on whatever is selected, so the selection holds this one layer during the
        // move and is emptied on both sides of it.
        selection.clear();
        selection.addLayer(layer);
        moves.moveToOrigin(static_cast<int>(coordinates.getOriginPoint()));
        selection.clear();
    }
}

void SceneImport::addModelLayers(const QString& path, int kind, ProjectInfo& project)
{
    // importModel gives at most one entry: a model file with many meshes becomes a single layer
    // that is placed as a whole.
    const ImportResult result = importModel(path, project.nGraphihcessMaxNum);
    for (const auto& entry : result) {
        Graphics* layer = newImportedLayer(kind, uniqueLayerName(path, false), entry.first,
                                           entry.second, importlayers::modelLayerColour());
        project.lst3DModels.append(layer);
        ++project.nGraphihcessMaxNum;
        paintInItsColour(layer);
        selection.clear();
        selection.addLayer(layer);
        placeOnLoad(layer, true, importlayers::isStepFile(path));
    }
    // Once per file, also when it gave nothing: the stock may have changed
    // since the boundary was last drawn.
    visibility.showStockBoundary();
    visibility.syncStockBoundaryModels();
}

void SceneImport::paintInItsColour(Graphics* layer)
{
    // Colour channels run from 0 to 255 and paintLayer takes 0 to 1, so a red of 51 becomes 0.2.
    const QColor colour = layer->getColor();
    paintLayer(layer, static_cast<float>(colour.red()) / 255.0f,
               static_cast<float>(colour.green()) / 255.0f,
               static_cast<float>(colour.blue()) / 255.0f);
}

SceneImport::ImportResult SceneImport::importDrawings(const QString& path, int firstId,
                                                      QList<QString>& names, bool liftForFourAxis)
{
    return layerPerMesh(mainScene(),
                        openInWorkspace(openFile, path, LoadFormat::ByExtension, liftForFourAxis),
                        firstId, names);
}

// The Gerber format is forced here, whatever the file's extension, and the meshes are never lifted
// for the fourth axis.
SceneImport::ImportResult SceneImport::importBoardLayers(const QString& path, int firstId,
                                                         QList<QString>& names)
{
    return layerPerMesh(mainScene(), openInWorkspace(openFile, path, LoadFormat::Gerber, false),
                        firstId, names);
}

SceneImport::ImportResult SceneImport::importImage(const QString& path, int id,
                                                   bool liftForFourAxis)
{
    return oneLayer(openInWorkspace(openFile, path, LoadFormat::ByExtension, liftForFourAxis), id);
}

SceneImport::ImportResult SceneImport::importModel(const QString& path, int id)
{
    return oneLayer(openInWorkspace(openFile, path, LoadFormat::ByExtension, false), id);
}

// Names are compared within one list only, the current system's layers or the project's models.
// With no current system the list stays empty.
QString SceneImport::uniqueLayerName(const QString& path, bool amongCoordinateLayers)
{
    ProjectManager& projects = ProjectManager::getInstance();
    QList<Graphics*> layers;
    if (!amongCoordinateLayers)
        layers = projects.getProjectInfo().lst3DModels;
    else if (Coordinates* coordinates = projects.getCurCoordinates())
        layers = coordinates->getGraphics();
    return importlayers::uniqueName(path, layers);
}

void SceneImport::paintLayer(Graphics* layer, float r, float g, float b)
{
    Scene* scene = mainScene();
    if (!scene || !layer)
        return;
    const glm::vec3 colour(r, g, b);
    for (const std::string& uuid : layer->getMeshesUuidList()) {
        Mesh* mesh = scene->getMeshById(uuid);
        if (!mesh)
            continue;
        // Nodes below the mesh are painted too, except tab markers, which keep their own colour.
        mesh->traverse([&colour](Mesh* node) {
            if (node->kind != MeshType::TabMarker)
                node->setColor(colour, true);
        });
    }
}

// With autoProcess, the layer is turned and scaled as the options ask, then centred only if
// bAutoAlign is set; if neither turning nor scaling applies, it is centred whatever bAutoAlign
// says. Without autoProcess, it is moved only when it lies clear of the stock.
void SceneImport::placeOnLoad(Graphics* layer, bool autoProcess, bool isStep)
{
    if (!layer || !ProjectManager::getInstance().getCurCoordinates())
        return;
    selection.clear();
    selection.addLayer(layer);
    moves.setAnchorMode(0);
    const ModelAutoProcess options =
        ProjectManager::getInstance().getProjectInfo().stModelAutoProcess;
    // STEP models are never scaled. With only bAutoScale set, a STEP file therefore falls to the
    // branch that just centres it.
    const bool scale = options.bAutoScale && !isStep;
    if (autoProcess) {
        if (scale || options.bAutoRotate) {
            // Turning comes before scaling because the scale factor is computed from the box as it
            // then lies; the other order would fit the wrong extents.
            if (options.bAutoRotate)
                stockFit.turnLongAxisHorizontal();
            if (scale)
                stockFit.scaleSelectionToStock();
            if (options.bAutoAlign)
                moves.alignToStockCentre();
        } else {
            moves.alignToStockCentre();
        }
    } else if (options.bAutoAlign2D) {
        const glm::AABB stock = stockFit.stockBox();
        const glm::AABB selected = stockFit.selectionBox();
        // One separated axis is enough, and touching edges do not count. With the stock at x 0 to
        // 100, a drawing at 120 to 150 is apart, one starting at 100 is not.
        const bool apart = stock.min.x > selected.max.x || selected.min.x > stock.max.x ||
                           stock.min.y > selected.max.y || selected.min.y > stock.max.y;
        if (!stock.isEmpty() && !selected.isEmpty() && apart)
            moves.alignToStockCentre();
    }
    selection.clear();
}
