/*
 * Edits the cutters of an operation on the panel's own copies, so the operation is not changed by
 * typing. The dialog first sets the kind, which decides the visible fields and whether one cutter
 * or a list is shown, then loads the cutters and takes copies back with getToolList. The fields
 * show one cutter at a time; finishing an edit writes the value into that copy in m_tools. For
 * lists, m_tools, m_itemIds and the rows of the list widget must keep the same order. Tool numbers
 * are settled with the project when a cutter is picked and again before generating.
 */
#include "ui/operations/panels/PathToolWidget.h"

#include "library/ui/CutterLibWgt.h"
#include "model/Pocket2DPath.h"
#include "model/ToolNumberService.h"
#include "ui/operations/checks/MachineLimits.h"
#include "ui/operations/checks/OperationLimitChecks.h"
#include "ui/operations/panels/PanelFrame.h"
#include "ui/operations/panels/PanelNumbers.h"
#include "ui/operations/rules/ToolNumberCommit.h"
#include "ui/operations/rules/ToolRules.h"
#include "ui_PathToolWidget.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"

#include <QDebug>
#include <QListWidgetItem>
#include <QScrollBar>
#include <QTimer>

#include <limits>

namespace {

// The largest finite double serves as "no limit"; its negative is used as the lower end where
// negative values are allowed.
constexpr double kUnbounded = std::numeric_limits<double>::max();
constexpr int kListMinimumHeight = 75;
// Row height in pixels for when neither the list nor the item can say how tall a row is.
constexpr int kFallbackRowHeight = 32;

// A checked field; `unit` null keeps the field's own "mm".
void setUpField(UnitDoubleSpinBox* field, const QString& label, const char* unit, int decimals,
                double minimum, double maximum, bool allowNegative = true)
{
    setUpNumberField(field, label, decimals, minimum, maximum, allowNegative);
    if (unit)
        field->setCustomUnit(QString::fromUtf8(unit));
}

int fieldInt(const UnitDoubleSpinBox* field)
{
    // toInt gives 0 for text that is not a plain whole number, such as an empty field or "12.5".
    return field->text().toInt();
}

// The machine's finding for one of a cutter's values, checked alone: a
// probe operation of the kind holding a cutter with only that value set.
QString machineFinding(PathType kind, const MachineLimits& limits, int feed, int plunge,
                       int spindle)
{
    // The limits are copied so that the Z travel can be cleared for this check without touching
    // the caller's.
    MachineLimits withoutZ = limits;
    withoutZ.zTravel = 0.0; // the depth panel shows the Z finding
    Pocket2DPath probe;
    probe.setType(kind);
    auto* tool = new Tool;
    tool->setFeedrate(feed);
    tool->setPlungeFeedrate(plunge);
    tool->setSpindleSpeed(spindle);
    probe.appendTool(tool);
    // The first finding is enough for one field. With none, value(0) gives an empty string, which
    // the callers pass on as "no error".
    return checkOperationLimits(probe, withoutZ).value(0);
}

bool isAllowanceKind(PathType type)
{
    // The same three kinds for which __updateUI shows the allowance fields; the two lists have to
    // agree, or the summary would name values the user cannot see.
    return type == PathType::Relief3D || type == PathType::Pocket3D ||
           type == PathType::RotationRelief;
}

} // namespace

PathToolWidget::PathToolWidget(QWidget* parent) : FoldStatePanel(parent), ui(new Ui::PathToolWidget)
{
    ui->setupUi(this);
    __initUI();
    __initConnection();
}

PathToolWidget::~PathToolWidget()
{
    delete ui;
}

