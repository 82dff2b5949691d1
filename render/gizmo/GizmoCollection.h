#pragma once
// The meshes that mark the work origin on the stock, and the machine
// fixtures placed around it:
// - the axis gizmo ("axis_axis", an arrow triad read from "axis.obj"): put
//   at the stock corner or user coordinate system the user picks, kept at
//   the same corner when the stock is resized, scaled with the view's width
//   once a corner is chosen. It joins the scene's unsaved layer once per
//   collection and belongs to the scene from then on;
// - ten corner markers cloned from the same model (the eight corners and the
//   two face centres), never in the scene, owned here;
// - the machine fixtures (bed plates, backstops, the fourth-axis unit, its
//   tailstock and jaws), read once per key, kept here and put into or taken
//   out of the scene's unsaved layer as the selection asks; each gets a
//   label sprite in the layer "axis_sprite" that follows it.
// The workspace reaches it through a GizmoHost; the owner pointer is only
// remembered. Everything runs on the user-interface thread. The machine
// part side lives in GizmoCollectionParts.cpp.

#include "render/gizmo/GizmoHost.h"
#include "render/gizmo/MachinePartSelection.h"

#include "geometry/Primitives.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <map>
#include <string>
#include <vector>

class Application;
class Camera;
class Mesh;
class Scene;
class LoadingManager;

class GizmoCollection
{
public:
    using ComponentSelection = MachinePartSelection;
    // Any value other than ThreeAxis acts as FourAxis.
    enum Mode : int { ThreeAxis = 0, FourAxis = 1 };

    // Loads the gizmo and the markers at once when the host has a loader,
    // and places them for a half size of (200, 200, 5).
    GizmoCollection(Application* owner, GizmoHost host);
    GizmoCollection(const GizmoCollection&) = delete;
    GizmoCollection& operator=(const GizmoCollection&) = delete;
    // Deletes the markers, the fixtures and their labels (taking them out of
    // the scene first); a gizmo that joined the scene stays there.
    ~GizmoCollection();

    // --- the axis gizmo ---
    // Stores the half size, moves the axis helper and the gizmo to the same
    // corner of the new stock, (re)loads what is missing and, when the
    // fixtures are switched on, places them.
    void updatePositionWithHalfSize(const glm::vec3& half);
    // Scales the chosen gizmo with the camera's orthographic width.
    void update(Camera* camera);
    // Puts the gizmo at a corner or face centre and records its id.
    void selectAxis(const glm::vec3& corner);
    // Hides the markers and records the id.
    void selectAxis(int id);
    int getSelectAxisId() const { return selectAxisId; }
    // The gizmo as a user coordinate system with axes x, y, z at `origin`.
    void showAxis(const glm::vec3& origin, const glm::vec3& x, const glm::vec3& y,
                  const glm::vec3& z);
    // The gizmo turned by `angleDegrees` about `axis` at `origin`.
    void showAxis(const glm::vec3& origin, const glm::vec3& axis, float angleDegrees);
    // Rebuilds the scene's ruler ("ruler") for an area and a depth.
    void updateRulerMesh(const glm::vec4& box, float value);
    void set_value(const glm::vec3& size) { stockSize = size; }
    // The corner marker at `index`, or null.
    Mesh* getMesh(int index) const;
    void sync() {}
    // Where the ray meets the board, relative to the chosen gizmo; the
    // origin before any corner is chosen.
    glm::vec3 getPointOnBoardPosition(const glm::ray& ray) const;

    // --- the machine fixtures ---
    // Sets the mode and its default workpiece; places nothing.
    void setWorkpieceMode(Mode m);
    void setWorkpieceDimensions(float x, float y, float z);
    void setComponentSelection(const ComponentSelection& s);
    void init_path();
    void updateFromSelection();
    void updateAllPlacements();
    void ensureMeshLoadedAndPlace(const std::string& key);
    void ensureMeshLoaded(const std::string& key);
    void removeMeshIfPresent(const std::string& key);
    void placeMeshByKey(const std::string& key);
    std::wstring resolvePath(const std::wstring& relative) const;

    std::vector<Mesh*> axisMarkers;
    Mesh* axisGizmo = nullptr;
    Mesh* activeGizmo = nullptr;
    Application* application = nullptr;
    glm::vec3 halfSize{0.0f};
    int selectAxisId = -1;
    ComponentSelection selection;
    glm::vec3 workpieceSize{50.0f, 50.0f, 20.0f};
    Mode mode = ThreeAxis;
    glm::vec3 stockSize{0.0f};
    std::map<std::string, Mesh*> meshes;
    std::map<std::string, bool> inScene;
    std::map<std::string, std::wstring> paths;
    bool machinePartsEnabled = false;

    // The fixtures in the order they were read, and the label sprite of
    // each at the same index (the order of the layer "axis_sprite").
    std::vector<Mesh*> partMeshes;
    std::vector<Mesh*> partLabels;

private:
    Scene* scene() const;
    LoadingManager* loader() const;
    bool hasWorkspace() const { return static_cast<bool>(host.scene); }
    // The first mesh of "axis.obj" with its arrows in their own colours, or
    // null.
    Mesh* loadAxisModel() const;
    void makeMarkers();
    void addLabelFor(Mesh* part);
    void placeLabelOf(Mesh* part);

    GizmoHost host;
    // Set once this collection's gizmo is in a scene: its arrows are then
    // mirrored and the scene owns it.
    bool gizmoJoinedScene = false;
    // Labels the scene holds (the others are ours to delete).
    std::vector<bool> labelInScene;
};
