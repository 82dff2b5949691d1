// The two outline cards of a side page. The setup card lets the user say
// whether the side carries the board outline, from which file, as a single
// or a double line, and pick its contours in the canvas; the fallback
// machining card switches the cut of an outline that has no mapped Outline
// layer and picks its tool and holding tabs. The setup card only asks: the
// wizard applies its requests and refreshes the page.

#include "pcb/workflow/strategy/PCBStrategyWidget.h"

#include "model/Tool.h"
#include "pcb/model/PCBOutlineFallbackState.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineCopperBox.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/services/outline/PCBOutlineViewState.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/workflow/strategy/PCBStrategyCardFrame.h"
#include "pcb/workflow/strategy/PCBStrategyProcesses.h"
#include "pcb/workflow/strategy/PCBStrategyWidgetUi.h"
#include "project/ProjectInfo.h"
#include "schemes/core/SchemeScenePort.h"
#include "ui/operations/cutter/CutterCmbWgt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

QString outlineCardText(const char* text)
{
    return QCoreApplication::translate("PCBStrategyWidget", text);
}

// The select, confirm and cancel buttons of the setup card, with what the
// card knew of the side when it was built.
struct OutlineSelectionRow
{
    // QPointer turns null when its button is destroyed. The handlers share this struct and could
    // still hold it after the card's widgets are gone.
    QPointer<QPushButton> select;
    QPointer<QPushButton> confirm;
    QPointer<QPushButton> cancel;
    // Both flags are fixed when the card is built. A change in the project reaches them only when
    // the card is built again.
    bool ready = false;
    bool editable = false;
};

// Puts the row into one of three states: selecting, with the live count; ready, with an outline
// already stored; or empty. Text, icon and visibility are all set on every call, so the states may
// follow each other in any order.
void updateOutlineSelectionRow(const OutlineSelectionRow& row, bool selecting, int count)
{
    if (!row.select || !row.confirm || !row.cancel)
        return;
    row.select->setProperty("outlineSelectionDraft", selecting);
    row.select->setEnabled(row.editable);
    row.cancel->setEnabled(row.editable);
    // Nothing can be confirmed without a picked object; outside a selection the count is passed as
    // 0, which keeps the button disabled.
    row.confirm->setEnabled(row.editable && count >= 1);
    QString icon;
    if (selecting) {
        // A count of 0 keeps "Select", 1 gives "1 Object" and 4 gives "4 Objects". Singular and
        // plural are separate texts for the translation.
        row.select->setText(count < 1    ? outlineCardText("Select")
                            : count == 1 ? outlineCardText("1 Object")
                                         : outlineCardText("%1 Objects").arg(count));
        icon = count < 1 ? QStringLiteral(":/images/ToolPath/btnChoose0Obj.svg")
                         : QStringLiteral(":/images/ToolPath/btnChooseHaveObj.svg");
        row.confirm->setVisible(count >= 1);
        // Shown even at a count of 0, so that a selection just started can be left again.
        row.cancel->setVisible(true);
    } else if (row.ready) {
        // Cancel then clears the outline.
        row.select->setText(outlineCardText("Selected"));
        icon = QStringLiteral(":/images/ToolPath/btnChooseHaveObjSucc.svg");
        row.confirm->setVisible(false);
        row.cancel->setVisible(true);
    } else {
        row.select->setText(outlineCardText("Select"));
        icon = QStringLiteral(":/images/ToolPath/btnChoose0Obj.svg");
        row.confirm->setVisible(false);
        row.cancel->setVisible(false);
    }
    row.select->setIcon(QIcon(icon));
    // The style sheet reads the draft property.
    row.select->style()->unpolish(row.select);
    // Qt does not restyle a widget when a dynamic property changes. Taking the style off and
    // putting it on again makes the property rules apply anew.
    row.select->style()->polish(row.select);
    row.select->update();
}

// Makes the bare frame for both outline cards. The properties have to be set before the frame is
// first styled, or a style sheet that reads them would need a repolish.
QFrame* newOutlineCard(QWidget* container, int type, bool generationError, bool attention)
{
    auto* card = new QFrame(container);
    card->setObjectName(QStringLiteral("strategyCard"));
    card->setProperty("pcbLayerType", type);
    card->setProperty("generationError", generationError);
    card->setProperty("attention", attention);
    card->setMinimumWidth(0);
    // The horizontal size hint is ignored, so a long text cannot widen the card beyond the scroll
    // area; the height still follows the content.
    card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return card;
}

