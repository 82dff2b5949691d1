#pragma once
// What a scheme's strategy asks of the 3D workspace while its operations are
// generated, and nothing more: the scene, meshes by uuid, the selection,
// importing a layer file, deleting a layer's or a toolpath's meshes, showing
// a toolpath, a layer's colour and the machining coordinate systems. The
// strategies sit below the workspace, so they reach it only through this;
// the workspace answers it over its facade (workspace/WorkspaceScenePort),
// and the generation run hands that to the strategy's hooks. The board's
// services take the same port as their scene context. Main thread only.

#include <QString>

#include <glm/vec3.hpp>

#include <string>
#include <vector>

class Camera;
class Graphics;
class Mesh;
class Paths;
class Scene;

class SchemeScenePort
{
public:
    virtual ~SchemeScenePort() = default;

    // The scene the PCB layers live in; null without one.
    virtual Scene* currentScene() const = 0;
    // The camera of the view over that scene; null without one.
    virtual Camera* currentCamera() const = 0;
    // The scene's meshes for the uuids in uuid order, unknown ones skipped.
    virtual std::vector<Mesh*> meshesWithIds(const std::vector<std::string>& uuids) = 0;

    // --- selection ---
    virtual std::vector<Mesh*> selectedSceneMeshes() = 0;
    // The layer's selectable meshes join the selection.
    virtual void selectLayer(Graphics* layer) = 0;
    virtual void clearSelection() = 0;

    // --- layers and toolpaths in the scene ---
    // Reads the file into the scene as new layers of the active coordinate.
    virtual void importFile(const QString& path) = 0;
    // The reader's reason when the last file read failed; empty otherwise.
    virtual std::string importError() const = 0;
    // The layer's meshes leave the scene.
    virtual void deleteLayer(Graphics* layer) = 0;
    virtual void colourLayer(Graphics* layer, float r, float g, float b) = 0;
    // The toolpath's meshes leave the scene.
    virtual void deleteToolpathMeshes(Paths* path) = 0;
    // pickMode as the workspace's toolpath display has it (1: pickable).
    virtual void showToolpath(const std::string& uuid, bool show, int pickMode) = 0;

    // --- coordinate systems ---
    // The new system's uuid; empty without a scene.
    virtual std::string addNamedCoordinateSystem(const glm::vec3& origin, const glm::vec3& a,
                                                 const glm::vec3& b, const std::string& name) = 0;
    // An empty uuid keeps the active system.
    virtual void activateCoordinateSystem(const std::string& uuid) = 0;
};
