#pragma once
// The registry of the 3D workspace: the top-level nodes in named layers, the
// selection, the mesh groups, the user coordinate systems (the nodes of the
// layer "Coordinate", under which models and toolpath previews hang) and the
// scene file. The scene owns every node that sits in a layer. Its state is
// public: the drawing, picking and interaction code reads and writes it.

#include "scene/HoverPickReadback.h"
#include "scene/HoverPickState.h"
#include "scene/MeshUuidIndex.h"
#include "scene/StockBoundaryRenderState.h"

#include "geometry/Aabb.h"
#include "render/core/MyFrustum.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class AxisNodeMesh;
class Camera;
class QDataStream;
class Material;
class Mesh;
class OutlineMaterial;
class PickMaterial;

class Scene
{
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // Destroys the meshes still in the layers and the scene's materials.
    virtual ~Scene();

    // --- registry ---
    // Appends to a layer (an empty name becomes the decimal layer count);
    // false, and nothing changes, when the uuid is already in the scene.
    bool add(std::string layer, Mesh* mesh);
    // Appends to "_unnamed_" without the uuid test.
    bool add(Mesh* mesh);
    // Replaces a layer's whole list; the old entries are left alone.
    bool add(std::string layer, std::vector<Mesh*> meshes);
    bool addNoSave(Mesh* mesh);
    bool addTop(Mesh* mesh);
    // Drops a layer; its meshes are not destroyed.
    void remove(const std::string& layer);
    // Takes a mesh out of its parent or its layer; the caller owns it then.
    void remove(Mesh* mesh);
    // Takes a mesh out like remove, for good: the scene keeps it until
    // releaseRetiredMeshes or its own end, because an undo step or the
    // clipboard recorded before may still point at it.
    void retire(Mesh* mesh);
    // Takes a mesh off the retired list: an undone deletion put it back, and
    // the scene owns it through its tree again.
    void unretire(Mesh* mesh);
    // Destroys the retired meshes nothing can reach any more: those not back
    // in the scene, not selected and not on the clipboard. Call once the
    // history that could put them back is cleared.
    void releaseRetiredMeshes();
    std::string findMeshName(Mesh* mesh);
    // A top-level mesh by exact name.
    Mesh* getMeshByName(const std::string& name);
    // Any mesh by uuid: the first hit in layer order, subtrees searched
    // (where it was found last time is tried first; see MeshUuidIndex).
    Mesh* getMeshById(std::string id);
    // A coordinate-system node of the coordinate layer (made empty when
    // missing) by uuid.
    AxisNodeMesh* getCoordinateById(const std::string& id);
    glm::AABB getSelectedBox();
    bool isCurrentCoordinateOnBackSide();
    bool setStockBoundaryState(StockBoundaryShape shape, const glm::vec3& halfSize, float radius,
                               const glm::mat4& worldToLocal, float outsideOpacity);

    // --- selection and groups ---
    void selectMesh(Mesh* mesh, bool clearFirst);
    void selectMesh(std::string layer, int index, bool clearFirst);
    void selectMeshes(std::vector<Mesh*> meshes, bool clearFirst);
    void unselectMeshes();
    void unselectMesh(Mesh* mesh);
    void bind2Mesh(glm::mat4& from, glm::mat4& to);
    bool checkMouseSelectMesh(Camera* camera, float x, float y, std::string layer,
                              std::string& outLayer, int& outIndex);
    Mesh* checkMouseSelectMesh(Camera* camera, float x, float y);
    // id -1 takes the lowest free slot; another id fills (or makes) that
    // slot. Returns the group id.
    int makeGroup(std::vector<Mesh*> meshes, int id);
    void deleteGroup(int id);

    // --- typed transforms of the selection (recorded for undo) ---
    void manualMove(float dx, float dy, float dz);
    void manualRotate(float degrees);
    void manualRotate3D(float degrees, int axis);
    void manualScale(float sx, float sy, float sz);