void PathToolWidget::__initUI()
{
    // The application style sheet draws "chkSwitch..." boxes as switches.
    ui->chkMultipleDepths->setObjectName(QStringLiteral("chkSwitch_MultipleDepths"));
    ui->chkMultipleDepths->setChecked(false);

    setUpField(ui->wgtDiameter, tr("Diameter"), nullptr, 3, -kUnbounded, kUnbounded);
    ui->wgtDiameter->setText(QStringLiteral("3.175"));
    // Disabled because the diameter belongs to the cutter: it is shown here, and used when a step
    // over in mm is converted, but not typed.
    ui->wgtDiameter->setEnabled(false);
    setUpField(ui->wgtThreadAngle, tr("Thread Angle"), "°", 2, -kUnbounded, kUnbounded);
    ui->wgtThreadAngle->setText(QStringLiteral("60"));
    ui->wgtThreadAngle->setEnabled(false);
    setUpField(ui->wgtThreadSize, tr("Thread Size"), nullptr, 2, 0, kUnbounded, false);
    ui->wgtThreadSize->setText(QStringLiteral("3.000"));
    setUpField(ui->wgtThreadPitch, tr("Thread Pitch"), nullptr, 2, 0, kUnbounded, false);
    setUpField(ui->wgtDrillDiameter, tr("Drill Diameter"), nullptr, 3, 0, kUnbounded, false);
    ui->wgtDrillDiameter->setText(QStringLiteral("2.5"));
    ui->wgtDrillDiameter->setEnabled(false);
    setUpField(ui->wgtStepOver, tr("Step Over"), nullptr, 3, 0, kUnbounded, false);
    setUpField(ui->wgtStepDown, tr("Step Down"), nullptr, 3, 0, kUnbounded, false);
    setUpField(ui->wgtFeedRate, tr("Feed Rate"), "mm/min", 0, 1, 5000);
    ui->wgtFeedRate->setText(QStringLiteral("1000"));
    setUpField(ui->wgtPlungeRate, tr("Plunge Rate"), "mm/min", 0, 1, 5000);
    setUpField(ui->wgtSpindleSpeed, tr("Spindle speed"), "rpm", 0, 1, 20000);
    ui->wgtSpindleSpeed->setText(QStringLiteral("12000"));
    setUpField(ui->wgtToolNumber, tr("Tool Number"), "", 0, 0, 100);
    ui->wgtToolNumber->setText(QStringLiteral("1"));
    setUpField(ui->wgtSideAllowance, tr("Side Allowance"), nullptr, 3, -kUnbounded, kUnbounded);
    setUpField(ui->wgtBottomAllowance, tr("Bottom Allowance"), nullptr, 3, -kUnbounded, kUnbounded);

    // No scroll bars are needed because __updateListWidgetHeight makes the list tall enough for
    // its rows.
    ui->listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->listWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->toolButton_move_up->setEnabled(false);
    ui->toolButton_move_down->setEnabled(false);
    // Until a cutter is loaded the fields read a default cutter's values,
    // so that an empty panel reports no value nobody entered (a plunge rate
    // of 0 is outside its range).
    __updateDatas(Tool());
}

void PathToolWidget::__initConnection()
{
    connect(ui->btnWgtTitle, &QPushButton::clicked, this, &PathToolWidget::on_btnWgtTitle_clicked);
    // stateChanged also fires when code sets the box, unlike clicked. Code that must not trigger
    // the slots therefore holds a QSignalBlocker around setChecked.
    connect(ui->chkMultipleDepths, &QCheckBox::stateChanged, this,
            &PathToolWidget::on_chkMultipleDepths_clicked);
    connect(ui->chkSwitchPocket, &QCheckBox::stateChanged, this,
            &PathToolWidget::on_chkSwitchPocket_clicked);
    connect(ui->btnChooseTool, &QPushButton::clicked, this,
            &PathToolWidget::on_btnChooseTool_clicked);
    connect(ui->pushButton_AddTool, &QPushButton::clicked, this,
            &PathToolWidget::on_btnAddTool_clicked);
    connect(ui->pushButton_Delete, &QPushButton::clicked, this,
            &PathToolWidget::on_btnDelete_clicked);
    connect(ui->toolButton_move_up, &QToolButton::clicked, this,
            &PathToolWidget::on_btnMoveUp_clicked);
    connect(ui->toolButton_move_down, &QToolButton::clicked, this,
            &PathToolWidget::on_btnMoveDown_clicked);
}

// --- Layout by kind

void PathToolWidget::setCurrentPathType(const PathType& type)
{
    // Set before the rest, since the folded summary and the choice of the edited cutter both look
    // at the kind.
    m_type = type;
    __updateUI(type);
    toggleFold();
}

