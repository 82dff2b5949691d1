#include "ui/design/SchemeGenerationRun.h"

#include "model/OperationVerdict.h"

#include "model/Contour3DPath.h"
#include "model/CutterChoice.h"
#include "model/Graphics.h"
#include "model/Relief3DPath.h"
#include "model/ReliefBasePath.h"
#include "model/RotarySupportLayer.h"
#include "model/RotationReliefPath.h"
#include "pcb/workflow/PCBWorkflowController.h"
#include "pcb/workflow/wizard/PCBStrategy.h"
#include "project/ProjectDefaultConfigManager.h"
#include "project/ProjectManager.h"
#include "project/ProjectRecord.h"
#include "project/ScopedAutoSavePause.h"
#include "recommend/ui/ColletRemedy.h"
#include "recommend/ui/ToolRecommendationSession.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "schemes/core/CNC3DStrategy.h"
#include "schemes/core/Relief3DStrategy.h"
#include "schemes/core/SchemePathOrigin.h"
#include "schemes/core/SchemeStepConfig.h"
#include "schemes/core/SchemeStrategy.h"
#include "schemes/core/ToolpathGenerationTransaction.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/gcode/ProgramCuts.h"
#include "ui/design/CNC3DPageSet.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/design/DrillMillingContours.h"
#include "ui/design/HoleContourReach.h"
#include "ui/design/MeasuredDepthLimit.h"
#include "ui/design/ModelStockFit.h"
#include "ui/design/OperationWarnings.h"
#include "ui/design/ReliefLeftStanding.h"
#include "ui/design/SchemeGenerationPasses.h"
#include "ui/design/SchemePageRules.h"
#include "ui/design/SchemeToolpathTexts.h"
#include "ui/design/StockProposal.h"
#include "ui/objects/ProjectBasicInfoWidget.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/checks/CutterReach.h"
#include "ui/operations/checks/ThroughCutTip.h"
#include "ui/schemes/Relief4DSchemeWgt.h"
#include "ui/schemes/SchemeStepTexts.h"
#include "ui/schemes/SchemeStepWidget.h"
#include "ui/schemes/SchemeStrategyFactory.h"
#include "ui/schemes/base/SchemeContourPreviewScene.h"
#include "ui/schemes/cards/BasePathItemWgt.h"
#include "ui/schemes/cards/PathControlHeaderWgt.h"
#include "widgets/MyMessageBox.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"
#include "workspace/ModelRadialReach.h"
#include "workspace/ReliefCutDepth.h"
#include "workspace/StaleCards.h"
#include "workspace/ToolpathDepths.h"
#include "workspace/ToolpathGeneration.h"
#include "workspace/WorkspaceView.h"

#include <QApplication>
#include <QDebug>
#include <QProgressDialog>
#include <QPushButton>
#include <QStackedWidget>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

