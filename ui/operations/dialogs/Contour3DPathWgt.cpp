/*
 * Runs the contour form with two strategy panels, the contour's own and one for clearing a pocket,
 * and the tool panel's pocket option decides which is shown and stored. loadContour fills both
 * panels, pocketClicked switches between them, and shownStrategy names the one in use when values
 * are stored. Spiral layers exclude ramping and parallel clearing, so loading and the click
 * handlers keep these choices consistent. The scene side shows the operation's meshes on loading
 * and after each computation, and hides them on leaving.
 */
#include "ui/operations/dialogs/Contour3DPathWgt.h"

#include "model/Contour3DPath.h"
#include "scene/MeshType.h"
#include "ui/operations/dialogs/ContourDialogSteps.h"
#include "ui/operations/panels/PathLayerStrategyWidget.h"
#include "ui/operations/panels/PathRampingStrategyWidget.h"
#include "ui/operations/panels/PathStrategyWidget.h"
#include "ui/operations/panels/PathToolWidget.h"
#include "ui_Contour3DPathWgt.h"
#include "workspace/Interaction.h"

namespace {

Contour3DPath* contourOf(Paths* path)
{
    return dynamic_cast<Contour3DPath*>(path);
}

void setMeshesShown(Interaction& facade, const std::vector<std::string>& uuids, bool show)
{
    for (const std::string& uuid : uuids)
        facade.showOrhideToolPath(uuid, show, 0);
}

// The operation's selected meshes shown and made the selection.
void showChosen(Interaction& facade, const Paths& operation)
{
    const std::vector<std::string> chosen = operation.getSelectedMeshesUuid();
    setMeshesShown(facade, chosen, true);
    facade.selectedMeshes(chosen);
}

} // namespace

Contour3DPathWgt::Contour3DPathWgt(Interaction& facade, QWidget* parent)
    : ContourPathWgt(PathType::Contour3D, facade, parent),
      ui(std::make_unique<Ui::Contour3DPathWgt>())
{
    ui->setupUi(this);
    // Both panels are of one class and serve the same path type; the second argument tells each
    // which of the two strategies it edits.
    ui->widget_Strategy->setCurrentPathType(PathType::Contour3D, OwnStrategy);
    ui->widget_StrategyClear->setCurrentPathType(PathType::Contour3D, ClearStrategy);
    // The contour's own strategy until an operation in pocket mode comes.
    ui->widget_StrategyClear->hide();
    // Before the kind's defaults are loaded: the option picks the panel.
    connect(ui->widget_Tool, &PathToolWidget::sigPocketClicked, this,
            &Contour3DPathWgt::pocketClicked);

    ContourForm parts;
    parts.base = baseFormOf(*ui, [this] { ui->retranslateUi(this); });
    parts.tabs = HoldingTabSection::commonOf(*ui);
    parts.tabs.distanceLabel = ui->label_89;
    parts.tabs.countLabel = ui->label_388;
    parts.tabs.count = ui->lineEdit_tabssss;
    parts.layers = ui->widget_LayerStrategy;
    parts.ramping = ui->widget_RamingStrategy;
    adoptContourForm(parts);

    HoldingTabSection& tabs = tabSection();
    tabs.setLoadsLayout(true);
    tabs.setKeepsSelectionForAdding(true);
    // Only the outlines generated from the models take tabs, not the
    // models or faces selected with them.
    tabs.setAutomaticContours([this](Paths&) {
        // This changes the scene's selection before reading it back, so the outlines stay selected
        // afterwards. The call goes through `this` because the constructor's parameter hides the
        // method of the same name.
        this->facade().SetSelectedMeshesForType(MeshType::Vector2D);
        return this->facade().getSelectedMeshes();
    });
    connect(ui->widget_StrategyClear, &PathStrategyWidget::sigBtnParallelClicked, this,
            &Contour3DPathWgt::sltParallelClicked);
}

Contour3DPathWgt::~Contour3DPathWgt() = default;

PathStrategyWidget* Contour3DPathWgt::clearingStrategyPanel() const
{
    return ui->widget_StrategyClear;
}

// Reads the option itself and not pocketMode, so the answer is already right inside pocketClicked,
// which calls this before it updates pocketMode.
PathStrategyWidget* Contour3DPathWgt::shownStrategy() const
{
    return ui->widget_Tool->isPocketChecked() ? ui->widget_StrategyClear : ui->widget_Strategy;
}

QString Contour3DPathWgt::rampingQuestion() const
{
    return tr("The current layer machining strategy is \"Spiral\". Selecting \"Ramping\" will use "
              "the \"Equal-Interval\" layer machining strategy. Continue with the "
              "\"Ramping\" operation?");
}

bool Contour3DPathWgt::canEdit(const Paths& operation) const
{
    return dynamic_cast<const Contour3DPath*>(&operation) != nullptr;
}

void Contour3DPathWgt::loading(Paths& operation)
{
    // Besides the models and meshes, which every kind of operation gets here, a 3D contour also
    // has its support meshes shown.
    enterSceneView(operation);
    if (Contour3DPath* contour = contourOf(&operation))
        facade().showOrhideSupportMeshes(contour->getSupportList(), true);
}

