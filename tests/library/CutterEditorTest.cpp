// The cutter editor on the offscreen platform over a material cache
// arranged in code: its button states, the step-over coupling, what OK
// writes into the cutter (and what it refuses), the cutting data per
// material row, and the painting of the material rows.
#include "library/MaterialDataCtrl.h"
#include "library/ui/CustomListWidgetDelegate.h"
#include "library/ui/CutterEditDlg.h"
#include "model/Tool.h"
#include "model/ToolType.h"
#include "tests/support/ModalScript.h"
#include "widgets/ExpandableListWidget.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QValidator>

#include <gtest/gtest.h>

#include <memory>

namespace cuttereditortest {

class CutterEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MaterialDataCtrl* cache = MaterialDataCtrl::getInstance();
        savedCategories = cache->getLstMaterial();
        savedMaterials = cache->getLstMaterialObj();
        MaterialInfo wood;
        wood.id = "c-wood";
        wood.name = "Wood";
        MaterialInfo plastic;
        plastic.id = "c-plastic";
        plastic.name = "Plastic";
        cache->setLstMaterial({wood, plastic});
        auto material = [](const char* id, const char* category, const char* name) {
            MaterialObj m;
            m.materialId = id;
            m.materialInfoId = category;
            m.materialSubcategoryName = name;
            return m;
        };
        // Two materials of one name in different categories.
        cache->setLstMaterialObj({material("m-mdf", "c-wood", "MDF"),
                                  material("m-oak", "c-wood", "Oak"),
                                  material("m-mdf2", "c-plastic", "MDF")});
        fresh();
    }
    void fresh() { dialog = std::make_unique<CutterEditDlg>(nullptr); }
    void TearDown() override
    {
        dialog.reset();
        MaterialDataCtrl::getInstance()->setLstMaterial(savedCategories);
        MaterialDataCtrl::getInstance()->setLstMaterialObj(savedMaterials);
    }

    template <typename W> W* child(const char* name) const
    {
        return dialog->findChild<W*>(QString::fromLatin1(name));
    }
    UnitDoubleSpinBox* input(const char* name) const { return child<UnitDoubleSpinBox>(name); }
    QPushButton* ok() const { return child<QPushButton>("pushButton_ok"); }
    QPushButton* apply() const { return child<QPushButton>("pushButtonApply"); }
    ExpandableListWidget* list() const { return child<ExpandableListWidget>("listWidget"); }
    void invoke(const char* slot) { ASSERT_TRUE(QMetaObject::invokeMethod(dialog.get(), slot)); }
    void pressOk() { invoke("on_pushButton_ok_released"); }

    // Makes the material row with that id current (its category expanded).
    QListWidgetItem* chooseMaterial(const QString& materialId)
    {
        for (QListWidgetItem* row : list()->getAllSubItems()) {
            if (row->data(Qt::UserRole).toString() != materialId)
                continue;
            if (list()->row(row) < 0) {
                for (int i = 0; i < list()->count(); ++i) {
                    QListWidgetItem* category = list()->item(i);
                    if (category->data(ExpandableListWidget::LevelRole).toInt() == 0 &&
                        !category->data(ExpandableListWidget::ExpandedRole).toBool())
                        list()->onItemClicked(category);
                    if (list()->row(row) >= 0)
                        break;
                }
            }
            list()->setCurrentItem(row);
            return row;
        }
        return nullptr;
    }

    std::unique_ptr<CutterEditDlg> dialog;
    ModalScript script;
    QList<MaterialInfo> savedCategories;
    QList<MaterialObj> savedMaterials;
};

