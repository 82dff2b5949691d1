#pragma once
// Tracing: selected images traced in preview and final form, traced image
// layers hidden, and the outline of selected 3D models as a drawing layer.
// A preview only hides an image's confirmed trace: cancelling shows it
// again, and only a new final trace replaces it. The facade's trace
// members forward here; the preview meshes stay listed where the facade
// keeps them (its traceImageMeshIds).

#include "workspace/WorkspaceReach.h"

#include <QColor>

#include <string>
#include <utility>
#include <vector>

class Graphics;
class ImageProgress;
class PathGenerator;
class Mesh;
class Scene;
class SceneImport;
class SceneVisibility;

class SceneTrace
{
public:
    // `previewIds` lists the preview meshes; `importer` paints the outline
    // layers and `visibility` hides the meshes of hidden image layers; the
    // images trace in `images`, the models' outlines come from `generator`.
    SceneTrace(std::vector<std::string>& previewIds, SceneImport& importer,
               SceneVisibility& visibility, Reach<Scene> mainScene, Reach<ImageProgress> images,
               Reach<PathGenerator> generator)
        : previewIds(previewIds), importer(importer), visibility(visibility),
          mainScene(std::move(mainScene)), images(std::move(images)),
          generator(std::move(generator))
    {
    }

    void preview(int cutOff, int threshold, QColor colour, bool first, double smoothness,
                 double optimize);
    void confirm(int cutOff, int threshold, QColor colour, double smoothness, double optimize);
    void cancel();
    // Hides the image layers whose first mesh is selected.
    void hideSelectedImageLayers();
    // 0, or -1 when the selection is empty or holds anything but models.
    int outlineSelectedModels();

private:
    // Shows again the confirmed traces a preview hid, and forgets them.
    void showHiddenTraces(Scene& scene);
    // The drawing layer named `name` of the current system, made when
    // missing (`made` then true).
    Graphics* drawingLayerNamed(const QString& name, bool& made);

    std::vector<std::string>& previewIds;
    SceneImport& importer;
    SceneVisibility& visibility;
    Reach<Scene> mainScene;
    Reach<ImageProgress> images;
    Reach<PathGenerator> generator;

    // The images whose confirmed trace a preview hid, shown again by a
    // cancel or a final trace.
    std::vector<std::string> hiddenImageIds;
};
