/*
 * Turns selected images into traced meshes and selected models into outlines on a drawing layer. A
 * preview replaces the meshes of the preview before it and hides the image's own trace, noting the
 * image in a list. Confirming or cancelling ends that state: both drop the preview meshes and show
 * again what is still on the list, but confirming first takes off the images it has traced anew.
 * Hiding image layers and outlining models touch neither list.
 */
#include "workspace/SceneTrace.h"

#include "import/image/ImageProgress.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "toolpath/engine/PathGenerator.h"
#include "workspace/ImportLayers.h"
#include "workspace/SceneImport.h"
#include "workspace/SceneVisibility.h"

#include <algorithm>

namespace {

// A bit mask: a mesh passes when its kind shares at least one bit with it.
constexpr int kTraceableModelKinds = MeshType::Model | MeshType::StepModel | MeshType::StepEdges;

// Shows or hides each named mesh found in the scene.
void showTraceMeshes(Scene& scene, const std::vector<std::string>& uuids, bool show)
{
    for (const std::string& uuid : uuids)
        if (Mesh* mesh = scene.getMeshById(uuid))
            mesh->show(show);
}

// Hands the processor the record of the trace about to run: the image's
// own adjustments with the trace flag and the two thresholds.
void startTrace(ImageProgress& images, Mesh* firstImage, int cutOff, int threshold)
{
    // Changes a copy, so the image's own record keeps its flag and thresholds. With no image
    // selected, the processor's current record is the base.
    Image_Attr attr = firstImage ? *firstImage->imageAttr : images.imageAttr;
    attr.trace = true;
    attr.cutOffValue = cutOff;
    attr.thresholdValue = threshold;
    images.toSetImageAttr(attr);
}

// Keeps the selection order, so the first image found is the one whose adjustments startTrace uses
// for the whole run.
std::vector<Mesh*> selectedImages(const Scene& scene)
{
    std::vector<Mesh*> images;
    for (Mesh* mesh : scene.selectedMeshes)
        if (mesh && mesh->kind == MeshType::Image)
            images.push_back(mesh);
    return images;
}

// The part of a node name after its last "/".
QString lastPathPart(const std::string& name)
{
    const QString text = QString::fromStdString(name);
    const int slash = text.lastIndexOf(QLatin1Char('/'));
    // "top/gear" has its slash at 3 and gives "gear"; a name without a slash comes back whole, and
    // one ending in a slash gives an empty text.
    return slash < 0 ? text : text.mid(slash + 1);
}

// A null entry fails the test, so callers may dereference the meshes afterwards. An empty
// selection passes, which is why outlineSelectedModels rejects it beforehand.
bool onlyTraceableModels(const std::vector<Mesh*>& selection)
{
    return std::all_of(selection.begin(), selection.end(), [](const Mesh* mesh) {
        return mesh && (mesh->kind & kTraceableModelKinds);
    });
}

} // namespace

void SceneTrace::preview(int cutOff, int threshold, QColor colour, bool first, double smoothness,
                         double optimize)
{
    Scene* scene = mainScene();
    ImageProgress* images = this->images();
    if (!scene || !images || scene->selectedMeshes.empty())
        return;
    const std::vector<Mesh*> targets = selectedImages(*scene);
    startTrace(*images, targets.empty() ? nullptr : targets.front(), cutOff, threshold);
    // Must come before the clear: the list is what tells which meshes to remove.
    images->removeTraceMeshes(scene, previewIds);
    previewIds.clear();
    for (Mesh* image : targets) {
        image->updateBoundingBox();
        showTraceMeshes(*scene, *image->traceMeshIds, false);
        // Previews repeat while values are tried out, so each image is listed once: three previews
        // of one image leave one entry.
        if (std::find(hiddenImageIds.begin(), hiddenImageIds.end(), image->uuid) ==
            hiddenImageIds.end())
            hiddenImageIds.push_back(image->uuid);
        const std::vector<std::string> made = images->toTraceImageUuids(
            scene, image, cutOff, threshold, colour, first, smoothness, optimize);
        previewIds.insert(previewIds.end(), made.begin(), made.end());
    }
}