TEST_F(CutterEditor, ANewCutterStartsWithOkOffAndTheNumberValidated)
{
    Tool tool;
    dialog->loadTool(&tool);
    EXPECT_FALSE(ok()->isEnabled());
    EXPECT_FALSE(apply()->isEnabled());
    EXPECT_FALSE(child<QCheckBox>("checkBoxEnable")->isEnabled());
    EXPECT_FALSE(input("lineEdit_step_down")->isEnabled());
    // Never shown, for any type.
    EXPECT_TRUE(input("lineEdit_Thread_Angle")->isHidden());
    // The length out of the holder, which the reach checks use, is the
    // user's to set.
    EXPECT_FALSE(input("lineEdit_stickout_length")->isHidden());

    // A click on a metal-duty button counts as an edit.
    child<QRadioButton>("rbnMetal")->click();
    EXPECT_TRUE(ok()->isEnabled());

    const QValidator* validator = child<QLineEdit>("lineEdit_tool_number")->validator();
    ASSERT_NE(validator, nullptr);
    struct Case
    {
        const char* text;
        bool acceptable;
    };
    for (const Case& c : {Case{"1", true}, Case{"99999", true}, Case{"0", false}, Case{"05", false},
                          Case{"123456", false}, Case{"1a", false}}) {
        QString text = QString::fromLatin1(c.text);
        int position = 0;
        EXPECT_EQ(validator->validate(text, position) == QValidator::Acceptable, c.acceptable)
            << c.text;
    }

    // An emptied number: one warning, the dialog stays, the cutter is as it was.
    child<QLineEdit>("lineEdit")->setText("Mine");
    child<QLineEdit>("lineEdit_tool_number")->setText("");
    pressOk();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "Tips");
    EXPECT_EQ(script.boxes[0].text, "There are empty values in the tool parameters. Please check "
                                    "the data and try again.");
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_NE(tool.getToolName(), "Mine");
}

TEST_F(CutterEditor, StepOverMillimetresFollowTheTypesBaseDiameter)
{
    Tool tool;
    dialog->loadTool(&tool);
    auto percent = input("lineEdit_step_over");
    auto mm = input("lineEdit_step_over_mm");
    struct Case
    {
        int type;
        const char* percent;
        const char* expectedMm;
    };
    // Diameter 3.175, tip 0.2, corner radius 1.
    input("lineEdit_tip_diameter")->setText("0.2");
    input("lineEdit_corner_radius")->setText("1");
    for (const Case& c : {Case{0, "60", "1.905"}, Case{1, "60", "1.905"}, Case{3, "50", "0.100"},
                          Case{7, "25", "0.500"}}) {
        child<QComboBox>("comboBox")->setCurrentIndex(c.type);
        percent->setText(c.percent);
        invoke("on_lineEdit_step_over_editingFinished");
        EXPECT_EQ(mm->text(), c.expectedMm) << c.type;
    }
    // Millimetres back to percent; a base of 0 leaves the percentage alone.
    child<QComboBox>("comboBox")->setCurrentIndex(0);
    mm->setText("1.905");
    invoke("on_lineEdit_step_over_mm_editingFinished");
    EXPECT_EQ(percent->text(), "60.000");
    input("lineEdit_diameter")->setText("0");
    mm->setText("1");
    invoke("on_lineEdit_step_over_mm_editingFinished");
    EXPECT_EQ(percent->text(), "60.000");
    // A diameter change alone recomputes nothing.
    input("lineEdit_diameter")->setText("6");
    EXPECT_EQ(mm->text(), "1.000");
}