void PathToolWidget::__updateUI(PathType type)
{
    const auto showPair = [](QWidget* label, QWidget* field, bool shown) {
        label->setVisible(shown);
        field->setVisible(shown);
    };
    // Everything that depends on the kind is hidden first and the switch then shows what the kind
    // needs, so a kind without a case gets the plain single-cutter panel.
    ui->wgtToolsList->hide();
    ui->btnChooseTool->show();
    showPair(ui->lblStepOver, ui->wgtStepOver, false);
    showPair(ui->lblThreadAngle, ui->wgtThreadAngle, false);
    showPair(ui->lblThreadSize, ui->wgtThreadSize, false);
    showPair(ui->lblThreadPitch, ui->wgtThreadPitch, false);
    showPair(ui->lblDrillDiameter, ui->wgtDrillDiameter, false);
    ui->chkMultipleDepths->hide();
    {
        // Checked quietly, as the slot would refit the height in the middle of the rebuild. Kinds
        // without this switch thus report multiple depths as on and keep their step down.
        const QSignalBlocker blocker(ui->chkMultipleDepths);
        ui->chkMultipleDepths->setChecked(true);
    }
    showPair(ui->lblSideAllowance, ui->wgtSideAllowance, false);
    showPair(ui->lblBottomAllowance, ui->wgtBottomAllowance, false);
    ui->lblFinishingTips->hide();
    ui->lblToolNumberNote->hide();
    ui->chkSwitchPocket->hide();

    // Swaps the single chooser for the list. It also shows the step over, so a kind that does not
    // want that field has to hide it after this call.
    const auto showList = [&] {
        ui->wgtToolsList->show();
        ui->btnChooseTool->hide();
        showPair(ui->lblStepOver, ui->wgtStepOver, true);
    };
    switch (type) {
    case PathType::Pocket2D:
        showList();
        __updateListWidgetHeight();
        break;
    case PathType::Rotation4D:
        showList();
        __updateListWidgetHeight();
        ui->btnWgtTitle->setText(tr("Rough / Middle / Finish Tools"));
        // Has to follow showList, which has just made the step over visible.
        showPair(ui->lblStepOver, ui->wgtStepOver, false);
        showPair(ui->lblStepDown, ui->wgtStepDown, false);
        showPair(ui->lblPlungeRate, ui->wgtPlungeRate, false);
        ui->listWidget->setToolTip(
            tr("Top to bottom: Rough, Middle, Finish. Use arrows to reorder."));
        break;
    case PathType::VTool:
        // Without the arrows, the cutters stay in the order in which they were loaded or added.
        ui->wgtMoveBtns->hide();
        showList();
        __updateListWidgetHeight();
        break;
    case PathType::Relief3D:
    case PathType::Pocket3D:
    case PathType::RotationRelief:
        showPair(ui->lblStepOver, ui->wgtStepOver, true);
        // Only these kinds let the user turn the step down off; __showMultipleDepths then swaps it
        // for the finishing tips.
        ui->chkMultipleDepths->show();
        showPair(ui->lblSideAllowance, ui->wgtSideAllowance, true);
        showPair(ui->lblBottomAllowance, ui->wgtBottomAllowance, true);
        break;
    case PathType::Contour3D:
        ui->chkSwitchPocket->show();
        break;
    case PathType::Thread2D:
    case PathType::Thread3D:
        showPair(ui->lblThreadAngle, ui->wgtThreadAngle, true);
        showPair(ui->lblThreadSize, ui->wgtThreadSize, true);
        showPair(ui->lblThreadPitch, ui->wgtThreadPitch, true);
        showPair(ui->lblDrillDiameter, ui->wgtDrillDiameter, true);
        break;
    default:
        break;
    }
}

// --- Loading and showing

void PathToolWidget::setCurrentTool(const Tool* tool, Paths* operation)
{
    m_editedPath = operation;
    // A library number of 0 never counts as renumbered, so this clears a note left by the previous
    // cutter.
    __showRenumbering(Tool(), 0);
    // A null cutter becomes a default one, so after this call m_tools holds exactly one entry. The
    // step over is brought in line on the copy, and the caller's cutter stays as it was.
    Tool copy = tool ? *tool : Tool();
    syncStepOverMM(copy);
    m_tools = {copy};
    m_toolNames = copy.getToolName() + "\n";
    __updateDatas(copy);
}

void PathToolWidget::setCurrentToolList(QList<Tool*> tools, Paths* operation)
{
    m_editedPath = operation;
    __showRenumbering(Tool(), 0);
    m_tools.clear();
    m_itemIds.clear();
    m_toolNames.clear();
    // Ids only have to be unique within one loaded list, so they can start again once rows and ids
    // are gone.
    m_lastItemId = 0;
    {
        // Rows appear before their cutters are all copied.
        const QSignalBlocker blocker(ui->listWidget);
        ui->listWidget->clear();
    }
    for (Tool* tool : tools) {
        // Null entries get no row, so a row number here can be lower than the cutter's index in
        // the list passed in.
        if (!tool)
            continue;
        // Done on the caller's cutter before copying, so here, unlike in setCurrentTool, the
        // change reaches the object passed in.
        syncStepOverMM(*tool);
        ++m_lastItemId;
        auto* row = new QListWidgetItem(tool->getToolName());
        row->setData(Qt::UserRole, m_lastItemId);
        // Cutter and id go in before the row: if adding the row moves the selection, the handler
        // already finds the cutter that belongs to it.
        m_tools.append(*tool);
        m_itemIds.append(m_lastItemId);
        m_toolNames += tool->getToolName() + "\n";
        ui->listWidget->addItem(row);
    }
    if (ui->listWidget->count() > 0)
        ui->listWidget->setCurrentRow(0);
    // The first row is current, so nothing can move up, and down makes sense only with a second
    // cutter.
    ui->toolButton_move_up->setEnabled(false);
    ui->toolButton_move_down->setEnabled(m_tools.size() > 1);
    __refreshListHeight();
}

QList<Tool*> PathToolWidget::getToolList() const
{
    // Each call makes new objects in list order, and the caller has to delete them. Later edits in
    // the panel do not reach copies already handed out.
    QList<Tool*> copies;
    for (const Tool& tool : m_tools)
        copies.append(new Tool(tool));
    return copies;
}

