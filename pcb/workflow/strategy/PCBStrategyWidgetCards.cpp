// The page's cards, rebuilt from the project on every refresh (the outline
// setup card first, the outline fallback machining card last), and the
// deferred copper recommendation every refresh ends with.

#include "pcb/workflow/strategy/PCBStrategyWidget.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/services/outline/PCBOutlineViewState.h"
#include "pcb/workflow/strategy/PCBStrategyCardFrame.h"
#include "pcb/workflow/strategy/PCBStrategyProcesses.h"
#include "pcb/workflow/strategy/PCBStrategyWidgetUi.h"
#include "project/ProjectInfo.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// One row of the card table below. The strings stay in their source language here and are
// translated while a card is built, so each rebuild picks up the translations installed at that
// time.
struct LayerCardText
{
    PCBLayerType type;
    // The Dowel Pins title is marked for the "PCBStrategyWidget" context, the other titles for
    // "QObject". The lookup in `addLayerCards` has to use the same context, or the source text
    // appears untranslated.
    const char* title;
    // Null for a card without a description; otherwise looked up in the "QObject" context.
    const char* description;
};

// The layer cards of a side page, in the order they are shown.
const LayerCardText kLayerCards[] = {
    {PCBLayerType::Copper, QT_TRANSLATE_NOOP("QObject", "Copper Layer"), nullptr},
    {PCBLayerType::Silkscreen, QT_TRANSLATE_NOOP("QObject", "Silkscreen Laser"), nullptr},
    {PCBLayerType::Soldermask, QT_TRANSLATE_NOOP("QObject", "Solder Mask Opening"), nullptr},
    {PCBLayerType::Drill, QT_TRANSLATE_NOOP("PCBStrategyWidget", "Dowel Pins"),
     QT_TRANSLATE_NOOP("QObject", "Round holes and routed slots are grouped by finished "
                                  "diameter or slot width.")},
    {PCBLayerType::Outline, QT_TRANSLATE_NOOP("QObject", "Outline Layer"),
     QT_TRANSLATE_NOOP("QObject", "Board contour machining (toolpath generation is reserved "
                                  "for the last stage).")},
};

} // namespace

// Replaces the whole content of the page, so nothing may hold on to a card widget across a call.
// `count` gathers what was put on the page and finally decides between the cards and the "empty"
// label.
void PCBStrategyWidget::rebuildCards()
{
    clearStrategyLayout(ui->verticalLayoutStrategies);
    int count = 0;
    if (drillPage) {
        addDrillSideSwitch(count);
        addDrillCard(count);
    } else {
        const ProjectInfo& project = record.info();
        const PCBOutlineViewState pageView =
            PCBOutlineSelectionService::viewState(boardScene(), project, pageSide);
        // The Bottom page of a board whose outline comes from Top has
        // nothing to set up.
        if (pageView.configurable &&
            (pageSide != PCBExecutionSide::Bottom || pageView.usesThisOutline)) {
            addOutlineSetupCard();
            count = 1;
        }
        addLayerCards(count);
        // A second view, of the side the outline is taken from: it can differ from this page's
        // side, and it alone tells whether a mapped Outline layer exists to be cut.
        const PCBOutlineViewState sourceView = PCBOutlineSelectionService::viewState(
            boardScene(), project, PCBOutlineSelectionService::sourceSide(project.SchemeInfoPCB));
        // An outline without a mapped Outline layer is cut last, on the
        // page that machines the outline.
        if (pageSide == outlineMachiningSide(boardMode) && sourceView.configurable &&
            !sourceView.mappedOutlineAvailable) {
            addOutlineFallbackMachiningCard();
            ++count;
        }
    }
    // The spacer takes the height left below the cards and keeps them at the top. Its factor of 0
    // gives way to the factor of 1 that a filling drill card gets in `sizeDrillCard`.
    ui->verticalLayoutStrategies->addStretch(0);
    ui->labelEmpty->setVisible(count == 0);
    ui->scrollArea->setVisible(count > 0);
    if (!drillPage)
        updateSummary();
    updateAllCardsCollapseButton();
}

// Both the card builder and the counter ask here, so the number of processes counted always agrees
// with the layer cards shown.
const PCBLayerStrategyInfo* PCBStrategyWidget::shownLayerProcess(const SchemeInfoPCB& pcb,
                                                                 PCBLayerType type) const
{
    const PCBLayerStrategyInfo* strategy = findLayerStrategy(pcb, pageSide, type);
    if (!strategy)
        return nullptr;
    // A Drill process shows on a side page only as the Dowel Pins card,
    // which needs no layer file.
    if (type == PCBLayerType::Drill)
        return pageSide == PCBExecutionSide::Top && hasReferencedTopRegistrationPins(pcb) ? strategy
                                                                                          : nullptr;
    // Other layers need at least one source: a process whose `sourceIds` is empty gets no card and
    // is not counted.
    return strategy->sourceIds.isEmpty() ? nullptr : strategy;
}