QHBoxLayout* outlineCardHeader(const StrategyCardFrame& frame, const QString& text)
{
    auto* layout = new QHBoxLayout(frame.header);
    layout->setContentsMargins(7, 7, 7, 7);
    layout->setSpacing(8);
    auto* title = new QLabel(text, frame.header);
    title->setObjectName(QStringLiteral("strategyTitle"));
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The title takes all the stretch, which pushes whatever the caller adds to the returned
    // layout to the right edge.
    layout->addWidget(title, 1, Qt::AlignLeft | Qt::AlignVCenter);
    return layout;
}

// The checked state is set here, before the caller can connect a handler, so creating a switch
// never looks like a click.
QCheckBox* outlineCardSwitch(const QString& text, QWidget* parent, bool checked, bool enabled)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QStringLiteral("chkSwitchPCBStrategy"));
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    box->setMinimumHeight(20);
    box->setChecked(checked);
    box->setEnabled(enabled);
    return box;
}

QLabel* outlineFieldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("strategyFieldLabel"));
    return label;
}

QPushButton* outlineRowButton(const char* name, const QString& icon, const QString& tip,
                              QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(32, 32);
    button->setIcon(QIcon(icon));
    button->setToolTip(tip);
    // The button shows an icon only, so its tooltip also serves as the name that screen readers
    // announce.
    button->setAccessibleName(tip);
    return button;
}

// The choice of the source file holding the board contour, the page's
// chosen one current. Item texts are the user's file names; a combo box
// never reads them as markup.
QComboBox* outlineSourceCombo(const ProjectInfo& project, PCBExecutionSide pageSide,
                              const PCBOutlineViewState& view, QWidget* parent)
{
    const SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    auto* sources = new QComboBox(parent);
    sources->setObjectName(QStringLiteral("outlineSourceCombo"));
    // An id without a source record is skipped, so positions in the combo box need not match
    // positions in this list. Each item therefore carries its id as data, and the handler reads
    // that instead of the index or the text.
    for (const QString& id : PCBOutlineSelectionService::selectableSourceIds(project, pageSide))
        if (const PCBSourceRecord* source = PCBSourceService::findSourceById(pcb, id)) {
            sources->addItem(source->originalFileName.isEmpty() ? source->displayName
                                                                : source->originalFileName,
                             id);
            // The item just added is the last one, hence count() - 1.
            if (id == view.selectedSourceId)
                sources->setCurrentIndex(sources->count() - 1);
        }
    // Does not depend on a source having been chosen, unlike the rest of the card: otherwise the
    // first choice could never be made.
    sources->setEnabled(view.usesThisOutline && !pcb.bReadOnly);
    return sources;
}

// "Board-outline mode" with the description's info button.
QWidget* outlineModeRow(const QString& description, QWidget* parent)
{
    auto* modeRow = new QWidget(parent);
    auto* modeRowLayout = new QHBoxLayout(modeRow);
    modeRowLayout->setContentsMargins(0, 0, 0, 0);
    modeRowLayout->setSpacing(8);
    modeRowLayout->addWidget(outlineFieldLabel(outlineCardText("Board-outline mode"), modeRow), 0,
                             Qt::AlignLeft | Qt::AlignVCenter);
    modeRowLayout->addStretch();
    // The helper may return no button; the row then holds the label alone.
    if (QToolButton* info = createStrategyDescriptionButton(modeRow, description))
        modeRowLayout->addWidget(info, 0, Qt::AlignRight | Qt::AlignVCenter);
    return modeRow;
}

struct OutlineModeButtons
{
    QRadioButton* single = nullptr;
    QRadioButton* twoLines = nullptr;
};

// The two buttons share a parent, so Qt keeps them exclusive. A change therefore makes both emit
// toggled, one going off and one going on.
OutlineModeButtons addOutlineModeButtons(QVBoxLayout* layout, QWidget* parent, bool doubleLine,
                                         bool editable)
{
    auto* modeButtons = new QHBoxLayout();
    OutlineModeButtons buttons;
    buttons.single = new QRadioButton(outlineCardText("Single line"), parent);
    buttons.twoLines = new QRadioButton(outlineCardText("Double line"), parent);
    buttons.twoLines->setChecked(doubleLine);
    buttons.single->setChecked(!doubleLine);
    buttons.single->setEnabled(editable);
    buttons.twoLines->setEnabled(editable);
    modeButtons->addWidget(buttons.single);
    modeButtons->addWidget(buttons.twoLines);
    modeButtons->addStretch();
    layout->addLayout(modeButtons);
    return buttons;
}

