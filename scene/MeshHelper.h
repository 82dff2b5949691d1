#pragma once
// The factory of complete scene nodes that other parts of the program make:
// outlines, the stock box, rulers, markers, holding tabs, triangle meshes,
// bounding boxes and mirrored copies, plus two flatness queries. Every node
// returned is new, owned by the caller and in no scene. Creating functions
// make OpenGL objects when a context is current (otherwise at first draw).

#include "scene/MeshPlaneInfo.h"
#include "scene/MirrorMode.h"

#include "geometry/Aabb.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class Mesh;

class MeshHelper
{
public:
    MeshHelper() = delete;

    // --- bounding boxes ---
    // A new kind-16 node drawing the twelve edges of the box between a and b.
    static Mesh* createBoundingBoxCube(glm::vec3 a, glm::vec3 b, glm::vec3 colour);
    // Refits a bounding-box node to the corners a and b; any other node is
    // left unchanged.
    static void updateMeshCubePt(Mesh* mesh, glm::vec3 a, glm::vec3 b);

    // --- boxes and the stock box ---
    // The edges of the box between a and b as lines, kind 1.
    static Mesh* createCube(glm::vec3 a, glm::vec3 b, glm::vec3 colour);
    // The stock box node ("grid") with a solid box drawn as face edges
    // (dashed at the back), or, for the `2` form, as grey quads of the faces
    // turned towards the camera.
    static Mesh* createGridCube(glm::vec3 a, glm::vec3 b, glm::vec3 colour);
    static Mesh* createGridCube2(glm::vec3 a, glm::vec3 b, glm::vec3 colour);
    // Refits a kind-16 node whose geometry is a solid box; others unchanged.
    static void updateGridCubePt(Mesh* mesh, glm::vec3 a, glm::vec3 b);

    // --- outlines and markers (kind 2 unless said) ---
    static Mesh* createXYRuler(const glm::vec4& area, float depth);
    static Mesh* createSphere(const glm::vec3& position, float radius);
    // A circle at height 0 around (centre.x, centre.y); a radius below 1e-7
    // or not finite becomes 10.
    static Mesh* createCircle(const glm::vec3& centre, float radius);
    static Mesh* createEllipse(const glm::vec3& centre, float a, float b);
    static Mesh* createRect(const glm::vec3& centre, float width, float height, bool unused);
    // Null when the radius exceeds half the shorter side.
    static Mesh* createRoundedRect(const glm::vec3& centre, float width, float height,
                                   float radius);
    // Corner radii top-left, top-right, bottom-right, bottom-left.
    static Mesh* createRoundedRect(const glm::vec3& centre, float width, float height, float r1,
                                   float r2, float r3, float r4);
    // The holding-tab marker (kind 64) of half-size `size` at `position`.
    static Mesh* creatTriangle(const glm::vec3& position, float size);
    static Mesh* createLines(const std::vector<glm::vec3>& points);

    // --- holding-tab wireframes (kind 1, white, placed at `position`) ---
    static Mesh* createTriangleSupport(const glm::vec3& position, const glm::vec3& size,
                                       const glm::vec3& direction);
    static Mesh* createCuboidSupport(const glm::vec3& position, const glm::vec3& size,
                                     const glm::vec3& direction);

    // --- triangle meshes ---
    // Kind 1 with a phong material. Without normals, each vertex gets the
    // mean of its triangles' face normals ((0, 1, 0) when unused); normals
    // or uvs whose count differs from the positions' are not used. Null for
    // empty positions or indices, or an index beyond the positions.
    static Mesh* createMeshFrom(const std::vector<glm::vec3>& positions,
                                const std::vector<uint32_t>& indices,
                                const std::vector<glm::vec3>& normals,
                                const std::vector<glm::vec2>& uvs);

    // --- flatness queries (no OpenGL) ---
    // The plane of the first triangle; fails when a later vertex lies more
    // than `tolerance` on the normal's side of it (the test is one-sided),
    // and for a node without geometry, with fewer than three vertices, with
    // an index out of range or a degenerate first triangle.
    static MeshPlaneInfo isMeshOnPlane(Mesh* mesh, float tolerance);
    // (true, angle in degrees between the two plane normals, 0..180) when
    // both meshes are flat within 0.001, else (false, 0).
    static std::pair<bool, float> checkTwoPlaneMeshAngle(Mesh* first, Mesh* second);

    // --- mirrored copies ---
    // A clone whose local matrix mirrors the node across the mode's plane;
    // the geometry is not changed. An unknown mode keeps the matrix.
    static Mesh* mirrorClone(Mesh* mesh, MirrorMode mode);
    // Clones of every node mirrored about the stock pivot (or, with
    // `contentBox`, the centre of the loader's content box when it is not
    // empty); modes other than the three content modes give no copies.
    static std::vector<Mesh*> mirrorClone(std::vector<Mesh*> meshes, MirrorMode mode,
                                          bool contentBox);
    // The name with "_clone" before the extension of its last path part.
    static std::string makeMirrorCloneName(const std::string& name);

    // Where the mirror copies read the stock box and the file loader's
    // content box; the workspace owner installs the content box's. Without
    // a source the stock box is the world box of the node "grid" of the
    // installed view's main scene, and the content box is empty.
    static void setStockBoxSource(std::function<glm::AABB()> source);
    static void setContentBoxSource(std::function<glm::AABB()> source);
};
