/*
 * Shows a V-carve operation in its form and writes the form back. get_id() finds the operation,
 * resets the form and loads it through setPathInfo() and setWindow(). writeForm() is the way back,
 * shared by storeForCheck() and storeKindFields(); it turns unreadable entries into 0, so
 * acceptsToolValues() has to pass first. Cutting values live in the line edits, while `bit`
 * supplies the ids, angles and other values without a field. The first tool of an operation is the
 * V-bit and the rest are clearance tools, an order that loading and writing both rely on.
 */
#include "ui/operations/dialogs/VCarvePathWgt.h"

#include "library/ui/CutterLibWgt.h"
#include "model/Coordinates.h"
#include "model/VCarvePath.h"
#include "project/ProjectManager.h"
#include "ui/operations/dialogs/VCarveClearanceTools.h"
#include "ui/operations/dialogs/VCarveNumbers.h"
#include "ui/operations/rules/ToolRules.h"
#include "widgets/LockerButton.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"

#include "geometry/MathConstants.h"
#include "ui_VCarvePathWgt.h"

#include <QButtonGroup>
#include <QIcon>
#include <QPixmap>

#include <cmath>

namespace {

// The operation's enum values as ints. Directions share one numbering: 0 and 1 belong to the
// parallel strategy and equal its combo box index, 2 and 3 belong to offset and equal its index
// once kInsideOut is subtracted.
constexpr int kParallel = 1;
constexpr int kOffset = 0;
constexpr int kFrontToBack = 0;
constexpr int kBackToFront = 1;
constexpr int kInsideOut = 2;
constexpr int kOutsideIn = 3;
constexpr int kClimb = 1;
constexpr int kAutoAngle = 1;

// A group of its own makes two radio buttons exclusive to each other. Without it, buttons under
// one parent widget would form a single set and the pairs would clear one another. The owner
// deletes the group.
void pair(QObject* owner, QAbstractButton* first, QAbstractButton* second)
{
    auto* group = new QButtonGroup(owner);
    group->setExclusive(true);
    group->addButton(first);
    group->addButton(second);
}

// The part of a name after its tool-number prefix ("[T1,3]Logo" -> "Logo").
QString titleOf(const QString& name)
{
    // writeForm() puts the prefix in front again, so cutting it on load keeps prefixes from piling
    // up.
    const int bracket = name.indexOf(QLatin1Char(']'));
    return bracket < 0 ? name : name.mid(bracket + 1);
}

} // namespace