// Fills the fields from a cutter without changing m_tools. Lengths get a fixed number of decimals,
// so a step down of 0.5 reads "0.500", while the thread angle uses up to six significant digits
// and 60 stays "60".
void PathToolWidget::__updateDatas(const Tool& tool)
{
    ui->lblChooseTool->setText(tool.getToolName());
    ui->wgtStepDown->setText(QString::number(tool.getStepDown(), 'f', 3));
    ui->wgtFeedRate->setText(QString::number(tool.getFeedrate()));
    ui->wgtPlungeRate->setText(QString::number(tool.getPlungeFeedrate()));
    ui->wgtSpindleSpeed->setText(QString::number(tool.getSpindleSpeed()));
    ui->wgtToolNumber->setText(QString::number(tool.getToolNumber()));
    // The diameter comes from effectiveDiameter, not straight from the cutter, and the step over
    // conversion later reads it back from this field.
    ui->wgtDiameter->setText(QString::number(effectiveDiameter(tool), 'f', 3));
    ui->wgtThreadAngle->setText(QString::number(tool.getThreadAngle(), 'g', 6));
    ui->wgtThreadSize->setText(QString::number(tool.getThreadSpecification(), 'f', 2));
    ui->wgtThreadPitch->setText(QString::number(tool.getPitch(), 'f', 2));
    ui->wgtDrillDiameter->setText(QString::number(tool.getDrillDiameter(), 'f', 3));
    ui->wgtStepOver->setText(QString::number(tool.getStepOverMM(), 'f', 3));
    __showMachineFindings(tool);
}

// Each value is checked with the other two at 0, so a finding lands on the field that caused it.
// The limits are fetched anew on each call, so a changed machine counts at the next load or edit.
void PathToolWidget::__showMachineFindings(const Tool& tool)
{
    const MachineLimits limits = currentMachineLimits();
    ui->wgtFeedRate->setCheckError(machineFinding(m_type, limits, tool.getFeedrate(), 0, 0));
    ui->wgtPlungeRate->setCheckError(
        machineFinding(m_type, limits, 0, tool.getPlungeFeedrate(), 0));
    ui->wgtSpindleSpeed->setCheckError(
        machineFinding(m_type, limits, 0, 0, tool.getSpindleSpeed()));
}

// --- Editing

Tool* PathToolWidget::__editedTool()
{
    if (isToolListKind(m_type)) {
        const int row = ui->listWidget->currentRow();
        return row >= 0 && row < m_tools.size() ? &m_tools[row] : nullptr;
    }
    return m_tools.isEmpty() ? nullptr : &m_tools.first();
}

void PathToolWidget::on_wgtStepDown_editingFinished()
{
    if (Tool* tool = __editedTool())
        tool->setStepDown(fieldNumber(ui->wgtStepDown));
}

void PathToolWidget::on_wgtStepOver_editingFinished()
{
    // Looks at the row directly, without asking for the kind. With no usable row, as in a
    // single-cutter panel, it falls back to the first cutter.
    const int row = ui->listWidget->currentRow();
    Tool* tool = row >= 0 && row < m_tools.size()
                     ? &m_tools[row]
                     : (m_tools.isEmpty() ? nullptr : &m_tools.first());
    // The diameter goes along because the step over is entered in mm but set on the cutter
    // relative to its size.
    if (tool)
        setStepOverFromMM(*tool, fieldNumber(ui->wgtStepOver), fieldNumber(ui->wgtDiameter));
}

void PathToolWidget::on_wgtFeedRate_editingFinished()
{
    if (Tool* tool = __editedTool()) {
        tool->setFeedrate(fieldInt(ui->wgtFeedRate));
        // Checked again at once, so the error on the field follows the number just entered.
        __showMachineFindings(*tool);
    }
}

void PathToolWidget::on_wgtPlungeRate_editingFinished()
{
    if (Tool* tool = __editedTool()) {
        tool->setPlungeFeedrate(fieldInt(ui->wgtPlungeRate));
        __showMachineFindings(*tool);
    }
}

void PathToolWidget::on_wgtSpindleSpeed_editingFinished()
{
    if (Tool* tool = __editedTool()) {
        tool->setSpindleSpeed(fieldInt(ui->wgtSpindleSpeed));
        __showMachineFindings(*tool);
    }
}

void PathToolWidget::on_wgtToolNumber_editingFinished()
{
    if (Tool* tool = __editedTool()) {
        // Editing also finishes when the field merely loses focus, so the note is cleared only for
        // a number that really differs. The comparison must come before the new number is stored.
        if (tool->getToolNumber() != fieldInt(ui->wgtToolNumber))
            __showRenumbering(Tool(), 0);
        tool->setToolNumber(fieldInt(ui->wgtToolNumber));
    }
}

void PathToolWidget::__showRenumbering(const Tool& tool, int libraryNumber)
{
    // With library number 3 and a cutter that became 7, the note says that 3 is taken and this
    // cutter is T7. Equal numbers, or a library number of 0, hide it.
    const bool renumbered = libraryNumber > 0 && tool.getToolNumber() != libraryNumber;
    ui->lblToolNumberNote->setText(
        renumbered ? tr("Tool number %1 is taken by another cutter in this project: this "
                        "cutter is T%2.")
                         .arg(libraryNumber)
                         .arg(tool.getToolNumber())
                   : QString());
    ui->lblToolNumberNote->setVisible(renumbered);
    // The note takes up room only while shown, so the panel is fitted each time it may have
    // appeared or gone.
    __updateHeight();
}