QLabel* outlineStatusLabel(const PCBOutlineViewState& view, QWidget* parent)
{
    auto* status = new QLabel(view.message, parent);
    // The object name selects the look of the label. It is the plain status only if this side
    // carries the outline and the outline is ready; everything else appears as a warning.
    status->setObjectName(view.usesThisOutline && view.ready
                              ? QStringLiteral("outlineFallbackStatus")
                              : QStringLiteral("outlineFallbackWarning"));
    // The message is shown character by character; without this a label would guess whether the
    // text is markup.
    status->setTextFormat(Qt::PlainText);
    status->setWordWrap(true);
    return status;
}

// The selection row's select, confirm and cancel buttons, in `row`.
QWidget* outlineSelectionRowWidget(OutlineSelectionRow& row, QWidget* parent)
{
    // Creates the buttons without deciding what they show. The select button has no text or icon
    // until updateOutlineSelectionRow has run, so the caller must call that once before the card
    // appears.
    auto* selectionRow = new QWidget(parent);
    auto* selectionLayout = new QHBoxLayout(selectionRow);
    selectionLayout->setContentsMargins(0, 0, 0, 0);
    selectionLayout->setSpacing(0);
    row.select = new QPushButton(selectionRow);
    row.select->setObjectName(QStringLiteral("outlineSelectionButton"));
    row.select->setIconSize(QSize(16, 16));
    row.confirm = outlineRowButton("outlineSelectionConfirmButton",
                                   QStringLiteral(":/images/ControlImage/Control_confirm.svg"),
                                   outlineCardText("Use the current selection"), selectionRow);
    row.cancel = outlineRowButton("outlineSelectionCancelButton",
                                  QStringLiteral(":/images/Basic/btnClose.svg"),
                                  outlineCardText("Cancel or clear the selection"), selectionRow);
    selectionLayout->addWidget(row.select, 1);
    selectionLayout->addWidget(row.confirm);
    selectionLayout->addWidget(row.cancel);
    return selectionRow;
}

// Without an Outline file a board's copper contours are often not its
// edge: the box around both sides' copper always holds them.
QPushButton* copperBoxButton(PCBStrategyWidget* page, const PCBOutlineViewState& view,
                             double marginMm, bool editable, QWidget* parent)
{
    // Up to three significant digits, so 2.0 reads 2 and 1.25 stays 1.25. The same text goes into
    // the label and the tooltip.
    const QString margin = QString::number(marginMm, 'g', 3);
    auto* button =
        new QPushButton(outlineCardText("Box around all copper + %1 mm").arg(margin), parent);
    button->setObjectName(QStringLiteral("outlineCopperBoxButton"));
    button->setToolTip(outlineCardText("Use the box around the copper of every layer of both "
                                       "sides, %1 mm past it, as the board outline.")
                           .arg(margin));
    // Disabled once the outline already is the copper box, as asking for it again would change
    // nothing.
    button->setEnabled(editable && !view.copperBox);
    const int side = static_cast<int>(page->side());
    // The page is the context object, so the connection ends with it. The side is captured by
    // value, since this function has returned by the time of the click.
    QObject::connect(button, &QPushButton::clicked, page,
                     [page, side]() { emit page->sigOutlineCopperBoxRequested(side); });
    return button;
}

} // namespace

