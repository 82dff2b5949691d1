#include "ui/schemes/Relief4DStrategy.h"

#include "model/CutterChoice.h"
#include "model/RotaryFinishingStep.h"
#include "model/RotationReliefPath.h"
#include "project/ProjectManager.h"
#include "project/RotaryPlacement.h"
#include "schemes/core/ISchemeContext.h"
#include "schemes/core/SchemeOperationBuilding.h"
#include "simulation/JobVerdict.h"
#include "ui/schemes/Relief4DSchemeWgt.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kRotaryReliefOrigin = 11;
// The roughing pass leaves this on the floors (less on metal) and always
// this on the walls.
constexpr double kRotaryMetalAllowance = 0.1;
constexpr double kRotaryAllowance = 0.4;
constexpr double kRoughSideAllowance = 0.1;
// Relief directions of the rotary carving: the last finishing pass runs
// across the passes before it.
constexpr int32_t kAlongDirection = 0;
constexpr int32_t kAcrossDirection = 1;

struct RotaryInputs
{
    bool tailstock = false;
    bool squareStock = false;
    float stockRadius = 0.0f;
};

static_assert(rotaryfinishing::kScallop <= verdict::kTolerance / 2.0,
              "the finishing scallop leaves the job's verdict half its tolerance");

// The finishing cutter with its step brought within the road's scallop:
// rings along the axis, lines round it on the part's outside.
Tool finishingCutter(const Tool& chosen, bool aroundAxis, double partRadius)
{
    Tool tool(chosen);
    const double percent =
        rotaryfinishing::stepOverPercent(tool, aroundAxis, partRadius, rotaryfinishing::kScallop);
    if (percent < tool.getStepOver()) {
        tool.setStepOver(percent);
        tool.setStepOverMM(tool.getDiameter() * percent / 100.0);
    }
    return tool;
}

// A rotary carving with a copy of the cutter, working on the objects.
std::unique_ptr<RotationReliefPath> rotaryOperation(const Tool& tool, int number,
                                                    const BaseSchemeItemInfo& objects,
                                                    const RotaryInputs& inputs)
{
    SchemeTools tools;
    tools.push_back(std::make_unique<Tool>(tool));
    auto path = makeSchemeOperation<RotationReliefPath>(
        PathType::RotationRelief, "RotationReliefPath.json", std::move(tools),
        schemeText(QT_TRANSLATE_NOOP("QObject", "Rotary Carving-")) + QString::number(number),
        objects);
    path->setHaveTailTop(inputs.tailstock);
    path->setIsSquareStockShape(inputs.squareStock);
    // Round the stock's axis as an operation added by hand: its rapids
    // clear the bar by 3 mm, not at its surface.
    placeAroundRotaryAxis(*path, inputs.stockRadius);
    return path;
}

// The scheme's objects, then the supports not among them yet.
std::vector<std::string> withSupports(std::vector<std::string> objects,
                                      const std::vector<std::string>& supports)
{
    for (const std::string& id : supports)
        if (std::find(objects.begin(), objects.end(), id) == objects.end())
            objects.push_back(id);
    return objects;
}

} // namespace

void Relief4DStrategy::onSelectScheme(ISchemeContext* context, QList<QString> files)
{
    initSchemeUI(context);
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    project.b4DType = true;
    project.bCurSchemeWidget = true;
    if (!context)
        return;
    context->editCoordinate(true, true, OriginPoint(kRotaryReliefOrigin));
    context->importModelFiles(files);
    // The page takes the selection from the project; the ids are not
    // needed here.
    std::vector<std::string> ids;
    int count = 0;
    context->autoSelectModels(ids, count);
}

void Relief4DStrategy::initSchemeUI(ISchemeContext* context)
{
    if (!context)
        return;
    context->addSchemeWidget(new Relief4DSchemeWgt(), true);
}

QList<Paths*> Relief4DStrategy::convertSchemeToPaths(ISchemeContext* context)
{
    clearSchemePathOrigins();
    ProjectManager& projects = ProjectManager::getInstance();
    const ProjectInfo& project = projects.getProjectInfo();
    const SchemeInfo4DRelief& scheme = project.SchemeInfo4DRelief;

    RotaryInputs inputs;
    inputs.tailstock = scheme.bEnableTailstock;
    inputs.squareStock = projects.getPrjWorkblankInfo().StockShape == Square;
    inputs.stockRadius = rotaryStockRadius(project.stStockInfo);
    const bool metal = project.stStockInfo.material.metalDuty != 0;
    // The finishing passes work on the scheme's objects as chosen, the
    // roughing ones on the rotary supports too.
    BaseSchemeItemInfo fineObjects;
    fineObjects.lstSelectMashID = scheme.lstSelectMashID;
    fineObjects.nSelectObjCount = scheme.nSelectObjCount;

    OwnedPaths owned;
    if (!scheme.lstRoughTools.isEmpty()) {
        BaseSchemeItemInfo roughObjects;
        roughObjects.lstSelectMashID =
            withSupports(scheme.lstSelectMashID, context ? context->get4DReliefSupportMeshes()
                                                         : std::vector<std::string>());
        // The supports are worked round, not picked: the operation counts
        // the parts the user chose, as its card shows them.
        roughObjects.nSelectObjCount = scheme.nSelectObjCount;
        for (int i = 0; i < scheme.lstRoughTools.size(); ++i) {
            // A row left at "None" (no cutter qualified or was chosen) is no
            // stage: it would be machined with a made-up flat end.
            if (!isChosenCutter(&scheme.lstRoughTools[i]))
                continue;
            auto path = rotaryOperation(scheme.lstRoughTools[i], i + 1, roughObjects, inputs);
            path->setListFinishing({false});
            path->setMachiningAllowance({metal ? kRotaryMetalAllowance : kRotaryAllowance});
            path->setLstSideAllowance({kRoughSideAllowance});
            owned.push_back(std::move(path));
        }
    }

    const int roughCount = scheme.lstRoughTools.size();
    const int fineCount = scheme.lstFineTools.size();
    int lastFine = fineCount - 1;
    while (lastFine >= 0 && !isChosenCutter(&scheme.lstFineTools[lastFine]))
        --lastFine;
    // The lines along the axis stand a step apart round the part's widest
    // outside (the model's box about the axis; the bar's radius before it
    // is measured).
    const ModelInfo& model = project.stModelInfo;
    const double widest = std::max(model.modelWidth, model.modelHeight) / 2.0;
    const double partRadius = widest > 0.0 ? widest : double(inputs.stockRadius);
    for (int j = 0; j < fineCount; ++j) {
        if (!isChosenCutter(&scheme.lstFineTools[j]))
            continue;
        const Tool cutter = finishingCutter(scheme.lstFineTools[j], j == lastFine, partRadius);
        auto path = rotaryOperation(cutter, roughCount + j + 1, fineObjects, inputs);
        path->setListFinishing({true});
        path->setMachiningAllowance({0.0});
        path->setLstSideAllowance({0.0});
        path->setDirection(j == lastFine ? kAcrossDirection : kAlongDirection);
        owned.push_back(std::move(path));
    }
    return releaseNumberedSchemePaths(owned);
}
