#include "ui/design/NewProjectStock.h"

#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "workspace/Interaction.h"
#include "workspace/ModelRadialReach.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

StockProposal::Stock NewProjectStock::freshStock(bool fourAxis, StockShapeType shape)
{
    StockProposal::Stock stock;
    stock.length = 100.0;
    if (fourAxis) {
        stock.width = stock.height = stock.diameter = 35.0;
        stock.shape = shape;
    } else {
        stock.width = 100.0;
        stock.height = 20.0;
        stock.shape = Square;
    }
    return stock;
}

void NewProjectStock::started(const StockProposal::Stock& fresh)
{
    m_fresh = fresh;
    m_remembered = StockProposal::projectStock();
}

void NewProjectStock::partsAdded(Interaction& facade, const QList<Graphics*>& added,
                                 const std::function<void(const StockProposal::Stock&)>& setStock)
{
    if (!m_fresh || added.isEmpty())
        return;
    StockProposal::Stock fresh = *m_fresh;
    m_fresh.reset();
    ProjectManager& projects = ProjectManager::getInstance();
    const ProjectInfo& project = projects.getProjectInfo();
    // A part scaled to the stock on import was made for this stock; a
    // stock the user chose in this project stays his.
    if (!projects.getIsNewProject() || project.stModelAutoProcess.bAutoScale ||
        !StockProposal::sameSizes(StockProposal::projectStock(), m_remembered))
        return;
    // A bar keeps the kind its memory gave.
    fresh.shape = project.b4DType ? m_remembered.shape : Square;
    if (StockProposal::sameSizes(fresh, m_remembered))
        return;
    std::vector<std::string> ids;
    for (const Graphics* layer : project.lst3DModels)
        if (layer)
            for (const std::string& id : layer->getMeshesUuidList())
                ids.push_back(id);
    const glm::AABB part = facade.getModelsAABBInCoord(ids);
    if (part.isEmpty())
        return;
    std::optional<StockProposal::Stock> holding;
    if (project.b4DType) {
        double reach = modelsRadialReach(facade.getScene(), ids);
        if (fresh.shape != RoundBar)
            reach = std::max({std::fabs(part.min.y), std::fabs(part.max.y), std::fabs(part.min.z),
                              std::fabs(part.max.z)});
        holding = StockProposal::barHolding(reach, part, fresh);
    } else {
        holding = StockProposal::blockHolding(part, fresh);
    }
    StockProposal::take(facade, ids, holding.value_or(fresh), setStock);
    // Placed on the new stock as the import placed it on the remembered
    // one: at its centre, unless the user turned that off.
    const ModelAutoProcess& options = project.stModelAutoProcess;
    if (options.bAutoAlign || !options.bAutoRotate)
        for (Graphics* layer : added)
            facade.quickAlignGraphicsToStockCenter(layer);
}
