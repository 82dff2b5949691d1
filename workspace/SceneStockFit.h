#pragma once
// The stock against the scene's objects: the stock, selection and model
// boxes in the active coordinate system, the out-of-stock tests, and
// moving, scaling and turning the selection onto the stock. The facade's
// stock-fit members forward here; the moves go through the facade's
// transform members (SelectionMoves), so each is one undo step as typed.

#include "geometry/Aabb.h"
#include "workspace/SelectionMoves.h"
#include "workspace/WorkspaceReach.h"

#include <glm/mat4x4.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class Mesh;
class Scene;
class SceneSelection;

class SceneStockFit
{
public:
    // The gizmo the fits read their anchor from and switch to the handles
    // of their move (operation bits as the gizmo maths has them); an empty
    // entry is a gizmo that is not there (its matrix the identity).
    struct Gizmo
    {
        std::function<glm::mat4()> matrix;
        std::function<void(int)> setOperation;
        // Binds the gizmo again to the meshes it holds, after they moved.
        std::function<void()> rebind;
    };

    // `selection` picks the models a stock change refits; `moves` makes
    // the fits' moves, in the scene it is handed.
    SceneStockFit(SceneSelection& selection, SelectionMoves moves, Reach<Scene> mainScene,
                  Gizmo gizmo)
        : selection(selection), moves(std::move(moves)), mainScene(std::move(mainScene)),
          gizmo(std::move(gizmo))
    {
    }

    // Boxes in the active coordinate system; empty without a scene, a
    // coordinate node, the stock or a selection.
    glm::AABB stockBox() const;
    glm::AABB selectionBox() const;
    // The models `ids` name (a face picked on a model counts as the whole
    // model), or the outline across the stock of drawings worked on alone.
    glm::AABB modelsBox(const std::vector<std::string>& ids) const;
    static glm::AABB stockBoxOfSize(Scene* scene, double length, double width, double height);
    // Positive downwards below the origin plane; false on a four-axis
    // project or without a stock box.
    bool stockBottomDepth(double& depth) const;

    bool selectionOutOfStockXY() const;
    bool selectionOutOfStockZ() const;
    bool selectionOutOfStockZ(double length, double width, double height) const;
    bool selectionOutsideStock2D() const;
    // The mesh's world box within the blank (the floor grid's box),
    // boundaries included.
    bool meshInsideBlank(Mesh* mesh) const;

    void transformSelection(const glm::mat4& transform);
    void alignSelection(bool alignXY, bool alignZ, float zOffset);
    void scaleSelectionToStock();
    void turnLongAxisHorizontal();
    void turnTableFaceDown();
    void refitModelsAfterStockChange(bool checkXY, bool checkZ);

private:
    void setGizmoOperation(int operation) const
    {
        if (gizmo.setOperation)
            gizmo.setOperation(operation);
    }

    SceneSelection& selection;
    SelectionMoves moves;
    Reach<Scene> mainScene;
    Gizmo gizmo;
};
