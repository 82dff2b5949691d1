#include "ui/design/StockProposal.h"

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/design/ModelStockFit.h"
#include "workspace/Interaction.h"
#include "workspace/ModelRadialReach.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>

namespace StockProposal {

namespace {

// Sizes within this of the part's already hold it (the fit check's own
// allowance).
constexpr double kAllowed = 0.01;

// The size that holds `needed`: the stock's own where it does, else the
// part's in whole millimetres up.
double holding(double own, double needed)
{
    return own + kAllowed >= needed ? own : std::ceil(needed - kAllowed);
}

// How far the part must move along one axis to lie within the stock.
float into(float partLow, float partHigh, float stockLow, float stockHigh)
{
    if (partLow < stockLow)
        return stockLow - partLow;
    if (partHigh > stockHigh)
        return stockHigh - partHigh;
    return 0.0f;
}

// Whether `mesh` is `root` or lies under it.
bool within(const Mesh* mesh, const Mesh* root)
{
    for (; mesh; mesh = mesh->parent)
        if (mesh == root)
            return true;
    return false;
}

// What moves into the stock: every 3D model (they keep their places to
// each other), and each drawing or picture of the work system that holds
// one of `ids`, as a whole.
std::vector<Mesh*> placedRoots(Scene& scene, const std::vector<std::string>& ids)
{
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    std::vector<Mesh*> roots;
    const auto add = [&roots](Mesh* mesh) {
        if (mesh && std::find(roots.begin(), roots.end(), mesh) == roots.end())
            roots.push_back(mesh);
    };
    for (const Graphics* model : project.lst3DModels)
        for (const std::string& id :
             model ? model->getMeshesUuidList() : std::vector<std::string>())
            add(scene.getMeshById(id));
    const Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    for (const Graphics* layer : system ? system->getGraphics() : QList<Graphics*>())
        for (const std::string& rootId : layer->getMeshesUuidList()) {
            Mesh* root = scene.getMeshById(rootId);
            for (const std::string& id : ids)
                if (root && within(scene.getMeshById(id), root))
                    add(root);
        }
    return roots;
}

// `mesh` and its parents, each where its own parent now stands.
void syncFromTop(Mesh& mesh)
{
    std::vector<Mesh*> chain;
    for (Mesh* up = &mesh; up; up = up->parent)
        chain.push_back(up);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->syncTransform();
    mesh.markBoundsDirty();
}

void moveIntoStock(Interaction& facade, const std::vector<std::string>& ids, const glm::vec3& shift)
{
    Scene* scene = facade.getScene();
    const AxisNodeMesh* system =
        scene ? scene->getCoordinateById(scene->currentCoordinateId) : nullptr;
    if (!scene || !system)
        return;
    const glm::vec3 world = glm::mat3(system->worldMatrix) * shift;
    const glm::mat4 move = glm::translate(glm::mat4(1.0f), world);
    for (Mesh* mesh : placedRoots(*scene, ids)) {
        mesh->syncTransform();
        mesh->setTransform(move * mesh->worldMatrix, true);
    }
}

} // namespace

std::optional<Stock> blockHolding(const glm::AABB& part, const Stock& current)
{
    if (part.isEmpty())
        return std::nullopt;
    const glm::vec3 size = part.max - part.min;
    Stock out = current;
    out.shape = Square;
    out.length = holding(current.length, size.x);
    out.width = holding(current.width, size.y);
    out.height = holding(current.height, size.z);
    if (out.length == current.length && out.width == current.width &&
        out.height == current.height && current.shape != RoundBar)
        return std::nullopt;
    return out;
}

std::optional<Stock> barHolding(double reach, const glm::AABB& part, const Stock& current)
{
    if (!(reach >= 0.0) || part.isEmpty())
        return std::nullopt;
    Stock out = current;
    out.length = holding(current.length, part.max.x - part.min.x);
    if (current.shape == RoundBar) {
        out.diameter = holding(current.diameter, 2.0 * reach);
    } else {
        // A square bar holds its part within its section's half width.
        const double side = std::min(current.width, current.height);
        out.width = out.height = holding(side, 2.0 * reach);
    }
    if (out.length == current.length && out.diameter == current.diameter &&
        out.width == current.width && out.height == current.height)
        return std::nullopt;
    return out;
}

Stock projectStock()
{
    const StockInfo& info = ProjectManager::getInstance().getProjectInfo().stStockInfo;
    Stock stock;
    stock.length = info.length;
    stock.width = info.width;
    stock.height = info.height;
    stock.diameter = info.diameter;
    stock.shape = info.StockShape;
    return stock;
}

std::optional<Stock> holdingModels(Interaction& facade, const std::vector<std::string>& ids)
{
    const glm::AABB models = facade.getModelsAABBInCoord(ids);
    if (models.isEmpty())
        return std::nullopt;
    const Stock current = projectStock();
    if (!ProjectManager::getInstance().getProjectInfo().b4DType)
        return blockHolding(models, current).value_or(current);
    double reach = modelsRadialReach(facade.getScene(), ids);
    if (current.shape != RoundBar)
        reach = std::max({std::fabs(models.min.y), std::fabs(models.max.y), std::fabs(models.min.z),
                          std::fabs(models.max.z)});
    return barHolding(reach, models, current).value_or(current);
}

std::optional<Stock> barLengthHolding(Interaction& facade, const std::vector<std::string>& ids)
{
    if (!ProjectManager::getInstance().getProjectInfo().b4DType)
        return std::nullopt;
    const glm::AABB models = facade.getModelsAABBInCoord(ids);
    const glm::AABB bar = facade.getStockAABBInCoord();
    if (models.isEmpty() || bar.isEmpty() ||
        (models.min.x >= bar.min.x - kAllowed && models.max.x <= bar.max.x + kAllowed))
        return std::nullopt;
    Stock out = projectStock();
    out.length = holding(out.length, models.max.x - models.min.x);
    return out;
}

bool sameSizes(const Stock& a, const Stock& b)
{
    return a.shape == b.shape && a.length == b.length && a.width == b.width &&
           a.height == b.height && a.diameter == b.diameter;
}

QString describe(const Stock& stock)
{
    const auto mm = [](double value) { return QString::number(value, 'f', 0); };
    if (ProjectManager::getInstance().getProjectInfo().b4DType)
        return stock.shape == RoundBar
                   ? CutterPathDesignArea::tr("a bar %1 mm across and %2 mm long")
                         .arg(mm(stock.diameter), mm(stock.length))
                   : CutterPathDesignArea::tr("a bar %1 x %2 mm across and %3 mm long")
                         .arg(mm(stock.width), mm(stock.height), mm(stock.length));
    return CutterPathDesignArea::tr("a stock of %1 x %2 x %3 mm")
        .arg(mm(stock.length), mm(stock.width), mm(stock.height));
}

bool take(Interaction& facade, const std::vector<std::string>& ids, const Stock& stock,
          const std::function<void(const Stock&)>& setStock)
{
    // The job's parts as they lie, and the work system they lie in: the
    // resize moves the system, and puts back at the stock's centre a part
    // that stood centred on it, which would move one part of a job (a
    // picture) apart from the others (its drawing). The parts move as one
    // instead: with the work system, then by one shift into the stock.
    Scene* scene = facade.getScene();
    const AxisNodeMesh* system =
        scene ? scene->getCoordinateById(scene->currentCoordinateId) : nullptr;
    std::vector<std::pair<Mesh*, glm::mat4>> before;
    glm::mat4 systemBefore(1.0f);
    if (scene && system) {
        systemBefore = system->worldMatrix;
        for (Mesh* root : placedRoots(*scene, ids)) {
            syncFromTop(*root);
            before.emplace_back(root, root->worldMatrix);
        }
    }
    if (!sameSizes(stock, projectStock()))
        setStock(stock);
    // The resize moved the work system, and what hangs under it with it:
    // each root is measured and moved where its parents now stand.
    if (scene)
        for (Mesh* root : placedRoots(*scene, ids))
            syncFromTop(*root);
    if (scene && system && system == scene->getCoordinateById(scene->currentCoordinateId)) {
        const glm::mat4 carried = system->worldMatrix * glm::inverse(systemBefore);
        for (const auto& [root, world] : before) {
            root->setTransform(carried * world, true);
            syncFromTop(*root);
        }
    }
    const glm::AABB models = facade.getModelsAABBInCoord(ids);
    const glm::AABB block = facade.getStockAABBInCoord();
    if (!models.isEmpty() && !block.isEmpty()) {
        glm::vec3 shift(into(models.min.x, models.max.x, block.min.x, block.max.x), 0.0f, 0.0f);
        if (!ProjectManager::getInstance().getProjectInfo().b4DType) {
            shift.y = into(models.min.y, models.max.y, block.min.y, block.max.y);
            shift.z = into(models.min.z, models.max.z, block.min.z, block.max.z);
        }
        if (shift != glm::vec3(0.0f))
            moveIntoStock(facade, ids, shift);
    }
    return ModelStockFit::outsideProjectStock(facade, ids).isEmpty();
}

} // namespace StockProposal