// Builds the card from one view state of this page's side, then connects the handlers. Apart from
// the local selection state they only emit requests, so what the card shows of the project changes
// only when the page is refreshed.
void PCBStrategyWidget::addOutlineSetupCard()
{
    const ProjectInfo& project = record.info();
    const SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    const PCBOutlineViewState view =
        PCBOutlineSelectionService::viewState(boardScene(), project, pageSide);
    const bool readOnly = pcb.bReadOnly;
    // Mode, selection and copper box need a writable part, a side that carries the outline and a
    // chosen source. The source list and the side switch ask for less, because they are how those
    // conditions get fulfilled.
    const bool editable = !readOnly && view.usesThisOutline && !view.selectedSourceId.isEmpty();
    // A double-sided board has one outline, so a single switch on the Top page decides for both
    // sides. The Bottom page and single-sided boards get no switch.
    const bool sideSwitch =
        pcb.boardMode == PCBBoardMode::DoubleSided && pageSide == PCBExecutionSide::Top;
    const int side = static_cast<int>(pageSide);
    // A card that cannot be edited must not keep the view limited to its layer. The target is
    // dropped before addCurrentLayerOnlySwitch builds its switch below.
    if (!editable && currentLayerOnlyTarget == kOutlineSetupLayerKey)
        currentLayerOnlyTarget = -1;

    // The card asks for attention only on the side that carries the outline. It produces no
    // toolpath itself, so it never shows a generation error.
    QFrame* card =
        newOutlineCard(ui->scrollAreaWidgetContents, 0, false, view.usesThisOutline && !view.ready);
    const StrategyCardFrame frame = createStrategyCardFrame(card);
    QHBoxLayout* header = outlineCardHeader(frame, outlineCardText("Board Outline Setup"));
    QCheckBox* collapse = addStrategyCardCollapseButton(header, card, frame.body);

    const QString description =
        view.mappedOutlineAvailable
            ? outlineCardText("A mapped Outline layer is available. Use it directly as a single "
                              "line, or select two nested contours to create a centerline.")
            : outlineCardText("No mapped Outline layer is available. Choose the source file that "
                              "contains the board contour.");
    QCheckBox* useThis = sideSwitch ? outlineCardSwitch(outlineCardText("Use this outline"),
                                                        frame.body, view.usesThisOutline, !readOnly)
                                    : nullptr;
    // Without a switch the section starts open, since there would be no way for the user to open
    // it; with one it follows the switch.
    QVBoxLayout* section = addStrategyCardSection(frame.bodyLayout, useThis, card,
                                                  view.usesThisOutline || !sideSwitch, QString());
    auto* content = new QWidget(section ? section->parentWidget() : frame.body);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(8);
    if (section)
        section->addWidget(content);

    // Stays null when an Outline layer is mapped, as the file is then given; the handler below is
    // connected only if the list exists.
    QComboBox* sources = nullptr;
    if (!view.mappedOutlineAvailable) {
        contentLayout->addWidget(
            outlineFieldLabel(outlineCardText("Board-outline source"), content));
        sources = outlineSourceCombo(project, pageSide, view, content);
        contentLayout->addWidget(sources);
    }

    addCurrentLayerOnlySwitch(contentLayout, content, kOutlineSetupLayerKey, editable);

    contentLayout->addWidget(outlineModeRow(description, content));
    const bool doubleLine = view.mode == PCBOutlineFallbackMode::DoubleLine;
    const OutlineModeButtons mode =
        addOutlineModeButtons(contentLayout, content, doubleLine, editable);
    QRadioButton* single = mode.single;
    QRadioButton* twoLines = mode.twoLines;
    // Points to the single-line button of the latest card, so every rebuild has to set it again.
    outlineModeAnchor = single;
    contentLayout->addWidget(outlineStatusLabel(view, content));

    // Shared by the handlers below, which outlive this method. The struct is freed when the last
    // of their connections is gone.
    auto row = std::make_shared<OutlineSelectionRow>();
    row->ready = view.ready;
    row->editable = editable;
    QWidget* selectionRow = outlineSelectionRowWidget(*row, content);
    // A mapped outline used as a single line needs no picking, so the row is hidden. A double line
    // needs its two contours picked, and without a mapped layer the contour has to be picked in
    // either mode.
    selectionRow->setVisible(doubleLine || !view.mappedOutlineAvailable);
    // The timer is a child of the row and dies with the card, so it cannot tick for a card that a
    // refresh has replaced.
    auto* poll = new QTimer(selectionRow);
    poll->setInterval(100);
    updateOutlineSelectionRow(*row, false, 0);
    contentLayout->addWidget(selectionRow);
    if (!view.mappedOutlineAvailable)
        contentLayout->addWidget(
            copperBoxButton(this, view, copperBoxMarginMm(project, pageSide), editable, content));

    // Everything is set before the handlers are connected: building the
    // card asks for nothing.
    if (useThis)
        connect(useThis, &QCheckBox::toggled, this, [this](bool checked) {
            // With the switch off the outline belongs to the Bottom side; there is no state in
            // which neither side has it.
            if (!refreshing)
                emit sigOutlineSourceSideChanged(
                    static_cast<int>(checked ? PCBExecutionSide::Top : PCBExecutionSide::Bottom));
        });
    if (sources)
        connect(sources, qOverload<int>(&QComboBox::currentIndexChanged), this,
                [this, sources, side](int index) {
                    // Qt reports index -1 when nothing is current, for instance after the list is
                    // emptied, and there is no source to ask for then.
                    if (index >= 0 && !refreshing)
                        emit sigOutlineSourceFileChanged(side, sources->itemData(index).toString());
                });
    connect(single, &QRadioButton::toggled, this, [this, side](bool checked) {
        // The button going off is ignored here and in the next handler, so that one change of mode
        // makes one request.
        if (checked && !refreshing)
            emit sigOutlineModeChanged(side, static_cast<int>(PCBOutlineFallbackMode::SingleLine));
    });
    connect(twoLines, &QRadioButton::toggled, this, [this, side](bool checked) {
        if (checked && !refreshing)
            emit sigOutlineModeChanged(side, static_cast<int>(PCBOutlineFallbackMode::DoubleLine));
    });
    connect(row->select, &QPushButton::clicked, this, [this, row, poll]() {
        // A ready outline has to be cleared with cancel before a new selection can start, and a
        // running selection is not started twice.
        if (refreshing || outlineSelectionActive || row->ready || !row->editable)
            return;
        outlineSelectionActive = true;
        // Picking starts from nothing, so objects selected earlier for another purpose do not end
        // up in the outline.
        if (scenePort)
            scenePort->clearSelection();
        updateOutlineSelectionRow(*row, true, 0);
        poll->start();
    });
    connect(poll, &QTimer::timeout, this, [this, row, poll]() {
        // The selection can also be ended outside this row. The timer notices on its next tick and
        // stops itself, without drawing the row again.
        if (!outlineSelectionActive) {
            poll->stop();
            return;
        }
        // Read anew from the scene on each tick, so the count follows the picks in the canvas
        // within about a tenth of a second.
        updateOutlineSelectionRow(
            *row, true,
            PCBOutlineSelectionService::currentSelectionCount(record.info(), scenePort, pageSide));
    });
    connect(row->confirm, &QPushButton::clicked, this, [this, row, side]() {
        if (!outlineSelectionActive)
            return;
        // Counted again at the click, since the number on the button can be one tick old. If the
        // objects were deselected meanwhile, the row goes back to "Select" and the selection stays
        // open. Otherwise this only asks: the flag and the timer are left as they are.
        const int count =
            PCBOutlineSelectionService::currentSelectionCount(record.info(), scenePort, pageSide);
        if (count <= 0)
            updateOutlineSelectionRow(*row, true, 0);
        else
            emit sigOutlineUseCurrentSelectionRequested(side);
    });
    connect(row->cancel, &QPushButton::clicked, this, [this, row, poll, side]() {
        // The button has two meanings. During a selection it drops the picks and asks the wizard
        // for nothing; the row returns to its empty state, as a selection starts only where no
        // outline is ready. Outside a selection it requests that the ready outline be cleared.
        if (outlineSelectionActive) {
            outlineSelectionActive = false;
            poll->stop();
            if (scenePort)
                scenePort->clearSelection();
            updateOutlineSelectionRow(*row, false, 0);
        } else if (row->ready && row->editable) {
            emit sigOutlineSelectionCleared(side);
        }
    });
    if (collapse)
        connect(collapse, &QCheckBox::toggled, this, [this]() {
            // While all cards are collapsed or expanded together, each one toggles. The shared
            // button is then not recomputed card by card.
            if (!bulkCollapsing)
                updateAllCardsCollapseButton();
        });
    ui->verticalLayoutStrategies->addWidget(card, 0);
}