void Contour3DPathWgt::loadContour(Paths& operation)
{
    Contour3DPath* contour = contourOf(&operation);
    if (!contour)
        return;
    loadContourLayers(*layerPanel(), *rampingPanel(), operation);
    // The option shows its panel and hides or shows the tab section; both
    // panels take this operation's values, so switching shows its own.
    ui->widget_Tool->setPocketChecked(contour->isShowStrategy2);
    {
        // A loaded parallel clearing is no choice of the user's: it asks
        // nothing, and the spiral rule below settles the layers.
        loadingStrategy = true;
        // Fills the hidden panel too. The flag must be cleared again right after, or the user's
        // own clicks on parallel would be ignored by sltParallelClicked.
        ui->widget_StrategyClear->getCurrentPathStrategy(&operation);
        ui->widget_Strategy->getCurrentPathStrategy(&operation);
        loadingStrategy = false;
    }
    // Spiral stays available only without ramping and without parallel clearing. For example, with
    // ramping off, pocket mode on and pocket strategy 1, updateSpiralStatus gets false; with
    // pocket mode off the same strategy does not count.
    const bool parallelPocket =
        contour->isShowStrategy2 && contour->getPocketStrategy() == PocketStrategy(1);
    layerPanel()->updateSpiralStatus(!contour->getRamping().getUseRamping() && !parallelPocket);
    // Loaded in pocket mode as well: the hidden tab values are still written on apply, so they
    // have to be this operation's and not those of the one before.
    tabSection().load(operation);
    tabSection().setSectionShown(!pocketMode);
    // Kept for deleteGroupSupport, which has no operation at hand and removes the group noted
    // here.
    supportGroupId = contour->getSupportGroupId();
}

void Contour3DPathWgt::pocketClicked(bool checked)
{
    ui->widget_StrategyClear->setVisible(checked);
    ui->widget_Strategy->setVisible(!checked);
    // The panel that has just appeared adjusts its height, so this follows the visibility changes.
    shownStrategy()->refreshHeight();
    pocketMode = checked;
    // The tab settings stay as they are and are written on apply.
    tabSection().setSectionShown(!checked);
    ui->line_6->setVisible(!checked);
}

void Contour3DPathWgt::sltParallelClicked(bool isParallel)
{
    if (loadingStrategy)
        return;
    // False means the switch to parallel did not go through, so the button is set back to
    // unchecked.
    if (!applySpiralExclusion(
            isParallel, tr("The current layer machining strategy is \"Spiral\". Selecting "
                           "\"Parallel\" will use the \"Equal-Interval\" layer machining strategy. "
                           "Continue with the \"Parallel\" operation?")))
        ui->widget_StrategyClear->updateParallelClicked(false);
}

// Asks the panels and not the operation, since the user's choices are not stored yet. Parallel
// left checked on the clearing panel does not block spiral while the pocket option is off.
bool Contour3DPathWgt::spiralAllowedAgain() const
{
    const bool parallelPocket =
        ui->widget_Tool->isPocketChecked() && ui->widget_StrategyClear->isParallelChecked();
    return !parallelPocket && !rampingPanel()->isRampingChecked();
}

void Contour3DPathWgt::enterSceneView(Paths& operation)
{
    facade().showOrtransparentModel(&operation, false);
    showChosen(facade(), operation);
}

// Reverses enterSceneView and also hides the contour meshes, which only a 3D contour has; the
// selection itself is not changed.
void Contour3DPathWgt::leaveSceneView(Paths& operation)
{
    facade().showOrtransparentModel(&operation, true);
    if (Contour3DPath* contour = contourOf(&operation))
        setMeshesShown(facade(), contour->getContourMeshList(), false);
    setMeshesShown(facade(), operation.getSelectedMeshesUuid(), false);
}

void Contour3DPathWgt::deleteGroupSupport()
{
    facade().deletegroupSupportAndMeshes(supportGroupId);
    setShownFlag(true);
}

void Contour3DPathWgt::storeKindFields(Paths& operation)
{
    ContourPathWgt::storeKindFields(operation);
    // Only the panel in use is written, so edits on the hidden one are not stored. The option is
    // saved along with it because loadContour uses it to choose the panel again.
    shownStrategy()->setCurrentPathStrategy(&operation);
    if (Contour3DPath* contour = contourOf(&operation))
        contour->isShowStrategy2 = ui->widget_Tool->isPocketChecked();
}

// Puts the strategy and the pocket option on the probe just as storeKindFields does on the
// operation. A change to one of them has to be made in the other, or the check would judge
// different values from those stored.
void Contour3DPathWgt::storeForCheck(Paths& probe) const
{
    shownStrategy()->setCurrentPathStrategy(&probe);
    if (Contour3DPath* contour = contourOf(&probe))
        contour->isShowStrategy2 = ui->widget_Tool->isPocketChecked();
}

void Contour3DPathWgt::applied(int result)
{
    Contour3DPath* contour = contourOf(sceneOperation());
    if (!contour)
        return;
    // Zero is success and sets the mark; any other result leaves it unchanged, while the meshes
    // are shown again in both cases.
    if (result == 0)
        contour->isReturnedToList = true;
    // The computation may have hidden or deselected them, whatever it gave.
    showChosen(facade(), *contour);
    setShownFlag(true);
}

void Contour3DPathWgt::leaving()
{
    // Clears the mark that applied sets. The meshes to hide come from the scene's operation, which
    // is looked up and tested separately.
    if (Contour3DPath* contour = contourOf(getPathInfo()))
        contour->isReturnedToList = false;
    if (Paths* shown = sceneOperation())
        setMeshesShown(facade(), shown->getSelectedMeshesUuid(), false);
}

void Contour3DPathWgt::closeEvent(QCloseEvent* event)
{
    // The base class handles the close first; the pick mode is reset after it on every close, with
    // or without an operation.
    ContourPathWgt::closeEvent(event);
    facade().setStepSelectModeToAll(true, false);
}
