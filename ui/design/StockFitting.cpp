#include "ui/design/StockFitting.h"

#include "geometry/GizmoMath.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "ui/design/StockAlignTarget.h"
#include "workspace/Interaction.h"
#include "workspace/WorkspaceView.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// A round bar is built as the square inscribed in its section.
constexpr double kSquareInBar = 1.4142135623730951;
constexpr GraphicsType kSupportEntry = GraphicsType(4);

bool isFlatLayer(const Graphics* entry)
{
    return entry && entry->getType() >= 0 && entry->getType() <= 2;
}

ProjectInfo& stockProject()
{
    return ProjectManager::getInstance().getProjectInfo();
}

// Measured afresh: the stock's corner moves the work system, and a moved
// node leaves its children's world matrices and its box as they were until
// the next frame (a STEP model is a group over its face meshes).
glm::AABB boxOf(const std::vector<Mesh*>& meshes)
{
    glm::AABB box;
    for (Mesh* mesh : meshes) {
        mesh->traverse([](Mesh* node) { node->syncTransform(); });
        mesh->updateBoundingBox();
        box.extend(mesh->getWorldBounds());
    }
    return box;
}

// The stock's length, width and height as its mesh was built.
glm::vec3 stockMeshSize(Interaction& facade)
{
    const glm::AABB box = facade.view().services().gridBox();
    return box.isEmpty() ? glm::vec3(0.0f) : box.getDiagonal();
}

// The meshes of every model and flat layer that sits centred on the stock
// in X and Y, one list per entry: the placement the set-up panel gives
// them, which a new stock size keeps.
std::vector<std::vector<Mesh*>> entriesCentredOn(Scene& scene, const glm::AABB& stock)
{
    std::vector<Graphics*> entries;
    for (Graphics* model : stockProject().lst3DModels)
        if (model && model->getType() != kSupportEntry)
            entries.push_back(model);
    if (const Coordinates* system = ProjectManager::getInstance().getCurCoordinates())
        for (Graphics* layer : system->getGraphics())
            if (isFlatLayer(layer))
                entries.push_back(layer);
    const glm::vec3 centre = stock.getCenter();
    const float tolerance = 0.001f * std::max(1.0f, glm::length(stock.getDiagonal()));
    std::vector<std::vector<Mesh*>> centred;
    for (const Graphics* entry : entries) {
        std::vector<Mesh*> meshes;
        for (const std::string& id : entry->getMeshesUuidList())
            if (Mesh* mesh = scene.getMeshById(id))
                meshes.push_back(mesh);
        const glm::AABB box = boxOf(meshes);
        if (box.isEmpty())
            continue;
        const glm::vec3 at = box.getCenter();
        if (std::fabs(at.x - centre.x) <= tolerance && std::fabs(at.y - centre.y) <= tolerance)
            centred.push_back(std::move(meshes));
    }
    return centred;
}

// The meshes of every model that reaches above the stock's top or below
// its bottom, one list per model.
std::vector<std::vector<Mesh*>> modelsOutOfHeight(Scene& scene, const glm::AABB& stock)
{
    constexpr float kTolerance = 1e-3f;
    std::vector<std::vector<Mesh*>> out;
    for (const Graphics* model : stockProject().lst3DModels) {
        if (!model || model->getType() == kSupportEntry)
            continue;
        std::vector<Mesh*> meshes;
        for (const std::string& id : model->getMeshesUuidList())
            if (Mesh* mesh = scene.getMeshById(id))
                meshes.push_back(mesh);
        const glm::AABB box = boxOf(meshes);
        if (!box.isEmpty() &&
            (box.max.z > stock.max.z + kTolerance || box.min.z < stock.min.z - kTolerance))
            out.push_back(std::move(meshes));
    }
    return out;
}

// How far along Z a model must move to lie within the stock's height, by
// its nearer face: none where it fits already or is taller than the stock.
float intoStockHeight(const glm::AABB& model, const glm::AABB& stock)
{
    if (model.max.z - model.min.z > stock.max.z - stock.min.z + 1e-3f)
        return 0.0f;
    if (model.max.z > stock.max.z)
        return stock.max.z - model.max.z;
    if (model.min.z < stock.min.z)
        return stock.min.z - model.min.z;
    return 0.0f;
}

// Moves the meshes by `shift` in world space; a mesh whose parent is among
// them goes along with its parent.
void shiftMeshes(const std::vector<Mesh*>& meshes, const glm::vec3& shift)
{
    const glm::mat4 move = glm::translate(glm::mat4(1.0f), shift);
    for (Mesh* mesh : meshes) {
        bool carried = false;
        for (const Mesh* up = mesh->parent; up && !carried; up = up->parent)
            carried = std::find(meshes.begin(), meshes.end(), up) != meshes.end();
        if (carried)
            continue;
        mesh->syncTransform();
        mesh->setTransform(move * mesh->worldMatrix, true);
    }
}

} // namespace

