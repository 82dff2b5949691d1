/*
 * Builds the wizard pages from a project record and passes the steps of a toolpath run on to the
 * generation object. A run has to begin with prepareToolpathGeneration, which stores the scene
 * port that convertSchemeToPaths later reads. Activation and commit are given their port by the
 * caller instead. Each of these steps reports failure by returning false, and a refusal by the
 * generation also leaves its text in contextRefusal. The generation may be null, and every use of
 * it is guarded for that.
 */
#include "pcb/workflow/wizard/PCBStrategy.h"

#include "library/MaterialDataCtrl.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/toolpath/PCBToolpathGeneration.h"
#include "pcb/workflow/alignment/PCBAlignmentWidget.h"
#include "pcb/workflow/strategy/PCBStrategyWidget.h"
#include "pcb/workflow/wizard/PCBDefaultStock.h"
#include "pcb/workflow/wizard/PCBLayerMappingPanel.h"
#include "project/ProjectDefaultConfigManager.h"
#include "project/ProjectInfo.h"
#include "schemes/core/ISchemeContext.h"
#include "schemes/core/SchemeScenePort.h"

#include <QDebug>
#include <QFileInfo>

PCBStrategy::PCBStrategy(ProjectRecord project)
    : PCBStrategy(std::move(project), std::make_unique<PCBToolpathGeneration>())
{
}

PCBStrategy::PCBStrategy(ProjectRecord project, std::unique_ptr<PCBToolpathGeneration> generation)
    : SchemeStrategy(SchemeType::PCB), project(std::move(project)),
      generation(std::move(generation))
{
}

// Defined here because the header only forward-declares PCBToolpathGeneration, and unique_ptr
// needs the complete type to delete it.
PCBStrategy::~PCBStrategy() = default;

void PCBStrategy::addPCBWizardPages(ISchemeContext* context, const ProjectRecord& record)
{
    if (!context)
        return;
    const SchemeInfoPCB& pcb = record.info().SchemeInfoPCB;
    const std::shared_ptr<SchemeScenePort> scene = context->pageScene();
    auto* mapping = new PCBLayerMappingPanel;
    mapping->setSources(pcb.sources);
    context->addSchemeWidget(mapping, false);

    // Two separate loops keep the pages grouped by kind: after the mapping page come Top and
    // Bottom alignment, then Top and Bottom strategy, then drill. One merged loop would interleave
    // them.
    for (const PCBExecutionSide side : {PCBExecutionSide::Top, PCBExecutionSide::Bottom}) {
        auto* alignment = new PCBAlignmentWidget;
        alignment->setContext(pcb.boardMode, side, false);
        alignment->setRegistrationPinState(pcb.registrationPins);
        context->addSchemeWidget(alignment, false);
    }
    for (const PCBExecutionSide side : {PCBExecutionSide::Top, PCBExecutionSide::Bottom}) {
        auto* strategy = new PCBStrategyWidget(record, scene);
        strategy->setContext(pcb.boardMode, side);
        context->addSchemeWidget(strategy, false);
    }
    // A board milled from the Top only is drilled from the Top; every
    // other board is drilled from the Bottom.
    auto* drill = new PCBStrategyWidget(record, scene);
    drill->setDrillPage(true);
    drill->setContext(pcb.boardMode, pcb.boardMode == PCBBoardMode::SingleTop
                                         ? PCBExecutionSide::Top
                                         : PCBExecutionSide::Bottom);
    context->addSchemeWidget(drill, false);
}

void PCBStrategy::initSchemeUI(ISchemeContext* context)
{
    addPCBWizardPages(context, project);
}

void PCBStrategy::onSelectScheme(ISchemeContext* context, QList<QString> files)
{
    // A reference into the member record, so the flags and the default stock set below are in
    // place before the pages are built from that record.
    ProjectInfo& info = project.info();
    info.b4DType = false;
    info.bCurSchemeWidget = true;
    // Saved PCB defaults already gave the stock its material and size.
    const QString defaults =
        ProjectDefaultConfigManager::getInstance()->configFilePath(SchemeType::PCB);
    // An empty path and a path with no file both count as having no saved defaults. If no default
    // stock can be applied either, that is only logged and the setup goes on.
    if (defaults.isEmpty() || !QFileInfo::exists(defaults)) {
        if (!applyDefaultPcbStock(info, *MaterialDataCtrl::getInstance()))
            qWarning() << "Initial PCB stock size is not available in the material "
                          "library";
    }
    // Without a context the project's flags and stock have still been set; only the import and the
    // pages are left out.
    if (!context)
        return;
    context->editCoordinate(true, false, OriginPoint(0));
    context->importModelFiles(files);
    // Comes after the import, so the pages read the board's sources, mode and pins as they stand
    // once the files are in.
    addPCBWizardPages(context, project);
}

QList<Paths*> PCBStrategy::convertSchemeToPaths(ISchemeContext*)
{
    // Before any run has been prepared runScene is null, and the generation is then handed a null
    // scene.
    return generation
               ? generation->createPaths(runScene ? runScene->currentScene() : nullptr, nullptr)
               : QList<Paths*>();
}

// A missing context or generation returns before the execution view is touched. Once the view has
// been prepared, a refusal puts it back here before returning false.
bool PCBStrategy::prepareToolpathGeneration(ISchemeContext* context, SchemeScenePort* scene)
{
    if (!context || !generation)
        return false;
    // Not owned: the port must outlive the run, and the pointer stays set even when the
    // preparation below fails.
    runScene = scene;
    context->prepareSchemeExecutionViewForToolpathGeneration();
    QString error;
    if (!generation->prepare(scene, &error)) {
        contextRefusal = error;
        qWarning().noquote() << "PCB toolpath preparation failed:" << error;
        context->restoreSchemeExecutionViewAfterToolpathGenerationFailure();
        return false;
    }
    return true;
}

// Unlike the preparation step, a refusal here or in the commit leaves the view as it is; putting
// it back is the work of restoreToolpathGenerationContext.
bool PCBStrategy::activateToolpathGenerationContext(Paths* path, SchemeScenePort* scene)
{
    if (!generation)
        return false;
    QString error;
    if (!generation->activateForPath(path, scene, &error)) {
        contextRefusal = error;
        qWarning().noquote() << "PCB toolpath coordinate activation failed:" << error;
        return false;
    }
    return true;
}

bool PCBStrategy::commitToolpathGeneration(QList<Paths*>& paths, SchemeScenePort* scene)
{
    if (!generation)
        return false;
    QString error;
    if (!generation->commitPaths(paths, scene, &error)) {
        contextRefusal = error;
        qWarning().noquote() << "PCB toolpath coordinate commit failed:" << error;
        return false;
    }
    return true;
}

void PCBStrategy::restoreToolpathGenerationContext(ISchemeContext* context, SchemeScenePort* scene)
{
    // The two guards are independent, so a missing generation does not stop the view from being
    // restored, nor a missing context the coordinate.
    if (generation)
        generation->restoreBeforeGenerationCoordinate(scene);
    if (context)
        context->restoreSchemeExecutionViewAfterToolpathGenerationFailure();
}

bool PCBStrategy::findToolpathFailureOrigin(const Paths* path, PCBExecutionSide& side,
                                            PCBLayerType& layer) const
{
    // With no generation this is false, and side and layer keep the caller's values.
    return generation && generation->failureOrigin(path, side, layer);
}