// Looks each cutter up by its identity key and takes over the number the project already uses for
// it. A result of 0 or less means none was found, and the cutter keeps its number.
void PathToolWidget::__keepProjectNumbers()
{
    for (Tool& tool : m_tools) {
        const int kept = ToolNumberService::findExistingNumber(ToolNumberService::identityKey(tool),
                                                               nullptr, m_editedPath);
        if (kept > 0)
            tool.setToolNumber(kept);
    }
    // The field still shows the number from before the loop, so it is refreshed for the cutter
    // being edited.
    if (const Tool* shown = __editedTool())
        ui->wgtToolNumber->setText(QString::number(shown->getToolNumber()));
}

void PathToolWidget::on_wgtThreadSize_editingFinished()
{
    // The thread fields are shown only for kinds with a single cutter, so they write to the first
    // one.
    if (!m_tools.isEmpty())
        m_tools.first().setThreadSpecification(fieldNumber(ui->wgtThreadSize));
}

void PathToolWidget::on_wgtThreadPitch_editingFinished()
{
    if (!m_tools.isEmpty())
        m_tools.first().setPitch(fieldNumber(ui->wgtThreadPitch));
}

void PathToolWidget::on_wgtDrillDiameter_editingFinished()
{
    if (!m_tools.isEmpty())
        m_tools.first().setDrillDiameter(fieldNumber(ui->wgtDrillDiameter));
}

// Reads the fields, not m_tools, so a value still being typed counts. A zero in one of the five is
// enough to fail, and visibility plays no part.
bool PathToolWidget::isValid() const
{
    for (const UnitDoubleSpinBox* field : {ui->wgtStepDown, ui->wgtFeedRate, ui->wgtPlungeRate,
                                           ui->wgtSpindleSpeed, ui->wgtToolNumber})
        if (fieldNumber(field) == 0.0)
            return false;
    return true;
}

// --- Switches and kind values

bool PathToolWidget::multipleDepths() const
{
    return ui->chkMultipleDepths->isChecked();
}

void PathToolWidget::setMultipleDepths(bool on)
{
    {
        // The slot is blocked and its work done by the call below, so the layout is set exactly
        // once, even when the box already had this state.
        const QSignalBlocker blocker(ui->chkMultipleDepths);
        ui->chkMultipleDepths->setChecked(on);
    }
    __showMultipleDepths(on);
}

void PathToolWidget::on_chkMultipleDepths_clicked(int state)
{
    __showMultipleDepths(state == Qt::Checked);
}

void PathToolWidget::__showMultipleDepths(bool on)
{
    // Step down and finishing tips take each other's place: with the box on the depth can be set,
    // with it off the tips are shown.
    ui->lblStepDown->setVisible(on);
    ui->wgtStepDown->setVisible(on);
    ui->lblFinishingTips->setVisible(!on);
    __updateHeight();
    // The height is fitted now and again later, since the layout may not yet have taken in the
    // fields just shown or hidden.
    postHeightUpdate();
}

double PathToolWidget::valueSideAllowance() const
{
    // The field is the only home of the allowance in this panel. It is not part of a cutter and
    // does not change when another row is selected.
    return fieldNumber(ui->wgtSideAllowance);
}

void PathToolWidget::setSideAllowance(double value)
{
    // Rounds to three decimals, so 0.12345 is shown, and later read back, as 0.123.
    ui->wgtSideAllowance->setText(QString::number(value, 'f', 3));
}

double PathToolWidget::valueBottomAllowance() const
{
    return fieldNumber(ui->wgtBottomAllowance);
}

void PathToolWidget::setBottomAllowance(double value)
{
    ui->wgtBottomAllowance->setText(QString::number(value, 'f', 3));
}

bool PathToolWidget::isPocketChecked() const
{
    return ui->chkSwitchPocket->isChecked();
}

void PathToolWidget::setPocketChecked(bool checked)
{
    // One signal per call, whether or not the state changed.
    {
        const QSignalBlocker blocker(ui->chkSwitchPocket);
        ui->chkSwitchPocket->setChecked(checked);
    }
    // The state is read back from the box, so the signal reports what the box really holds.
    on_chkSwitchPocket_clicked(ui->chkSwitchPocket->checkState());
}

void PathToolWidget::on_chkSwitchPocket_clicked(int state)
{
    emit sigPocketClicked(state == Qt::Checked);
}

double PathToolWidget::valueThreadSize() const
{
    // The typed value, which can be ahead of the cutter until editing finishes;
    // takeTypedThreadValues closes that gap.
    return fieldNumber(ui->wgtThreadSize);
}

double PathToolWidget::valueThreadPitch() const
{
    return fieldNumber(ui->wgtThreadPitch);
}