void PCBStrategyWidget::addOutlineFallbackMachiningCard()
{
    const ProjectInfo& project = record.info();
    const SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    // The card cuts the outline of the outline source side, which need not
    // be the page's.
    const PCBExecutionSide sourceSide = PCBOutlineSelectionService::sourceSide(pcb);
    const PCBOutlineViewState view =
        PCBOutlineSelectionService::viewState(boardScene(), project, sourceSide);
    // There may be no fallback state for the side, so every use of the pointer below checks it.
    const PCBOutlineFallbackState* state =
        PCBOutlineSelectionService::fallbackState(pcb, sourceSide);
    // Cutting needs a finished outline, so the whole card stays locked until the setup has
    // delivered one.
    const bool editable = !pcb.bReadOnly && view.ready;
    // Two cases call for attention: no ready outline, or machining switched on without a tool. A
    // missing tool does not matter while machining is off, and a tool id of blanks counts as
    // missing.
    const bool attention =
        !view.ready || (view.machiningEnabled && (!state || state->toolId.trimmed().isEmpty()));

    QFrame* card =
        newOutlineCard(ui->scrollAreaWidgetContents, static_cast<int>(PCBLayerType::Outline),
                       generationErrorLayer == PCBLayerType::Outline, attention);
    const StrategyCardFrame frame = createStrategyCardFrame(card);
    QHBoxLayout* header =
        outlineCardHeader(frame, QCoreApplication::translate("QObject", "Outline Layer"));
    QCheckBox* collapse = addStrategyCardCollapseButton(header, card, frame.body);

    // An outline that is not ready shows the switch off even if the stored flag is on, and the
    // section starts closed with it.
    QCheckBox* enable = outlineCardSwitch(outlineCardText("Enable machining"), frame.body,
                                          editable && view.machiningEnabled, editable);
    QVBoxLayout* section = addStrategyCardSection(
        frame.bodyLayout, enable, card, enable->isChecked(),
        QCoreApplication::translate("QObject", "Board contour machining (toolpath generation is "
                                               "reserved for the last stage)."));
    QWidget* sectionWidget = section ? section->parentWidget() : frame.body;

    const QString sideName =
        sourceSide == PCBExecutionSide::Bottom ? outlineCardText("Bottom") : outlineCardText("Top");
    // The outline may be set up on the other side's page, so the hint names that page when it is
    // not this one.
    const QString hint =
        sourceSide == pageSide
            ? outlineCardText("Set the board outline in the setup section before machining.")
            : outlineCardText("Set the board outline on the %1 strategy page before machining.")
                  .arg(sideName);
    auto* sources = new QLabel(
        view.ready ? outlineCardText("Manually selected %1 board outline").arg(sideName) : hint,
        sectionWidget);
    sources->setObjectName(QStringLiteral("strategySources"));
    sources->setTextFormat(Qt::PlainText);
    sources->setWordWrap(true);
    sources->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* tools = new QWidget(sectionWidget);
    auto* toolsLayout = new QVBoxLayout(tools);
    toolsLayout->setContentsMargins(0, 0, 0, 0);
    toolsLayout->setSpacing(8);
    // The tab setting belongs to the whole part, not to a side or to the fallback state.
    QCheckBox* tabs = outlineCardSwitch(outlineCardText("Enable Tab"), tools,
                                        pcb.outlineSupportEnabled, editable);
    toolsLayout->addWidget(tabs);
    toolsLayout->addWidget(outlineFieldLabel(outlineCardText("Machining tool"), tools));
    // Without a fallback state the selector starts with an empty tool id.
    CutterCmbWgt* selector = createToolSelector(state ? state->toolId : QString(), tools);
    selector->setEnabled(view.machiningEnabled && editable);
    toolsLayout->addWidget(selector);
    tools->setVisible(view.machiningEnabled);

    if (section) {
        section->addWidget(sources);
        // A chosen source is enough for this switch; its layer can be viewed alone before the
        // outline is ready.
        addCurrentLayerOnlySwitch(section, card, static_cast<int>(PCBLayerType::Outline),
                                  !view.selectedSourceId.isEmpty());
        section->addWidget(tools);
    }

    connect(enable, &QCheckBox::toggled, this, [this, tools, selector, editable](bool checked) {
        // setLayerEnabled does not rebuild the page, so the tool area is adjusted here. It stands
        // outside the check for a refresh so that it matches the switch however that was changed;
        // only the write to the project is kept for the user's own clicks.
        tools->setVisible(checked);
        selector->setEnabled(checked && editable);
        if (!refreshing)
            setLayerEnabled(PCBLayerType::Outline, checked);
    });
    connect(selector, &CutterCmbWgt::sigCutterChanged, this, [this](const Tool& tool) {
        // Slot 0 is only a formality for an outline. With no Outline process that has files,
        // setLayerTool passes the tool on to the fallback state of the source side.
        if (!refreshing)
            setLayerTool(PCBLayerType::Outline, tool.getId(), 0);
    });
    connect(tabs, &QCheckBox::toggled, this, [this](bool checked) {
        // The part is fetched again at the time of the click, writable this time. As no setter
        // stands in between, this handler makes the usual checks itself: refresh running,
        // read-only part, unchanged value.
        SchemeInfoPCB& part = record.info().SchemeInfoPCB;
        if (refreshing || part.bReadOnly || part.outlineSupportEnabled == checked)
            return;
        part.outlineSupportEnabled = checked;
        record.markChanged();
        emit sigStrategyChanged();
    });
    if (collapse)
        connect(collapse, &QCheckBox::toggled, this, [this]() {
            if (!bulkCollapsing)
                updateAllCardsCollapseButton();
        });
    ui->verticalLayoutStrategies->addWidget(card, 0);
}
