#pragma once
// The scene node: at most one geometry and one material, a local transform,
// owned children, and the state that drawing, picking, selection and the
// scene file use. Nodes are created, copied, moved and destroyed without an
// OpenGL context; only the draw and pick operations need one.

#include "render/core/MyFrustum.h"
#include "scene/Image_Attr.h"
#include "scene/LazyRecord.h"
#include "scene/MeshRenderPass.h"
#include "scene/MeshType.h"
#include "scene/StockBoundaryRenderState.h"
#include "scene/TraceState.h"

#include "cad/step/StepFaceCache.h"
#include "geometry/Aabb.h"
#include "geometry/ObjectTransform.h"
#include "render/core/DrawnValue.h"
#include "render/core/IRef.h"
#include "render/core/SharedValue.h"

#include <QImage>

#include <glm/mat4x4.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class BatchedChildren;
class Camera;
class ChildBatch;
class Geometry;
class LineBatch;
class Material;
class ShaderProgram;

class Mesh : public IRef
{
public:
    // Takes ownership of both; uploads the geometry when a context is
    // current (otherwise at the first draw) and attaches a bounding-box node.
    Mesh(Geometry* geometry, Material* material, int kind);
    // A node without geometry, material or bounding-box node. An empty name
    // takes the uuid. `parent` is stored; the parent's children are not.
    Mesh(const std::string& name, Mesh* parent, int kind);
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Deletes geometry, materials (except shared dashed-line ones), children,
    // the bounding-box node and the tracing data; leaves the parent alone.
    virtual ~Mesh();
    // A deep copy of the subtree with new uuids, no parent, bounds current.
    virtual Mesh* clone() const;

    // --- drawing and picking (need the view's context) ---
    virtual void draw(Camera* camera, bool onlyPickable, MeshRenderPass pass);
    virtual void drawMatVisible(Camera* camera, Material* material);
    virtual void drawAO(Camera* camera, Material* material, MeshRenderPass pass);
    // Renders pick ids, counting from `nextId`.
    virtual void drawPickMesh(Camera* camera, Material* pickMaterial, int& nextId);
    // Walks the nodes as drawPickMesh numbers them and returns the owner of
    // `id`; STEP face hits update the face selection.
    virtual Mesh* pickMesh(int id, int& nextId, bool wholeStep, bool hover);
    virtual std::vector<Mesh*> frustumPickMesh(const glm::myfrustum& frustum, bool whole);

    // --- tree ---
    // Last match in pre-order, or null.
    virtual Mesh* find(const std::string& uuid);
    virtual void drawMat(Camera* camera, Material* material);
    // Draws as drawMat does with `local` in place of this node's own matrix,
    // which is not written (an enlarged copy drawn for the selection
    // changes nothing a frame keeps).
    void drawMatWithLocal(Camera* camera, Material* material, const glm::mat4& local);
    virtual glm::AABB getWorldBounds();
    virtual glm::AABB getLocalBounds();
    virtual void add(Mesh* child);
    virtual void remove(Mesh* child);
    virtual void highlight(int state, bool apply);
    virtual void hover(bool on);
    virtual void deHighlight();
    virtual void setBoundingMeshVisible(bool visible);
    // Pre-order: this node, then each child's subtree.
    virtual void traverse(const std::function<void(Mesh*)>& visit);

    void show(bool on) { visible = on; }
    bool visibility() const { return visible; }
    bool isTransparentImage() const { return kind == MeshType::Image; }
    // Sets `colorMix` on this node and its direct children.
    void AlphaShow(double weight);
    // Replaces (and deletes) the geometry; uploads, marks bounds dirty and
    // attaches a bounding-box node unless this is one.
    void setGeometry(Geometry* newGeometry);

    // --- transforms ---
    void syncTransform();
    void setTransform(const glm::mat4& m, bool isWorld);
    void setTransform(const Object::Transform& t, bool isWorld);
    void setTransform(const glm::vec3& scale, const glm::vec3& rotationDegrees,
                      const glm::vec3& translation);
    void setPosLocal(glm::vec3 p);
    void setPosWorld(glm::vec3 p);
    void move(const glm::vec3& d);
    void scale(const glm::vec3& factor, bool unused = false);
    void scaleTo(const glm::vec3& s, bool aboutCentre);
    void rotate(const glm::quat& q, bool aboutCentre);
    void applyTransform(const glm::mat4& m, bool aboutCentre, bool inLocalSpace);
    // Bakes the local matrix into the vertices.
    void applyMatrix();
    glm::vec3 getPosLocal() const;
    glm::vec3 getPosWorld() const;
    glm::AABB getLocalBounding() const;
    glm::vec3 getCenterToOrigin() const;
    glm::vec3 getCenterLocal() const;
    // Corners with x changing fastest, unlike glm::AABB::getCorners.
    static void getAABBCorners(const glm::AABB& box, std::array<glm::vec3, 8>& out);
    // True when the outline's first and last points lie within 0.001.
    bool bCloseOrOpenGraphic() const;