TEST_F(CutterEditor, OkWritesTheInputsRoundedAndZeroesThreadSizesOffThread)
{
    struct Case
    {
        int type;
        double expectedTip;
        double expectedPitch;
    };
    for (const Case& c :
         {Case{0, 6.123, 0.0}, Case{1, 6.123, 0.0}, Case{3, 0.25, 0.0}, Case{6, 0.25, 1.25}}) {
        fresh();
        Tool tool;
        tool.setToolType(c.type);
        tool.setTipDiameter(0.25);
        tool.setPitch(1.25);
        tool.setThreadSpecification(4);
        tool.setDrillDiameter(3.3);
        dialog->loadTool(&tool);
        child<QLineEdit>("lineEdit")->setText("Cutter");
        input("lineEdit_diameter")->setText("6.12345"); // three decimals kept
        pressOk();
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << c.type;
        EXPECT_EQ(dialog->getTool(), &tool);
        EXPECT_EQ(tool.getToolName(), "Cutter");
        EXPECT_DOUBLE_EQ(tool.getDiameter(), 6.123);
        EXPECT_DOUBLE_EQ(tool.getTipDiameter(), c.expectedTip) << c.type;
        EXPECT_DOUBLE_EQ(tool.getPitch(), c.expectedPitch) << c.type;
        EXPECT_DOUBLE_EQ(tool.getThreadSpecification(), c.type == 6 ? 4.0 : 0.0);
        EXPECT_DOUBLE_EQ(tool.getDrillDiameter(), c.type == 6 ? 3.3 : 0.0);
    }
    EXPECT_TRUE(script.boxes.empty());
}

// A cone's two angles are one: the angle the editor shows for the type (a
// V-bit's included angle, an engraving bit's half angle) decides the other,
// which the editor hides and the generators also read.
TEST_F(CutterEditor, TheShownConeAngleDecidesTheHiddenOne)
{
    struct Case
    {
        int type;
        const char* shown;
        const char* typed;
        double angle, half;
    };
    for (const Case& c : {Case{2, "lineEdit_angle", "90", 90.0, 45.0},
                          Case{3, "lineEdit_half", "30", 60.0, 30.0}}) {
        fresh();
        Tool tool;
        tool.setToolType(c.type);
        // A copy of the shipped engraving bit: 30 included, 15 half.
        tool.setAngle(30.0);
        tool.setHalfAngle(15.0);
        tool.setDiameter(3.175);
        tool.setTipDiameter(0.1);
        dialog->loadTool(&tool);
        child<QLineEdit>("lineEdit")->setText("Cone");
        input(c.shown)->setText(c.typed);
        pressOk();
        ASSERT_EQ(dialog->result(), QDialog::Accepted) << c.type;
        EXPECT_DOUBLE_EQ(tool.getAngle(), c.angle) << c.type;
        EXPECT_DOUBLE_EQ(tool.getHalfAngle(), c.half) << c.type;
    }
    EXPECT_TRUE(script.boxes.empty());
}

// A drill's length out of its holder, typed by keys, is what OK stores:
// the holder checks of the 3D drill and thread read it.
TEST_F(CutterEditor, ALengthOutOfTheHolderTypedIsStored)
{
    Tool tool;
    tool.setToolType(static_cast<int>(ToolType::Drill));
    tool.setStickoutLength(21.52);
    tool.setShoulderLength(38.0);
    dialog->loadTool(&tool);
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    child<QLineEdit>("lineEdit")->setText("Long drill");
    UnitDoubleSpinBox* length = input("lineEdit_stickout_length");
    ASSERT_TRUE(length->isVisible());
    auto* box = length->findChild<QAbstractSpinBox*>();
    ASSERT_NE(box, nullptr);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "45");
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(ok()->isEnabled());
    pressOk();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(tool.getStickoutLength(), 45.0);
    EXPECT_DOUBLE_EQ(tool.getShoulderLength(), 38.0);
}

TEST_F(CutterEditor, OkRefusesNegativeValuesAndDiametersNotAboveZero)
{
    for (const char* field : {"lineEdit_diameter", "lineEdit_shank_diameter",
                              "lineEdit_fluter_length", "lineEdit_angle"}) {
        fresh();
        script.boxes.clear();
        Tool tool;
        tool.setToolName("Before");
        dialog->loadTool(&tool);
        child<QLineEdit>("lineEdit")->setText("After");
        input(field)->setText(QString::fromLatin1(field) == "lineEdit_diameter" ? "0" : "-1");
        pressOk();
        ASSERT_EQ(script.boxes.size(), 1u) << field;
        EXPECT_EQ(script.boxes[0].title, "Tips");
        EXPECT_EQ(script.boxes[0].text, "Tool parameters must not be negative, and the diameters "
                                        "must be greater than 0.");
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(tool.getToolName(), "Before") << field;
    }
}