VCarvePathWgt::VCarvePathWgt(QWidget* parent)
    : BasePathWgt(PathType::VCarve, parent), ui(std::make_unique<Ui::VCarvePathWgt>())
{
    ui->setupUi(this);
    ui->label_icon->setPixmap(QPixmap(QStringLiteral(":/images/cut_surface.png")));
    ui->label_offset_picture->setPixmap(QPixmap(QStringLiteral(":/images/PathInfo/offset.svg")));
    ui->label_parallel_picture->setPixmap(
        QPixmap(QStringLiteral(":/images/PathInfo/parallel.svg")));
    ui->label_conventional_picture->setPixmap(
        QPixmap(QStringLiteral(":/images/PathInfo/conventional.svg")));
    ui->label_climb_picture->setPixmap(QPixmap(QStringLiteral(":/images/PathInfo/climb.svg")));
    ui->toolButton_move_up->setIcon(QIcon(QStringLiteral(":/images/PathInfo/up.png")));
    ui->toolButton_move_down->setIcon(QIcon(QStringLiteral(":/images/PathInfo/down.png")));
    ui->pushButton_help_clearn->setIcon(QIcon(QStringLiteral(":/images/help.png")));
    // Help has nothing to show.
    ui->pushButton_help_clearn->hide();

    pair(this, ui->radioButton_offset, ui->radioButton_parallel);
    pair(this, ui->radioButton_conventional, ui->radioButton_climb);
    pair(this, ui->radioButton_fixed_clearn, ui->radioButton_auto_clearn);

    VCarveClearanceTools::Widgets list;
    list.tree = ui->treeWidget;
    list.moveUp = ui->toolButton_move_up;
    list.moveDown = ui->toolButton_move_down;
    list.add = ui->pushButton_add_tool;
    list.remove = ui->pushButton_delete;
    list.name = ui->label_tool_clearn;
    list.diameter = ui->label_data_diameter_clearn;
    list.stepOver = ui->lineEdit_step_over_clearn;
    list.stepDown = ui->lineEdit_step_down_clearn;
    list.feedrate = ui->lineEdit_feedrate_clearn;
    list.plungeFeedrate = ui->lineEdit_plunge_feedrate_clearn;
    list.spindleSpeed = ui->lineEdit_spindle_speed_clearn;
    list.toolNumber = ui->lineEdit_tool_number_clearn;
    clearance = new VCarveClearanceTools(list, this);

    // In the order every load turns them over.
    sections = {
        {ui->pushButton_fold_depth, ui->label_tip_depth, ui->widget_2,
         [this] { return depthSummary(); }},
        {ui->pushButton_fold_height, ui->label_tip_height, ui->widget_3,
         [this] { return heightSummary(); }},
        {ui->pushButton_fold_tool, ui->label_tip_tool, ui->widget_5,
         [this] { return tr("Tool:") + ui->label_tool->text(); }},
        {ui->pushButton_fold_direction, ui->label_tip_strategy, ui->widget_11,
         [this] { return strategySummary(); }},
        {ui->pushButton_fold_ramping_clearn, ui->label_tip_ramping_clearn, ui->widget_14,
         [this] { return rampingSummary(); }},
        {ui->pushButton_fold_tool_clearn, ui->label_tip_tool_clearn, ui->widget_12,
         [this] { return clearance->summary(); }},
    };
    for (const Section& section : sections) {
        section.summary->hide();
        connect(section.button, &QPushButton::clicked, this, [this, section] { toggle(section); });
    }

    // stateChanged fires on a real change only, so setting a box to the state it already has
    // updates nothing. That is why reset() and setWindow() also set dependent widgets directly.
    connect(ui->checkBox_flat_depth, &QCheckBox::stateChanged, this,
            [this] { ui->lineEdit_flat_depth->setEnabled(ui->checkBox_flat_depth->isChecked()); });
    connect(ui->checkBox, &QCheckBox::stateChanged, this, &VCarvePathWgt::showStartPosition);
    connect(ui->checkBox_use_clearance_tools, &QCheckBox::stateChanged, this,
            [this] { ui->widget->setVisible(ui->checkBox_use_clearance_tools->isChecked()); });
    connect(ui->checkBox_ramping_clearn, &QCheckBox::stateChanged, this,
            &VCarvePathWgt::showRamping);
    // setChecked() does not emit clicked, so chooseParallel() can set the buttons without running
    // itself again, and loading code has to call it directly.
    connect(ui->radioButton_offset, &QRadioButton::clicked, this,
            [this] { chooseParallel(false); });
    connect(ui->radioButton_parallel, &QRadioButton::clicked, this,
            [this] { chooseParallel(true); });
    connect(ui->radioButton_fixed_clearn, &QRadioButton::clicked, this,
            [this] { chooseFixedAngle(true); });
    connect(ui->radioButton_auto_clearn, &QRadioButton::clicked, this,
            [this] { chooseFixedAngle(false); });
    connect(ui->pushButton, &QPushButton::clicked, this, &VCarvePathWgt::chooseTool);

    for (QLineEdit* decimal :
         {ui->lineEdit_start_depth, ui->lineEdit_flat_depth, ui->lineEdit_safeZ,
          ui->lineEdit_startZ, ui->lineEdit_startX, ui->lineEdit_startY, ui->lineEdit_step_down,
          ui->lineEdit_offest, ui->lineEdit_ramping_distance_clearn, ui->lineEdit_fixed_clearn,
          ui->lineEdit_ramping_z_clearn})
        acceptDecimals(*decimal);
    for (QLineEdit* rate :
         {ui->lineEdit_feedrate, ui->lineEdit_plunge_feedrate, ui->lineEdit_spindle_speed})
        acceptRate(*rate);
    acceptToolNumber(*ui->lineEdit_tool_number);

    // No title strip: the name is the form's own field, and the form keeps
    // the language it was built in.
    Form parts;
    parts.calculate = ui->btnMainCalculate;
    parts.close = ui->pushButton_cancel;
    adoptForm(parts);
}