void StockFitting::setStockSize(double dLength, double dWidth, double dHeight, double dDiameter,
                                StockShapeType emShapeType)
{
    ProjectManager::getInstance().setIsProjectChanged(true);
    ProjectInfo& project = stockProject();
    StockInfo& stock = project.stStockInfo;
    stock.length = dLength;
    stock.width = dWidth;
    stock.height = dHeight;
    stock.diameter = dDiameter;
    stock.StockShape = emShapeType;
    const bool cuboid = emShapeType != RoundBar;
    const double side = dDiameter / kSquareInBar;
    if (m_facade) {
        Scene* scene = m_facade->getScene();
        const glm::AABB before = m_facade->view().services().gridBox();
        const std::vector<std::vector<Mesh*>> centred = scene && !before.isEmpty()
                                                            ? entriesCentredOn(*scene, before)
                                                            : std::vector<std::vector<Mesh*>>();
        m_facade->changeGrid(static_cast<float>(dLength),
                             static_cast<float>(cuboid ? dWidth : side),
                             static_cast<float>(cuboid ? dHeight : side), cuboid, !project.b4DType);
        // The work system moves with a corner of the stock and takes what
        // it holds along: what stood centred goes back to the centre, at
        // its own height.
        const glm::AABB after = m_facade->view().services().gridBox();
        for (const std::vector<Mesh*>& meshes : centred) {
            const glm::AABB box = boxOf(meshes);
            if (after.isEmpty() || box.isEmpty())
                continue;
            glm::vec3 shift = after.getCenter() - box.getCenter();
            shift.z = 0.0f;
            shiftMeshes(meshes, shift);
        }
        // A model that sticks out of the new stock's height and fits it is
        // brought inside by its nearer face, as the stock was made to hold
        // it, whether it stuck out of the old one or the new height left it
        // out (a thin part on a taller remembered block, the height then
        // typed for it): the rest keep their depth below the top.
        const std::vector<std::vector<Mesh*>> outside =
            scene && !after.isEmpty() && cuboid && !project.b4DType
                ? modelsOutOfHeight(*scene, after)
                : std::vector<std::vector<Mesh*>>();
        for (const std::vector<Mesh*>& meshes : outside) {
            const glm::AABB box = boxOf(meshes);
            if (after.isEmpty() || box.isEmpty())
                continue;
            if (const float dz = intoStockHeight(box, after); dz != 0.0f)
                shiftMeshes(meshes, glm::vec3(0.0f, 0.0f, dz));
        }
        m_facade->updateStockBoundaryRendering();
    }
    // The operation list shows stock-dependent values of four-axis work.
    if (project.b4DType)
        m_refreshOperations();
}

void StockFitting::selectAllAndSetAnchorMode(int nAnchorMode)
{
    if (!m_facade)
        return;
    m_facade->unSelectedMeshes();
    for (Graphics* model : stockProject().lst3DModels)
        if (model)
            m_facade->selectMeshes(model);
    if (const Coordinates* system = ProjectManager::getInstance().getCurCoordinates())
        for (Graphics* layer : system->getGraphics())
            if (isFlatLayer(layer))
                m_facade->selectMeshes(layer);
    m_facade->setAnchorMode(nAnchorMode);
}

void StockFitting::alignForReliefScheme()
{
    alignModelsToStock(0.5);
}

