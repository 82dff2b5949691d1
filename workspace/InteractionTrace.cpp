// Image tracing in preview and final form, hiding a traced image, showing
// and hiding mesh subtrees, and the outline of 3D models as a drawing
// layer. A preview only hides an image's confirmed trace: cancelling shows
// it again, and only a new final trace replaces it.
#include "workspace/Interaction.h"

#include "workspace/ImportLayers.h"

#include "commands/WorkspaceServices.h"
#include "import/image/ImageProgress.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "toolpath/engine/PathGenerator.h"

#include <QColor>

#include <algorithm>

namespace {

constexpr int kTraceableModelKinds = MeshType::Model | MeshType::StepModel | MeshType::StepEdges;

// Shows or hides each named mesh found in the scene.
void showTraceMeshes(Scene* scene, const std::vector<std::string>& uuids, bool show)
{
    for (const std::string& uuid : uuids)
        if (Mesh* mesh = scene->getMeshById(uuid))
            mesh->show(show);
}

// Hands the processor the record of the trace about to run: the image's
// own adjustments with the trace flag and the two thresholds.
void startTrace(ImageProgress& images, Mesh* firstImage, int cutOff, int threshold)
{
    Image_Attr attr = firstImage ? *firstImage->imageAttr : images.imageAttr;
    attr.trace = true;
    attr.cutOffValue = cutOff;
    attr.thresholdValue = threshold;
    images.toSetImageAttr(attr);
}

std::vector<Mesh*> selectedImages(Scene* scene)
{
    std::vector<Mesh*> images;
    for (Mesh* mesh : scene->selectedMeshes)
        if (mesh && mesh->kind == MeshType::Image)
            images.push_back(mesh);
    return images;
}

// The part of a node name after its last "/".
QString lastPathPart(const std::string& name)
{
    const QString text = QString::fromStdString(name);
    const int slash = text.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? text : text.mid(slash + 1);
}

} // namespace

void Interaction::setTraceImage(int cutOff, int threshold, QColor colour, bool first,
                                double smoothness, double optimize)
{
    Scene* scene = getScene();
    ImageProgress* images = WorkspaceServices::get().imageProgress();
    if (!scene || !images || scene->selectedMeshes.empty())
        return;
    const std::vector<Mesh*> targets = selectedImages(scene);
    startTrace(*images, targets.empty() ? nullptr : targets.front(), cutOff, threshold);
    images->removeTraceMeshes(scene, traceImageMeshIds);
    traceImageMeshIds.clear();
    for (Mesh* image : targets) {
        image->updateBoundingBox();
        showTraceMeshes(scene, *image->traceMeshIds, false);
        if (std::find(traceHiddenImageIds.begin(), traceHiddenImageIds.end(), image->uuid) ==
            traceHiddenImageIds.end())
            traceHiddenImageIds.push_back(image->uuid);
        const std::vector<std::string> made = images->toTraceImageUuids(
            scene, image, cutOff, threshold, colour, first, smoothness, optimize);
        traceImageMeshIds.insert(traceImageMeshIds.end(), made.begin(), made.end());
    }
}

void Interaction::setTraceImageEnd(int cutOff, int threshold, QColor colour, double smoothness,
                                   double optimize)
{
    Scene* scene = getScene();
    ImageProgress* images = WorkspaceServices::get().imageProgress();
    if (!scene || !images || scene->selectedMeshes.empty())
        return;
    const std::vector<Mesh*> targets = selectedImages(scene);
    startTrace(*images, targets.empty() ? nullptr : targets.front(), cutOff, threshold);
    images->removeTraceMeshes(scene, traceImageMeshIds);
    traceImageMeshIds.clear();
    for (Mesh* image : targets) {
        image->updateBoundingBox();
        images->removeTraceMeshes(scene, *image->traceMeshIds);
        image->traceMeshIds = images->toTraceImageUuidsEnd(scene, image, cutOff, threshold, colour,
                                                           smoothness, optimize);
        traceHiddenImageIds.erase(
            std::remove(traceHiddenImageIds.begin(), traceHiddenImageIds.end(), image->uuid),
            traceHiddenImageIds.end());
    }
    // Images a preview hid but this trace did not replace keep their trace.
    for (const std::string& uuid : traceHiddenImageIds)
        if (Mesh* image = scene->getMeshById(uuid))
            showTraceMeshes(scene, *image->traceMeshIds, true);
    traceHiddenImageIds.clear();
    Sigs::get()->sigProgressVisible(false);
}

