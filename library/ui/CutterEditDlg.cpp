/*
 * Moves a cutter's values between the caller's Tool and the form's inputs, keeping a separate
 * working list of per-material cutting data. loadTool fills the inputs and copies that list.
 * Choosing a material row shows its entry, enabling or disabling the row changes the entry, and
 * Apply writes the inputs back into it. OK then assembles a new Tool from the inputs and the list,
 * checks it, and assigns it over the caller's. Keyboard focus decides whether a changed input
 * counts as the user's edit, so the dialog can write its own fields without enabling buttons.
 */
#include "library/ui/CutterEditDlg.h"

#include "library/CutterEditRules.h"
#include "library/CutterStatements.h"
#include "library/MaterialDataCtrl.h"
#include "library/ui/CustomListWidgetDelegate.h"
#include "library/ui/CutterEditDlgForm.h"
#include "widgets/CusComboBox.h"
#include "widgets/ExpandableListWidget.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QUuid>

#include <cmath>

namespace {

// This flag on a row mirrors whether the working list holds an enabled entry for the material.
// Selection, the context menu and Apply read the flag, so code that changes an entry's deleted
// mark must update the row as well.
constexpr int editorEnabledRole = ExpandableListWidget::OfficialRole; // 259: enabled here
constexpr int editorTextRole = ExpandableListWidget::NameRole;        // 260

// A change counts as the user's only while the input (or the field inside
// it) has keyboard focus; the dialog's own writes do not.
bool userIsEditing(const QWidget* input)
{
    // With no focused widget in the application this gives null, and the change then counts as the
    // dialog's own write.
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == input || input->isAncestorOf(focus));
}

// Six significant digits, not six decimals: 3.175 stays "3.175", 12345.678 becomes "12345.7", and
// 1234567 would turn into "1.23457e+06".
QString generalNumberText(double value)
{
    return QString::number(value, 'g', 6);
}

// Rounds to the nearest whole number, halves away from zero, so "499.5" gives 500. Text that does
// not read as a number gives 0.
int integerOf(const UnitDoubleSpinBox* input)
{
    return static_cast<int>(std::lround(input->text().toDouble()));
}

// The name a row stands for: its display text, else its own text role.
QString rowName(const QListWidgetItem* row)
{
    const QString shown = row->text();
    return shown.isEmpty() ? row->data(editorTextRole).toString() : shown;
}

// The picture order follows the type numbers, which are also the indexes of the type combo box. A
// new type needs its picture at the matching place and a larger bound in the check below.
const char* typePicture(int type)
{
    static const char* pictures[] = {
        "cutter_qiutou.png",        "cutter_pingdi.png",         "cutter_v.png",
        "cutter_pingdijiandao.png", "cutter_yuanjiaopingdi.png", "cutter_drill.png",
        "cutter_screw.png",         "TaperedBallNose.png"};
    // An index outside the table, such as the -1 of a combo box without a choice, falls back to
    // the first picture.
    return type >= 0 && type < 8 ? pictures[type] : pictures[0];
}

// The named types here are combo box indexes and the values stored as the Tool's type at once;
// reordering the combo box would change the meaning of stored cutters.
constexpr int drillType = 5;
constexpr int threadType = 6;
// The point of the library's drills, as its half angle: 118 degrees
// included.
constexpr const char* kDrillPointHalfAngle = "59";
constexpr int taperedBallNoseType = 7;

} // namespace