double PathToolWidget::valuePlungeRate() const
{
    return fieldNumber(ui->wgtPlungeRate);
}

double PathToolWidget::valueThreadAngle() const
{
    return fieldNumber(ui->wgtThreadAngle);
}

double PathToolWidget::valueDrillDiameter() const
{
    return fieldNumber(ui->wgtDrillDiameter);
}

// --- The cutter list

void PathToolWidget::on_listWidget_itemSelectionChanged()
{
    // While a row is moved up it leaves the list for a moment and the current row jumps to a
    // neighbour. Reacting then would fill the fields with another cutter.
    if (m_isReordering)
        return;
    const int row = ui->listWidget->currentRow();
    if (row < 0 || row >= m_tools.size())
        return;
    // A copy, so the fields are filled from one fixed cutter whatever happens to m_tools
    // meanwhile.
    const Tool shown = m_tools.at(row);
    __updateDatas(shown);
    __applyMoveButtons();
}

void PathToolWidget::__applyMoveButtons()
{
    // The decision rests on row count and current row alone, so this is called once both have
    // reached their new values.
    const MoveButtons buttons =
        moveButtonsFor(ui->listWidget->count(), ui->listWidget->currentRow());
    ui->toolButton_move_up->setEnabled(buttons.upEnabled);
    ui->toolButton_move_down->setEnabled(buttons.downEnabled);
    if (buttons.tabDownFirst)
        setTabOrder(ui->toolButton_move_down, ui->toolButton_move_up);
    else
        setTabOrder(ui->toolButton_move_up, ui->toolButton_move_down);
}

bool PathToolWidget::__chooseFromLibrary(const Tool* preselected, Tool& chosen)
{
    // The library window is one shared instance that keeps its state between uses. The
    // preselection is therefore always set, or cleared when there is none, or the one from the
    // previous use would remain.
    CutterLibWgt* library = CutterLibWgt::getInstance();
    library->set_butten_enabled(true);
    if (preselected)
        library->setPreSelectedTool(preselected->getId(), preselected->getMaterialPropertyId());
    else
        library->setPreSelectedTool(QString(), QString());
    // Accepting without a selected cutter counts as cancelling. In both cases `chosen` is left as
    // the caller passed it.
    if (ModalSeam::execDialog(*library) != QDialog::Accepted || !library->isToolSelected())
        return false;
    chosen = library->getSelectedTool();
    return true;
}

bool PathToolWidget::__isValidTool(const Tool& tool)
{
    // An empty text means the cutter is accepted. The cutters already present go along, so a
    // refusal can depend on them as well as on the kind.
    const QString refusal = toolTypeRefusal(m_type, tool, m_tools);
    if (refusal.isEmpty())
        return true;
    MyMessageBox::information(nullptr, tr("Tips"), refusal, QMessageBox::Ok);
    return false;
}

void PathToolWidget::on_btnChooseTool_clicked()
{
    Tool chosen;
    if (!__chooseFromLibrary(m_tools.isEmpty() ? nullptr : &m_tools.first(), chosen))
        return;
    if (!__isValidTool(chosen))
        return;
    // Taken before the service runs, because that may give the cutter another number; the note at
    // the end compares the two.
    const int libraryNumber = chosen.getToolNumber();
    // Passes the cutter about to be replaced, so it has to run before m_tools is overwritten.
    ToolNumberService::applyIncomingToolNumber(
        &chosen, m_tools.isEmpty() ? nullptr : &m_tools.first(), m_editedPath, &m_tools);
    if (m_tools.isEmpty())
        m_tools.append(chosen);
    else
        m_tools.first() = chosen;
    m_toolNames = chosen.getToolName() + "\n";
    __updateDatas(chosen);
    __showRenumbering(chosen, libraryNumber);
}

void PathToolWidget::on_btnAddTool_clicked()
{
    const int rows = ui->listWidget->count();
    // Three rows are the limit here, so with rows 0 to 2 filled a fourth is refused before the
    // library opens.
    if (m_type == PathType::Rotation4D && rows > 2) {
        MyMessageBox::information(this, tr("4-Axis"),
                                  tr("This scheme uses three tools: Rough, Middle, Finish."));
        return;
    }
    if (m_type == PathType::VTool && rows == 2) {
        MyMessageBox::information(nullptr, tr("Tips"), tr("Select up to two tools!"));
        return;
    }
    const int current = ui->listWidget->currentRow();
    // Points into m_tools and is used only until the library closes, before the append below could
    // move the entries.
    const Tool* preselected =
        current >= 0 && current < m_tools.size() ? &m_tools[current] : nullptr;
    Tool added;
    if (!__chooseFromLibrary(preselected, added))
        return;
    if (!__isValidTool(added))
        return;
    const int libraryNumber = added.getToolNumber();
    // Null, because the new cutter replaces none; the ones in the panel are still passed so that
    // they can be taken into account.
    ToolNumberService::applyIncomingToolNumber(&added, nullptr, m_editedPath, &m_tools);

    m_toolNames += added.getToolName() + "\n";
    __updateDatas(added);
    __showRenumbering(added, libraryNumber);
    ++m_lastItemId;
    // Cutter and id are stored before the row is added and made current, so the selection handler
    // finds an entry at the new index.
    m_tools.append(added);
    m_itemIds.append(m_lastItemId);
    auto* row = new QListWidgetItem(added.getToolName());
    row->setData(Qt::UserRole, m_lastItemId);
    // The height of the first row is the model for the new one. In an empty list the hint is -1
    // and the fallback of 32 applies.
    const int hint = ui->listWidget->sizeHintForRow(0);
    row->setSizeHint(QSize(0, hint > 0 ? hint : kFallbackRowHeight));
    ui->listWidget->addItem(row);
    ui->listWidget->setCurrentItem(row);
    __applyMoveButtons();
    __refreshListHeight();
}