VCarvePathWgt::~VCarvePathWgt() = default;

// Puts the defaults in. The fields are filled before turnSectionsOver(), because a section being
// closed builds its summary from what they hold at that moment. Defaults with a fraction go
// through localeText() to show the user's separator.
void VCarvePathWgt::reset()
{
    ui->lineEdit_start_depth->setText(QStringLiteral("0"));
    ui->checkBox_flat_depth->setChecked(false);
    ui->lineEdit_flat_depth->setText(localeText("0.1"));
    ui->lineEdit_flat_depth->setEnabled(false);
    ui->lineEdit_safeZ->setText(QStringLiteral("15"));
    ui->lineEdit_startX->setText(QStringLiteral("0"));
    ui->lineEdit_startY->setText(QStringLiteral("0"));
    ui->lineEdit_startZ->setText(QStringLiteral("15"));
    ui->label_tool->setText(QStringLiteral("1"));
    ui->label_data_diameter->setText(localeText("3.175"));
    ui->lineEdit_step_down->setText(localeText("0.2"));
    ui->lineEdit_feedrate->setText(QStringLiteral("500"));
    ui->lineEdit_plunge_feedrate->setText(QStringLiteral("200"));
    ui->lineEdit_spindle_speed->setText(QStringLiteral("12000"));
    ui->lineEdit_tool_number->setText(QStringLiteral("1"));
    ui->checkBox_use_clearance_tools->setChecked(false);
    ui->widget->hide();
    clearance->reset();
    chooseParallel(true);
    ui->radioButton_climb->setChecked(true);
    ui->comboBox_order->setCurrentIndex(0);
    ui->checkBox_ramping_clearn->setChecked(false);
    ui->lineEdit_fixed_clearn->setText(QStringLiteral("20"));
    ui->lineEdit_ramping_z_clearn->setText(QStringLiteral("1"));
    ui->lineEdit_path_name->setText(tr("2D Vcarve"));
    showRamping();
    turnSectionsOver();
    showStartPosition();
}

// Fills the form only when the base class has taken the path, which getPathInfo() shows. Without a
// scene operation the name field keeps its text.
void VCarvePathWgt::setPathInfo(Paths* path)
{
    BasePathWgt::setPathInfo(path);
    if (!path || getPathInfo() != path)
        return;
    if (const auto* carve = dynamic_cast<const VCarvePath*>(path))
        setWindow(*carve, sceneOperation() != nullptr);
}