    // --- bounds ---
    // Also counts as a drawn edit (DrawnEdits): a pick read before it may
    // show nodes where they no longer are.
    void markBoundsDirty();
    void updateBoundingBox();
    glm::AABB getStockClassificationBounds();
    void setStockBoundaryEffect(bool on);
    void addBoundingMesh(bool visible);

    // --- drawing helpers ---
    static void setActiveStockBoundaryState(const StockBoundaryRenderState* state);
    void applyStockBoundaryUniforms(ShaderProgram* program, MeshRenderPass pass) const;
    void setColor(const glm::vec3& rgb, bool alsoBase);
    // Whether the workspace's main scene shows STEP models face by face; the
    // scene installs the query, the default (no scene) says no.
    static void setStepSingleFaceModeQuery(std::function<bool()> query);

    // What a frame draws a node by counts its changes (DrawnValue.h): a
    // frame that keeps its record of a large layer sees from the count
    // whether any node may differ.
    bool selected = false;
    bool dimmed = false;
    DrawnValue<bool> pickable = true;
    bool childPick = false;
    DrawnValue<Geometry*> geometry = nullptr;
    DrawnValue<Material*> material = nullptr;
    Material* stashedMaterial = nullptr;
    // Held apart and shared (SharedValue.h): a layer's outlines stand at
    // the identity or where their parent stands.
    DrawnMatrix localMatrix{1.0f};
    SharedMatrix worldMatrix;
    SharedValue<Object::Transform> localTransform;
    SharedValue<Object::Transform> worldTransform;
    std::string name;
    // The unadjusted colour pixels of an image mesh (null until captured);
    // its texture shows them adjusted and in grey.
    LazyRecord<QImage> image;
    // The adjustment record last applied to an image mesh.
    LazyRecord<Image_Attr> imageAttr;
    // Made by the image tracing of this node.
    LazyRecord<TraceState> traceState;
    DrawnValue<int32_t> kind = MeshType::Model;
    int32_t groupId = -1;
    LazyRecord<std::string> typeText;
    glm::AABB worldBounds;
    bool worldBoundsDirty = true;
    DrawnValue<bool> stockBoundaryEffect = false;
    DrawnValue<bool> visible = true;
    int32_t boundsFaceStamp = -1;
    // The box of the stock classification (getStockClassificationBounds),
    // which an outline is never asked for: absent while dirty.
    LazyRecord<glm::AABB> stockBounds;
    DrawnVector<Mesh*> children;
    DrawnValue<Mesh*> boundingMesh = nullptr;
    Mesh* parent = nullptr;
    // The uuids of the meshes traced from an image mesh.
    LazyRecord<std::vector<std::string>> traceMeshIds;
    int32_t stepFaceCount = 0;
    int32_t pickedFace = -1;
    int32_t hoverFace = -1;
    int32_t savedPickedFace = -1;
    std::vector<int32_t> selectedFaces;
    // The face selection kept for the next choice of a STEP model. Read it
    // through a const node (a read through another makes the record), and
    // clear it with reset().
    LazyRecord<std::vector<int32_t>> savedSelectedFaces;
    // Filled by the STEP face code for a STEP model's face mesh.
    LazyRecord<StepFaceCache> stepFaceCache;
    std::string uuid;
    double colorMix = 1.0;
    glm::vec3 lastColor{1.0f};
    // The work-origin choice of a coordinate node (the operation model's
    // OriginPoint value).
    int32_t originPoint = 0;
    LazyRecord<std::array<std::set<int32_t>, 3>> stepFeatureSets;

    // The children drawn as one (drawChildren): made at the first draw of a
    // node with many line children of one look; null before.
    LineBatch* lineBatch() const;
    // Which children the batch holds, checked each frame instead of
    // sorting them afresh; null before the first draw of a node with many
    // children.
    BatchedChildren* batchedChildren() const;

protected:
    // Draws this node's own geometry in a normal pass; false when its vertex
    // array could not be bound.
    bool drawSelf(Camera* camera, MeshRenderPass pass);
    // Draws the children in a normal pass. Many children that are bare line
    // outlines of one look in this node's frame go in one instanced draw
    // (`lineBatch`), gathered again only when one of them changes; every
    // other child draws itself, before them.
    void drawChildren(Camera* camera, bool onlyPickable, MeshRenderPass pass);
    // Sorts the children into the batch and those that draw themselves
    // (drawing these), recording the verdicts in `batchedChildren`.
    void sortChildren(Camera* camera, bool onlyPickable, MeshRenderPass pass);
    // One indexed draw with `material` after setting "model" and binding.
    bool drawWithMaterial(Material* material);

    // What lineBatch() and batchedChildren() give, made together by
    // sortChildren: an outline, which has no children, holds one pointer
    // for both.
    std::unique_ptr<ChildBatch> childBatch;

    static const StockBoundaryRenderState* active_stock_boundary_state_;
};