TEST_F(CutterEditor, MaterialRowsKeepTheirOwnEntriesById)
{
    Tool tool;
    ToolProperties stored;
    stored.propertiesId = "{stored}";
    stored.materialId = "m-oak";
    stored.materialSubcategoryName = "Oak";
    stored.spindleSpeed = 15000;
    stored.stepOverPercent = 40;
    stored.stepOver = 1.27;
    stored.coolant = 1;
    stored.lastUpdateDate = "2024-01-01T00:00:00Z";
    tool.setToolProperties({stored});
    dialog->loadTool(&tool);

    // A stored entry shows its values and enables the inputs.
    QListWidgetItem* oak = chooseMaterial("m-oak");
    ASSERT_NE(oak, nullptr);
    EXPECT_TRUE(oak->data(ExpandableListWidget::OfficialRole).toBool());
    EXPECT_TRUE(child<QCheckBox>("checkBoxEnable")->isChecked());
    EXPECT_EQ(input("lineEdit_spindle_speed")->text(), "15000");
    EXPECT_EQ(input("lineEdit_step_over_mm")->text(), "1.270");
    EXPECT_EQ(child<QComboBox>("comboBox_coolant_type")->currentIndex(), 1);

    // A row never enabled: Apply changes nothing but enables OK.
    ASSERT_NE(chooseMaterial("m-mdf"), nullptr);
    EXPECT_FALSE(child<QCheckBox>("checkBoxEnable")->isChecked());
    EXPECT_FALSE(input("lineEdit_step_down")->isEnabled());
    invoke("on_pushButtonApply_clicked");
    EXPECT_TRUE(ok()->isEnabled());

    // Enabling appends an entry with a fresh braced id and the shown values;
    // the other "MDF" gets one of its own.
    invoke("on_action_enable_material_triggered");
    EXPECT_FALSE(ok()->isEnabled());
    EXPECT_TRUE(apply()->isEnabled());
    input("lineEdit_spindle_speed")->setText("9000");
    invoke("on_pushButtonApply_clicked");
    ASSERT_NE(chooseMaterial("m-mdf2"), nullptr);
    EXPECT_FALSE(child<QCheckBox>("checkBoxEnable")->isChecked());
    invoke("on_action_enable_material_triggered");
    input("lineEdit_spindle_speed")->setText("7000");
    invoke("on_pushButtonApply_clicked");
    // Disable and enable again reuse the same entry.
    invoke("on_action_disable_material_triggered");
    invoke("on_action_enable_material_triggered");
    invoke("on_pushButtonApply_clicked");
    // The stored one disabled stays in the list, marked.
    chooseMaterial("m-oak");
    invoke("on_action_disable_material_triggered");
    EXPECT_FALSE(oak->data(ExpandableListWidget::OfficialRole).toBool());
    invoke("on_pushButtonApply_clicked");
    child<QLineEdit>("lineEdit")->setText("Mixed");
    pressOk();
    EXPECT_TRUE(script.boxes.empty());
    ASSERT_EQ(dialog->result(), QDialog::Accepted);

    const QList<ToolProperties> entries = tool.getToolProperties();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].propertiesId, "{stored}");
    EXPECT_TRUE(entries[0].deleted);
    EXPECT_EQ(entries[0].lastUpdateDate, "2024-01-01T00:00:00Z");
    EXPECT_EQ(entries[1].materialId, "m-mdf");
    EXPECT_EQ(entries[1].spindleSpeed, 9000);
    EXPECT_EQ(entries[2].materialId, "m-mdf2");
    EXPECT_EQ(entries[2].spindleSpeed, 7000);
    EXPECT_FALSE(entries[2].deleted);
    for (int i : {1, 2}) {
        EXPECT_EQ(entries[i].materialSubcategoryName, "MDF");
        EXPECT_EQ(entries[i].propertiesId.size(), 38);
        EXPECT_TRUE(entries[i].propertiesId.startsWith('{'));
    }
    EXPECT_NE(entries[1].propertiesId, entries[2].propertiesId);
}