// The counterpart of writeForm(): both have to use the same place for a value. An unknown
// strategy, direction or ramp type leaves its controls as they were.
void VCarvePathWgt::setWindow(const VCarvePath& path, bool withName)
{
    clearance->load({});
    if (withName)
        ui->lineEdit_path_name->setText(titleOf(path.getPathName()));

    const Depth* depth = path.getDepth();
    ui->lineEdit_start_depth->setText(decimalText(depth->getStartDepth()));
    // The flat depth is kept as the finish step down and its box as the last-layer flag. The end
    // depth is not read, since writeForm() works it out again.
    ui->lineEdit_flat_depth->setText(decimalText(depth->getFinishStepDown()));
    ui->checkBox_flat_depth->setChecked(depth->getEnableLastLayer());
    ui->lineEdit_flat_depth->setEnabled(depth->getEnableLastLayer());

    const SafePosition safe = path.getSafePosition();
    ui->lineEdit_safeZ->setText(decimalText(safe.getSafeZ()));
    ui->lineEdit_startX->setText(decimalText(safe.getStartX()));
    ui->lineEdit_startY->setText(decimalText(safe.getStartY()));
    ui->lineEdit_startZ->setText(decimalText(safe.getStartZ()));

    const QList<Tool*> tools = path.getTools();
    if (!tools.isEmpty() && tools.first()) {
        // A copy, so the form keeps its bit when writeForm() clears the operation's tools. With no
        // tools the previous bit and its fields stay.
        bit = *tools.first();
        showBit();
    }
    clearance->load(tools.mid(1));
    if (tools.size() > 1)
        ui->checkBox_use_clearance_tools->setChecked(true);

    const int strategy = path.getPocketStrategy();
    const int direction = path.getDirection();
    if (strategy == kParallel) {
        chooseParallel(true);
        if (direction == kFrontToBack || direction == kBackToFront)
            ui->comboBox_parallel->setCurrentIndex(direction);
        ui->lineEdit_angle->setText(shortText(path.getParallelAngle()));
    }
    ui->lineEdit_offest->setText(shortText(path.getPositionOffset()));
    if (strategy == kOffset) {
        chooseParallel(false);
        // Offset directions start at 2 but the box at 0: direction 3 selects index 1.
        if (direction == kInsideOut || direction == kOutsideIn)
            ui->comboBox_offset->setCurrentIndex(direction - kInsideOut);
    }
    if (path.getKniteRotateDirection() == kClimb)
        ui->radioButton_climb->setChecked(true);
    else if (path.getKniteRotateDirection() == 0)
        ui->radioButton_conventional->setChecked(true);
    ui->comboBox_order->setCurrentIndex(path.getPathOrder());

    const Ramping ramping = path.getRamping();
    ui->checkBox_ramping_clearn->setChecked(ramping.getUseRamping());
    ui->lineEdit_ramping_distance_clearn->setText(decimalText(ramping.getRampingDistance()));
    if (ramping.getRampingType() == kAutoAngle) {
        // An automatic angle has no number to show. The empty field is not refused, because
        // firstUnreadable() asks for it only while the fixed button is checked.
        ui->lineEdit_fixed_clearn->clear();
        chooseFixedAngle(false);
    } else if (ramping.getRampingType() == 0) {
        ui->lineEdit_fixed_clearn->setText(decimalText(ramping.getAngle()));
        chooseFixedAngle(true);
    }
    ui->lineEdit_ramping_z_clearn->setText(decimalText(ramping.getRampingZ()));

    // Done after the fields are filled, so that a section being closed sums up the loaded values.
    // In get_id() this is the second turn after the one in reset(), which brings the sections back
    // to how they were.
    turnSectionsOver();
    showStartPosition();
}

// Takes the mode and position of an operation and loads it in mode 1; the pointers are only read.
// A null pointer changes nothing. An unknown face or index yields null and ends the call before
// reset(), so the form keeps what it showed.
void VCarvePathWgt::get_id(int* mode, int* face, int* index)
{
    if (!mode || !face || !index)
        return;
    editMode = *mode;
    editFace = *face;
    editIndex = *index;
    if (editMode != 1)
        return;
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const Coordinates* system = project.lstCoordinate.value(editFace, nullptr);
    if (!system)
        return;
    const QList<Paths*> paths = system->getPath();
    auto* carve = dynamic_cast<VCarvePath*>(paths.value(editIndex, nullptr));
    if (!carve)
        return;
    // reset() comes first because setWindow() leaves some controls alone, such as the clearance
    // box, which it sets but does not clear.
    reset();
    setPathInfo(carve);
    editId = QString::fromStdString(carve->getId());
}

// Opens the library with the current bit preselected. Cancelling, or accepting without a selected
// tool, keeps the bit and the fields.
void VCarvePathWgt::chooseTool()
{
    CutterLibWgt* library = CutterLibWgt::getInstance();
    library->set_butten_enabled(true);
    library->setPreSelectedTool(bit.getId(), bit.getMaterialPropertyId());
    if (ModalSeam::execDialog(*library) != QDialog::Accepted || !library->isToolSelected())
        return;
    receiveTool(library->getSelectedTool());
}

// An empty refusal means the tool's type suits a V-carve. A refused tool changes nothing; an
// accepted one also replaces the cutting values typed so far.
void VCarvePathWgt::receiveTool(const Tool& tool)
{
    const QString refusal = toolTypeRefusal(PathType::VCarve, tool, {});
    if (!refusal.isEmpty()) {
        MyMessageBox::information(this, tr("Tips"), refusal, QMessageBox::Ok);
        return;
    }
    bit = tool;
    showBit();
}

