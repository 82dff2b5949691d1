#pragma once
// How the scene's meshes show, outside the undo history: the models of a
// 3D contour or 3D chamfer operation ghosted (pale, unpickable) while the
// user chooses and made solid again, single meshes and their trees shown or
// hidden, tab markers and a toolpath's rapid moves, the stock boundary
// effect and the view's background. The facade's display members forward
// here.

#include "model/Support.h"
#include "workspace/WorkspaceReach.h"

#include <QList>

#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <utility>

class Mesh;
class Paths;
class Scene;

class SceneVisibility
{
public:
    // The view's background colour, red, green and blue from 0 to 1.
    using PaintBackground = std::function<void(const glm::vec3&)>;

    // The scene whose meshes it shows and hides, and the view's background.
    SceneVisibility(Reach<Scene> mainScene, PaintBackground paintBackground)
        : mainScene(std::move(mainScene)), paintBackground(std::move(paintBackground))
    {
    }

    // Other kinds of operation and null do nothing.
    void ghostOperationModels(Paths* operation, bool show);
    // setLook of the mesh with this uuid; unknown ids do nothing.
    void setLook(const std::string& id, bool show);
    // Solid or ghost look for the mesh and the STEP faces and edges below
    // it (the whole tree under a model or group); toolpaths below become
    // unpickable; a ghosted mesh leaves a selection of several.
    void setLook(Mesh* mesh, bool show);
    // Shows or hides a 2D drawing; any other kind is left alone.
    void showDrawing(const std::string& id, bool show);
    // The mesh and the drawn nodes below it (hidden ones leave the
    // selection; tab markers are never shown); pickMode 1 unpickable, 2
    // pickable.
    void showTree(const std::string& id, bool show, int pickMode);
    void showTabMarkers(const QList<support>& tabs, bool show);
    void showRapids(const std::string& id, bool show);
    // The stock boundary from the project's stock record, kept only by the
    // 3D-model layers' meshes.
    void showStockBoundary();
    void syncStockBoundaryModels();
    void setBackground(float r, float g, float b);

private:
    Reach<Scene> mainScene;
    PaintBackground paintBackground;
};
