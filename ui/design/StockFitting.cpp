#include "ui/design/StockFitting.h"

#include "commands/WorkspaceServices.h"
#include "geometry/GizmoMath.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "ui/design/StockAlignTarget.h"
#include "workspace/Interaction.h"

#include <algorithm>
#include <cmath>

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

// The stock's length, width and height as its mesh was built.
glm::vec3 stockMeshSize()
{
    const glm::AABB box = WorkspaceServices::get().gridBox();
    return box.isEmpty() ? glm::vec3(0.0f) : box.getDiagonal();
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
        m_facade->changeGrid(static_cast<float>(dLength),
                             static_cast<float>(cuboid ? dWidth : side),
                             static_cast<float>(cuboid ? dHeight : side), cuboid, !project.b4DType);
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
    WorkspaceServices& workspace = WorkspaceServices::get();
    workspace.setGizmoOperation(ImGuizmo::TRANSLATE);
    if (m_facade->isSelected2DShape())
        return;
    const glm::vec3 size = stockMeshSize();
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
    const glm::vec3 size = stockMeshSize();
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
    WorkspaceServices::get().rebindGizmo();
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