// Copies the bit into the fields, from where writeForm() takes the values; edits do not go back
// into `bit`. QString::number() adds no group separators, which readWhole() could not parse. The
// diameter label is read back too, so its text must stay a plain number.
void VCarvePathWgt::showBit()
{
    ui->label_tool->setText(bit.getToolName());
    ui->lineEdit_step_down->setText(decimalText(bit.getStepDown()));
    ui->lineEdit_feedrate->setText(QString::number(bit.getFeedrate()));
    ui->lineEdit_plunge_feedrate->setText(QString::number(bit.getPlungeFeedrate()));
    ui->lineEdit_spindle_speed->setText(QString::number(bit.getSpindleSpeed()));
    ui->lineEdit_tool_number->setText(QString::number(bit.getToolNumber()));
    ui->label_data_diameter->setText(decimalText(bit.getDiameter()));
}

// Turns one section between open and closed. The button's flat flag holds the state, and
// setIsFold() receives the same value, true for open. The summary is built on closing and is not
// refreshed by later changes to the fields.
void VCarvePathWgt::toggle(const Section& section)
{
    // Flat means open.
    const bool open = !section.button->isFlat();
    section.body->setVisible(open);
    section.button->setFlat(open);
    section.button->setIsFold(open);
    section.summary->setVisible(!open);
    if (!open)
        section.summary->setText(section.text());
}

// click() emits the same signal as a user's click and so runs toggle(). Sections are reversed, not
// set to a fixed state: open ones close and closed ones open.
void VCarvePathWgt::turnSectionsOver()
{
    for (const Section& section : sections)
        section.button->click();
}

void VCarvePathWgt::showStartPosition()
{
    ui->widget_start_position->setVisible(ui->checkBox->isChecked());
}

// Hiding the ramp's controls keeps their values. The casts give the braced list one element type,
// without which the loop would not compile.
void VCarvePathWgt::showRamping()
{
    const bool on = ui->checkBox_ramping_clearn->isChecked();
    for (QWidget* part : {static_cast<QWidget*>(ui->lineEdit_ramping_distance_clearn),
                          static_cast<QWidget*>(ui->label_ramping_distance_clearn),
                          static_cast<QWidget*>(ui->label_ramping_distance_clearn_unit),
                          static_cast<QWidget*>(ui->lineEdit_ramping_z_clearn),
                          static_cast<QWidget*>(ui->label_ramping_z_clearn),
                          static_cast<QWidget*>(ui->label_ramping_z_clearn_unit),
                          static_cast<QWidget*>(ui->lineEdit_fixed_clearn),
                          static_cast<QWidget*>(ui->label_ramping_angle_clearn),
                          static_cast<QWidget*>(ui->radioButton_fixed_clearn),
                          static_cast<QWidget*>(ui->radioButton_auto_clearn)})
        part->setVisible(on);
    ui->checkBox_global_clearn->hide();
}

// The order of the two setChecked() calls does not matter. An exclusive group ignores unchecking
// its checked button, so on the way to offset the first call does nothing and the second checks
// offset, which clears parallel.
void VCarvePathWgt::chooseParallel(bool parallel)
{
    ui->radioButton_parallel->setChecked(parallel);
    ui->radioButton_offset->setChecked(!parallel);
    ui->comboBox_parallel->setEnabled(parallel);
    ui->lineEdit_angle->setEnabled(parallel);
    ui->comboBox_offset->setEnabled(!parallel);
}

void VCarvePathWgt::chooseFixedAngle(bool fixed)
{
    ui->radioButton_fixed_clearn->setChecked(fixed);
    ui->radioButton_auto_clearn->setChecked(!fixed);
    ui->lineEdit_fixed_clearn->setEnabled(fixed);
}