void PathToolWidget::on_btnDelete_clicked()
{
    if (ui->listWidget->count() == 1) {
        MyMessageBox::information(nullptr, tr("Tips"),
                                  tr("At least one cutting tool is required."));
        return;
    }
    QListWidgetItem* current = ui->listWidget->currentItem();
    if (!current) {
        MyMessageBox::warning(nullptr, tr("note"), tr("no tool selected"));
        return;
    }
    // The id kept in the item leads to the cutter, and both lists lose the same index, so they
    // stay parallel.
    const int index = m_itemIds.indexOf(current->data(Qt::UserRole).toInt());
    if (index >= 0) {
        m_tools.removeAt(index);
        m_itemIds.removeAt(index);
    }
    // takeItem hands the item over to the caller, who has to delete it.
    delete ui->listWidget->takeItem(ui->listWidget->row(current));
    // Built anew from the remaining cutters, since cutting one name out of the text could hit
    // another cutter of the same name.
    __rebuildToolNames();
    __applyMoveButtons();
    // Called by hand now that rows and cutters agree again, so the fields show the cutter that
    // became current through the removal.
    on_listWidget_itemSelectionChanged();
    __refreshListHeight();
}

void PathToolWidget::on_btnMoveUp_clicked()
{
    const int row = ui->listWidget->currentRow();
    // Nothing to do for the top row, and no selection gives -1, which is caught as well.
    if (row <= 0 || row >= m_tools.size())
        return;
    m_isReordering = true;
    // Moving row 2 of A, B, C gives A, C, B. Cutters, ids and rows all make the same swap, or
    // later edits would reach the wrong cutter.
    m_tools.swapItemsAt(row - 1, row);
    m_itemIds.swapItemsAt(row - 1, row);
    QListWidgetItem* item = ui->listWidget->takeItem(row);
    ui->listWidget->insertItem(row - 1, item);
    // The moved row is selected again so it can be moved further. The fields need no refresh,
    // because they already show this cutter.
    ui->listWidget->setCurrentRow(row - 1);
    // The buttons are set here because the selection handler, which normally does it, returns
    // early while the flag is set.
    ui->toolButton_move_down->setEnabled(ui->listWidget->count() > 1);
    if (row - 1 == 0) {
        setTabOrder(ui->toolButton_move_up, ui->toolButton_move_down);
        ui->toolButton_move_up->setEnabled(false);
    }
    m_isReordering = false;
}

void PathToolWidget::on_btnMoveDown_clicked()
{
    const int row = ui->listWidget->currentRow();
    // Covers no selection and the last row. Both counts are tested, so neither the swap nor the
    // insert can go past the end.
    if (row < 0 || row + 1 >= ui->listWidget->count() || row + 1 >= m_tools.size())
        return;
    m_tools.swapItemsAt(row, row + 1);
    m_itemIds.swapItemsAt(row, row + 1);
    QListWidgetItem* item = ui->listWidget->takeItem(row);
    // The index counts after the removal: taking row 1 of three leaves two rows, and inserting at
    // 2 puts it last.
    ui->listWidget->insertItem(row + 1, item);
    ui->listWidget->setCurrentRow(row + 1);
    if (row + 1 == ui->listWidget->count() - 1) {
        // At the bottom only moving up is possible, so that button is enabled after this block and
        // the down button is switched off here.
        setTabOrder(ui->toolButton_move_down, ui->toolButton_move_up);
        ui->toolButton_move_down->setEnabled(false);
    }
    ui->toolButton_move_up->setEnabled(ui->listWidget->count() > 1);
}

void PathToolWidget::__rebuildToolNames()
{
    m_toolNames.clear();
    for (const Tool& tool : m_tools)
        m_toolNames += tool.getToolName() + "\n";
}