void StockFitting::alignModelsToStock(double topOffset)
{
    if (!m_facade)
        return;
    WorkspaceView& workspace = m_facade->view();
    workspace.setGizmoOperation(ImGuizmo::TRANSLATE);
    if (m_facade->isSelected2DShape())
        return;
    const glm::vec3 size = stockMeshSize(*m_facade);
    const Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    if (!system)
        return;
    const int anchor = m_facade->getAnchorMode();
    const int origin = system->getOriginPoint();
    glm::AABB stock;
    glm::vec3 target;
    if (origin <= 11 && StockAlign::stockBoxInWork(size.x, size.y, size.z, origin, stock) &&
        StockAlign::anchorPoint(stock, anchor, target)) {
        // Leave `topOffset` of stock above objects aligned by their top.
        if (origin >= 0 && origin <= 9 && anchor >= 5 && anchor <= 9)
            target.z = static_cast<float>(-topOffset);
        const glm::vec3 move = target - m_selectionPosition;
        m_facade->setTransform(move.x, move.y, move.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
        m_selectionPosition = target;
    }
    workspace.rebindGizmo();
}

void StockFitting::autoscaleModelsToStock()
{
    if (m_facade)
        m_facade->autoScaleObjectToStockSize();
}

void StockFitting::alignSelectionToStock()
{
    if (!m_facade)
        return;
    const Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    if (!system)
        return;
    const glm::vec3 size = stockMeshSize(*m_facade);
    const int anchor = m_facade->getAnchorMode();
    int origin = system->getOriginPoint();
    glm::AABB stock;
    glm::vec3 target;
    if (m_facade->isSelected2DShape()) {
        // Drawings keep their height: only the position part of the anchor.
        if (origin >= 0 && origin <= 9 &&
            StockAlign::stockBoxInWork(size.x, size.y, size.z, origin, stock) &&
            StockAlign::anchorPoint(stock, ((anchor % 5) + 5) % 5, target)) {
            m_facade->setTransform(target.x - m_selectionPosition.x,
                                   target.y - m_selectionPosition.y, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f,
                                   1.0f, 1.0f);
            m_selectionPosition.x = target.x;
            m_selectionPosition.y = target.y;
        }
    } else {
        if (origin >= 12 && origin <= 14)
            origin = 11;
        if (origin <= 11 && StockAlign::stockBoxInWork(size.x, size.y, size.z, origin, stock) &&
            StockAlign::anchorPoint(stock, anchor, target)) {
            const glm::vec3 move = target - m_selectionPosition;
            m_facade->setTransform(move.x, move.y, move.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
            m_selectionPosition = target;
        }
    }
    m_facade->view().rebindGizmo();
}

void StockFitting::setBasePosition(BasePosition3D position)
{
    ProjectManager::getInstance().setIsProjectChanged(true);
    stockProject().em3DBasePosition = position;
}

void StockFitting::syncGizmoPositionFromSelection()
{
    Scene* scene = m_facade ? m_facade->getScene() : nullptr;
    if (!scene || !scene->getCoordinateById(scene->currentCoordinateId) ||
        scene->selectedMeshes.empty())
        return;
    m_selectionPosition = m_facade->getSelectedGizmoPositionInCoordinate();
}

float StockFitting::uniformScaleRatio(double length, double width, double height, double diameter,
                                      StockShapeType shape) const
{
    const StockAlign::StockSize previous{m_prevLength, m_prevWidth, m_prevHeight, m_prevDiameter,
                                         m_prevShape != RoundBar};
    return StockAlign::uniformScaleRatio(previous,
                                         {length, width, height, diameter, shape != RoundBar});
}

void StockFitting::scaleAllModelsUniform(float ratio)
{
    const float d = ratio - 1.0f;
    const Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    Scene* scene = m_facade ? m_facade->getScene() : nullptr;
    if (!(std::fabs(d) >= 0.0001f) || !system || !m_facade)
        return;
    const auto scaleSelection = [this, scene, d] {
        if (!scene || scene->selectedMeshes.empty())
            return;
        m_facade->setTransformType(false, false, true);
        m_facade->setTransform(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, d, d, d);
    };
    for (Graphics* layer : system->getGraphics()) {
        if (!isFlatLayer(layer))
            continue;
        m_facade->unSelectedMeshes();
        m_facade->selectMeshes(layer);
        scaleSelection();
    }
    const QList<Graphics*> models = stockProject().lst3DModels;
    if (!models.isEmpty()) {
        m_facade->unSelectedMeshes();
        // Rotary supports keep their size.
        for (Graphics* model : models)
            if (model && model->getType() != kSupportEntry)
                m_facade->selectMeshes(model);
        scaleSelection();
    }
    m_facade->unSelectedMeshes();
}

int StockFitting::stockZAnchorMode() const
{
    Scene* scene = m_facade ? m_facade->getScene() : nullptr;
    if (!scene)
        return 0;
    QList<const Graphics*> entries;
    for (const Graphics* model : stockProject().lst3DModels)
        if (model && model->getType() != kSupportEntry)
            entries.append(model);
    if (const Coordinates* system = ProjectManager::getInstance().getCurCoordinates())
        for (const Graphics* layer : system->getGraphics())
            if (isFlatLayer(layer))
                entries.append(layer);
    bool triangleModel = false;
    for (const Graphics* entry : entries) {
        for (const std::string& id : entry->getMeshesUuidList()) {
            const Mesh* mesh = scene->getMeshById(id);
            if (!mesh)
                continue;
            if (mesh->kind == MeshType::StepModel)
                return 10;
            triangleModel = triangleModel || mesh->kind == MeshType::Model;
        }
    }
    return triangleModel ? 5 : 0;
}

void StockFitting::alignAllModelsAfterStockChange()
{
    if (m_facade)
        m_facade->quickAlignAllModelsToStockCenter();
}

void StockFitting::alignEntryToStock(Graphics* entry)
{
    if (m_facade)
        m_facade->quickAlignGraphicsToStockCenter(entry);
}