void SceneTrace::confirm(int cutOff, int threshold, QColor colour, double smoothness,
                         double optimize)
{
    Scene* scene = mainScene();
    ImageProgress* images = this->images();
    if (!scene || !images || scene->selectedMeshes.empty())
        return;
    const std::vector<Mesh*> targets = selectedImages(*scene);
    startTrace(*images, targets.empty() ? nullptr : targets.front(), cutOff, threshold);
    images->removeTraceMeshes(scene, previewIds);
    previewIds.clear();
    for (Mesh* image : targets) {
        image->updateBoundingBox();
        // The old trace goes while its ids are still known; the next statement overwrites them.
        images->removeTraceMeshes(scene, *image->traceMeshIds);
        image->traceMeshIds = images->toTraceImageUuidsEnd(scene, image, cutOff, threshold, colour,
                                                           smoothness, optimize);
        // With A and B hidden and only A traced here, A leaves the list and B stays on it to be
        // shown below.
        hiddenImageIds.erase(std::remove(hiddenImageIds.begin(), hiddenImageIds.end(), image->uuid),
                             hiddenImageIds.end());
    }
    // Images a preview hid but this trace did not replace keep their trace.
    showHiddenTraces(*scene);
    Sigs::get()->sigProgressVisible(false);
}

// Needs no selection, unlike preview and confirm: the two id lists say what to undo, even if the
// user has since selected something else.
void SceneTrace::cancel()
{
    Scene* scene = mainScene();
    ImageProgress* images = this->images();
    if (!scene || !images)
        return;
    if (!previewIds.empty()) {
        images->removeTraceMeshes(scene, previewIds);
        previewIds.clear();
    }
    showHiddenTraces(*scene);
}

// Works from ids instead of pointers, so an image deleted since its preview is skipped. The list
// ends empty either way.
void SceneTrace::showHiddenTraces(Scene& scene)
{
    for (const std::string& uuid : hiddenImageIds)
        if (Mesh* image = scene.getMeshById(uuid))
            showTraceMeshes(scene, *image->traceMeshIds, true);
    hiddenImageIds.clear();
}

void SceneTrace::hideSelectedImageLayers()
{
    Scene* scene = mainScene();
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    if (!scene || !system)
        return;
    const QList<Graphics*> layers = system->getGraphics();
    // A copy, because showTree takes hidden meshes out of the scene's selection, which would upset
    // a loop running over it.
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
            // Hides every mesh the layer lists, not just the selected first one; pick mode 0
            // leaves the root's pickable flag as it was.
            for (const std::string& uuid : uuids)
                visibility.showTree(uuid, false, 0);
        }
    }
}

int SceneTrace::outlineSelectedModels()
{
    Scene* scene = mainScene();
    if (!scene || scene->selectedMeshes.empty())
        return -1;
    const std::vector<Mesh*> selection = scene->selectedMeshes;
    // The coordinate system is checked here because drawingLayerNamed uses it without a test.
    if (!onlyTraceableModels(selection) || !ProjectManager::getInstance().getCurCoordinates())
        return -1;
    const Mesh* first = selection.front();
    bool madeLayer = false;
    Graphics* layer = drawingLayerNamed(
        lastPathPart(first->parent ? first->parent->name : first->name), madeLayer);
    if (PathGenerator* generator = this->generator()) {
        // Channels go from 0..255 to 0..1, so 51 becomes 0.2.
        const QColor colour = layer->getColor();
        const float r = colour.red() / 255.0f, g = colour.green() / 255.0f,
                    b = colour.blue() / 255.0f;
        const std::vector<Mesh*> outlines = generator->generateContour2DByBoundaryMesh_Coordinate(
            selection, glm::vec3(r, g, b), true);
        // New outlines are added to the ids already there, so outlining into an existing layer
        // keeps its earlier drawings.
        std::vector<std::string> uuids = layer->getMeshesUuidList();
        for (const Mesh* outline : outlines)
            if (outline)
                uuids.push_back(outline->uuid);
        layer->setMeshesUuidList(std::move(uuids));
        importer.paintLayer(layer, r, g, b);
    }
    if (madeLayer)
        Sigs::get()->sigProjectObjectsChanged();
    return 0;
}

Graphics* SceneTrace::drawingLayerNamed(const QString& name, bool& made)
{
    ProjectManager& projects = ProjectManager::getInstance();
    Coordinates* system = projects.getCurCoordinates();
    QList<Graphics*> layers = system->getGraphics();
    for (Graphics* candidate : layers)
        if (candidate && candidate->getName() == name) {
            made = false;
            return candidate;
        }
    ProjectInfo& project = projects.getProjectInfo();
    auto* layer = new Graphics();
    layer->setType(static_cast<GraphicsType>(importlayers::DrawingLayer));
    layer->setName(name);
    // The counter serves as both id and palette index and is raised only after both reads: at 7
    // the layer gets id 7 and colour 7, and the next one 8.
    layer->setId(project.nGraphihcessMaxNum);
    layer->setColor(importlayers::paletteColour(project.nGraphihcessMaxNum));
    layer->setActiveState(false);
    layer->setShowState(true);
    ++project.nGraphihcessMaxNum;
    layers.append(layer);
    // The list above is a local copy, so the system knows the new layer only once it is handed
    // back.
    system->setGraphics(layers);
    made = true;
    return layer;
}