void PathToolWidget::__updateListWidgetHeight()
{
    QListWidget* list = ui->listWidget;
    // Laid out first so that the row hints below describe the present rows.
    list->doItemsLayout();
    const int rows = list->count();
    int height = kListMinimumHeight;
    if (rows > 0) {
        int sum = 0;
        for (int row = 0; row < rows; ++row) {
            // Asks the view first, then the item, and takes the fixed height last, so that no row
            // counts as 0.
            int hint = list->sizeHintForRow(row);
            if (hint <= 0)
                hint = list->item(row)->sizeHint().height();
            sum += hint > 0 ? hint : kFallbackRowHeight;
        }
        // Three rows of 32 with a frame of 1 and no spacing need 96 + 2 + 8 = 106. One such row
        // needs 42 and gets the minimum of 75.
        height = std::max(kListMinimumHeight,
                          sum + 2 * list->frameWidth() + list->spacing() * (rows - 1) + 8);
    }
    list->setFixedHeight(height);
    list->updateGeometry();
    ui->wgtToolsList->updateGeometry();
    __updateHeight();
}

void PathToolWidget::__refreshListHeight()
{
    __updateListWidgetHeight();
    // Measured once more after pending events, when new rows have their final size. With the panel
    // as context, the call is dropped if the panel is destroyed first.
    QTimer::singleShot(0, this, [this] { __updateListWidgetHeight(); });
}

// --- Tool numbers

bool PathToolWidget::commitToolNumbersOnGenerate(Paths* operation)
{
    const ToolNumberCommit outcome =
        commitToolNumbers(m_tools, operation, [this](const QString& question) {
            return MyMessageBox::question(this, tr("Tips"), question,
                                          QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        });
    if (outcome == ToolNumberCommit::NoTool) {
        MyMessageBox::information(this, tr("Tips"),
                                  tr("Please select a tool before generating the toolpath."));
        return false;
    }
    // "No" leaves the project's numbers as they stand: a cutter that other
    // operations number already takes that number back, nothing else is
    // renumbered, and the operation is still calculated.
    if (outcome == ToolNumberCommit::Declined)
        __keepProjectNumbers();
    // Sent after a No as well, since __keepProjectNumbers may have changed numbers too.
    emit sigToolNumberChanged();
    return true;
}

void PathToolWidget::takeTypedThreadValues()
{
    // isHidden tells whether the field itself was hidden for this kind. It stays false when only
    // the folded body is hidden, so typed values are also taken from a folded panel.
    if (m_tools.isEmpty() || ui->wgtThreadSize->isHidden())
        return;
    Tool& tool = m_tools.first();
    // Copies the values straight from the fields, for when a number was typed but its editing has
    // not finished.
    tool.setThreadSpecification(fieldNumber(ui->wgtThreadSize));
    tool.setPitch(fieldNumber(ui->wgtThreadPitch));
    if (!ui->wgtDrillDiameter->isHidden())
        tool.setDrillDiameter(fieldNumber(ui->wgtDrillDiameter));
}

bool PathToolWidget::commitToolNumbersQuietly(Paths* operation)
{
    const ToolNumberCommit outcome =
        commitToolNumbers(m_tools, operation, [](const QString&) { return false; });
    if (outcome == ToolNumberCommit::NoTool)
        return false;
    if (outcome == ToolNumberCommit::Declined)
        __keepProjectNumbers();
    emit sigToolNumberChanged();
    return true;
}

// --- Frame

void PathToolWidget::on_btnWgtTitle_clicked()
{
    qDebug() << "# on_btnWgtTitle_clicked : " << (m_folded ? "true" : "false");
    toggleFold();
}

QString PathToolWidget::__summary() const
{
    // One line per cutter, followed for the allowance kinds by a line such as "Side Allowance :
    // 0.100|Bottom Allowance : 0.200".
    QString text = m_toolNames;
    if (isAllowanceKind(m_type))
        text += tr("Side Allowance : ") + QString::number(valueSideAllowance(), 'f', 3) + "|" +
                tr("Bottom Allowance : ") + QString::number(valueBottomAllowance(), 'f', 3) + "\n";
    // The last line break would show up as an empty line in the folded panel.
    if (text.endsWith('\n'))
        text.chop(1);
    return text;
}

void PathToolWidget::__applyFoldState()
{
    showFoldState(ui->btnWgtTitle, ui->lblParamDatas, ui->widgetBody, m_folded,
                  m_folded ? __summary() : QString());
    __updateHeight();
}

void PathToolWidget::__updateHeight()
{
    // Only the wrapped tips need this: their height depends on the width, so it is worked out
    // before the panel is fitted around them.
    if (!m_folded && ui->lblFinishingTips->isVisibleTo(this)) {
        int width = ui->widgetBody->width();
        // The body may have no width before its first layout; the panel's own width stands in, and
        // below 2 the minimum height is left as it is.
        if (width <= 0)
            width = std::max(1, this->width());
        const int height = width >= 2 ? ui->lblFinishingTips->heightForWidth(width) : 0;
        if (height > 0)
            ui->lblFinishingTips->setMinimumHeight(height);
    }
    fitPanelHeight(this, ui->widgetBody, ui->vLayoutWidgetBody, ui->vLayoutPathToolWidget,
                   m_folded);
}