// Builds the form in a fixed order: units and decimals, then start values, then the material rows,
// then the change hooks. The dialog holds no cutter until loadTool is called.
CutterEditDlg::CutterEditDlg(QWidget* parent) : QDialog(parent), ui(new Ui::CutterEditDlg)
{
    ui->setupUi(this);
    hide_label();
    // Qt makes push buttons in a dialog auto-default, so Enter could press one of them. Together
    // with keyPressEvent this keeps Enter from closing the editor.
    for (QPushButton* button : {ui->pushButton_cancel, ui->pushButton_ok}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    input_style();
    // The view does not take ownership of a delegate; giving it the list as parent ties its
    // lifetime to the list.
    ui->listWidget->setItemDelegate(new CustomListWidgetDelegate(ui->listWidget));
    // Units before values: the decimals decide how the reset values read.
    for (UnitDoubleSpinBox* input :
         {ui->lineEdit_shank_diameter, ui->lineEdit_stickout_length, ui->lineEdit_shoulder_length,
          ui->lineEdit_fluter_length, ui->lineEdit_diameter, ui->lineEdit_tip_diameter,
          ui->lineEdit_corner_radius, ui->lineEdit_Specification, ui->lineEdit_Pitch,
          ui->lineEdit_Drill_Diameter, ui->lineEdit_step_down, ui->lineEdit_step_over_mm})
        input->setCustomUnit(QStringLiteral("mm"));
    for (UnitDoubleSpinBox* input :
         {ui->lineEdit_angle, ui->lineEdit_half, ui->lineEdit_Thread_Angle})
        input->setCustomUnit(QStringLiteral("\u00B0"));
    ui->lineEdit_step_over->setCustomUnit(QStringLiteral("%"));
    ui->lineEdit_spindle_speed->setCustomUnit(QStringLiteral("r.p.m"));
    ui->lineEdit_feedrate->setCustomUnit(QStringLiteral("mm/min"));
    ui->lineEdit_plunge_feedrate->setCustomUnit(QStringLiteral("mm/min"));
    // Speeds and feeds are whole numbers, as integerOf stores them. The setDecimals call that
    // follows leaves these three inputs out, so they keep 0 decimals.
    for (UnitDoubleSpinBox* input :
         {ui->lineEdit_spindle_speed, ui->lineEdit_feedrate, ui->lineEdit_plunge_feedrate})
        input->setDecimals(0);
    setDecimals(3);
    reset();
    setCuttingDataEnabled(false);
    ui->pushButtonApply->setEnabled(false);
    ui->checkBoxEnable->setEnabled(false);
    ui->comboBox_coolant_type->setCurrentIndex(0);

    ui->listWidget->clearAllItems();
    MaterialDataCtrl* cache = MaterialDataCtrl::getInstance();
    // Subitems are attached through the category's name, so the category row has to be added
    // before its materials.
    for (const MaterialInfo& category : cache->getLstMaterial()) {
        ui->listWidget->addTopLevelItem(category.name);
        for (const MaterialObj& material : cache->getLstMaterialObj()) {
            if (material.materialInfoId != category.id)
                continue;
            ui->listWidget->addSubItem(category.name, material.materialSubcategoryName);
        }
    }
    // Each row keeps its material's id, so that two materials of one name
    // stay apart. The list hands its rows out per category, newest first.
    QList<const MaterialObj*> order;
    // Rebuilds the order in which the list returns its rows, so that row i and order[i] are the
    // same material. Prepending reverses each category: materials cached as A, B, C come out as C,
    // B, A.
    for (const MaterialInfo& category : cache->getLstMaterial()) {
        QList<const MaterialObj*> inCategory;
        for (const MaterialObj& material : cache->getLstMaterialObj())
            if (material.materialInfoId == category.id)
                inCategory.prepend(&material);
        order += inCategory;
    }
    const QList<QListWidgetItem*> rows = ui->listWidget->getAllSubItems();
    // Both sizes bound the loop, so a difference between the list and the cache cannot read past
    // either end.
    for (int i = 0; i < rows.size() && i < order.size(); ++i) {
        // The id is set only when the names agree. A row that does not line up stays without an
        // id, and entryFor then passes an empty id along with the row's name.
        if (rows[i]->text() == order[i]->materialSubcategoryName)
            rows[i]->setData(Qt::UserRole, order[i]->materialId);
        rows[i]->setData(editorEnabledRole, false);
    }
    // Nothing has been edited yet; OK becomes available through a general edit or through Apply.
    ui->pushButton_ok->setEnabled(false);
    connectEditHooks();
}

// Defaulted here and not in the header, because the unique_ptr needs the complete form class to
// delete it and the header only forward-declares it.
CutterEditDlg::~CutterEditDlg() = default;

Tool* CutterEditDlg::getTool()
{
    return tool;
}

// Hides the label and input of the geometry that depends on the type. showTypeRows can only show
// widgets, so this must run before it or the previous type's rows would remain. No type shows the
// thread angle again; its value still travels from loadTool to OK through the hidden input.
void CutterEditDlg::hide_label()
{
    for (QWidget* widget :
         {static_cast<QWidget*>(ui->label_angle), static_cast<QWidget*>(ui->lineEdit_angle),
          static_cast<QWidget*>(ui->label_tip_diameter),
          static_cast<QWidget*>(ui->lineEdit_tip_diameter), static_cast<QWidget*>(ui->label_half),
          static_cast<QWidget*>(ui->lineEdit_half), static_cast<QWidget*>(ui->label_corner_radius),
          static_cast<QWidget*>(ui->lineEdit_corner_radius),
          static_cast<QWidget*>(ui->label_thread_diameter),
          static_cast<QWidget*>(ui->lineEdit_Specification),
          static_cast<QWidget*>(ui->label_thread_angle),
          static_cast<QWidget*>(ui->lineEdit_Thread_Angle), static_cast<QWidget*>(ui->label_pitch),
          static_cast<QWidget*>(ui->lineEdit_Pitch),
          static_cast<QWidget*>(ui->label_drill_diameter),
          static_cast<QWidget*>(ui->lineEdit_Drill_Diameter)})
        widget->hide();
}

// Accepts 1 to 99999 without a leading zero, so "0" and "012" cannot be typed. An empty field is
// still possible while typing, which is why OK tests for it.
void CutterEditDlg::input_style()
{
    ui->lineEdit_tool_number->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[1-9][0-9]{0,4}$")), ui->lineEdit_tool_number));
}

// The geometry goes in before the cutting data, because filling the step over computes its
// millimetre value from the geometry inputs.
void CutterEditDlg::reset()
{
    ui->lineEdit->setText(QString());
    ui->lineEdit_tool_number->setText(QStringLiteral("1"));
    ui->lineEdit_diameter->setText(QStringLiteral("3.175"));
    ui->lineEdit_tip_diameter->setText(QStringLiteral("0.2"));
    ui->lineEdit_angle->setText(QStringLiteral("60"));
    ui->lineEdit_corner_radius->setText(QStringLiteral("1"));
    ui->lineEdit_half->setText(QStringLiteral("30"));
    ui->lineEdit_Specification->setText(QStringLiteral("3"));
    ui->lineEdit_Pitch->setText(QStringLiteral("0.5"));
    ui->lineEdit_Drill_Diameter->setText(QStringLiteral("2.50"));
    fillEmptyCuttingData();
    ui->stackedWidget->setCurrentIndex(0);
}

// Values above 0 are kept, so a step down of 0.5 survives while an empty step over beside it
// becomes 60 percent.
void CutterEditDlg::fillEmptyCuttingData()
{
    const struct
    {
        UnitDoubleSpinBox* input;
        const char* value;
    } defaults[] = {{ui->lineEdit_step_down, "0.2"},
                    {ui->lineEdit_step_over, "60"},
                    {ui->lineEdit_spindle_speed, "12000"},
                    {ui->lineEdit_feedrate, "500"},
                    {ui->lineEdit_plunge_feedrate, "200"}};
    // The millimetre step over is recomputed only when the percentage was filled in here;
    // otherwise an existing pair of values stays as shown. The explicit call is needed because the
    // change hook ignores writes made without focus.
    bool stepOverFilled = false;
    for (const auto& field : defaults) {
        if (field.input->getValue() > 0.0)
            continue;
        field.input->setText(QString::fromLatin1(field.value));
        stepOverFilled = stepOverFilled || field.input == ui->lineEdit_step_over;
    }
    if (stepOverFilled)
        syncStepOverMmFromPercent();
}

// Covers the lengths, angles and both step-over inputs. Spindle speed and the two feed rates are
// left out on purpose of staying whole numbers.
void CutterEditDlg::setDecimals(int decimals)
{
    for (UnitDoubleSpinBox* input :
         {ui->lineEdit_shank_diameter, ui->lineEdit_stickout_length, ui->lineEdit_shoulder_length,
          ui->lineEdit_fluter_length, ui->lineEdit_diameter, ui->lineEdit_tip_diameter,
          ui->lineEdit_angle, ui->lineEdit_corner_radius, ui->lineEdit_half,
          ui->lineEdit_Specification, ui->lineEdit_Thread_Angle, ui->lineEdit_Pitch,
          ui->lineEdit_Drill_Diameter, ui->lineEdit_step_down, ui->lineEdit_step_over,
          ui->lineEdit_step_over_mm})
        input->setDecimals(decimals);
}

// The diameter that a step-over percentage refers to depends on the type and the geometry. It is
// read from the inputs, not from the loaded cutter, so unsaved edits count at once.
double CutterEditDlg::stepOverBaseDiameter() const
{
    return CutterEditRules::stepOverBaseDiameter(
        ui->comboBox->currentIndex(), ui->lineEdit_diameter->getValue(),
        ui->lineEdit_tip_diameter->getValue(), ui->lineEdit_corner_radius->getValue());
}

// The percentage is the source here and the millimetre value is overwritten, written with
// fixedThree.
void CutterEditDlg::syncStepOverMmFromPercent()
{
    ui->lineEdit_step_over_mm->setText(
        CutterEditRules::fixedThree(CutterEditRules::stepOverMmFromPercent(
            stepOverBaseDiameter(), ui->lineEdit_step_over->getValue())));
}

// The conversion may give no result; the percentage then keeps its present text instead of
// receiving a meaningless number.
void CutterEditDlg::syncStepOverPercentFromMm()
{
    if (const auto percent = CutterEditRules::stepOverPercentFromMm(
            stepOverBaseDiameter(), ui->lineEdit_step_over_mm->getValue()))
        ui->lineEdit_step_over->setText(CutterEditRules::fixedThree(*percent));
}

// Connects the numeric inputs' text changes. The handlers test focus themselves, so loading a
// cutter or a material row passes through them without effect.
void CutterEditDlg::connectEditHooks()
{
    for (UnitDoubleSpinBox* input :
         {ui->lineEdit_shank_diameter, ui->lineEdit_stickout_length, ui->lineEdit_shoulder_length,
          ui->lineEdit_fluter_length, ui->lineEdit_diameter, ui->lineEdit_tip_diameter,
          ui->lineEdit_angle, ui->lineEdit_half, ui->lineEdit_Specification,
          ui->lineEdit_Thread_Angle, ui->lineEdit_Pitch, ui->lineEdit_Drill_Diameter})
        connect(input, &UnitDoubleSpinBox::textChanged, this,
                [this, input](const QString&) { onGeneralEdited(input); });
    // Kept apart from the general inputs because, for a tapered ball nose, the radius also enters
    // the step-over conversion and the millimetre value has to follow it.
    connect(ui->lineEdit_corner_radius, &UnitDoubleSpinBox::textChanged, this,
            [this](const QString&) {
                if (!userIsEditing(ui->lineEdit_corner_radius))
                    return;
                ui->pushButton_ok->setEnabled(true);
                if (ui->comboBox->currentIndex() == taperedBallNoseType)
                    syncStepOverMmFromPercent();
            });
    for (UnitDoubleSpinBox* input : {ui->lineEdit_step_down, ui->lineEdit_spindle_speed,
                                     ui->lineEdit_feedrate, ui->lineEdit_plunge_feedrate})
        connect(input, &UnitDoubleSpinBox::textChanged, this,
                [this, input](const QString&) { onCuttingDataEdited(input); });
    // The two step-over inputs write each other without looping: typing a percentage sets the
    // millimetres, whose own hook then runs, finds its input without focus and returns.
    connect(ui->lineEdit_step_over, &UnitDoubleSpinBox::textChanged, this, [this](const QString&) {
        if (!userIsEditing(ui->lineEdit_step_over))
            return;
        onCuttingDataEdited(ui->lineEdit_step_over);
        syncStepOverMmFromPercent();
    });
    connect(ui->lineEdit_step_over_mm, &UnitDoubleSpinBox::textChanged, this,
            [this](const QString&) {
                if (!userIsEditing(ui->lineEdit_step_over_mm))
                    return;
                onCuttingDataEdited(ui->lineEdit_step_over_mm);
                syncStepOverPercentFromMm();
            });
}

void CutterEditDlg::onGeneralEdited(QWidget* input)
{
    if (userIsEditing(input))
        ui->pushButton_ok->setEnabled(true);
}

// OK is turned off because the typed values are not yet in the working entry. Apply copies them
// there and turns OK on again.
void CutterEditDlg::onCuttingDataEdited(QWidget* input)
{
    if (!userIsEditing(input))
        return;
    ui->pushButton_ok->setEnabled(false);
    ui->pushButtonApply->setEnabled(true);
}

// The coolant combo box is not part of this group, so code that locks or unlocks a material's data
// has to switch it separately.
void CutterEditDlg::setCuttingDataEnabled(bool enabled)
{
    for (QWidget* input : {static_cast<QWidget*>(ui->lineEdit_spindle_speed),
                           static_cast<QWidget*>(ui->lineEdit_step_down),
                           static_cast<QWidget*>(ui->lineEdit_step_over),
                           static_cast<QWidget*>(ui->lineEdit_step_over_mm),
                           static_cast<QWidget*>(ui->lineEdit_feedrate),
                           static_cast<QWidget*>(ui->lineEdit_plunge_feedrate)})
        input->setEnabled(enabled);
}

void CutterEditDlg::on_lineEdit_textChanged(const QString&)
{
    onGeneralEdited(ui->lineEdit);
}

void CutterEditDlg::on_lineEdit_tool_number_textChanged(const QString&)
{
    onGeneralEdited(ui->lineEdit_tool_number);
}

// Selecting a material row also sets this index, but the combo box does not have focus then, so
// showing a stored coolant does not count as an edit.
void CutterEditDlg::on_comboBox_coolant_type_currentIndexChanged(int)
{
    onCuttingDataEdited(ui->comboBox_coolant_type);
}

// The clicked signal comes from the user and not from setChecked, so no focus test is needed and
// loadTool's choice of a radio button leaves OK alone.
void CutterEditDlg::on_rbnNonMetal_clicked()
{
    ui->pushButton_ok->setEnabled(true);
}

void CutterEditDlg::on_rbnMetal_clicked()
{
    ui->pushButton_ok->setEnabled(true);
}

// Expects the type-dependent rows to be hidden already. A V-bit (2) shows its included angle,
// while type 3 and the drill show the half angle; OK derives the other angle from the shown one.
void CutterEditDlg::showTypeRows(int type)
{
    QList<QWidget*> rows;
    switch (type) {
    case 2:
        rows = {ui->label_angle, ui->lineEdit_angle};
        break;
    case 3:
        rows = {ui->label_tip_diameter, ui->lineEdit_tip_diameter, ui->label_half,
                ui->lineEdit_half};
        break;
    case drillType:
        // A drill's point: how deep its full diameter reaches in a hole.
        rows = {ui->label_half, ui->lineEdit_half};
        break;
    case 4:
    case taperedBallNoseType:
        rows = {ui->label_corner_radius, ui->lineEdit_corner_radius};
        break;
    case threadType:
        rows = {ui->label_thread_diameter, ui->lineEdit_Specification, ui->label_pitch,
                ui->lineEdit_Pitch,        ui->label_drill_diameter,   ui->lineEdit_Drill_Diameter};
        break;
    // Types 0 and 1, and an index of -1, need no further rows.
    default:
        break;
    }
    for (QWidget* row : rows)
        row->show();
}

// Also runs when loadTool changes the index. Rows and picture are updated in both cases; the drill
// point, the OK button and the step over change only for a choice made by the user.
void CutterEditDlg::on_comboBox_currentIndexChanged(int index)
{
    qDebug() << "on_comboBox_currentIndexChanged" << index;
    hide_label();
    ui->label_tool_image->setStyleSheet(QString());
    ui->label_tool_image->setStyleSheet(QStringLiteral("image:url(:/images/CutterImg/") +
                                        QLatin1String(typePicture(index)) + QStringLiteral(");"));
    showTypeRows(index);
    if (userIsEditing(ui->comboBox)) {
        // The fields hold another kind's cone (or the record's default):
        // a cutter made a drill here gets the library's drill point.
        if (index == drillType && loadedType != drillType)
            ui->lineEdit_half->setText(QString::fromLatin1(kDrillPointHalfAngle));
        ui->pushButton_ok->setEnabled(true);
        // The type is an input of the step-over conversion, so the same percentage can mean
        // another number of millimetres after the change.
        syncStepOverMmFromPercent();
    }
}

// A null cutter leaves the form and the current pointer as they are. Otherwise the form shows the
// cutter, and the material page starts locked with empty cutting data until a row is chosen.
void CutterEditDlg::loadTool(Tool* edited)
{
    if (!edited)
        return;
    ui->lineEdit->setText(edited->getToolName());
    ui->lineEdit_tool_number->setText(QString::number(edited->getToolNumber()));
    (edited->getMetalDuty() != 0 ? ui->rbnMetal : ui->rbnNonMetal)->setChecked(true);
    // Set before the combo box, whose slot compares against it. A cutter loaded as type 2 and
    // switched to a drill gets a half angle of 59, which OK turns into an angle of 118; a loaded
    // drill switched away and back is not given that value.
    loadedType = edited->getToolType();
    ui->comboBox->setCurrentIndex(edited->getToolType());
    const QList<QPair<UnitDoubleSpinBox*, double>> values{
        {ui->lineEdit_diameter, edited->getDiameter()},
        {ui->lineEdit_angle, edited->getAngle()},
        {ui->lineEdit_tip_diameter, edited->getTipDiameter()},
        {ui->lineEdit_half, edited->getHalfAngle()},
        {ui->lineEdit_corner_radius, edited->getCornerRadius()},
        {ui->lineEdit_Specification, edited->getThreadSpecification()},
        {ui->lineEdit_Pitch, edited->getPitch()},
        {ui->lineEdit_Drill_Diameter, edited->getDrillDiameter()},
        {ui->lineEdit_shank_diameter, edited->getHandleDiameter()},
        {ui->lineEdit_stickout_length, edited->getStickoutLength()},
        {ui->lineEdit_shoulder_length, edited->getShoulderLength()},
        {ui->lineEdit_fluter_length, edited->getFluteLength()},
        {ui->lineEdit_Thread_Angle, edited->getThreadAngle()}};
    for (const auto& value : values)
        value.first->setText(generalNumberText(value.second));
    tool = edited;
    // A working copy: enabling, disabling and Apply change this list, and the caller's cutter
    // receives it only when OK succeeds.
    properties = edited->getToolProperties();
    // Must follow the assignment above, since entryFor searches the working list and would
    // otherwise mark rows by the previous cutter.
    for (QListWidgetItem* row : ui->listWidget->getAllSubItems())
        row->setData(editorEnabledRole, entryFor(row, true) >= 0);
    for (QWidget* input :
         {static_cast<QWidget*>(ui->lineEdit), static_cast<QWidget*>(ui->lineEdit_tool_number),
          static_cast<QWidget*>(ui->lineEdit_diameter), static_cast<QWidget*>(ui->lineEdit_angle),
          static_cast<QWidget*>(ui->lineEdit_tip_diameter),
          static_cast<QWidget*>(ui->lineEdit_half),
          static_cast<QWidget*>(ui->lineEdit_corner_radius), static_cast<QWidget*>(ui->comboBox)})
        input->setEnabled(true);
    ui->checkBoxEnable->setEnabled(false);
    ui->checkBoxEnable->setChecked(false);
    setCuttingDataEnabled(false);
    ui->pushButtonApply->setEnabled(false);
    ui->comboBox_coolant_type->setEnabled(false);
    for (UnitDoubleSpinBox* input :
         {ui->lineEdit_step_down, ui->lineEdit_step_over, ui->lineEdit_step_over_mm,
          ui->lineEdit_spindle_speed, ui->lineEdit_feedrate, ui->lineEdit_plunge_feedrate})
        input->setText(QString());
}

// Category rows have level 0. A row without level data also reads as 0 and is therefore not taken
// for a material.
QListWidgetItem* CutterEditDlg::currentMaterialRow() const
{
    QListWidgetItem* row = ui->listWidget->currentItem();
    if (!row || row->data(ExpandableListWidget::LevelRole).toInt() == 0)
        return nullptr;
    return row;
}

// Passes both the id and the displayed name to the lookup. Callers that revive or mark an entry
// also search with enabledOnly false, so that a disabled entry is found instead of duplicated.
int CutterEditDlg::entryFor(QListWidgetItem* row, bool enabledOnly) const
{
    return CutterEditRules::entryIndexFor(properties, row->data(Qt::UserRole).toString(),
                                          rowName(row), enabledOnly);
}

// Choosing a category row returns early and leaves the inputs as they were. For an enabled
// material the stored entry is shown; for a disabled one the inputs are locked.
void CutterEditDlg::on_listWidget_itemSelectionChanged()
{
    QListWidgetItem* row = currentMaterialRow();
    if (!row)
        return;
    ui->checkBoxEnable->setEnabled(true);
    const bool enabled = row->data(editorEnabledRole).toBool();
    if (enabled) {
        setCuttingDataEnabled(true);
        ui->comboBox_coolant_type->setEnabled(true);
        const int index = entryFor(row, true);
        if (index >= 0) {
            const ToolProperties& entry = properties.at(index);
            ui->lineEdit_spindle_speed->setText(QString::number(entry.spindleSpeed));
            ui->lineEdit_feedrate->setText(QString::number(entry.feedRate));
            ui->lineEdit_plunge_feedrate->setText(QString::number(entry.plungeFeedRate));
            ui->lineEdit_step_down->setText(generalNumberText(entry.stepDown));
            // Both step-over values are shown as stored. The list, not these inputs, has focus
            // during a selection, so neither write recomputes the other.
            ui->lineEdit_step_over->setText(generalNumberText(entry.stepOverPercent));
            ui->lineEdit_step_over_mm->setText(generalNumberText(entry.stepOver));
            ui->comboBox_coolant_type->setCurrentIndex(entry.coolant);
        }
    } else {
        setCuttingDataEnabled(false);
        ui->pushButtonApply->setEnabled(false);
        ui->comboBox_coolant_type->setEnabled(false);
    }
    // setChecked does not emit clicked, so showing the state here does not enable or disable the
    // material again.
    ui->checkBoxEnable->setChecked(enabled);
}

// Offers the one action that reverses the row's state; category rows get no menu.
void CutterEditDlg::on_listWidget_customContextMenuRequested(const QPoint& pos)
{
    QListWidgetItem* row = ui->listWidget->itemAt(pos);
    if (!row || row->data(ExpandableListWidget::LevelRole).toInt() == 0)
        return;
    QMenu menu(this);
    menu.setAttribute(Qt::WA_TranslucentBackground);
    menu.setWindowFlags(menu.windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    // The action stays owned by the form; adding it to a menu on the stack does not transfer it,
    // so it outlives the menu.
    menu.addAction(row->data(editorEnabledRole).toBool() ? ui->action_disable_material
                                                         : ui->action_enable_material);
    // The position arrives in the coordinates of the list's viewport, not of the list itself, so
    // the viewport has to do the mapping.
    ModalSeam::execMenu(menu, ui->listWidget->viewport()->mapToGlobal(pos));
}

void CutterEditDlg::on_listWidget_itemClicked(QListWidgetItem*)
{
}

// Creates the current material's entry or revives a disabled one, taking the cutting values from
// the inputs in both cases. The change stays in the working list until OK.
void CutterEditDlg::enableMaterial()
{
    QListWidgetItem* row = currentMaterialRow();
    if (!row)
        return;
    setCuttingDataEnabled(true);
    ui->comboBox_coolant_type->setEnabled(true);
    // Right after a cutter is loaded the inputs show no cutting data: the
    // material starts from the form's own values, as a new cutter does,
    // not from a feed of 0 that would reach the machine as F0.
    fillEmptyCuttingData();
    // Disabled entries are included in the search. A material that was switched off and on again
    // keeps its entry and propertiesId instead of gaining a second one.
    const int index = entryFor(row, false);
    ToolProperties entry;
    if (index >= 0)
        entry = properties.at(index);
    else
        entry.materialId = row->data(Qt::UserRole).toString();
    entry.materialSubcategoryName = rowName(row);
    entry.spindleSpeed = integerOf(ui->lineEdit_spindle_speed);
    entry.feedRate = integerOf(ui->lineEdit_feedrate);
    entry.plungeFeedRate = integerOf(ui->lineEdit_plunge_feedrate);
    entry.stepDown = ui->lineEdit_step_down->getValue();
    entry.stepOverPercent = ui->lineEdit_step_over->getValue();
    entry.stepOver = ui->lineEdit_step_over_mm->getValue();
    entry.coolant = ui->comboBox_coolant_type->currentIndex();
    entry.deleted = false;
    if (index >= 0) {
        properties[index] = entry;
    } else {
        // Only a new entry needs an id of its own; an existing one was copied whole above and
        // still carries its id.
        entry.propertiesId = QUuid::createUuid().toString();
        properties.append(entry);
    }
    row->setData(editorEnabledRole, true);
    ui->checkBoxEnable->setChecked(true);
    // The user has to press Apply before OK, which gives a chance to adjust the values that were
    // just filled in.
    ui->pushButton_ok->setEnabled(false);
    ui->pushButtonApply->setEnabled(true);
}

// Marks the entry as deleted and keeps it in the list, so that its id survives and enableMaterial
// can take it up again.
void CutterEditDlg::disableMaterial()
{
    QListWidgetItem* row = currentMaterialRow();
    if (!row)
        return;
    setCuttingDataEnabled(false);
    ui->comboBox_coolant_type->setEnabled(false);
    // An enabled entry is preferred; when there is none, any entry of the material is taken.
    // Without an entry only the row's flag and the buttons change.
    int index = entryFor(row, true);
    if (index < 0)
        index = entryFor(row, false);
    if (index >= 0)
        properties[index].deleted = true;
    row->setData(editorEnabledRole, false);
    ui->checkBoxEnable->setChecked(false);
    ui->pushButtonApply->setEnabled(true);
    ui->pushButton_ok->setEnabled(false);
}

void CutterEditDlg::on_action_enable_material_triggered()
{
    enableMaterial();
}

void CutterEditDlg::on_action_disable_material_triggered()
{
    disableMaterial();
}

// When clicked arrives the box already has its new state. Both branches set the box again, which
// does not emit clicked and so cannot re-enter this slot.
void CutterEditDlg::on_checkBoxEnable_clicked()
{
    if (ui->checkBoxEnable->isChecked())
        enableMaterial();
    else
        disableMaterial();
}

// Writes the inputs into the entry of the current enabled material. For a disabled material there
// is nothing to copy, since disableMaterial has already marked the entry, and just the buttons
// change over.
void CutterEditDlg::on_pushButtonApply_clicked()
{
    QListWidgetItem* row = currentMaterialRow();
    if (row && row->data(editorEnabledRole).toBool()) {
        int index = entryFor(row, true);
        if (index < 0)
            index = entryFor(row, false);
        if (index >= 0) {
            ToolProperties& entry = properties[index];
            entry.spindleSpeed = integerOf(ui->lineEdit_spindle_speed);
            entry.feedRate = integerOf(ui->lineEdit_feedrate);
            entry.plungeFeedRate = integerOf(ui->lineEdit_plunge_feedrate);
            entry.stepDown = ui->lineEdit_step_down->getValue();
            entry.stepOverPercent = ui->lineEdit_step_over->getValue();
            entry.stepOver = ui->lineEdit_step_over_mm->getValue();
            entry.coolant = ui->comboBox_coolant_type->currentIndex() == 1 ? 1 : 0;
            entry.deleted = false;
        }
    }
    ui->pushButtonApply->setEnabled(false);
    ui->pushButton_ok->setEnabled(true);
}

// This button and the next one switch between the general page (0) and the cutting data (1);
// neither changes any value.
void CutterEditDlg::on_pushButton_clicked()
{
    ui->stackedWidget->setCurrentIndex(0);
}

void CutterEditDlg::on_pushButton_2_clicked()
{
    ui->stackedWidget->setCurrentIndex(1);
}

// Runs when editing of the field ends and brings the millimetre value in line with the percentage.
// No focus test is made, since the field may already have lost focus by then.
void CutterEditDlg::on_lineEdit_step_over_editingFinished()
{
    syncStepOverMmFromPercent();
}

void CutterEditDlg::on_lineEdit_step_over_mm_editingFinished()
{
    syncStepOverPercentFromMm();
}

// Checks the texts, builds the edited cutter, validates it and then closes. Each refusal returns
// with the dialog still open and the inputs unchanged, so the user can correct them.
void CutterEditDlg::on_pushButton_ok_released()
{
    for (const QString& text :
         {ui->lineEdit->text(), ui->lineEdit_tool_number->text(), ui->lineEdit_step_down->text(),
          ui->lineEdit_diameter->text(), ui->lineEdit_angle->text(),
          ui->lineEdit_tip_diameter->text(), ui->lineEdit_step_over->text(),
          ui->lineEdit_spindle_speed->text(), ui->lineEdit_feedrate->text(),
          ui->lineEdit_plunge_feedrate->text()}) {
        if (text.isEmpty()) {
            MyMessageBox::warning(
                nullptr, tr("Tips"),
                tr("There are empty values in the tool parameters. Please check the data and "
                   "try again."),
                QMessageBox::Ok);
            return;
        }
    }
    // "|" parts the fields of the job header the name is written into.
    if (ui->lineEdit->text().contains(QLatin1Char('|'))) {
        MyMessageBox::warning(nullptr, tr("Tips"),
                              tr("A cutter name cannot hold the character \"|\". Please "
                                 "choose another name."),
                              QMessageBox::Ok);
        return;
    }
    // Without a loaded cutter there is nothing to write to, and the dialog stays open.
    if (!tool)
        return;
    // Built apart first: a refused cutter leaves the caller's untouched.
    Tool edited = *tool;
    const int type = ui->comboBox->currentIndex();
    edited.setToolName(ui->lineEdit->text());
    edited.setToolNumber(ui->lineEdit_tool_number->text().toInt());
    edited.setMetalDuty(ui->rbnNonMetal->isChecked() ? 0 : 1);
    edited.setToolType(type);
    // The cutter itself also carries cutting values. They come from what the inputs show now,
    // while the values per material come from the working list set further down.
    edited.setStepOver(ui->lineEdit_step_over->getValue());
    edited.setSpindleSpeed(integerOf(ui->lineEdit_spindle_speed));
    edited.setFeedrate(integerOf(ui->lineEdit_feedrate));
    edited.setPlungeFeedrate(integerOf(ui->lineEdit_plunge_feedrate));
    edited.setStepOverMM(ui->lineEdit_step_over_mm->getValue());
    edited.setHandleDiameter(ui->lineEdit_shank_diameter->getValue());
    edited.setStickoutLength(ui->lineEdit_stickout_length->getValue());
    edited.setShoulderLength(ui->lineEdit_shoulder_length->getValue());
    edited.setFluteLength(ui->lineEdit_fluter_length->getValue());
    edited.setStepDown(ui->lineEdit_step_down->getValue());
    edited.setDiameter(ui->lineEdit_diameter->getValue());
    edited.setAngle(ui->lineEdit_angle->getValue());
    // The first two types have no tip input, and their tip is as wide as the cutter: a diameter of
    // 3.175 stores a tip diameter of 3.175.
    edited.setTipDiameter(type <= 1 ? ui->lineEdit_diameter->getValue()
                                    : ui->lineEdit_tip_diameter->getValue());
    edited.setHalfAngle(ui->lineEdit_half->getValue());
    // A cone has one angle: the editor shows a V-bit's included angle and
    // an engraving bit's and a drill point's half angle, and the hidden one
    // follows the shown one (else the generators that read the other would
    // cut another cone).
    if (type == 2)
        edited.setHalfAngle(edited.getAngle() / 2.0);
    else if (type == 3 || type == drillType)
        edited.setAngle(2.0 * edited.getHalfAngle());
    edited.setCornerRadius(ui->lineEdit_corner_radius->getValue());
    edited.setThreadSpecification(ui->lineEdit_Specification->getValue());
    edited.setPitch(ui->lineEdit_Pitch->getValue());
    edited.setThreadAngle(ui->lineEdit_Thread_Angle->getValue());
    edited.setDrillDiameter(ui->lineEdit_Drill_Diameter->getValue());
    // With no material row current, the cutter keeps the material it was loaded with.
    if (QListWidgetItem* row = currentMaterialRow())
        edited.setMaterial(row->text());
    // The hidden thread inputs still hold numbers, so this has to come after the setters above. A
    // thread cutter with a pitch of 0.5 that was changed to another type is stored with a pitch of
    // 0.
    if (type != threadType) {
        edited.setThreadSpecification(0.0);
        edited.setPitch(0.0);
        edited.setDrillDiameter(0.0);
    }
    edited.setToolProperties(properties);
    // Checked last, so that the derived angle and tip diameter and the cleared thread values are
    // judged as they would be stored.
    if (!CutterEditRules::valuesAcceptable(edited)) {
        MyMessageBox::warning(nullptr, tr("Tips"),
                              tr("Tool parameters must not be negative, and the diameters must "
                                 "be greater than 0."),
                              QMessageBox::Ok);
        return;
    }
    *tool = edited;
    // Sent after the assignment, so a directly connected receiver already sees the changed cutter.
    emit sendData(QStringLiteral("ok"));
    accept();
}

void CutterEditDlg::on_pushButton_cancel_released()
{
    // Dropping the pointer makes getTool return null; the caller's cutter was never written to.
    tool = nullptr;
    reject();
}

// Enter and Return are consumed here, so confirming a number in an input does not trigger the
// dialog's button handling. Other keys keep QDialog's behaviour.
void CutterEditDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CutterEditDlg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Renews the form's fixed texts for the new language. The message boxes call tr when they open
    // and need nothing here.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

// Hands the edited cutter to the overload for a Tool. With a null dialog, or none loaded, nothing
// is bound and the query stays as the caller prepared it.
void BindUpdateSQL(QSqlQuery& query, CutterEditDlg* dialog)
{
    if (dialog && dialog->getTool())
        BindUpdateSQL(query, *dialog->getTool());
}