    // --- primitives, placement and clearing ---
    Mesh* addMeshCube(const glm::vec3& pos, float sx, float sy, float sz);
    Mesh* addMeshSphere(const glm::vec3& pos, float radius, int a, int b);
    Mesh* addMeshCylinder(const glm::vec3& pos, float r1, float r2, float height, float s1,
                          float s2);
    Mesh* addMeshArrow(const glm::vec3& pos, float radius, float length, float segments);
    Mesh* addMeshPyramid(const glm::vec3& pos, float sx, float sy, float sz);
    // Hangs the mesh below the active coordinate system; null when there is
    // none (the caller keeps the mesh).
    Mesh* addToCoordinate(Mesh* mesh);
    // With all false the coordinate systems' models and attached previews
    // are retired (see retire), the systems themselves stay; with all true
    // every layer is dropped and what it held retired.
    void clear(bool all);

    // --- scene file ---
    // Writes through a temporary file; false with an English `error` when
    // the path is empty or the file cannot be written.
    bool save(const std::string& path, std::string* error = nullptr);
    // The bytes `save` writes.
    std::string fileBytes();
    // Replaces the coordinate systems, their subtrees and the groups with the
    // file's. A missing or malformed file changes nothing and returns false
    // with an English `error`.
    bool load(const std::string& path, std::string* error = nullptr);

