#include "schemes/core/Relief3DStrategy.h"

#include "model/Contour3DPath.h"
#include "model/Relief3DPath.h"
#include "model/ToolType.h"
#include "project/ProjectManager.h"
#include "schemes/core/ISchemeContext.h"
#include "schemes/core/SchemeOperationBuilding.h"
#include "schemes/core/SchemeStepConfig.h"

#include <QDebug>

#include <cmath>
#include <memory>

namespace {

// Allowances a pass leaves for the next one: less on metal, where a thick
// layer would load the finishing cutter too much.
constexpr double kReliefMetalAllowance = 0.1;
constexpr double kReliefAllowance = 0.4;
// The step-over of the finishing passes before the last on metal.
constexpr double kMetalPreFinishStepOver = 0.3;
// A cut that ends this close to the stock's bottom counts as cutting
// through.
constexpr double kReliefThroughTolerance = 0.1;

struct ReliefConversionInputs
{
    double stockHeight = 0.0;
    double cutDepth = 0.0;
    bool metal = false;              // for the allowances: any metal duty
    std::optional<double> lastLayer; // where the tabs hold the part
};

// Copies of every tool of the item, in order.
SchemeTools reliefItemTools(const BaseSchemeItemInfo& item)
{
    SchemeTools tools;
    for (const Tool& tool : item.lstTools)
        tools.push_back(std::make_unique<Tool>(tool));
    return tools;
}

// The size the step-over percentage refers to for the cutter's kind.
double stepOverReference(const Tool& tool)
{
    if (isToolType(tool.getToolType(), ToolType::Engraving))
        return tool.getTipDiameter();
    if (isToolType(tool.getToolType(), ToolType::TaperedBallNose))
        return tool.getCornerRadius();
    return tool.getDiameter();
}

void setPreFinishStepOver(Tool& tool)
{
    tool.setStepOverMM(kMetalPreFinishStepOver);
    const double reference = stepOverReference(tool);
    if (reference > 0.0)
        tool.setStepOver(kMetalPreFinishStepOver * 100.0 / reference);
}

// When the contours cut the part free, the relief passes stop at the tabs'
// top so that the tabs keep the part in place.
void keepAboveTabs(Paths& path, const ReliefConversionInputs& inputs)
{
    if (!inputs.lastLayer)
        return;
    Depth depth = *path.getDepth();
    depth.setEnableLastLayer(true);
    depth.setFinishStepDown(*inputs.lastLayer);
    path.setDepth(depth);
}

std::unique_ptr<Relief3DPath> reliefOperation(const BaseSchemeItemInfo& item, SchemeTools tools,
                                              const char* name, int number, bool finishing,
                                              double allowance,
                                              const ReliefConversionInputs& inputs)
{
    auto path =
        makeSchemeOperation<Relief3DPath>(PathType::Relief3D, "Relief3DPath.json", std::move(tools),
                                          schemeText(name) + QString::number(number), item);
    path->setListFinishing({finishing});
    path->setMachiningAllowance({allowance});
    path->setLstSideAllowance({allowance});
    keepAboveTabs(*path, inputs);
    return path;
}

SchemeStepConfig reliefPage(PathType kind, bool finishing)
{
    SchemeStepConfig config;
    config.schemeType = SchemeType::Relief3D;
    config.pathType = kind;
    config.finishing = finishing;
    return config;
}

void addReliefPages(ISchemeContext& context, const std::vector<std::string>& ids, int count)
{
    for (SchemeStepConfig config :
         {reliefPage(PathType::Relief3D, false), reliefPage(PathType::Relief3D, true),
          reliefPage(PathType::Contour3D, true)}) {
        config.initialMeshIds = ids;
        config.initialObjectCount = count;
        context.addSchemePage(config);
    }
}

} // namespace

void Relief3DStrategy::onSelectScheme(ISchemeContext* context, QList<QString> files)
{
    if (!startThreeAxisScheme(context, files))
        return;
    std::vector<std::string> ids;
    int count = 0;
    context->autoSelectModels(ids, count);
    addReliefPages(*context, ids, count);
}

void Relief3DStrategy::initSchemeUI(ISchemeContext* context)
{
    if (context)
        addReliefPages(*context, {}, 0);
}

std::optional<double> Relief3DStrategy::tabsLastLayer(double stockHeight, double cutDepth,
                                                      bool contours)
{
    const bool reachesBottom =
        std::abs(stockHeight - cutDepth) <= kReliefThroughTolerance || cutDepth > stockHeight;
    if (!contours || !reachesBottom)
        return std::nullopt;
    return stockHeight - calculateSupportTab(true).getTabsHeight();
}

QList<Paths*> Relief3DStrategy::convertSchemeToPaths(ISchemeContext*)
{
    clearSchemePathOrigins();
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const SchemeInfo3DRelief& scheme = project.SchemeInfo3DRelief;

    ReliefConversionInputs inputs;
    inputs.stockHeight = project.stStockInfo.height;
    inputs.cutDepth = project.stModelInfo.requiredCutDepth;
    inputs.metal = project.stStockInfo.material.metalDuty != 0;
    qDebug() << "relief stock height" << inputs.stockHeight << "required cut depth"
             << inputs.cutDepth;
    inputs.lastLayer =
        tabsLastLayer(inputs.stockHeight, inputs.cutDepth, !scheme.lstContourScheme.isEmpty());
    const double allowance = inputs.metal ? kReliefMetalAllowance : kReliefAllowance;

    OwnedPaths owned;
    for (int i = 0; i < scheme.lstRoughScheme.size(); ++i) {
        const BaseSchemeItemInfo& item = scheme.lstRoughScheme[i];
        owned.push_back(reliefOperation(item, reliefItemTools(item),
                                        QT_TRANSLATE_NOOP("QObject", "3D Relief Roughing-"), i + 1,
                                        false, allowance, inputs));
    }

    const int fineCount = scheme.lstFineScheme.size();
    for (int j = 0; j < fineCount; ++j) {
        const BaseSchemeItemInfo& item = scheme.lstFineScheme[j];
        // Every finishing pass but the last leaves a layer for the next.
        const bool beforeLast = fineCount >= 2 && j < fineCount - 1;
        SchemeTools tools = reliefItemTools(item);
        if (beforeLast && inputs.metal)
            for (std::unique_ptr<Tool>& tool : tools)
                setPreFinishStepOver(*tool);
        owned.push_back(reliefOperation(item, std::move(tools),
                                        QT_TRANSLATE_NOOP("QObject", "3D Relief Finishing-"), j + 1,
                                        true, beforeLast ? allowance : 0.0, inputs));
    }

    for (int k = 0; k < scheme.lstContourScheme.size(); ++k) {
        const BaseSchemeItemInfo& item = scheme.lstContourScheme[k];
        auto contour = makeSchemeOperation<Contour3DPath>(
            PathType::Contour3D, "Contour3DPath.json", reliefItemTools(item),
            schemeText(QT_TRANSLATE_NOOP("QObject", "3D Contour-")) + QString::number(k + 1), item);
        contour->setContourPosition(ContourPosition(0));
        contour->outerContourOnly = true;
        contour->innerContourOnly = false;
        // The contours free the part, so they always hold it by tabs.
        contour->setTab(calculateSupportTab(true));
        owned.push_back(std::move(contour));
    }

    return releaseNumberedSchemePaths(owned);
}