// Returns the refusal for the first used field that can't be read, or an empty text. The bit's
// fields, the clearance tools and the ramp are searched in turn, each pass only if the earlier
// ones found nothing. The strategy's angle and offset are not checked; they count as 0 when
// unreadable.
QString VCarvePathWgt::firstUnreadable() const
{
    // `whole` picks readWhole() over readDecimal(), so "12.5" is refused as a rate. A field with
    // `used` false is skipped even when empty.
    struct Field
    {
        const QLineEdit* edit;
        QString label;
        bool whole;
        bool used;
    };
    // Ramp values are required only while both boxes are checked. Otherwise an unreadable one
    // passes and is stored as 0.
    const bool ramping =
        ui->checkBox_use_clearance_tools->isChecked() && ui->checkBox_ramping_clearn->isChecked();
    const Field before[] = {
        {ui->lineEdit_start_depth, ui->label_start_depth->text(), false, true},
        {ui->lineEdit_flat_depth, ui->checkBox_flat_depth->text(), false,
         ui->checkBox_flat_depth->isChecked()},
        {ui->lineEdit_safeZ, ui->label_safeZ->text(), false, true},
        {ui->lineEdit_startZ, ui->label_startZ->text(), false, true},
        {ui->lineEdit_startX, tr("Start X"), false, ui->checkBox->isChecked()},
        {ui->lineEdit_startY, tr("Start Y"), false, ui->checkBox->isChecked()},
        {ui->lineEdit_step_down, ui->label_step_down->text(), false, true},
        {ui->lineEdit_feedrate, ui->label_feedrate->text(), true, true},
        {ui->lineEdit_plunge_feedrate, ui->label_plunge_feedrate->text(), true, true},
        {ui->lineEdit_spindle_speed, ui->label_spindle_speed->text(), true, true},
        {ui->lineEdit_tool_number, ui->label_tool_number->text(), true, true},
    };
    const Field after[] = {
        {ui->lineEdit_ramping_distance_clearn, ui->label_ramping_distance_clearn->text(), false,
         ramping},
        {ui->lineEdit_fixed_clearn, ui->radioButton_fixed_clearn->text(), false,
         ramping && ui->radioButton_fixed_clearn->isChecked()},
        {ui->lineEdit_ramping_z_clearn, ui->label_ramping_z_clearn->text(), false, ramping},
    };
    const auto first = [this](const auto& fields) {
        for (const Field& field : fields) {
            const QString text = field.edit->text();
            const bool readable =
                field.whole ? readWhole(text).has_value() : readDecimal(text).has_value();
            if (field.used && !readable)
                return tr("%1: enter a number.").arg(field.label);
        }
        return QString();
    };
    QString refusal = first(before);
    if (refusal.isEmpty() && ui->checkBox_use_clearance_tools->isChecked())
        refusal = clearance->firstUnreadable();
    if (refusal.isEmpty())
        refusal = first(after);
    return refusal;
}

// Checks that the numbers can be read, then the geometry behind writeForm()'s depth formula. The
// first problem is shown in one box, and false means the values must not be written.
bool VCarvePathWgt::acceptsToolValues()
{
    QString refusal = firstUnreadable();
    if (refusal.isEmpty()) {
        // The full depth divides by the tangent of half the angle.
        const double angle = bit.getAngle();
        const std::optional<double> diameter = readDecimal(ui->label_data_diameter->text());
        // At 0 degrees the tangent is 0 and the depth has no finite value; just above 180 it turns
        // negative. Written as a negated range, the test also refuses an angle that is not a
        // number.
        if (!(angle > 0.0 && angle < 180.0) || !diameter || !std::isfinite(*diameter))
            refusal = tr("The V-bit angle must lie between 0 and 180 degrees.");
    }
    if (refusal.isEmpty())
        return true;
    MyMessageBox::warning(this, tr("Tips"), refusal, QMessageBox::Ok);
    return false;
}

void VCarvePathWgt::storeKindFields(Paths& operation)
{
    auto* carve = dynamic_cast<VCarvePath*>(&operation);
    if (!carve)
        return;
    writeForm(*carve);
    // The signal follows the write, so a receiver finds the operation already holding the form's
    // values.
    emit sendData(QStringLiteral("ok"));
    // Every V-carve added afterwards starts from these values.
    carve->save_file(carve->toJson(), QStringLiteral("VCarvePath.json"));
}

// Uses the same writeForm() as the real store, so the check sees the values that would be stored.
// It emits no signal and saves no defaults.
void VCarvePathWgt::storeForCheck(Paths& probe) const
{
    // The machine judges the rates about to be written, not the old ones.
    if (auto* carve = dynamic_cast<VCarvePath*>(&probe))
        writeForm(*carve);
}

