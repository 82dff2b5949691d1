// The page's frame: texts by side, the accessors the wizard controller
// reads, the "Show current layer only" switches, the collapse-all toggle,
// the generation-error and drill-entry marks, and the automatic start of
// the board-outline selection when the page is shown.

#include "pcb/workflow/strategy/PCBStrategyWidget.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/workflow/strategy/PCBStrategyProcesses.h"
#include "pcb/workflow/strategy/PCBStrategyWidgetUi.h"
#include "project/ProjectInfo.h"
#include "schemes/core/SchemeScenePort.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <string>
#include <utility>
#include <vector>

namespace {

// The dynamic property that holds a switch's key. Its presence also tells these switches from the
// page's other check boxes.
const char* const kCurrentLayerOnlyKey = "currentLayerOnlyKey";

QString strategyText(const char* text)
{
    // The context is named by hand because a free function has no tr() of the widget class;
    // translations of these texts must be filed under this name.
    return QCoreApplication::translate("PCBStrategyWidget", text);
}

// Applies the style again so the style sheet sees a changed property.
void restyleStrategyWidget(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace

Scene* PCBStrategyWidget::boardScene() const
{
    return scenePort ? scenePort->currentScene() : nullptr;
}

// The parameter `scene` is moved from in the initializer list, so the raw pointer must be read
// from the member through `this->scene`.
PCBStrategyWidget::PCBStrategyWidget(ProjectRecord record, std::shared_ptr<SchemeScenePort> scene,
                                     QWidget* parent)
    : QWidget(parent), ui(std::make_unique<PCBStrategyWidgetUi>()), record(std::move(record)),
      scene(std::move(scene)), scenePort(this->scene.get())
{
    ui->setupUi(this);
    // A widget class of our own paints its style sheet background only so.
    setAttribute(Qt::WA_StyledBackground, true);
    // Disabled until updateAllCardsCollapseButton finds at least one card to collapse.
    ui->strategyAllExpand->setEnabled(false);
    connect(ui->strategyAllExpand, &QCheckBox::toggled, this,
            &PCBStrategyWidget::setAllCardsCollapsed);
    ui->scrollArea->hide();
}

PCBStrategyWidget::~PCBStrategyWidget() = default;

// The texts depend on `drillPage`, and setDrillPage does not rewrite them, so setDrillPage has to
// be called before this.
void PCBStrategyWidget::setContext(PCBBoardMode mode, PCBExecutionSide side)
{
    boardMode = mode;
    pageSide = side;
    updateClearanceNote();
    if (drillPage) {
        ui->labelTitle->setText(strategyText("Drilling Strategy"));
        ui->labelDescription->setText(strategyText(
            "Enable drilling processes and assign suitable tools to each hole group."));
        ui->strategySummaryBar->hide();
        return;
    }
    const bool bottom = side == PCBExecutionSide::Bottom;
    ui->labelTitle->setText(bottom ? QObject::tr("Bottom Machining Strategy")
                                   : QObject::tr("Top Machining Strategy"));
    ui->labelDescription->setText(
        bottom ? strategyText("Enable the bottom-side PCB processes and assign their tools.")
               : strategyText("Enable the top-side PCB processes and assign their tools."));
}

void PCBStrategyWidget::setDrillPage(bool drill)
{
    drillPage = drill;
    ui->strategySummaryBar->setVisible(!drill);
}

QString PCBStrategyWidget::pageId() const
{
    if (drillPage)
        return QStringLiteral("strategy_drill");
    // A side other than Bottom, Unassigned included, gives the top page's id.
    return pageSide == PCBExecutionSide::Bottom ? QStringLiteral("strategy_bottom")
                                                : QStringLiteral("strategy_top");
}

bool PCBStrategyWidget::currentLayerShowsOutline() const
{
    // The target is a layer type's number, kOutlineSetupLayerKey for the setup card, or -1 when no
    // switch is on. With -1 nothing is filtered, so the outline shows too.
    return currentLayerOnlyTarget == -1 || currentLayerOnlyTarget == kOutlineSetupLayerKey ||
           currentLayerOnlyTarget == static_cast<int>(PCBLayerType::Outline);
}

QStringList PCBStrategyWidget::currentLayerSourceIds() const
{
    // An empty list can mean that no filter is on, but also that the chosen layer has no process
    // or no sources.
    if (currentLayerOnlyTarget == -1)
        return {};
    const ProjectInfo& project = record.info();
    // This key is not a layer type, so it must be handled before the cast below. Its source comes
    // from the current outline selection instead of a process.
    if (currentLayerOnlyTarget == kOutlineSetupLayerKey) {
        const QString chosen =
            PCBOutlineSelectionService::viewState(boardScene(), project, pageSide).selectedSourceId;
        return chosen.isEmpty() ? QStringList() : QStringList{chosen};
    }
    const PCBLayerStrategyInfo* strategy = findLayerStrategy(
        project.SchemeInfoPCB, pageSide, static_cast<PCBLayerType>(currentLayerOnlyTarget));
    return strategy ? strategy->sourceIds : QStringList();
}

QCheckBox* PCBStrategyWidget::addCurrentLayerOnlySwitch(QVBoxLayout* layout, QWidget* parent,
                                                        int key, bool enabled)
{
    auto* layerOnly = new QCheckBox(strategyText("Show current layer only"), parent);
    layerOnly->setObjectName(QStringLiteral("chkSwitchPCBStrategy"));
    layerOnly->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    layerOnly->setMinimumHeight(20);
    layerOnly->setProperty(kCurrentLayerOnlyKey, key);
    layerOnly->setEnabled(enabled);
    // Checked before the signal is connected, so a newly built switch takes up the current target
    // without reporting a user's choice. A disabled switch stays unchecked even when its key
    // matches.
    layerOnly->setChecked(enabled && key == currentLayerOnlyTarget);
    if (layout)
        layout->addWidget(layerOnly);
    connect(layerOnly, &QCheckBox::toggled, this,
            [this, key](bool checked) { currentLayerOnlyToggled(key, checked); });
    return layerOnly;
}

// Makes the switches exclusive: turning on the outline setup switch sets the target to -2 and
// turns the others off, and turning it off again sets -1. Toggles during a refresh change nothing
// and are not announced.
void PCBStrategyWidget::currentLayerOnlyToggled(int key, bool checked)
{
    if (refreshing)
        return;
    currentLayerOnlyTarget = checked ? key : -1;
    setCurrentLayerOnlySwitches(currentLayerOnlyTarget);
    emit sigCurrentLayerOnlyVisibilityChanged(static_cast<int>(pageSide),
                                              currentLayerOnlyTarget != -1);
}

void PCBStrategyWidget::setCurrentLayerOnlySwitches(int target)
{
    for (QCheckBox* layerOnly : findChildren<QCheckBox*>()) {
        const QVariant key = layerOnly->property(kCurrentLayerOnlyKey);
        if (!key.isValid())
            continue;
        // Without the blocker, unchecking the previous switch would call currentLayerOnlyToggled
        // again and reset the target just chosen to -1.
        const QSignalBlocker quiet(layerOnly);
        layerOnly->setChecked(key.toInt() == target);
    }
}

// Works through each card's own toggle, so that the toggle's handler hides the body and updates
// the card's property. `bulkCollapsing` is true while those signals fire, and the collapse-all
// toggle is brought into line once at the end.
void PCBStrategyWidget::setAllCardsCollapsed(bool collapsed)
{
    bulkCollapsing = true;
    for (QCheckBox* toggle : ui->scrollAreaWidgetContents->findChildren<QCheckBox*>(
             QStringLiteral("strategyCardCollapseButton")))
        if (toggle->isChecked() != collapsed)
            toggle->setChecked(collapsed);
    bulkCollapsing = false;
    updateAllCardsCollapseButton();
}

// The collapse-all toggle is checked only when each card is collapsed: with two of three collapsed
// it is unchecked, and with no cards it is unchecked and disabled.
void PCBStrategyWidget::updateAllCardsCollapseButton()
{
    const QList<QCheckBox*> toggles = ui->scrollAreaWidgetContents->findChildren<QCheckBox*>(
        QStringLiteral("strategyCardCollapseButton"));
    bool allCollapsed = !toggles.isEmpty();
    for (const QCheckBox* toggle : toggles)
        allCollapsed = allCollapsed && toggle->isChecked();
    // Unblocked, this update would run setAllCardsCollapsed: expanding one card would uncheck the
    // toggle and so expand the rest.
    const QSignalBlocker quiet(ui->strategyAllExpand);
    ui->strategyAllExpand->setEnabled(!toggles.isEmpty());
    ui->strategyAllExpand->setChecked(allCollapsed);
}

void PCBStrategyWidget::focusGenerationError(PCBLayerType layer)
{
    if (layer == PCBLayerType::Unknown)
        return;
    generationErrorLayer = layer;
    const int type = static_cast<int>(layer);
    for (QFrame* card :
         ui->scrollAreaWidgetContents->findChildren<QFrame*>(QStringLiteral("strategyCard"))) {
        // Writes the property on the other cards too, which removes the mark of an earlier error
        // in the same pass.
        card->setProperty("generationError", card->property("pcbLayerType").toInt() == type);
        restyleStrategyWidget(card);
    }
    // Scrolling waits for the event loop so that pending layout work can settle first. The card is
    // searched for again because a rebuild may have deleted the earlier one in the meantime;
    // `this` as context drops the call if the page is gone.
    QTimer::singleShot(0, this, [this, type]() {
        for (QFrame* card :
             ui->scrollAreaWidgetContents->findChildren<QFrame*>(QStringLiteral("strategyCard")))
            if (card->property("pcbLayerType").toInt() == type) {
                ui->scrollArea->ensureWidgetVisible(card, 0, 24);
                return;
            }
    });
}

void PCBStrategyWidget::clearGenerationError()
{
    generationErrorLayer = PCBLayerType::Unknown;
    // Only cards that carry the mark are restyled, since applying a style sheet again is costly
    // work.
    for (QFrame* card :
         ui->scrollAreaWidgetContents->findChildren<QFrame*>(QStringLiteral("strategyCard")))
        if (card->property("generationError").toBool()) {
            card->setProperty("generationError", false);
            restyleStrategyWidget(card);
        }
}

// Keeps one entry active at a time. An empty id is ignored, so the previous entry stays active
// rather than none.
void PCBStrategyWidget::setActiveDrillToolEntry(const QString& entryId)
{
    if (entryId.isEmpty() || entryId == activeDrillToolEntryId)
        return;
    activeDrillToolEntryId = entryId;
    for (QFrame* entry :
         ui->scrollAreaWidgetContents->findChildren<QFrame*>(QStringLiteral("drillToolEntry"))) {
        const bool active = entry->property("entryId").toString() == entryId;
        // Entries whose state does not change are skipped: moving from one entry to another
        // restyles just those two.
        if (entry->property("active").toBool() == active)
            continue;
        entry->setProperty("active", active);
        restyleStrategyWidget(entry);
    }
}

bool PCBStrategyWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // The pressed widget names its entry in `drillToolEntryId`, while the entry's frame
        // carries the same id as `entryId`. The press is only observed and goes on to the base
        // class.
        const QString entryId = watched->property("drillToolEntryId").toString();
        if (!entryId.isEmpty())
            setActiveDrillToolEntry(entryId);
    }
    return QWidget::eventFilter(watched, event);
}

