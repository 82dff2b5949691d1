// The drilling page's single card: the side's Drill process with its
// switch, the reset button, and the drill tools area whose list of entries
// scrolls inside a card that fills the page.

#include "pcb/workflow/strategy/PCBStrategyWidget.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/workflow/strategy/PCBStrategyCardFrame.h"
#include "pcb/workflow/strategy/PCBStrategyProcesses.h"
#include "pcb/workflow/strategy/PCBStrategyWidgetUi.h"
#include "project/ProjectInfo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Looks a text up in the page's own translation context. Without a translation the text itself
// comes back, with a placeholder such as %1 still in it for the caller to fill.
QString drillCardText(const char* text)
{
    return QCoreApplication::translate("PCBStrategyWidget", text);
}

// A flat icon button of 28 by 28 pixels whatever the icon size, so an 18 pixel icon has 5 pixels
// around it and a 16 pixel one has 6. It shows no text, so the caller supplies the tool tip and
// the accessible name.
QToolButton* drillCardButton(QWidget* parent, const char* name, const char* icon, int iconSize)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setFixedSize(28, 28);
    return button;
}

// An enabled, expanded card takes the page's height so that only its list
// of entries scrolls; otherwise it shrinks to its header and switch.
void sizeDrillCard(QWidget* card, QVBoxLayout* cardLayout, bool enabled, bool collapsed)
{
    // Both conditions count: a card that is switched off stays small even when expanded, and so
    // does an enabled one that is collapsed.
    const bool fill = enabled && !collapsed;
    card->setSizePolicy(QSizePolicy::Ignored, fill ? QSizePolicy::Expanding : QSizePolicy::Maximum);
    // Works only once the card is in `cardLayout`; for a widget the layout does not hold, Qt
    // changes nothing. The card must therefore be added before it is first sized.
    cardLayout->setStretchFactor(card, fill ? 1 : 0);
}

// The drill files drilled from `side`, by the names the mapping page
// shows.
QString drillFileNames(const SchemeInfoPCB& pcb, PCBExecutionSide side)
{
    // Keeps the order of `pcb.sources`. A file without a display name goes by its original file
    // name, so two files may read "top.drl, Slots"; no matching file gives an empty string.
    QStringList names;
    for (const PCBSourceRecord& source : pcb.sources)
        if (source.layerType == PCBLayerType::Drill && source.executionSide == side &&
            PCBSourceService::isMachiningEligible(source))
            names << (source.displayName.isEmpty() ? source.originalFileName : source.displayName);
    return names.join(QStringLiteral(", "));
}

} // namespace