// Writes the form into the operation, replacing its tools with new objects. An unreadable text
// becomes 0 without a message, so required fields have to be checked beforehand.
void VCarvePathWgt::writeForm(VCarvePath& carve) const
{
    carve.clearTools();

    // Ids, type, angles, corner radius and coolant come from `bit`, the cutting values from the
    // fields. The tip diameter of 0 matches the depth formula, which takes the cone to end in a
    // point.
    auto* vBitEntry = new Tool;
    vBitEntry->setId(bit.getId());
    vBitEntry->setGroupId(bit.getGroupId());
    vBitEntry->setToolType(bit.getToolType());
    vBitEntry->setAngle(bit.getAngle());
    vBitEntry->setHalfAngle(bit.getHalfAngle());
    vBitEntry->setCornerRadius(bit.getCornerRadius());
    vBitEntry->setCoolant(bit.getCoolant());
    vBitEntry->setTipDiameter(0.0);
    vBitEntry->setToolName(ui->label_tool->text());
    vBitEntry->setStepDown(decimalOrZero(ui->lineEdit_step_down->text()));
    vBitEntry->setFeedrate(wholeOrZero(ui->lineEdit_feedrate->text()));
    vBitEntry->setPlungeFeedrate(wholeOrZero(ui->lineEdit_plunge_feedrate->text()));
    vBitEntry->setSpindleSpeed(wholeOrZero(ui->lineEdit_spindle_speed->text()));
    vBitEntry->setToolNumber(wholeOrZero(ui->lineEdit_tool_number->text()));
    vBitEntry->setDiameter(decimalOrZero(ui->label_data_diameter->text()));

    // The depth at which the bit's cone is as wide as the bit.
    double maxDepth = vBitEntry->getDiameter() * 0.5 /
                      std::tan(vBitEntry->getAngle() * 0.5 / 180.0 * Math::kPiTo11Places);
    // The full cone depth, stored before the flat depth may lower the local value. A bit of
    // diameter 3.175 and 90 degrees gives 1.5875 / tan(45°) = 1.5875; at 60 degrees it is about
    // 2.75.
    carve.maxDepth = maxDepth;

    Depth depth;
    depth.setStartDepth(decimalOrZero(ui->lineEdit_start_depth->text()));
    depth.setEnableLastLayer(ui->checkBox_flat_depth->isChecked());
    depth.setFinishStepDown(decimalOrZero(ui->lineEdit_flat_depth->text()));
    // The flat depth can lower the end depth but not take it beyond the cone: with a full depth of
    // 1.5875, a flat depth of 0.1 ends at 0.1 and one of 2 ends at 1.5875.
    if (depth.getEnableLastLayer() && depth.getFinishStepDown() < maxDepth)
        maxDepth = depth.getFinishStepDown();
    depth.setEndDepth(maxDepth);
    carve.setDepth(depth);

    // X and Y are written even while the start position is off.
    SafePosition safe;
    safe.setSafeZ(decimalOrZero(ui->lineEdit_safeZ->text()));
    safe.setStartX(decimalOrZero(ui->lineEdit_startX->text()));
    safe.setStartY(decimalOrZero(ui->lineEdit_startY->text()));
    safe.setStartZ(decimalOrZero(ui->lineEdit_startZ->text()));
    carve.setSafePosition(safe);

    const bool clearing = ui->checkBox_use_clearance_tools->isChecked();
    carve.setEnableClear(clearing);
    // The V-bit has to stay first, since setWindow() takes the first tool as the bit and the rest
    // as clearance tools. With the box off the clearance tools are not stored, so a later load
    // shows none.
    QList<Tool*> tools{vBitEntry};
    if (clearing)
        tools << clearance->toolsForOperation();
    carve.setTools(tools);
    // Numbers follow the tool order, repeats included: 1, 3 and 3 with the name Logo give
    // "[T1,3,3]Logo".
    QStringList numbers;
    for (const Tool* tool : tools)
        numbers << QString::number(tool->getToolNumber());
    carve.setPathName(QStringLiteral("[T") + numbers.join(QLatin1Char(',')) + QLatin1Char(']') +
                      ui->lineEdit_path_name->text());

    // Index 1 is the second direction; any other, including -1 for no selection, counts as the
    // first. With neither strategy button checked, strategy and direction stay as they were.
    if (ui->radioButton_parallel->isChecked()) {
        carve.setPocketStrategy(PocketStrategy(kParallel));
        carve.setDirection(
            Direction(ui->comboBox_parallel->currentIndex() == 1 ? kBackToFront : kFrontToBack));
    }
    carve.setParallelAngle(decimalOrZero(ui->lineEdit_angle->text()));
    carve.setPositionOffset(decimalOrZero(ui->lineEdit_offest->text()));
    if (ui->radioButton_offset->isChecked()) {
        carve.setPocketStrategy(PocketStrategy(kOffset));
        carve.setDirection(
            Direction(ui->comboBox_offset->currentIndex() == 1 ? kOutsideIn : kInsideOut));
    }
    if (ui->radioButton_conventional->isChecked())
        carve.setKniteRotateDirection(PathDirection(0));
    else if (ui->radioButton_climb->isChecked())
        carve.setKniteRotateDirection(PathDirection(kClimb));
    // The index is stored as the enum value, so the box's entries must keep the enum's order.
    carve.setPathOrder(PathOrderCLear(ui->comboBox_order->currentIndex()));

    // The ramp's values are written whether or not it is on.
    Ramping ramping;
    // Type 0 is the fixed angle. With the ramp off it stays 0 even if the automatic button is
    // checked, so the next load shows the fixed angle.
    ramping.setRampingType(RampingType(0));
    ramping.setUseRamping(ui->checkBox_ramping_clearn->isChecked());
    if (ramping.getUseRamping())
        ramping.setRampingType(
            RampingType(ui->radioButton_auto_clearn->isChecked() ? kAutoAngle : 0));
    ramping.setAngle(decimalOrZero(ui->lineEdit_fixed_clearn->text()));
    ramping.setRampingZ(decimalOrZero(ui->lineEdit_ramping_z_clearn->text()));
    ramping.setRampingDistance(decimalOrZero(ui->lineEdit_ramping_distance_clearn->text()));
    carve.setRamping(ramping);

    carve.setType(PathType::VCarve);
    // A copy of the bit as edited in the form, whereas `bit` keeps the values it was received
    // with.
    carve.carvingTool = *vBitEntry;
}