void Interaction::cancelTraceImage()
{
    Scene* scene = getScene();
    ImageProgress* images = WorkspaceServices::get().imageProgress();
    if (!scene || !images)
        return;
    if (!traceImageMeshIds.empty()) {
        images->removeTraceMeshes(scene, traceImageMeshIds);
        traceImageMeshIds.clear();
    }
    for (const std::string& uuid : traceHiddenImageIds)
        if (Mesh* image = scene->getMeshById(uuid))
            showTraceMeshes(scene, *image->traceMeshIds, true);
    traceHiddenImageIds.clear();
}

void Interaction::highGraphicImage()
{
    Scene* scene = getScene();
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    if (!scene || !system)
        return;
    const QList<Graphics*> layers = system->getGraphics();
    const std::vector<Mesh*> selection = scene->selectedMeshes;
    for (Mesh* mesh : selection) {
        if (!mesh)
            continue;
        for (Graphics* layer : layers) {
            if (!layer || static_cast<int>(layer->getType()) != importlayers::ImageLayer)
                continue;
            const std::vector<std::string> uuids = layer->getMeshesUuidList();
            if (uuids.empty() || uuids.front() != mesh->uuid)
                continue;
            layer->setShowState(false);
            for (const std::string& uuid : uuids)
                showOrhideToolPath(uuid, false, 0);
        }
    }
}

int Interaction::trace3DModelToVector()
{
    Scene* scene = getScene();
    if (!scene || scene->selectedMeshes.empty())
        return -1;
    const std::vector<Mesh*> selection = scene->selectedMeshes;
    for (const Mesh* mesh : selection)
        if (!mesh || !(mesh->kind & kTraceableModelKinds))
            return -1;
    ProjectManager& projects = ProjectManager::getInstance();
    Coordinates* system = projects.getCurCoordinates();
    if (!system)
        return -1;

    const Mesh* first = selection.front();
    const QString name = lastPathPart(first->parent ? first->parent->name : first->name);
    QList<Graphics*> layers = system->getGraphics();
    Graphics* layer = nullptr;
    for (Graphics* candidate : layers)
        if (candidate && candidate->getName() == name) {
            layer = candidate;
            break;
        }
    const bool madeLayer = !layer;
    if (madeLayer) {
        ProjectInfo& project = projects.getProjectInfo();
        layer = new Graphics();
        layer->setType(static_cast<GraphicsType>(importlayers::DrawingLayer));
        layer->setName(name);
        layer->setId(project.nGraphihcessMaxNum);
        layer->setColor(importlayers::paletteColour(project.nGraphihcessMaxNum));
        layer->setActiveState(false);
        layer->setShowState(true);
        ++project.nGraphihcessMaxNum;
        layers.append(layer);
        system->setGraphics(layers);
    }

    PathGenerator* generator = WorkspaceServices::get().pathGenerator();
    if (generator) {
        const QColor colour = layer->getColor();
        const float r = colour.red() / 255.0f, g = colour.green() / 255.0f,
                    b = colour.blue() / 255.0f;
        const std::vector<Mesh*> outlines = generator->generateContour2DByBoundaryMesh_Coordinate(
            selection, glm::vec3(r, g, b), true);
        std::vector<std::string> uuids = layer->getMeshesUuidList();
        for (const Mesh* outline : outlines)
            if (outline)
                uuids.push_back(outline->uuid);
        layer->setMeshesUuidList(std::move(uuids));
        setModelMeshColor(layer, r, g, b);
    }
    if (madeLayer)
        Sigs::get()->sigProjectObjectsChanged();
    return 0;
}