TEST_F(CutterEditor, CancelEscapeAndReturn)
{
    Tool tool;
    tool.setToolName("Kept");
    dialog->loadTool(&tool);
    child<QLineEdit>("lineEdit")->setText("Changed");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dialog.get(), &enter);
    EXPECT_EQ(dialog->result(), 0);
    EXPECT_TRUE(script.boxes.empty());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dialog.get(), &escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(dialog->getTool(), &tool); // Escape keeps the pointer
    invoke("on_pushButton_cancel_released");
    EXPECT_EQ(dialog->getTool(), nullptr);
    EXPECT_EQ(tool.getToolName(), "Kept");
}

TEST_F(CutterEditor, ALanguageChangeKeepsRowsAndValues)
{
    Tool tool;
    tool.setDiameter(4.5);
    dialog->loadTool(&tool);
    const int rows = list()->getAllSubItems().size();
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(dialog.get(), &change);
    EXPECT_EQ(list()->getAllSubItems().size(), rows);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(input("lineEdit_diameter")->text(), "4.500");
    EXPECT_EQ(dialog->windowTitle(), "Tool Edit");
}

TEST_F(CutterEditor, MaterialRowsArePaintedWithIconsAndDarkText)
{
    CustomListWidgetDelegate delegate;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 36);
    EXPECT_EQ(delegate.sizeHint(option, QModelIndex()), QSize(200, 36));
    EXPECT_EQ(CustomListWidgetDelegate::iconRect(option.rect, 1), QRect(30, 10, 16, 16));
    EXPECT_EQ(CustomListWidgetDelegate::iconRect(option.rect, 0), QRect(179, 12, 12, 12));
    EXPECT_TRUE(CustomListWidgetDelegate::iconRect(option.rect, 2).isNull());
    for (bool on : {true, false})
        EXPECT_FALSE(QPixmap(CustomListWidgetDelegate::iconPath(1, on, false)).isNull());

    // A selected material row: the highlight behind dark text.
    QListWidget rows;
    auto* row = new QListWidgetItem("Aluminium", &rows);
    row->setData(ExpandableListWidget::LevelRole, 1);
    row->setData(ExpandableListWidget::OfficialRole, true);
    QImage image(200, 36, QImage::Format_ARGB32);
    image.fill(Qt::white);
    option.state = QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Selected;
    option.palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 120, 215));
    {
        QPainter painter(&image);
        delegate.paint(&painter, option, rows.model()->index(0, 0));
    }
    EXPECT_EQ(image.pixelColor(100, 2), QColor(0, 120, 215));
    int darkest = 255 * 3;
    QColor darkestColour;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 48; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() + c.green() + c.blue() < darkest) {
                darkest = c.red() + c.green() + c.blue();
                darkestColour = c;
            }
        }
    EXPECT_LE(std::abs(darkestColour.red() - 0x1D), 24);
    EXPECT_LE(std::abs(darkestColour.blue() - 0x21), 24);
}

} // namespace cuttereditortest