namespace {

// Where the card an operation left at "None" stands, as the user finds it:
// " It is card 2 of the Finishing page." Empty where it cannot be told.
QString emptyCardWhere(const SchemeStrategy& strategy, const Paths& path)
{
    SchemePathOrigin origin;
    if (!strategy.findSchemePathOrigin(&path, origin) || origin.itemIndex < 0)
        return QString();
    const QString page = origin.finishing ? CutterPathDesignArea::tr("Finishing")
                                          : schemePathTypeDisplayName(origin.pathType);
    return QLatin1Char(' ') + CutterPathDesignArea::tr("It is card %1 of the %2 page: choose its "
                                                       "cutter there, or delete the card.")
                                  .arg(origin.itemIndex + 1)
                                  .arg(page);
}

// The card a failed operation came from, as its page shows it: "card
// \"3D Drill-1\" of the Create Holes page". An operation a card makes of
// another kind (a hole milled as a contour) is named by that card, not by
// the kind it became. The kind where no card can be told.
QString failedCardLabel(const SchemeStrategy& strategy, const Paths& path)
{
    SchemePathOrigin origin;
    if (!strategy.findSchemePathOrigin(&path, origin) || origin.itemIndex < 0)
        return schemePathTypeDisplayName(path.getType());
    SchemeStepConfig page;
    page.schemeType = ProjectManager::getInstance().getProjectInfo().emSchemeType;
    page.pathType = origin.pathType;
    page.finishing = origin.finishing;
    const QString card = schemeCardTitlePrefix(page) + QString::number(origin.itemIndex + 1);
    return CutterPathDesignArea::tr("card \"%1\" of the %2 page")
        .arg(card, schemeStepTexts(page).name);
}

constexpr int kSchemeDoneListPage = 2;

// A failed generation's undo takes its meshes and the preview out of the
// scene through the facade (none: the scene stays).
ToolpathGenerationTransaction::SceneCleanup facadeCleanup(Interaction* facade)
{
    if (!facade)
        return {};
    return {[facade](Paths* path) { facade->deletePathMeshesFromPaths(path); },
            [facade] { facade->clearPreviewArea(); }};
}
constexpr double kSchemeNoDepth = -99999.0;
constexpr double kSchemeDepthsDiffer = 123456789.0;
// The generators' answer when nothing was chosen to work on.
constexpr int kSchemeNothingChosen = -6;
// A chosen cutter's flute does not reach the operation's depth (no code
// of a generator's).
constexpr int kSchemeCutterShort = -100;

// The add button's text of the scheme page on screen; empty on the set-up
// page.
QString shownPageAddButton(QStackedWidget* pages)
{
    const auto* step = pages ? qobject_cast<SchemeStepWidget*>(pages->currentWidget()) : nullptr;
    const auto* add =
        step ? step->findChild<QPushButton*>(QStringLiteral("btnTxtAddPath")) : nullptr;
    return add ? add->text() : QString();
}

bool listedIn(const std::vector<std::string>& ids, const std::string& id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Next moves to the following page; the board wizard names its own next
// page and stays where it names none.
void advanceSchemePage(QStackedWidget* pages, const PCBWorkflowController& wizard, bool pcb)
{
    const int index = pages->currentIndex();
    if (!pcb) {
        pages->setCurrentIndex(index + 1);
        return;
    }
    const int next = wizard.nextPageIndex(index);
    if (next >= 0)
        pages->setCurrentIndex(next);
}

// The text of a thrown error as the run's failure; the general failure text
// when it has none.
QString failureText(const std::exception& error)
{
    const QString text = QString::fromUtf8(error.what()).trimmed();
    return text.isEmpty() ? CutterPathDesignArea::tr("Generate Toolpath Failed!") : text;
}

// A failure box with the strategy's own reason under it, where it gave one.
QString withRefusal(const QString& message, const SchemeStrategy& strategy)
{
    const QString why = strategy.toolpathContextRefusal();
    return why.isEmpty() ? message : message + QStringLiteral("\n\n") + why;
}

void showCalculationProgress(QProgressDialog& progress)
{
    progress.setLabelText(CutterPathDesignArea::tr("Calculation Processing..."));
    progress.setRange(0, 100);
    progress.setValue(30);
    progress.show();
    QApplication::processEvents();
}

// Why an item that chose nothing makes no toolpath, in its kind's words: a
// laser image item is engraved from the pictures chosen on its card.
QString nothingChosenText(const Paths& path)
{
    if (path.getType() == PathType::LaserImage)
        return CutterPathDesignArea::tr("No image has been selected!") + QLatin1Char(' ') +
               CutterPathDesignArea::tr(
                   "Choose the pictures to engrave on its card, or delete the card.");
    return CutterPathDesignArea::tr("Please select objects before generating toolpaths.");
}

// The project's models and the rotary supports among them (each entry's
// first mesh with a shape: a support's entry holds its cone below it).
std::vector<std::string> modelsOf(const ProjectInfo& project, Interaction& facade)
{
    std::vector<std::string> ids;
    for (const Graphics* model : project.lst3DModels)
        if (model)
            for (const std::string& id : model->getMeshesUuidList()) {
                ids.push_back(id);
                const std::string shaped = facade.get4DReliefSupportMeshId(id);
                if (!shaped.empty() && shaped != id)
                    ids.push_back(shaped);
            }
    return ids;
}

// The models every operation works on.
// The former operations go only now, with their toolpath, contour and tab
// meshes; the run's operations take their place.
void replaceCoordinateOperations(CutterPathDesignArea& page, Coordinates& system,
                                 const QList<Paths*>& paths)
{
    while (!system.getPath().isEmpty()) {
        Paths* old = system.getPath().first();
        const int before = system.getPath().size();
        page.sltDeleteToolPath(old->getId());
        if (system.getPath().size() == before) {
            QList<Paths*> rest = system.getPath();
            rest.removeOne(old);
            system.setPath(rest);
            delete old;
        }
    }
    system.setPath(paths);
}

// "Name: reason" for each operation of the run that no longer stands on
// what it was made on, now that the run's operations are the system's.
QStringList staleAfterRun(Interaction* facade, const QList<Paths*>& paths)
{
    QStringList lines;
    Scene* scene = facade ? facade->getScene() : nullptr;
    if (!scene)
        return lines;
    for (const Paths* path :
         StaleCards::check(*scene, ProjectManager::getInstance().getProjectInfo()))
        if (paths.contains(const_cast<Paths*>(path)))
            lines << path->getPathName() + QStringLiteral(": ") + path->getStaleReason();
    return lines;
}

// A relief operation of roughing stages alone.
bool roughsOnly(const Paths& path)
{
    const auto* relief = dynamic_cast<const ReliefBasePath*>(&path);
    if (!relief || path.getType() != PathType::Relief3D)
        return false;
    const QList<bool> finishing = relief->getListFinishing();
    return std::none_of(finishing.begin(), finishing.end(), [](bool fine) { return fine; });
}

QString roughingLeftOutText(const Paths& path)
{
    const auto* relief = dynamic_cast<const ReliefBasePath*>(&path);
    const QList<double> allowances = relief ? relief->getMachiningAllowance() : QList<double>();
    const double allowance = allowances.isEmpty() ? 0.0 : allowances.first();
    return CutterPathDesignArea::tr(
               "\"%1\" was left out: the model lies nowhere deeper under the stock's top than "
               "the roughing's allowance (%2 mm), so it had no stock to remove. The finishing "
               "carves the part without it.")
        .arg(path.getPathName())
        .arg(allowance, 0, 'f', 2);
}

} // namespace

void SchemeGenerationRun::next()
{
    ProjectManager& projects = ProjectManager::getInstance();
    ProjectInfo& project = projects.getProjectInfo();
    QStackedWidget* pages = m_in.schemePages;
    const int index = pages->currentIndex();
    const bool pcb = project.emSchemeType == SchemeType::PCB;
    if (pcb && (!m_page.pcbWorkflow()->canAdvance(index) ||
                !m_page.pcbWorkflow()->prepareToAdvance(index)))
        return;
    m_in.markRunning();

    const bool last =
        pcb ? m_page.pcbWorkflow()->isTerminalPage(index) : index == pages->count() - 1;
    if (index == 0) {
        if (setupStep())
            projects.setIsProjectChanged(true);
    } else if (last) {
        if (generateToolpaths())
            projects.setIsProjectChanged(true);
    } else {
        if (!m_in.checkCutters())
            return;
        if (auto* step = qobject_cast<SchemeStepWidget*>(pages->currentWidget())) {
            if (!step->validateSchemeItems(&m_page))
                return;
            if (project.emSchemeType == SchemeType::CNC3D)
                step->saveSchemeToPrj();
        }
        advanceSchemePage(pages, *m_page.pcbWorkflow(), pcb);
        projects.setIsProjectChanged(true);
    }
}

bool SchemeGenerationRun::setupStep()
{
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const SchemeType scheme = project.emSchemeType;
    if (scheme != SchemeType::Custom3D && scheme != SchemeType::Custom4D && !m_in.hasModel()) {
        MyMessageBox::warning(
            &m_page, CutterPathDesignArea::tr("Tip"),
            CutterPathDesignArea::tr(
                "The workspace is empty. Please load a model before proceeding."));
        return false;
    }
    // The part as the user brought it: supports an earlier Next made are
    // rebuilt below, and measured with the part they would change its
    // figures between one Next and the next.
    std::vector<std::string> modelMeshes;
    for (Graphics* model : project.lst3DModels) {
        if (!model || model->getType() == kRotarySupportLayer)
            continue;
        m_in.facade->selectMeshes(model);
        const std::vector<std::string> ids = model->getMeshesUuidList();
        modelMeshes.insert(modelMeshes.end(), ids.begin(), ids.end());
    }
    // A bar is cut to length: one as long as the part, or shorter, holds
    // no room for the supports the road adds at its ends.
    if (scheme == SchemeType::Relief4D)
        lengthenBarToHold(modelMeshes);
    // Before any recommendation: the cutters are chosen for the model as it
    // lies, so a model outside its stock is the user's call first.
    if (scheme != SchemeType::Custom3D && scheme != SchemeType::Custom4D &&
        !modelsFitOrAccepted(modelMeshes, true))
        return false;
    project.stModelInfo.modelLength = m_page.selectionSize().x;
    project.stModelInfo.modelWidth = m_page.selectionSize().y;
    project.stModelInfo.modelHeight = m_page.selectionSize().z;
    project.stModelInfo.requiredCutDepth =
        static_cast<float>(m_in.facade->getRequiredCutDepth(modelMeshes));
    project.stModelInfo.wallDepth =
        project.b4DType ? static_cast<float>(modelsWallDepth(m_in.facade->getScene(), modelMeshes))
                        : -1.0f;
    // A relief drops its cutters onto the models from above: its flutes are
    // asked the depth it reaches so, not the foot its contour reaches.
    // Whether the contours will cut the part free, its passes stopping at
    // the tabs' top, is the user's choice until Generate: they are asked
    // the deeper of the two.
    double reliefDepth = Interaction::kNoDepth;
    if (scheme == SchemeType::Relief3D) {
        Scene* scene = m_in.facade->getScene();
        Application* app = m_in.facade->getApp();
        ReliefGenerator* relief = app ? app->reliefGenerator.get() : nullptr;
        reliefDepth = modelsReliefDepth(scene, relief, modelMeshes);
        if (const std::optional<double> tabs = Relief3DStrategy::tabsLastLayer(
                project.stStockInfo.height, project.stModelInfo.requiredCutDepth, true))
            reliefDepth =
                std::max(reliefDepth, modelsReliefDepth(scene, relief, modelMeshes, tabs));
    }
    project.stModelInfo.reliefDepth = reliefDepth >= 0.0 ? static_cast<float>(reliefDepth) : -1.0f;
    if (ProjectDefaultConfigManager* defaults = ProjectDefaultConfigManager::getInstance())
        defaults->saveFromProjectInfo(project);
    if (scheme == SchemeType::CNC3D)
        alignCNC3DPages();

    m_page.sltEnableMenuList(false);
    m_in.autoSelectModels();
    if (scheme == SchemeType::Relief4D) {
        // The page's cutters first: the supports are sized for the part the
        // recommended tools will carve. Without a roughing cutter the page
        // could generate nothing and has no row to mend it: the road stays
        // on the set-up, where the collet and the library are.
        QStackedWidget* pages = m_in.schemePages;
        for (int i = 1; i < pages->count(); ++i)
            if (auto* relief = qobject_cast<Relief4DSchemeWgt*>(pages->widget(i))) {
                const QList<double> collets = project.lstClamDiameter;
                const bool roughing = relief->recommendForTheRoad();
                // A collet the user ticked through the question shows on
                // the set-up panel as if ticked there.
                if (project.lstClamDiameter != collets)
                    if (auto* setUp = qobject_cast<ProjectBasicInfoWidget*>(pages->widget(0)))
                        setUp->updateUIInfo();
                // A finishing row with no cutter to choose on it cannot be
                // mended on the page: the road stays with the collets.
                if (!roughing || relief->finishingRowWithNothingToChoose()) {
                    m_page.sltEnableMenuList(true);
                    return false;
                }
                break;
            }
        m_in.generateSupports();
        lengthenBarToHold(modelsOf(project, *m_in.facade));
    } else {
        // One session for every page, so that their cards' failures are
        // explained together in one warning.
        ToolRecommendationSession session;
        QStackedWidget* pages = m_in.schemePages;
        const auto recommendAll = [&] {
            for (int i = 1; i < pages->count(); ++i)
                if (auto* step = qobject_cast<SchemeStepWidget*>(pages->widget(i)))
                    step->updateRecommendedTools(&session);
        };
        recommendAll();
        // A relief card no held cutter serves, where a collet the set-up
        // offers would hold one: taken in one step, and recommended again.
        if (scheme == SchemeType::Relief3D && offerServingCollet()) {
            session.clear();
            recommendAll();
        }
        session.flush(&m_page, true);
    }
    advanceSchemePage(m_in.schemePages, *m_page.pcbWorkflow(), scheme == SchemeType::PCB);
    return true;
}

bool SchemeGenerationRun::offerServingCollet()
{
    QStackedWidget* pages = m_in.schemePages;
    for (int i = 1; i < pages->count(); ++i) {
        auto* step = qobject_cast<SchemeStepWidget*>(pages->widget(i));
        for (QWidget* widget : step ? step->schemeItems() : QList<QWidget*>()) {
            auto* card = qobject_cast<BasePathItemWgt*>(widget);
            const QList<Tool> tools = card ? card->getCurToolList() : QList<Tool>();
            if (!card || std::any_of(tools.begin(), tools.end(),
                                     [](const Tool& tool) { return isChosenCutter(&tool); }))
                continue;
            const auto [collet, cutter] = card->colletThatServes();
            if (!(collet > 0.0))
                continue;
            if (!colletremedy::askToTake(&m_page, card->header()->getTitle(), collet, cutter))
                return false;
            // Shown on the set-up panel as if ticked there.
            if (auto* setUp = qobject_cast<ProjectBasicInfoWidget*>(pages->widget(0)))
                setUp->updateUIInfo();
            return true;
        }
    }
    return false;
}

void SchemeGenerationRun::lengthenBarToHold(const std::vector<std::string>& ids)
{
    const std::optional<StockProposal::Stock> bar =
        StockProposal::barLengthHolding(*m_in.facade, ids);
    if (!bar)
        return;
    StockProposal::take(*m_in.facade, ids, *bar, [this](const StockProposal::Stock& stock) {
        m_page.applyStockSize(stock);
    });
}

bool SchemeGenerationRun::modelsFitOrAccepted(const std::vector<std::string>& ids,
                                              bool beforeRecommendation)
{
    const QString outside = ModelStockFit::outsideProjectStock(*m_in.facade, ids);
    if (outside.isEmpty() || outside == m_fitAccepted)
        return true;
    const ModelStockFit::Proposal proposal =
        ModelStockFit::proposalFor(*m_in.facade, ids, [this](const StockProposal::Stock& stock) {
            m_page.applyStockSize(stock);
        });
    if (!ModelStockFit::askGoOn(&m_page, outside,
                                beforeRecommendation ? ModelStockFit::NextStep::Recommendation
                                                     : ModelStockFit::NextStep::Toolpath,
                                proposal, ModelStockFit::inputOf(*m_in.facade, ids)))
        return false;
    if (ModelStockFit::outsideProjectStock(*m_in.facade, ids).isEmpty())
        return true; // the proposed stock was taken
    m_fitAccepted = outside;
    return true;
}

void SchemeGenerationRun::alignCNC3DPages()
{
    ProjectManager& projects = ProjectManager::getInstance();
    QStackedWidget* pages = m_in.schemePages;
    // The items are judged against the models as the pages hold them now.
    for (int i = 1; i < pages->count(); ++i)
        if (auto* step = qobject_cast<SchemeStepWidget*>(pages->widget(i)))
            step->saveSchemeToPrj();
    const bool holes = CNC3DStrategy::updateHolePageState(projects.getProjectInfo());
    if (m_in.leaveSchemePageState)
        m_in.leaveSchemePageState();
    projects.setCurPath(nullptr);

    CNC3DPageSet::align(
        *pages, CNC3DStrategy::schemePageConfigs(holes),
        [this](const SchemeStepConfig& config) { return m_page.addSchemePage(config); });
    if (!holes)
        return;
    // The hole items may have lost faces that are no longer pickable.
    for (int i = 1; i < pages->count(); ++i) {
        auto* step = qobject_cast<SchemeStepWidget*>(pages->widget(i));
        if (step && (step->matchesSchemePage(PathType::Thread3D, false) ||
                     step->matchesSchemePage(PathType::Drill3D, false)))
            step->updateUIFromPrj();
    }
}

void SchemeGenerationRun::showFailedItem(const SchemeStrategy& strategy, const Paths* path)
{
    if (!path)
        return;
    SchemePathOrigin origin;
    if (!strategy.findSchemePathOrigin(path, origin)) {
        // A board operation belongs to a machining side and layer: the
        // wizard opens that side's strategy page and marks the layer's card.
        PCBExecutionSide side = PCBExecutionSide::Unassigned;
        PCBLayerType layer = PCBLayerType::Unknown;
        const auto* board = dynamic_cast<const PCBStrategy*>(&strategy);
        if (board && board->findToolpathFailureOrigin(path, side, layer))
            m_page.pcbWorkflow()->focusGenerationError(side, layer);
        return;
    }
    QStackedWidget* pages = m_in.schemePages;
    for (int i = 1; i < pages->count(); ++i) {
        auto* step = qobject_cast<SchemeStepWidget*>(pages->widget(i));
        if (!step || !step->matchesSchemePage(origin.pathType, origin.finishing))
            continue;
        pages->setCurrentIndex(i);
        step->activateSchemeItem(origin.itemIndex);
        return;
    }
}

bool SchemeGenerationRun::generateToolpaths()
{
    ProjectManager& projects = ProjectManager::getInstance();
    ProjectInfo& project = projects.getProjectInfo();
    if (!validateSchemePages())
        return false;
    m_page.saveProject();
    const std::unique_ptr<SchemeStrategy> strategy = prepareStrategy();
    if (!strategy)
        return false;
    Coordinates* system = projects.getCurCoordinates();
    if (!system) {
        qDebug() << "pCoordinates is nullptr";
        strategy->restoreToolpathGenerationContext(&m_page, m_scene.context());
        return false;
    }

    const ScopedAutoSavePause pause;
    const bool managed = strategy->managesCoordinatePathStorage();
    // A strategy that stores its operations itself may hold the former
    // ones aside while it runs: their toolpaths are not orphans.
    if (!managed)
        m_in.facade->sanitizeSchemeOrphanToolpathMeshes();
    const bool cnc3D = project.emSchemeType == SchemeType::CNC3D;
    if (cnc3D)
        showCalculationProgress(*m_in.progress);
    QList<Paths*> paths;
    if (!convertScheme(*strategy, cnc3D, paths))
        return false;

    ToolpathGenerationTransaction transaction(paths, facadeCleanup(m_in.facade), [&] {
        m_in.progress->close();
        strategy->restoreToolpathGenerationContext(&m_page, m_scene.context());
        m_page.update();
    });
    // Before any toolpath: models outside their stock are the user's call
    // (the rotary supports, sized anew for the cutters, first given room).
    if (ProjectManager::getInstance().getProjectInfo().emSchemeType == SchemeType::Relief4D)
        lengthenBarToHold(modelsOf(ProjectManager::getInstance().getProjectInfo(), *m_in.facade));
    if (!modelsFitOrAccepted(ModelStockFit::jobModels(paths), false))
        return false;
    if (!runPasses(*strategy, paths, transaction))
        return false;
    if (strategy->schemeType() == SchemeType::CNC3D)
        SchemeStrategy::renumberPathToolsGlobally(paths);
    if (!generateEach(*strategy, paths, transaction))
        return false;

    for (Paths* path : paths)
        path->setPathState(PathState(1));
    // The job's one verdict on every card the run made; the summary says
    // what it names, as the cards and the export's question do.
    m_in.facade->judgeJob(paths);
    m_runNotes << verdictFindings(paths);
    m_in.operationList->setNeedPreview(true);
    m_page.sltEnableMenuList(true);
    if (managed) {
        if (!strategy->commitToolpathGeneration(paths, m_scene.context()))
            return failRun(
                transaction, *strategy, paths,
                withRefusal(CutterPathDesignArea::tr("Generate Toolpath Failed!"), *strategy),
                false);
    } else {
        replaceCoordinateOperations(m_page, *system, paths);
    }
    transaction.commit();

    // A card the run made before a later one moved what it stands on (a
    // fit question's Apply takes a drawing's layer onto the stock) holds no
    // more: it shows stale, and the summary says so.
    if (const QStringList stale = staleAfterRun(m_in.facade, paths); !stale.isEmpty())
        m_runNotes << CutterPathDesignArea::tr("Stale: these toolpaths no longer stand on what "
                                               "they were made on, and are left out of the job "
                                               "until generated again:\n%1")
                          .arg(stale.join(QLatin1Char('\n')));

    if (cnc3D)
        m_in.facade->SetSelectIgnore(0);
    project.bCurSchemeWidget = false;
    m_in.rightPanel->setCurrentIndex(kSchemeDoneListPage);
    m_in.operationList->openProject();
    m_in.progress->close();
    project.emSchemeType = SchemePageRules::customModeFor(project.emSchemeType);
    m_in.updateProjectInfo();
    if (!m_runNotes.isEmpty())
        MyMessageBox::warning(&m_page, CutterPathDesignArea::tr("Warning"),
                              m_runNotes.join(QStringLiteral("\n\n")));
    return true;
}

bool SchemeGenerationRun::validateSchemePages()
{
    if (!m_in.checkCutters())
        return false;
    QStackedWidget* pages = m_in.schemePages;
    for (int i = 1; i < pages->count(); ++i)
        if (auto* step = qobject_cast<SchemeStepWidget*>(pages->widget(i)))
            if (!step->validateSchemeItems(&m_page))
                return false;
    return true;
}

std::unique_ptr<SchemeStrategy> SchemeGenerationRun::prepareStrategy()
{
    ProjectManager& projects = ProjectManager::getInstance();
    const ProjectInfo& project = projects.getProjectInfo();
    std::unique_ptr<SchemeStrategy> strategy(
        SchemeStrategyFactory::createStrategy(project.emSchemeType, openProjectRecord(projects)));
    if (!strategy) {
        MyMessageBox::warning(&m_page, CutterPathDesignArea::tr("Warning"),
                              CutterPathDesignArea::tr("Generate Toolpath Failed!"));
        return nullptr;
    }
    // The board strategy's run starts without the marks of a failed one.
    if (strategy->schemeType() == SchemeType::PCB)
        m_page.pcbWorkflow()->clearGenerationErrors();
    if (!strategy->prepareToolpathGeneration(&m_page, m_scene.context())) {
        MyMessageBox::warning(
            &m_page, CutterPathDesignArea::tr("Warning"),
            withRefusal(CutterPathDesignArea::tr("Generate Toolpath Failed!"), *strategy));
        return nullptr;
    }
    return strategy;
}

bool SchemeGenerationRun::convertScheme(SchemeStrategy& strategy, bool cnc3D, QList<Paths*>& paths)
{
    // The conversion and the passes after it reach the cutter library, the
    // analyses and the STEP queries, which throw; nothing may leave the
    // Next button's slot, so a throw fails the run with its text.
    QString conversionError;
    try {
        paths = strategy.convertSchemeToPaths(&m_page);
    } catch (const std::exception& error) {
        conversionError = failureText(error);
    }
    if (conversionError.isEmpty() && !paths.isEmpty())
        return true;
    strategy.restoreToolpathGenerationContext(&m_page, m_scene.context());
    if (cnc3D)
        m_in.progress->close();
    if (!conversionError.isEmpty()) {
        MyMessageBox::warning(&m_page, CutterPathDesignArea::tr("Warning"), conversionError);
    } else {
        MyMessageBox::warning(&m_page, CutterPathDesignArea::tr("Warning"),
                              schemeNothingToGenerateMessage(shownPageAddButton(m_in.schemePages)),
                              QMessageBox::Yes);
    }
    return false;
}

bool SchemeGenerationRun::runPasses(SchemeStrategy& strategy, QList<Paths*>& paths,
                                    ToolpathGenerationTransaction& transaction)
{
    SchemePassFailure passFailure;
    bool passed = false;
    try {
        passed = runSchemeGenerationPasses(strategy, paths, m_in.facade, passFailure);
    } catch (const std::exception& error) {
        // The transaction rolls back whatever the passes left.
        passFailure = SchemePassFailure();
        passFailure.message = failureText(error);
    }
    m_runNotes = passFailure.notes;
    if (passed)
        return true;
    transaction.setLastFailedIndex(passFailure.index, passFailure.itemText);
    return failRun(transaction, strategy, paths, passFailure.message, true);
}

bool SchemeGenerationRun::generateEach(SchemeStrategy& strategy, QList<Paths*>& paths,
                                       ToolpathGenerationTransaction& transaction)
{
    const auto failItem = [&](int i, const QString& why) {
        transaction.setLastFailedIndex(i, failedCardLabel(strategy, *paths.at(i)));
        QString message =
            schemeToolpathFailureMessage(i, paths.size(), transaction.lastFailedText());
        if (!why.isEmpty())
            message += QStringLiteral("\n\n") + why;
        // An operation a card of another kind makes (the roughing's hole
        // contour) cuts with that card's cutter, and stays when the cards
        // of its own kind are deleted: the box says whose it is.
        SchemePathOrigin origin;
        if (strategy.findSchemePathOrigin(paths.at(i), origin) &&
            origin.pathType != paths.at(i)->getType())
            message +=
                QStringLiteral("\n\n") +
                CutterPathDesignArea::tr("\"%1\" is made by %2, with that card's cutter.")
                    .arg(paths.at(i)->getPathName(), failedCardLabel(strategy, *paths.at(i)));
        return failRun(transaction, strategy, paths, message, true);
    };
    for (int i = 0; i < paths.size(); ++i) {
        Paths* path = paths.at(i);
        if (!strategy.activateToolpathGenerationContext(path, m_scene.context()))
            return failItem(i, strategy.toolpathContextRefusal());
        if (path->getSelectObjCount() < 1)
            return failItem(i, nothingChosenText(*path));
        // A card left at "None" has no toolpath to make, whatever its kind:
        // the box names the card, where the user chooses its cutter.
        if (lacksCutter(*path))
            return failItem(i, CutterPathDesignArea::tr(noCutterText()) +
                                   emptyCardWhere(strategy, *path));
        // A card's cutter the machine's collets cannot hold is taken by no
        // step of the road: the recommendation offers none such either.
        if (const QStringList loose = colletFindings(*path, projectCollets()); !loose.isEmpty())
            return failItem(i, loose.join(QLatin1Char('\n')));
        // A contour cut through the stock by a tip that is not flat leaves
        // the part joined to the stock along its bottom edge.
        if (const QStringList lip = throughCutTipFindings(*path); !lip.isEmpty())
            return failItem(i, lip.join(QLatin1Char('\n')));
        const std::vector<std::string> initialModels = path->getSelectedMeshesUuid();
        m_in.facade->unSelectedMeshes();
        m_in.facade->selectedMeshes(path->getSelectedMeshesUuid());
        int result = 0;
        m_itemRefusal.clear();
        m_madeBefore = paths.mid(0, i);
        try {
            result = generateOne(path, initialModels, strategy);
        } catch (const std::exception& error) {
            // The hole bottoms and contours come from queries that throw.
            transaction.setLastFailedIndex(i, failedCardLabel(strategy, *path));
            return failRun(transaction, strategy, paths, failureText(error), true);
        }
        // A roughing with no stock to remove (a part flush with the stock's
        // top) leaves the part to the stages after it: the road goes on
        // without it and says so, where nothing else would be cut.
        if (result == ToolpathGeneration::kReliefNothingToRough && paths.size() > 1 &&
            roughsOnly(*path)) {
            m_runNotes << roughingLeftOutText(*path);
            transaction.drop(path);
            --i;
            continue;
        }
        if (result != 0)
            return failItem(i, m_itemRefusal);
        // A generator that passed over everything it was given (an opening
        // its cutter cannot enter) made rapids alone: nothing is cut, which
        // is no success to tick or export. (A four-axis program is its
        // pipeline's own, written whole once the run is done.)
        if (path->getType() == PathType::Rotation4D)
            continue;
        m_in.facade->SetGcodeStringToPath(path);
        if (!gcode::programCuts(path->getGcodeString()))
            return failItem(i, CutterPathDesignArea::tr(noCuttingMoveText()));
    }
    return true;
}

bool SchemeGenerationRun::failRun(const ToolpathGenerationTransaction& transaction,
                                  const SchemeStrategy& strategy, const QList<Paths*>& paths,
                                  const QString& message, bool showItem)
{
    MyMessageBox::warning(&m_page, CutterPathDesignArea::tr("Warning"), message);
    const int failed = transaction.lastFailedIndex();
    if (showItem && failed >= 0 && failed < paths.size())
        showFailedItem(strategy, paths.at(failed));
    return false;
}

int SchemeGenerationRun::generateOne(Paths* path, const std::vector<std::string>& initialModels,
                                     const SchemeStrategy& strategy)
{
    int result = 0;
    switch (path->getType()) {
    case PathType::Relief3D:
        result = m_in.facade->generate3DReliefPath(static_cast<Relief3DPath*>(path));
        // A relief finds its own bottom: the toolpath made tells how deep
        // its cutter's flute must reach.
        if (result == 0) {
            const QStringList short_ = deepestCutFindings(
                *path, deepestCutsBelowStockTop(m_in.facade->getScene(),
                                                m_in.facade->getStockAABBInCoord(), *path));
            if (!short_.isEmpty()) {
                m_itemRefusal = short_.join(QLatin1Char('\n'));
                result = kSchemeCutterShort;
            }
        }
        break;
    case PathType::Contour3D:
        result = generateContour3D(static_cast<Contour3DPath*>(path), initialModels, &strategy);
        break;
    case PathType::RotationRelief:
        result = m_in.facade->generateRotationReliefPath(static_cast<RotationReliefPath*>(path));
        // A rotary carving finds its own bottom as a relief does: asked the
        // same rule about the bar's axis on the toolpath made.
        if (result == 0) {
            const QStringList short_ = radialCutFindings(
                *path, deepestRadialCuts(m_in.facade->getScene(), *path, m_madeBefore),
                projectCollets());
            if (!short_.isEmpty()) {
                m_itemRefusal = short_.join(QLatin1Char('\n'));
                result = kSchemeCutterShort;
            }
        }
        break;
    default: {
        // The page's calculation checks its toolpath against the part
        // itself, and says why it failed in the run's failure box.
        QStringList refusals;
        result = m_in.calculate(path, &refusals);
        m_itemRefusal = refusals.join(QLatin1Char('\n'));
        return result;
    }
    }
    // What the toolpath stands on as it was made, as the page's calculation
    // records it for the kinds it makes: a later move of the part, a new
    // stock or origin makes the toolpath stale.
    if (Scene* scene = result == 0 ? m_in.facade->getScene() : nullptr)
        StaleCards::record(*scene, ProjectManager::getInstance().getProjectInfo(), *path);
    // The page's calculation says why a generator failed; these calls say
    // it here, with the run's failure.
    if (result != 0 && m_itemRefusal.isEmpty()) {
        const WarningFamily family = path->getType() == PathType::Contour3D
                                         ? WarningFamily::Contour3D
                                         : WarningFamily::Relief3D;
        if (const char* why = operationWarningText(family, result))
            m_itemRefusal = CutterPathDesignArea::tr(why);
    }
    // Made, but with the tool in the part: no success to show.
    path->setPartCollision(result == 0 ? m_in.facade->operationPartCollision(path) : QString());
    // Made, and what its cutters could not enter is named with it (the
    // run's summary gives it with the job's verdict).
    path->setLeftStanding(QString());
    if (result == 0 && path->getType() == PathType::Relief3D)
        noteReliefLeftStanding(m_in.facade, *path);
    return result;
}

int SchemeGenerationRun::generateContour3D(Contour3DPath* path,
                                           const std::vector<std::string>& initialModels,
                                           const SchemeStrategy* strategy)
{
    std::vector<std::string> selected = path->getSelectedMeshesUuid();
    std::vector<std::string> contours = path->getContourMeshList();

    const bool millsChosenHoles = DrillMillingContours::wanted(*path);
    if (millsChosenHoles) {
        // The holes chosen by their faces are milled along their bottoms.
        Scene* scene = m_in.facade->getScene();
        const std::vector<std::vector<glm::vec3>> outlines =
            SchemeGenerationServices::get().collectHoleBottoms(path->getStepMeshFaceSelectionMap());
        if (!scene || outlines.empty() ||
            path->getSelectObjCount() != static_cast<int32_t>(outlines.size()))
            return kSchemeNothingChosen;
        contours.clear();
        for (const Mesh* mesh : DrillMillingContours::addToScene(*scene, outlines))
            contours.push_back(mesh->uuid);
        if (contours.empty())
            return kSchemeNothingChosen;
        selected = contours;
        path->setContourMeshList(contours);
        path->setSelectedMeshesUuid(contours);
        path->setSelectObjCount(static_cast<int32_t>(contours.size()));
    }
    bool projected = contours.empty() || selected.empty();
    for (const std::string& id : selected)
        projected = projected || !listedIn(contours, id);

    if (projected) {
        const std::vector<std::string> models =
            path->getModelMeshList().empty() ? selected : path->getModelMeshList();
        // The generator measures a through-profile at these models' foot.
        path->setModelMeshList(models);
        const std::vector<Mesh*> meshes = SchemeContourPreviewScene::getSceneMeshesByUUID(models);
        contours.clear();
        PathGenerator* generator = m_in.facade ? m_in.facade->view().pathGenerator() : nullptr;
        if (generator && !meshes.empty()) {
            const auto filter =
                path->outerContourOnly ? PathGenerator::LargestContour : PathGenerator::AllContours;
            for (Mesh* mesh : generator->generateContour2DByProjectMesh_DozIr(
                     meshes, glm::vec3(1.0f, 0.0f, 0.0f), false, filter))
                if (mesh)
                    contours.push_back(mesh->uuid);
        }
        m_in.facade->unSelectedMeshes();
        m_in.facade->selectedMeshes(contours);
        m_page.update();
        path->setSelectedMeshesUuid(contours);
    } else {
        for (const std::string& id : selected)
            m_in.facade->showOrhideToolPath(id, true, 0);
        m_in.facade->selectedMeshes(selected);
        m_page.update();
    }

    double deepest = kSchemeNoDepth;
    for (const std::string& id : contours) {
        const double depth = Interaction::calcDepthFromMeshBounds({id});
        if (depth != kSchemeNoDepth && depth != kSchemeDepthsDiffer)
            deepest = std::max(deepest, depth);
    }
    deepest = MeasuredDepthLimit::contourEndDepth(*m_in.facade, *path, deepest);
    if (deepest != kSchemeNoDepth) {
        // Measured from the model: no deeper than the stock's bottom face.
        double bottom = 0.0;
        if (MeasuredDepthLimit::stockBottomDepth(*m_in.facade, bottom)) {
            QString note;
            deepest = MeasuredDepthLimit::withinStock(deepest, bottom, &note);
            if (!note.isEmpty())
                MyMessageBox::warning(&m_page, CutterPathDesignArea::tr("Warning"), note);
        }
        Depth depth = *path->getDepth();
        depth.setEndDepth(deepest);
        path->setDepth(depth);
    }

    if (isTopClearanceContourPocket(*path, strategy)) {
        path->setSupportMeshesuuid({});
        path->setSupportList({});
    } else {
        const Tab tab = path->getTab();
        QList<support> supports;
        m_in.facade->addSupportToMeshesAuto(
            1, m_in.facade->getContour3DPathAddSupportMeshes(contours, true),
            static_cast<int>(tab.getTabsShape()), static_cast<int>(tab.getTabsLayout()),
            static_cast<float>(tab.getTabsDistance()), static_cast<float>(tab.tabsAutoNums),
            static_cast<float>(tab.getTabsWidth()), static_cast<float>(tab.getTabsHeight()),
            supports);
        path->setSupportList(supports);
    }

    // The depth is final only now: a cutter chosen before the stock or the
    // part changed may no longer reach it.
    const QStringList shortFlutes = cutterReachFindings(
        *path,
        holecontourreach::flutesDepth(*m_in.facade, *path, m_madeBefore,
                                      path->getDepth()->getEndDepth(), millsChosenHoles),
        projectCollets());
    const int result = shortFlutes.isEmpty() ? m_in.facade->generate3DContourPath(path, false)
                                             : kSchemeCutterShort;
    if (!shortFlutes.isEmpty())
        m_itemRefusal = shortFlutes.join(QLatin1Char('\n'));
    if (projected) {
        path->setContourMeshList(contours);
        path->setSelectedMeshesUuid(contours);
        path->setModelObjCount(static_cast<int32_t>(initialModels.size()));
        path->setSelectObjCount(static_cast<int32_t>(contours.size()));
        path->setModelMeshList(initialModels);
    } else {
        path->setSelectedMeshesUuid(selected);
        path->setSelectObjCount(static_cast<int32_t>(selected.size()));
    }
    path->setChooseType(2);
    // An operation applied from its dialog keeps its contours in sight.
    if (result != kSchemeNothingChosen && !path->isReturnedToList)
        for (const std::string& id : contours)
            m_in.facade->showOrhideToolPath(id, false, 0);
    return result;
}