    // --- user coordinate systems ---
    std::string addCoordinate(const glm::vec3& origin, const glm::vec3& yDir, const glm::vec3& zDir,
                              std::string name);
    std::string addCoordinate(std::string name);
    std::string addUserDefinedCoordinate(const glm::vec3& origin, const glm::vec3& a,
                                         const glm::vec3& b, const glm::vec3& c);
    std::string addUserDefinedCoordinate(const glm::vec3& origin, const glm::vec3& normal,
                                         float angle, bool flip);
    bool addSelectedCircleCoordinate();
    void editCoordinate();
    void editUserDefinedCoordinate(const std::string& id, const glm::vec3& origin,
                                   const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    void editUserDefinedCoordinate(const std::string& id, const glm::vec3& origin,
                                   const glm::vec3& normal, float angle, bool flip);
    void editInitCoordinateSystem(const std::string& id, const glm::vec3& origin, glm::mat4 frame,
                                  float angle);
    std::string changeCoordinateCenter(std::string id, const glm::vec3& origin);
    bool activateCoordinate(std::string id);
    void activateCoordinate(int index);
    bool activateCoordinateOrAdd(const glm::vec3& origin);
    bool activateCoordinateOrRecord(const glm::vec3& point);
    bool removeCoordinate(const std::string& id);
    bool removeCurrentCoordinate();
    int getCoordinateCount();
    std::vector<AxisNodeMesh*> getCoordinates();
    glm::vec3 getCoordibatePosition(std::string id);
    bool isTwoCoordInSameSide(AxisNodeMesh* a, AxisNodeMesh* b);

    // --- clean-up and model queries ---
    void clearSupportFromMeshes(const std::vector<std::string>& ids);
    void clearGcodeMeshes();
    std::vector<std::string> getAllModelUUIDs();
    std::vector<std::string> getRelatedStepMeshesUuid(const std::vector<std::string>& ids);

    // --- moving meshes between coordinate systems ---
    bool moveMeshToCoordinate(const std::string& meshId, const std::string& targetId, bool move);
    bool moveMeshToLayer(const std::string& meshId, const std::string& layerId, bool move);
    Mesh* addToCoordinate(const std::string& name, const std::vector<Mesh*>& meshes,
                          const glm::mat4& matrix);
    AxisNodeMesh* getCoordinateBelongTo(Mesh* mesh);
    glm::mat4 getTransformRelativeToCoord(Mesh* mesh, Mesh* coordinate);

    // --- draw passes (with the view's context current) ---
    // The colour pass: ordinary layers, a depth clear, the coordinate
    // systems in front, the stock clip passes, helper layers, images.
    void draw(Camera* camera);
    // Every drawable mesh with one material (the G-buffer pass).
    void drawWith(Camera* camera, Material* material);
    void drawOnlyPickable(Camera* camera);
    // The stencil outline of the selection.
    void drawOutline(Camera* camera);

    // --- colour-id picking (with the view's context current) ---
    // The meshes seen in a window rectangle (origin lower left): the one
    // nearest the centre for rectangles up to 7 x 7, else every one;
    // `enclosedOnly` drops meshes also seen just outside the rectangle.
    // With a read-back record the pixels come from an earlier frame.
    std::vector<Mesh*> pickRectMesh(Camera* camera, int x, int y, int w, int h, bool enclosedOnly,
                                    bool hover, HoverPickReadback* readback);
    // The 3 x 3 depth of the pick render around the window pixel (x, y)
    // (origin lower left), read at once rather than frames later as the
    // hover's: a click acts on the point under itself. False without GL.
    bool readPickDepthNow(Camera* camera, int x, int y, HoverPickReadback& readback);
    // The meshes of the active coordinate system inside a pick frustum.
    std::vector<Mesh*> pickFrustumMesh(Camera* camera, const glm::myfrustum& frustum, bool whole);
    // The mesh at one pixel (or a neighbour), added to the selection; null
    // and the selection cleared when there is none.
    Mesh* pickMesh(Camera* camera, int x, int y, bool hover);

    // --- process-wide hooks installed by the layers above ---
    // Records an applied typed transform for undo: the roots, their world
    // matrices before and after, and the kind (0 move, 1 rotate, 2 scale).
    using TransformRecorder =
        std::function<void(const std::vector<Mesh*>&, const std::vector<glm::mat4>&,
                           const std::vector<glm::mat4>&, int)>;
    static void setTransformRecorder(TransformRecorder recorder);
    // Rebuilds the STEP face cache of the STEP models in a loaded tree.
    static void setStepFaceCacheRebuilder(std::function<void(Mesh*)> rebuilder);

    std::map<std::string, std::vector<Mesh*>> layers;
    PickMaterial* pickMaterial = nullptr;
    OutlineMaterial* outlineMaterial = nullptr;
    Material* gbufferMaterial = nullptr;
    // The dashed-line material the loaded dashed-line meshes share (meshes
    // never delete that kind); made by the first load, destroyed with the
    // scene after its meshes.
    Material* dashedLineMaterial = nullptr;
    bool pickAllLayers = false;
    bool stepSelectAll = true;
    // A selected STEP face brings its face ring along (set by the pages'
    // face-choosing sessions).
    bool stepSelectExpand = false;
    int selectIgnoreType = 0;
    int pickFilter = 0;
    Mesh* pickReference = nullptr;
    std::string coordinateLayerName = "Coordinate";
    std::string currentCoordinateId;
    std::string activeLayerId;
    glm::vec3 activeLayerColor{1.0f, 1.0f, 1.0f};
    std::string modelLayerId;
    glm::vec3 modelLayerColor{1.0f, 1.0f, 1.0f};
    glm::vec3 recordedOrigin{-100000.0f, -100000.0f, -10000.0f};
    std::vector<Mesh*> selectedMeshes;
    std::vector<Mesh*> clipboardMeshes;
    std::map<int, std::string> clipboardLayerNames;
    std::map<int, std::string> clipboardLayerNodeIds;
    std::vector<glm::vec3> clipboardLayerColors;
    bool clipboardFromCut = false;
    std::vector<std::vector<Mesh*>> meshGroups;
    // Meshes taken out for good and not destroyed yet (see retire).
    std::vector<Mesh*> retiredMeshes;
    // Centre-to-centre move picking: the source mesh by uuid (resolved at
    // use, so a deleted source is simply not found), whether picking runs,
    // and its state (2 once the source is picked).
    std::string centerMoveSourceId;
    bool centerMoveActive = false;
    int centerMoveState = 0;
    StockBoundaryRenderState stockBoundary;
    // The asynchronous hover read-back.
    HoverPickState hoverPick;

private:
    std::vector<Mesh*>& coordinateLayer();

    MeshUuidIndex uuidIndex;
};

// A scene pointer in a data stream carries nothing: both write or read no
// bytes and return the stream.
QDataStream& operator<<(QDataStream& stream, const Scene*& scene);
QDataStream& operator>>(QDataStream& stream, Scene*& scene);