namespace cuttereditortest {

// Only the user's edits move OK and Apply: a general input enables OK, a
// cutting-data input trades it for Apply, and the dialog's own writes
// (here the recomputed millimetres) move neither.
TEST_F(CutterEditor, UserEditsDecideBetweenOkAndApply)
{
    Tool tool;
    dialog->loadTool(&tool);
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    auto typeInto = [](QWidget* input, const QString& text) {
        QWidget* field = input->findChild<QAbstractSpinBox*>();
        if (!field)
            field = input;
        field->setFocus();
        QTest::keyClicks(field, text);
    };
    ASSERT_FALSE(ok()->isEnabled());
    input("lineEdit_diameter")->setText("5"); // not the user's
    EXPECT_FALSE(ok()->isEnabled());
    typeInto(child<QLineEdit>("lineEdit"), "Typed");
    ASSERT_EQ(QApplication::focusWidget(), child<QLineEdit>("lineEdit"));
    EXPECT_TRUE(ok()->isEnabled());

    chooseMaterial("m-oak");
    invoke("on_action_enable_material_triggered");
    invoke("on_pushButtonApply_clicked");
    ASSERT_TRUE(ok()->isEnabled());
    typeInto(input("lineEdit_step_over"), "5");
    EXPECT_FALSE(ok()->isEnabled());
    EXPECT_TRUE(apply()->isEnabled());
    EXPECT_NE(input("lineEdit_step_over_mm")->text(), "0.000"); // recomputed while typing
    invoke("on_pushButtonApply_clicked");
    EXPECT_TRUE(ok()->isEnabled());
    EXPECT_FALSE(apply()->isEnabled());
}

// A drill's point decides how deep its full diameter reaches in a hole,
// and with it how deep a thread may go there. A cutter made a drill in the
// editor (a new one, or a V-bit turned into one) gets the library's point,
// 118 degrees; the point is shown as its half angle, typed there by keys,
// and both angles OK stores agree. A stored drill keeps its own point,
// whatever it is.
TEST_F(CutterEditor, DrillPointCounted)
{
    struct Case
    {
        const char* what;
        int type;          // the cutter's type when opened
        double angle;      // its stored point, included
        const char* typed; // keys typed into the half angle, or none
        double wantAngle, wantHalf;
    };
    const int drill = static_cast<int>(ToolType::Drill);
    for (const Case& c : {Case{"a new cutter made a drill", 1, 60.0, nullptr, 118.0, 59.0},
                          Case{"a V-bit made a drill", 2, 90.0, nullptr, 118.0, 59.0},
                          Case{"a new drill's point typed", 1, 60.0, "67.5", 135.0, 67.5},
                          Case{"a stored 60-degree drill", drill, 60.0, nullptr, 60.0, 30.0},
                          Case{"a stored 140-degree drill", drill, 140.0, nullptr, 140.0, 70.0}}) {
        fresh();
        Tool tool;
        tool.setToolType(c.type);
        tool.setAngle(c.angle);
        tool.setHalfAngle(0.5 * c.angle);
        dialog->loadTool(&tool);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        auto* type = child<QComboBox>("comboBox");
        ASSERT_NE(type, nullptr);
        type->setFocus();
        // Keys to the Drill entry: the user's choice, not the loading.
        while (type->currentIndex() != drill) {
            const int before = type->currentIndex();
            QTest::keyClick(type, before < drill ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_NE(type->currentIndex(), before) << c.what;
        }
        UnitDoubleSpinBox* half = input("lineEdit_half");
        EXPECT_FALSE(half->isHidden()) << c.what << ": the drill's point is not shown";
        if (c.typed) {
            QWidget* field = half->findChild<QAbstractSpinBox*>();
            if (!field)
                field = half;
            field->setFocus();
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, QString::fromLatin1(c.typed));
        }
        child<QLineEdit>("lineEdit")->setText("Drill");
        pressOk();
        ASSERT_EQ(dialog->result(), QDialog::Accepted) << c.what;
        EXPECT_DOUBLE_EQ(tool.getHalfAngle(), c.wantHalf) << c.what;
        EXPECT_DOUBLE_EQ(tool.getAngle(), c.wantAngle) << c.what;
    }
    EXPECT_TRUE(script.boxes.empty());
}

} // namespace cuttereditortest