void PCBStrategyWidget::attemptOutlineSelection()
{
    if (refreshing || outlineSelectionActive)
        return;
    auto* start = findChild<QPushButton*>(QStringLiteral("outlineSelectionButton"));
    // isVisible() is also false when a parent is hidden, so a timer that fires after the page was
    // left does nothing.
    if (!start || !start->isVisible() || !start->isEnabled())
        return;
    // The selection starts, but nothing is chosen for the user: a lone
    // detected contour may be the copper's pour rather than the board.
    start->click();
}

void PCBStrategyWidget::startOutlineSelectionIfAvailable()
{
    // Tries once as soon as the event loop runs and again after 100 ms, in case the button was not
    // yet usable. If a selection is active by then, the guard in attemptOutlineSelection turns the
    // second try away.
    QTimer::singleShot(0, this, [this]() { attemptOutlineSelection(); });
    QTimer::singleShot(100, this, [this]() { attemptOutlineSelection(); });
}

// Runs at most one automatic start per showing of the page. The flag is set only after the
// conditions are met, so an early return leaves a later call free to start.
void PCBStrategyWidget::startOutlineSelectionOnShow()
{
    if (autoOutlineSelectionStarted || !isVisible() || drillPage)
        return;
    const ProjectInfo& project = record.info();
    if (project.SchemeInfoPCB.bReadOnly)
        return;
    const PCBOutlineViewState view =
        PCBOutlineSelectionService::viewState(boardScene(), project, pageSide);
    if (!view.usesThisOutline || view.ready || view.selectedSourceId.isEmpty())
        return;
    // With a mapped outline available, only double-line mode still calls for a selection;
    // isOutlineConfirmed likewise takes single-line mode as settled.
    if (view.mappedOutlineAvailable && view.mode != PCBOutlineFallbackMode::DoubleLine)
        return;
    startOutlineSelectionIfAvailable();
    autoOutlineSelectionStarted = true;
}

void PCBStrategyWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshFromProject();
    // Queued after the refresh, so the start judges the refreshed page once the show event is
    // done. If the page is hidden before the timer fires, the visibility test stops it.
    QTimer::singleShot(0, this, [this]() { startOutlineSelectionOnShow(); });
}

void PCBStrategyWidget::hideEvent(QHideEvent* event)
{
    // Lets the next showing start the selection again; the remembered scroll offset is dropped
    // too, so it does not carry over to that showing.
    autoOutlineSelectionStarted = false;
    outlineModeScrollOffset.reset();
    QWidget::hideEvent(event);
}
