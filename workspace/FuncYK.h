#pragma once
// Stateless scene queries of the workspace: the face rings of STEP models
// and the small face measures behind them, cutter-list helpers, and the
// scene-wide searches that group alike 2D shapes and 3D features of the
// whole scene without regard to the selection. Every member is static; the
// searches are handed the scene they search, the rest reach the facade
// through Interaction::getInstance. The searches select nothing, move nothing and
// emit nothing; their only effect on the scene is the refreshed bounds of
// the meshes they measure. Main thread only, like the scene.
//
// The group lists hold non-owning mesh pointers, valid while the scene
// keeps those meshes.

#include "model/ToolType.h"
#include "scene/MeshType.h"

#include <QString>

#include <glm/vec3.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

class Mesh;
class Scene;
class Tool;

class FuncYK
{
public:
    using FaceTable = std::map<int, std::vector<int>>;
    using MeshGroups = std::vector<std::vector<Mesh*>>;

    // --- STEP face rings (FuncYKStepRings.cpp) ---
    // Fills the face -> boundary edges, edge -> faces and face -> ring tables
    // of a STEP model node whose children are its faces (the face index is
    // the child position). The tables are emptied first. Always true.
    static bool StepParse(Mesh* model, FaceTable& faceEdges, FaceTable& edgeFaces,
                          FaceTable& faceRing);
    // The edges of the face's triangles that only one triangle uses, as
    // position pairs (smaller vertex index first), ascending by index pair.
    // Triangles naming a vertex beyond the positions are skipped.
    static std::vector<std::pair<glm::vec3, glm::vec3>> ExtractBoundaryEdges(Mesh* face);
    // The unit normal of the face's first triangle of vertices; (0, 0, 0)
    // for fewer than three vertices or three in a line.
    static glm::vec3 GetFaceNormal(Mesh* face);
    // The angle in degrees between direction a and the plane whose normal
    // is b (both unit vectors): 90 for a along b, 0 for a in the plane.
    static float getAngleToBase(const glm::vec3& a, const glm::vec3& b);

    // Forwards to the facade's STEP display and picking switches.
    static void ShowModel(std::string uuid, bool show);
    static void ResetStepModel(std::string uuid);
    static void SetSelectIgnore(MeshType kind);
    static int GetScreenHW() { return 0; }
    static bool IsChinese() { return false; }

    // --- Cutter lists (FuncYKToolList.cpp) ---
    // A new cutter (the caller owns it) with the source's name, number,
    // type, diameter, angle, tip diameter, half angle, corner radius, thread
    // size, pitch, drill diameter and per-material data; every other field,
    // its id included, is a new cutter's default.
    static Tool* CopyToolYK(Tool tool);
    // The list with each name kept once (its first cutter), in list order;
    // names are compared exactly, letter case included.
    static std::vector<Tool> ReBianHao(std::vector<Tool> tools);
    // The cutter shape's word; an empty text outside 0 to 6.
    static QString ToolTypeToString(ToolType type);

    // --- Similar 2D shapes (FuncYKSimilar2D.cpp) ---
    // The visible drawings (kind 2) of every coordinate system of `scene`,
    // measured in the active one. Empty without a scene or when the active
    // coordinate id names no node.
    // Rectangles of equal sides in any turn, grouped by (short side, long
    // side, area) in hundredths and ten-thousandths, ascending.
    static MeshGroups FindSameRect2DFromScene(Scene* scene);
    // Outlines whose resampled points lie on one radius, grouped within
    // 0.001 of each group's first radius, groups in order of appearance; a
    // circle within reach of two groups joins both.
    static MeshGroups FindSameCircle2DFromScene(Scene* scene);

    // --- Similar 3D features (FuncYKSimilar3D.cpp) ---
    // Visible STEP model meshes (kind 1024) of `scene` with a height that are circular
    // about an axis parallel to the active Z, grouped by radius (a multiple
    // of 0.01) and, with `matchDepth`, by height too. It compares every
    // vertex pair of each candidate: quadratic in its vertex count, which no
    // caller of the program meets.
    static MeshGroups FindSameCircle3DFromScene(Scene* scene, bool matchDepth);
    // Visible STEP model meshes that are level planes, grouped by height.
    static MeshGroups FindSamePlane3DFromScene(Scene* scene);
    // The visible meshes of `scene` between the first two level planes among
    // `meshes` (0.001 allowed), the two planes themselves excepted; empty
    // with fewer than two planes.
    static std::vector<Mesh*> FindMeshesFromTwoPlane3D(Scene* scene, std::vector<Mesh*> meshes);
};

// A hook kept for callers of the older interface.
class InterfaceYK
{
public:
    static void HelloInterface(int, bool, InterfaceYK*) {}
};