// Adds one card for each table row that has a process to show and raises `count` by as many. The
// switches start from the project's values; later changes go back through `setLayerEnabled`.
void PCBStrategyWidget::addLayerCards(int& count)
{
    const SchemeInfoPCB& pcb = record.info().SchemeInfoPCB;
    for (const LayerCardText& text : kLayerCards) {
        const PCBLayerStrategyInfo* strategy = shownLayerProcess(pcb, text.type);
        const bool drill = text.type == PCBLayerType::Drill;
        if (!strategy)
            continue;
        ++count;
        const int type = static_cast<int>(text.type);
        auto* card = new QFrame(ui->scrollAreaWidgetContents);
        card->setObjectName(QStringLiteral("strategyCard"));
        card->setProperty("pcbLayerType", type);
        // With no error set, `generationErrorLayer` is Unknown, which is in no table row, so no
        // card is marked.
        card->setProperty("generationError", text.type == generationErrorLayer);
        card->setProperty("attention", strategyNeedsAttention(pcb.drillGroups, *strategy));
        card->setMinimumWidth(0);
        // Together with the zero minimum width this lets a card take the width the page offers,
        // however long its texts are; only its height follows the content.
        card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        const StrategyCardFrame frame = createStrategyCardFrame(card);

        auto* headerLayout = new QHBoxLayout(frame.header);
        headerLayout->setContentsMargins(7, 7, 7, 7);
        headerLayout->setSpacing(8);
        const char* context = drill ? "PCBStrategyWidget" : "QObject";
        auto* title = new QLabel(QCoreApplication::translate(context, text.title), frame.header);
        title->setObjectName(QStringLiteral("strategyTitle"));
        title->setWordWrap(true);
        title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        headerLayout->addWidget(title, 1, Qt::AlignLeft | Qt::AlignVCenter);
        // The collapse button may be missing. While `bulkCollapsing` is set, single cards do not
        // update the page's collapse button, so collapsing many cards at once does not repeat that
        // work for each one.
        if (QCheckBox* toggle = addStrategyCardCollapseButton(headerLayout, card, frame.body))
            connect(toggle, &QCheckBox::toggled, this, [this]() {
                if (!bulkCollapsing)
                    updateAllCardsCollapseButton();
            });

        const QString description =
            text.description ? QCoreApplication::translate("QObject", text.description) : QString();
        // A read-only part is written back as it was read: nothing on it
        // may look editable.
        auto* enable = new QCheckBox(
            text.type == PCBLayerType::Silkscreen
                ? QCoreApplication::translate("PCBStrategyWidget", "Enable laser processing")
                : QCoreApplication::translate("PCBStrategyWidget", "Enable machining"),
            frame.body);
        enable->setObjectName(QStringLiteral("chkSwitchPCBStrategy"));
        enable->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        enable->setMinimumHeight(20);
        // Set before the signal is connected, so showing the stored state does not count as an
        // edit.
        enable->setChecked(strategy->machiningEnabled);
        enable->setEnabled(!pcb.bReadOnly);
        // Captures the layer type, not `strategy`: the pointer is good for this pass only, as the
        // project may have changed by the time the user clicks.
        connect(enable, &QCheckBox::toggled, this, [this, type = text.type](bool checked) {
            if (!refreshing)
                setLayerEnabled(type, checked);
        });
        QVBoxLayout* section = addStrategyCardSection(frame.bodyLayout, enable, card,
                                                      strategy->machiningEnabled, description);
        // Without a section there is nowhere to put the layer's settings, and the card keeps only
        // its header and what the frame helper added.
        if (section)
            addLayerCardContents(section, enable, text.type, drill);
        ui->verticalLayoutStrategies->addWidget(card, 0);
    }
}

// Counts layer cards only, not the outline setup or fallback card. With Copper on, Silkscreen off
// and Outline on, it returns 3 and sets `enabled` to 2.
int PCBStrategyWidget::countLayerProcesses(const SchemeInfoPCB& pcb, int& enabled) const
{
    int processes = 0;
    // Reset here, so the caller's earlier value does not matter.
    enabled = 0;
    for (const LayerCardText& text : kLayerCards)
        if (const PCBLayerStrategyInfo* strategy = shownLayerProcess(pcb, text.type)) {
            ++processes;
            enabled += strategy->machiningEnabled ? 1 : 0;
        }
    return processes;
}

// Several refreshes before the event loop runs again lead to one recommendation, because the first
// sets the flag and the others return. A hidden page schedules nothing.
void PCBStrategyWidget::scheduleCopperRecommendation()
{
    if (!isVisible() || drillPage || copperRecommendationScheduled || copperRecommendationRunning)
        return;
    copperRecommendationScheduled = true;
    QTimer::singleShot(0, this, [this]() {
        // Cleared before the run, so that a refresh made inside it can schedule again; cleared
        // afterwards, it would swallow that request.
        copperRecommendationScheduled = false;
        recommendCopperToolsWithProgress();
        // Comes after the recommendation, which may refresh the page and so move the outline
        // buttons once more.
        scheduleOutlineModePositionRestore();
    });
}
