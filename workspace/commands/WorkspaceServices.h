#pragma once
// What the undo commands reach of the 3D workspace, and nothing more: the
// main scene and its floor grid, the camera, the machine and workpiece
// gizmos with the ruler (a changed grid moves them), the image processor
// and the marching-cubes test object. The workspace owner binds its answer
// when it is built and unbinds it when it goes; tests bind a headless one.
// Unbound, get() answers with an idle workspace whose operations do nothing
// and return empty results, so a command's "nothing happens without a
// workspace" needs no test of its own. The rest of the workspace (the
// transform gizmo, picking, files, pictures, creation by click, view
// settings, the engines) is the facade's and the pages' WorkspaceView,
// which holds these services and is handed to them, never reached here.
//
// This target sits below the renderer: nothing here includes a render
// header. Main thread only; the bound object is not owned.

#include "geometry/Aabb.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

class Camera;
class ImageProgress;
class MCHelper;
class Mesh;
class Scene;

class WorkspaceServices
{
public:
    WorkspaceServices() = default;
    WorkspaceServices(const WorkspaceServices&) = delete;
    WorkspaceServices& operator=(const WorkspaceServices&) = delete;
    virtual ~WorkspaceServices();

    // The bound workspace, or the idle one.
    static WorkspaceServices& get();
    static bool isBound();
    // Binds `services` (not owned), replacing any other.
    static void bind(WorkspaceServices* services);
    // Unbinds `services` when it is the bound one; another stays bound.
    static void unbind(WorkspaceServices* services);

    // --- scene and camera ---
    virtual Scene* scene() { return nullptr; }
    virtual Camera* camera() { return nullptr; }
    // The world box of the scene's floor grid (the mesh "grid"); empty
    // without a scene or grid.
    glm::AABB gridBox();

    // --- transform gizmo ---
    // Recomputes the gizmo at the next frame.
    virtual void forceGizmoUpdate() {}

    // --- machine and workpiece gizmos, ruler ---
    virtual bool hasGizmoCollection() const { return false; }
    virtual void setWorkAreaSize(const glm::vec3&) {}
    virtual void placeGizmosForHalfSize(const glm::vec3&) {}
    virtual void updateRulerMesh(const glm::vec4&, float) {}
    // The gizmo meshes, in the order of their label sprites.
    virtual std::vector<Mesh*> gizmoMeshes() const { return {}; }
    // The floor grid's size in whole millimetres, X and Y, which the
    // orthographic home view is built around.
    virtual void setWorkAreaExtent(float, float) {}

    // --- engines ---
    virtual ImageProgress* imageProgress() { return nullptr; }
    // The marching-cubes test object, when the workspace has one.
    virtual MCHelper* marchingCubesHelper() { return nullptr; }
};