// Adds one checkable button per side that has drill files. A click only records the wish in
// `chosenDrillSide`; `pageSide` is left alone here and the refresh that follows does the rest.
void PCBStrategyWidget::addDrillSideSwitch(int& count)
{
    const SchemeInfoPCB& pcb = record.info().SchemeInfoPCB;
    const QList<PCBExecutionSide> sides = drillFileSides(pcb);
    // With one side or none there is nothing to choose, and `count` stays as it was.
    if (sides.size() < 2)
        return;
    // Counted like a card: if the shown side has no drill card, the count is still 1, the scroll
    // area stays visible and the user can turn back to the other side.
    ++count;
    auto* row = new QFrame(ui->scrollAreaWidgetContents);
    row->setObjectName(QStringLiteral("drillSideSwitch"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new QLabel(drillCardText("Holes drilled from"), row));
    // A button group is exclusive by default, so checking one side unchecks the other. It belongs
    // to the row and goes with it.
    auto* group = new QButtonGroup(row);
    for (PCBExecutionSide side : sides) {
        const bool top = side == PCBExecutionSide::Top;
        auto* button =
            new QPushButton((top ? drillCardText("Top: %1") : drillCardText("Bottom: %1"))
                                .arg(drillFileNames(pcb, side)),
                            row);
        button->setObjectName(top ? QStringLiteral("drillSideTop")
                                  : QStringLiteral("drillSideBottom"));
        button->setCheckable(true);
        button->setChecked(side == pageSide);
        group->addButton(button);
        layout->addWidget(button);
        // The page is rebuilt after the click has been handled: the
        // button is one of the widgets it replaces.
        connect(button, &QPushButton::clicked, this, [this, side]() {
            // Clicking the checked button of an exclusive group still emits `clicked`, so the side
            // already shown is filtered out here to avoid a needless rebuild.
            if (refreshing || side == pageSide)
                return;
            chosenDrillSide = side;
            QMetaObject::invokeMethod(this, &PCBStrategyWidget::refreshFromProject,
                                      Qt::QueuedConnection);
        });
    }
    layout->addStretch(1);
    ui->verticalLayoutStrategies->addWidget(row, 0);
}

// The drill card's tool rows in a scrolling area under a divider, with
// Add tool below them; what no tool can drill goes into `summaryLayout`,
// above the scrolling.
QWidget* PCBStrategyWidget::addDrillToolsArea(QWidget* content, QVBoxLayout* summaryLayout)
{
    // Already a child of `content`, but the caller still has to add it to a layout.
    auto* toolsArea = new QWidget(content);
    auto* toolsLayout = new QVBoxLayout(toolsArea);
    toolsLayout->setContentsMargins(0, 0, 0, 0);
    toolsLayout->setSpacing(8);
    auto* divider = new QFrame(toolsArea);
    divider->setObjectName(QStringLiteral("drillToolsDivider"));
    divider->setFixedHeight(1);
    toolsLayout->addWidget(divider);
    auto* scroll = new QScrollArea(toolsArea);
    scroll->setObjectName(QStringLiteral("drillToolsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The contents follow the width of the viewport and grow to its height when the rows are few.
    // As the horizontal bar is off, rows cannot be reached by scrolling sideways and have to fit
    // that width.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setMinimumHeight(180);
    scroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    // Created without a parent; the scroll area takes ownership in `setWidget` below.
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("drillToolsContents"));
    contents->setMinimumWidth(0);
    contents->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    auto* contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setContentsMargins(0, 0, 2, 0);
    contentsLayout->setSpacing(8);
    // Keeps the contents from becoming smaller than their rows need. Rows taller than the viewport
    // then bring up the vertical scroll bar instead of being squeezed.
    contentsLayout->setSizeConstraint(QLayout::SetMinimumSize);
    // The holes no tool can drill stay in sight above the scrolling rows.
    addDrillToolSettings(contentsLayout, contents, summaryLayout);
    // This row is part of the scrolled contents, so "Add tool" follows the last entry and scrolls
    // along with the list.
    auto* addRow = new QHBoxLayout;
    addRow->setContentsMargins(0, 0, 0, 0);
    addRow->setSpacing(8);
    auto* add = new QPushButton(drillCardText("Add tool"), contents);
    add->setObjectName(QStringLiteral("btnDrillToolTest"));
    add->setFixedHeight(36);
    connect(add, &QPushButton::clicked, this, &PCBStrategyWidget::addDrillTool);
    addRow->addWidget(add, 1);
    contentsLayout->addLayout(addRow);
    // Takes the spare height when the list is short, so the rows stay together at the top.
    contentsLayout->addStretch(1);
    // Called once the layout is in place, as `setWidget` expects.
    scroll->setWidget(contents);
    toolsLayout->addWidget(scroll, 1);
    return toolsArea;
}

// Builds the card in a fixed order: header, switch row, content, then insertion into the page,
// sizing and finally the signal handlers. A side without a Drill process, or with one that has no
// sources, gets no card and leaves `count` unchanged.
void PCBStrategyWidget::addDrillCard(int& count)
{
    const SchemeInfoPCB& pcb = record.info().SchemeInfoPCB;
    const PCBLayerStrategyInfo* strategy = findLayerStrategy(pcb, pageSide, PCBLayerType::Drill);
    if (!strategy || strategy->sourceIds.isEmpty())
        return;
    ++count;
    QVBoxLayout* cardLayout = ui->verticalLayoutStrategies;
    auto* card = new QFrame(ui->scrollAreaWidgetContents);
    card->setObjectName(QStringLiteral("strategyCard"));
    card->setProperty("pcbLayerType", static_cast<int>(PCBLayerType::Drill));
    card->setProperty("generationError", generationErrorLayer == PCBLayerType::Drill);
    card->setProperty("attention", strategyNeedsAttention(pcb.drillGroups, *strategy));
    card->setMinimumWidth(0);
    const StrategyCardFrame frame = createStrategyCardFrame(card);
    frame.bodyLayout->setContentsMargins(10, 10, 7, 10);

    auto* headerLayout = new QHBoxLayout(frame.header);
    headerLayout->setContentsMargins(7, 7, 7, 7);
    headerLayout->setSpacing(8);
    auto* title = new QLabel(drillCardText("Drill Layer"), frame.header);
    title->setObjectName(QStringLiteral("strategyTitle"));
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    headerLayout->addWidget(title, 1, Qt::AlignLeft | Qt::AlignVCenter);
    QToolButton* reset =
        drillCardButton(frame.header, "btnImgResetDrillTools", ":/images/Basic/refresh.svg", 18);
    reset->setToolTip(
        drillCardText("Reset drill tools: restore default tools for ordinary holes on this side"));
    reset->setAccessibleName(drillCardText("Reset drill tools"));
    // A read-only part is written back as it was read.
    reset->setEnabled(!pcb.bReadOnly);
    connect(reset, &QToolButton::clicked, this, &PCBStrategyWidget::resetDrillTools);
    headerLayout->addWidget(reset, 0, Qt::AlignRight | Qt::AlignVCenter);
    // May be null, which the handlers below allow for.
    QCheckBox* collapse = addStrategyCardCollapseButton(headerLayout, card, frame.body);

    auto* switchRow = new QWidget(frame.body);
    auto* switchLayout = new QHBoxLayout(switchRow);
    switchLayout->setContentsMargins(0, 0, 0, 0);
    switchLayout->setSpacing(8);
    auto* enable = new QCheckBox(drillCardText("Enable machining"), switchRow);
    enable->setObjectName(QStringLiteral("chkSwitchPCBStrategy"));
    enable->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    enable->setMinimumHeight(20);
    // Set before the handler is connected, so it triggers neither resizing nor a project edit.
    enable->setChecked(strategy->machiningEnabled);
    enable->setEnabled(!pcb.bReadOnly);
    switchLayout->addWidget(enable, 0, Qt::AlignLeft | Qt::AlignVCenter);
    switchLayout->addStretch();
    const QString description = drillCardText(
        "Round holes and routed slots are grouped by finished diameter or slot width.");
    QToolButton* info =
        drillCardButton(switchRow, "drillDescriptionInfo", ":/images/Basic/iconInfo.svg", 16);
    info->setToolTip(description);
    // The button has only an icon, so a screen reader gets the description from here.
    info->setAccessibleName(description);
    switchLayout->addWidget(info, 0, Qt::AlignRight | Qt::AlignVCenter);
    frame.bodyLayout->addWidget(switchRow);

    // Everything that depends on the switch sits in this widget, apart from the switch row, so the
    // switch stays in reach when the rest is hidden. The content is built even while machining is
    // off; switching it on only has to show it.
    auto* content = new QWidget(frame.body);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(8);
    content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    content->setVisible(strategy->machiningEnabled);
    frame.bodyLayout->addWidget(content, 1);
    addCurrentLayerOnlySwitch(contentLayout, content, static_cast<int>(PCBLayerType::Drill), true);

    // `contentLayout` is also passed as the summary layout. The argument is evaluated before the
    // outer `addWidget`, so holes no tool can drill are added first and end up between the
    // "current layer only" switch and the tools area.
    contentLayout->addWidget(addDrillToolsArea(content, contentLayout), 1);

    cardLayout->addWidget(card, 0);
    // A freshly built card counts as expanded, so only the machining switch decides its size here.
    sizeDrillCard(card, cardLayout, strategy->machiningEnabled, false);
    // The captured widgets belong to the same card as the switch that sends the signal, and
    // `cardLayout` belongs to the page. The widgets are adjusted before the project is edited, so
    // nothing here touches the card after that edit.
    connect(enable, &QCheckBox::toggled, this,
            [this, card, cardLayout, content, collapse](bool checked) {
                content->setVisible(checked);
                // A card without a collapse button is treated as expanded.
                sizeDrillCard(card, cardLayout, checked, collapse && collapse->isChecked());
                // During a refresh the card still follows its switch, but nothing is written to
                // the project.
                if (!refreshing)
                    setLayerEnabled(PCBLayerType::Drill, checked);
            });
    if (collapse)
        connect(collapse, &QCheckBox::toggled, this,
                [this, card, cardLayout, enable](bool collapsed) {
                    // Reads the switch at the moment of the click. Expanding a card whose
                    // machining is off passes false for both flags, so it does not fill the page
                    // and shows only its header and switch.
                    sizeDrillCard(card, cardLayout, enable->isChecked(), collapsed);
                    if (!bulkCollapsing)
                        updateAllCardsCollapseButton();
                });
}