// Field texts are joined as they stand, so an unreadable entry shows as typed.
QString VCarvePathWgt::depthSummary() const
{
    QString text = tr("Start Depth:") + ui->lineEdit_start_depth->text();
    if (ui->checkBox_flat_depth->isChecked())
        text += tr(" | Flat Depth:") + ui->lineEdit_flat_depth->text();
    return text;
}

QString VCarvePathWgt::heightSummary() const
{
    QString text = tr("Clearance Height:") + ui->lineEdit_safeZ->text() + tr(" | Retract Height:") +
                   ui->lineEdit_startZ->text();
    if (ui->checkBox->isChecked())
        text += tr(" | Start X:") + ui->lineEdit_startX->text() + tr(", Y:") +
                ui->lineEdit_startY->text();
    return text;
}

// The angle appears for the parallel strategy alone, as its field is disabled for offset.
QString VCarvePathWgt::strategySummary() const
{
    QString text;
    if (ui->radioButton_offset->isChecked())
        text = tr("Processing Strategy:Offset | Direction:") + ui->comboBox_offset->currentText();
    else if (ui->radioButton_parallel->isChecked())
        text = tr("Processing Strategy:Parallel | Direction:") +
               ui->comboBox_parallel->currentText() + tr(" | Angle:") + ui->lineEdit_angle->text();
    text += tr(" | Offset:") + ui->lineEdit_offest->text();
    if (ui->radioButton_climb->isChecked())
        text += tr(" | Cutting Direction:Climb");
    else if (ui->radioButton_conventional->isChecked())
        text += tr(" | Cutting Direction:Conventional");
    return text + tr(" | Cutting Order:") + ui->comboBox_order->currentText();
}

// With the ramp off, one fixed text stands in for the hidden fields. The angle is given only when
// it is fixed, since setWindow() empties the field for an automatic one.
QString VCarvePathWgt::rampingSummary() const
{
    if (!ui->checkBox_ramping_clearn->isChecked())
        return tr("No Ramping Strategy");
    QString text = tr("Ramping Distance:") + ui->lineEdit_ramping_distance_clearn->text();
    if (ui->radioButton_auto_clearn->isChecked())
        text += tr(" | Ramping Angle:Auto");
    else
        text += tr(" | Ramping Angle:Fixed | Fixed Angle:") + ui->lineEdit_fixed_clearn->text();
    return text + tr(" | Ramping Start Z Height:") + ui->lineEdit_ramping_z_clearn->text();
}
