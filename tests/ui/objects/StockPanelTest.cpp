// The stock, machine and material panel on its own, offscreen, with the
// material and machine lists filled in code: defaults, the machine box and
// its mend, sizes and shape, collets, the folded summaries, quick align, the
// tailstock row, and the three material levels with their refresh.
#include "library/MaterialDataCtrl.h"
#include "project/ProjectManager.h"
#include "ui/objects/ProjectBasicInfoWidget.h"
#include "widgets/CusComboBox.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives one ProjectBasicInfoWidget through its child widgets and checks what it writes to the
// project and which signals it sends. Two singletons carry the data: MaterialDataCtrl holds the
// machine and material lists, ProjectManager the project and its changed flag. SetUp prepares both
// before it builds the panel and records the signals in events and sizes; TearDown drops the panel
// first and then clears both, because they outlive a test. A typical test describes a project,
// loads it into the panel with fill, acts on a child widget and compares the project, the boxes
// and the recorded signals.
cam_MachineInfo machine(const char* id, const char* model, const char* code)
{
    cam_MachineInfo record;
    record.id = QString::fromLatin1(id);
    record.model = QString::fromLatin1(model);
    record.g_ID = QString::fromLatin1(code);
    return record;
}

MaterialInfo category(const char* id, const char* name)
{
    MaterialInfo record;
    record.id = QString::fromLatin1(id);
    record.name = QString::fromLatin1(name);
    return record;
}

// The categoryId must repeat the id of a category, since that link decides which materials the
// second box offers.
MaterialObj material(const char* id, const char* categoryId, const char* name)
{
    MaterialObj record;
    record.materialId = QString::fromLatin1(id);
    record.materialInfoId = QString::fromLatin1(categoryId);
    record.materialSubcategoryName = QString::fromLatin1(name);
    return record;
}

MaterialSpec spec(const char* id, const char* materialId, const char* shape, double length,
                  double width, double height, double diameter)
{
    MaterialSpec record;
    record.materialSpecId = QString::fromLatin1(id);
    record.materialObjId = QString::fromLatin1(materialId);
    // The id serves as the shown name too, so a test can look an entry up by its data or compare
    // its text with the same string.
    record.materialName = QString::fromLatin1(id);
    // The shape is a letter code here: "R" for a block, "C" for a round bar. The entry whose id is
    // also "R" is a separate matter.
    record.materialShape = QString::fromLatin1(shape);
    record.length = length;
    record.width = width;
    record.height = height;
    record.diameter = diameter;
    return record;
}

// Three machines in the box's order; "Metal" with two materials, the first
// with a block, a round bar and a block of diameter 0; "Wood" with one
// material that has no stock size entry.
void fillLists()
{
    MaterialDataCtrl& data = *MaterialDataCtrl::getInstance();
    data.setLstMachine({machine("m0", "Quenby", "QB1"), machine("m1", "Lisko", "LK1"),
                        machine("m2", "Orvik", "OV1")});
    data.setLstMaterial({category("c1", "Metal"), category("c2", "Wood")});
    data.setLstMaterialObj({material("a1", "c1", "Aluminium"), material("a2", "c1", "Steel"),
                            material("w1", "c2", "Oak")});
    data.setLstMaterialSpec({spec("R", "a1", "R", 120, 80, 20, 30),
                             spec("Bar", "a1", "C", 90, 0, 0, 25),
                             spec("Thin", "a1", "R", 50, 40, 10, 0)});
}

void emptyLists()
{
    MaterialDataCtrl& data = *MaterialDataCtrl::getInstance();
    data.setLstMachine({});
    data.setLstMaterial({});
    data.setLstMaterialObj({});
    data.setLstMaterialSpec({});
}

// Returns a reference, so a test's assignments land in the project that the panel reads, without a
// signal or a changed mark.
ProjectInfo& project()
{
    return ProjectManager::getInstance().getProjectInfo();
}

struct StockSize
{
    double length, width, height, diameter;
    int shape;
};

// Holds the panel and the record of its signals. The three aliases of this class only sort the
// tests into suites; setup and helpers are the same for all.
class StockPanelFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProjectManager& manager = ProjectManager::getInstance();
        manager.resetProjectInfo();
        manager.setIsHaveProject(true);
        manager.setIsProjectChanged(false);
        fillLists();
        panel = std::make_unique<ProjectBasicInfoWidget>();
        // The panel is also the context object, so the connections end with it and the lambdas
        // cannot run on a fixture that is gone.
        QObject::connect(panel.get(), &ProjectBasicInfoWidget::sigStockSizeChanged, panel.get(),
                         [this](double l, double w, double h, double d, StockShapeType s) {
                             sizes.push_back({l, w, h, d, int(s)});
                             events.push_back("size");
                             // The slot runs inside the emit, so the project already holds the new
                             // sizes when the panel goes on to its next step. With storeSizes off,
                             // whatever reaches the project was written by the panel itself.
                             if (storeSizes) {
                                 StockInfo& stock = project().stStockInfo;
                                 stock.length = l;
                                 stock.width = w;
                                 stock.height = h;
                                 stock.diameter = d;
                                 stock.StockShape = s;
                             }
                         });
        QObject::connect(panel.get(), &ProjectBasicInfoWidget::sigProjectDataModified, panel.get(),
                         [this] { events.push_back("modified"); });
        QObject::connect(panel.get(), &ProjectBasicInfoWidget::sigSetAnchorMode, panel.get(),
                         [this](int mode) { events.push_back("anchor " + std::to_string(mode)); });
        QObject::connect(panel.get(), &ProjectBasicInfoWidget::sig3DReliefSchemeAlign, panel.get(),
                         [this] { events.push_back("align"); });
        QObject::connect(panel.get(), &ProjectBasicInfoWidget::sigAutoscale, panel.get(),
                         [this] { events.push_back("autoscale"); });
    }
    void TearDown() override
    {
        // The panel goes before the lists and the project are cleared, so it is not there to react
        // to either.
        panel.reset();
        emptyLists();
        ProjectManager& manager = ProjectManager::getInstance();
        manager.resetProjectInfo();
        manager.setIsHaveProject(false);
        manager.setIsProjectChanged(false);
    }

    template <class W> W* child(const char* name)
    {
        W* found = panel->findChild<W*>(QLatin1String(name));
        // A fatal ASSERT cannot stand in a function that returns a value, so a missing child is
        // reported by name and null is returned.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    CusComboBox* box(const char* name) { return child<CusComboBox>(name); }
    UnitDoubleSpinBox* spin(const char* name) { return child<UnitDoubleSpinBox>(name); }

    // A project that already has a machine and a material choice, so that
    // filling it changes nothing.
    void chosenProject(StockShapeType shape, double length, double width, double height,
                       double diameter)
    {
        ProjectInfo& info = project();
        // Reads entry 0, so the machine list must not be empty when this is called.
        info.machine = MaterialDataCtrl::getInstance()->getLstMachine()[0];
        info.emMachineType = 0;
        StockInfo& stock = info.stStockInfo;
        stock.material = category("c1", "Metal");
        stock.materialobj = material("a1", "c1", "Aluminium");
        // The "other" entry stands for sizes of the project's own. With no entry at all the panel
        // may take the material's first block and replace the sizes given below.
        stock.materialspec.materialSpecId = QStringLiteral("other_id");
        stock.materialspec.materialName = QStringLiteral("other");
        stock.StockShape = shape;
        stock.length = length;
        stock.width = width;
        stock.height = height;
        stock.diameter = diameter;
    }

    // Loading may itself send signals, so the record is cleared afterwards and a test sees only
    // what its own actions cause. The project's changed flag is left alone; tests that check it
    // reset it themselves.
    void fill()
    {
        panel->updateUIInfo();
        events.clear();
        sizes.clear();
    }

    // Types into a size box and ends the entry with Return, as a user does.
    void enter(UnitDoubleSpinBox* field, const QString& text)
    {
        auto* edit = field->findChild<QLineEdit*>();
        // A failure here leaves only this helper, not the test that called it.
        ASSERT_NE(edit, nullptr);
        // Without the selection the typed text would be added to the old one: "100" typed into a
        // box showing 100 would not read 100.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // A click on the check box's mark.
    static void tick(QCheckBox* box)
    {
        // QTest clicks the centre of a widget when no position is given, which on a wide check box
        // can lie beyond the mark, so the point is set near the left edge.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
    }

    std::unique_ptr<ProjectBasicInfoWidget> panel;
    // One list for all signals, so that a comparison also checks their order.
    std::vector<std::string> events;
    std::vector<StockSize> sizes;
    bool storeSizes = true; // as the Design page stores them
};

using StockMachinePanel = StockPanelFixture;
using StockSpecCascade = StockPanelFixture;

TEST_F(StockMachinePanel, ZeroSizesTakeTheDefaultsWithoutAChangeMark)
{
    // With the lists filled, the first block would be chosen and bring its own sizes, such as a
    // length of 120, and the plain defaults would not show.
    emptyLists();
    StockInfo& stock = project().stStockInfo;
    stock.length = stock.width = stock.height = stock.diameter = 0.0;
    panel->updateUIInfo();
    EXPECT_DOUBLE_EQ(spin("dspbLength")->getValue(), 100.0);
    EXPECT_DOUBLE_EQ(spin("dspbWidth")->getValue(), 100.0);
    EXPECT_DOUBLE_EQ(spin("dspbHeight")->getValue(), 10.0);
    EXPECT_DOUBLE_EQ(spin("dspbDiameter")->getValue(), 20.0);
    // The panel wrote these defaults itself: events stays empty, so the storing slot of SetUp had
    // no part in it.
    EXPECT_DOUBLE_EQ(stock.length, 100.0);
    EXPECT_DOUBLE_EQ(stock.height, 10.0);
    EXPECT_DOUBLE_EQ(stock.diameter, 20.0);
    EXPECT_FALSE(ProjectManager::getInstance().getIsProjectChanged());
    EXPECT_TRUE(events.empty());
}

TEST_F(StockMachinePanel, ANewProjectGetsTheOrvikWhereverItStands)
{
    struct Case
    {
        const char* name;
        QList<cam_MachineInfo> machines;
        // The position in the machine box, which does not follow the list: with OV1 first in the
        // list its record has index 0, yet the type is 2.
        int type;
        const char* code;
        const char* shown;
    };
    const Case cases[] = {
        {"box order",
         {machine("m0", "Quenby", "QB1"), machine("m1", "Lisko", "LK1"),
          machine("m2", "Orvik", "OV1")},
         2,
         "OV1",
         "ORVIK"},
        {"OV1 first",
         {machine("m2", "Orvik", "OV1"), machine("m0", "Quenby", "QB1"),
          machine("m1", "Lisko", "LK1")},
         2,
         "OV1",
         "ORVIK"},
        {"no OV1",
         {machine("m1", "Lisko", "LK1"), machine("m0", "Quenby", "QB1")},
         0,
         "LK1",
         "Quenby"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectManager::getInstance().resetProjectInfo();
        chosenProject(Square, 100, 100, 10, 20);
        // An empty machine record is what makes the panel choose one; the rest of the project is
        // complete, so the single "modified" comes from that choice.
        project().machine = cam_MachineInfo();
        MaterialDataCtrl::getInstance()->setLstMachine(c.machines);
        // Cleared last, so that the mark checked below can only come from updateUIInfo.
        ProjectManager::getInstance().setIsProjectChanged(false);
        events.clear();
        panel->updateUIInfo();
        EXPECT_EQ(project().emMachineType, c.type);
        EXPECT_EQ(project().machine.g_ID, QString::fromLatin1(c.code));
        EXPECT_EQ(box("cmbMachine")->currentText(), QString::fromLatin1(c.shown));
        EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());
        EXPECT_EQ(events, (std::vector<std::string>{"modified"}));
    }
}

TEST_F(StockMachinePanel, AMachineEntryFindsItsRecordByCodeAndNeverPastTheEnd)
{
    chosenProject(Square, 100, 100, 10, 20);
    MaterialDataCtrl& data = *MaterialDataCtrl::getInstance();
    data.setLstMachine({machine("m2", "Orvik", "OV1"), machine("m0", "Quenby", "QB1"),
                        machine("m1", "Lisko", "LK1")});
    fill();
    // Box entry 1 is Lisko, but list position 1 now holds Quenby. Looking up by position would
    // store QB1; looking up by code stores LK1.
    box("cmbMachine")->setCurrentIndex(1);
    EXPECT_EQ(project().machine.g_ID, "LK1");
    EXPECT_EQ(project().emMachineType, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"modified"}));

    // Two records and neither is the ORVIK: its entry is refused.
    data.setLstMachine({machine("m0", "Quenby", "QB1"), machine("m1", "Lisko", "LK1")});
    events.clear();
    // Entry 2 has no record of its own, and as a position it would be one past the end of the
    // two-record list.
    box("cmbMachine")->setCurrentIndex(2);
    EXPECT_EQ(project().machine.g_ID, "LK1");
    EXPECT_EQ(project().emMachineType, 1);
    // The box returns to the entry the project still holds, and that step back is not reported as
    // a change either.
    EXPECT_EQ(box("cmbMachine")->currentIndex(), 1);
    EXPECT_TRUE(events.empty());
}

TEST_F(StockMachinePanel, ASizeIsAnnouncedOnlyWhenItChanged)
{
    chosenProject(Square, 100, 60, 10, 20);
    fill();
    // Return ends the entry although the value is the same, so the silence shows that the panel
    // compares values before it announces anything.
    enter(spin("dspbLength"), QStringLiteral("100"));
    EXPECT_TRUE(events.empty());

    // The stored value is 1e-9 away from the shown one.
    project().stStockInfo.length = 100.0 + 1e-9;
    enter(spin("dspbLength"), QStringLiteral("100"));
    ASSERT_EQ(sizes.size(), 1u);
    // This comparison allows only a few rounding steps, far less than 1e-9, so it tells the typed
    // 100 from the stored value.
    EXPECT_DOUBLE_EQ(sizes[0].length, 100.0);
    EXPECT_DOUBLE_EQ(sizes[0].width, 60.0);
    EXPECT_DOUBLE_EQ(sizes[0].height, 10.0);
    EXPECT_DOUBLE_EQ(sizes[0].diameter, 20.0);
    EXPECT_EQ(sizes[0].shape, Square);
    EXPECT_EQ(events, (std::vector<std::string>{"size", "modified"}));
}

TEST_F(StockMachinePanel, SwappingEqualSidesDoesNothing)
{
    chosenProject(Square, 80, 80, 10, 20);
    fill();
    QTest::mouseClick(child<QPushButton>("btnImgSwap"), Qt::LeftButton);
    EXPECT_TRUE(events.empty());

    chosenProject(Square, 80, 50, 10, 20);
    fill();
    QTest::mouseClick(child<QPushButton>("btnImgSwap"), Qt::LeftButton);
    // Two boxes change their value, 80 by 50 becoming 50 by 80, but the swap goes out as one
    // announcement with both new sides.
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_DOUBLE_EQ(sizes[0].length, 50.0);
    EXPECT_DOUBLE_EQ(sizes[0].width, 80.0);
    EXPECT_EQ(events, (std::vector<std::string>{"size", "modified"}));
}

TEST_F(StockMachinePanel, TheShapeCarriesTheSizesOver)
{
    project().b4DType = true;
    project().emSchemeType = SchemeType::Custom4D;
    chosenProject(RoundBar, 140, 70, 45, 30);
    fill();
    CusComboBox* shape = box("cmbShape");
    ASSERT_EQ(shape->currentIndex(), int(RoundBar));
    // The panel is never shown, so isVisible would be false for every child. isHidden tells
    // whether this widget was hidden on its own account.
    EXPECT_TRUE(child<QWidget>("widget_dspbWidth")->isHidden());

    QTest::keyClick(shape, Qt::Key_Down); // "Square"
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_DOUBLE_EQ(sizes[0].length, 140.0);
    // The bar's diameter of 30 becomes both width and height; the 70 and 45 left in the project
    // from before are not brought back.
    EXPECT_DOUBLE_EQ(sizes[0].width, 30.0);
    EXPECT_DOUBLE_EQ(sizes[0].height, 30.0);
    EXPECT_DOUBLE_EQ(sizes[0].diameter, 30.0);
    EXPECT_EQ(sizes[0].shape, Square);
    EXPECT_TRUE(child<QWidget>("widget_dspbDiameter")->isHidden());
    EXPECT_FALSE(child<QWidget>("widget_up_down")->isHidden());

    // Back to a bar: the diameter is the height.
    enter(spin("dspbHeight"), QStringLiteral("44"));
    // Entering the height announced a size as well, so the record is emptied to leave only the one
    // of the shape change.
    sizes.clear();
    // The diameter comes from the height just typed, so it is 44 and not the earlier 30.
    QTest::keyClick(shape, Qt::Key_Up);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_DOUBLE_EQ(sizes[0].diameter, 44.0);
    EXPECT_EQ(sizes[0].shape, RoundBar);
    EXPECT_FALSE(child<QWidget>("widget_dspbDiameter")->isHidden());
}

TEST_F(StockMachinePanel, AColletTickedAgainIsListedOnce)
{
    chosenProject(Square, 100, 100, 10, 20);
    project().vecClamDiameter = {1};
    fill();
    QCheckBox* six = child<QCheckBox>("ck_6mm");
    tick(six);
    tick(six);
    tick(six);
    // The numbers are positions in the list of collets: 1 is 3.175 mm and 3 is 6 mm. The three
    // clicks go on, off, on, so the 3 is added, removed and added again and must end up there
    // once.
    EXPECT_EQ(project().vecClamDiameter, (QVector<int>{1, 3}));
    EXPECT_EQ(project().lstClamDiameter, (QList<double>{3.175, 6.0}));
    // Three copies of "modified": each click counts as a change, the one that takes the collet
    // away included.
    EXPECT_EQ(events, (std::vector<std::string>(3, "modified")));
}

TEST_F(StockMachinePanel, FoldedSectionsShowTheirSummaries)
{
    chosenProject(Square, 120.5, 80, 12, 20);
    project().vecClamDiameter = {0, 1, 2, 3, 4};
    // Set after chosenProject, which leaves type 0 and the Quenby record. The summary still says
    // ORVIK, so its name follows the type and not the record.
    project().emMachineType = 2;
    fill();
    QTest::mouseClick(child<QPushButton>("btnDeviceUpFold"), Qt::LeftButton);
    EXPECT_TRUE(child<QWidget>("widget_DeviceInfo")->isHidden());
    EXPECT_EQ(child<QLabel>("label_deviceInfo")->text(),
              "Device Model : ORVIK\nSpindle Collet Diameter : \n\t3mm; 3.175mm; 4mm; 6mm; "
              "6.35mm; ");

    QTest::mouseClick(child<QPushButton>("btnBlankUpFold"), Qt::LeftButton);
    // Sizes are written without trailing zeros, 120.5 beside 80, and the diameter is left out for
    // a block.
    EXPECT_EQ(child<QLabel>("label_stockInfo")->text(),
              "Material: Metal | Aluminium | other\nShape: Square\nSize: X:120.5mm,  Y:80mm,  "
              "Z:12mm");
    // The same button unfolds the section again, and the summary is then hidden.
    QTest::mouseClick(child<QPushButton>("btnBlankUpFold"), Qt::LeftButton);
    EXPECT_TRUE(child<QWidget>("label_stockInfo")->isHidden());
}

TEST_F(StockMachinePanel, ApplyWithAutomaticScalingScalesInsteadOfAligning)
{
    // The alignment row belongs to certain schemes only, and Relief3D is one of them, so its
    // buttons can be used here.
    project().emSchemeType = SchemeType::Relief3D;
    chosenProject(Square, 100, 100, 10, 20);
    fill();
    QTest::mouseClick(child<QRadioButton>("autoscaleButton"), Qt::LeftButton, Qt::NoModifier,
                      QPoint(8, 8));
    EXPECT_EQ(events, (std::vector<std::string>{"anchor 0"}));
    events.clear();
    QTest::mouseClick(child<QPushButton>("btnAlign"), Qt::LeftButton);
    // Apply sends the anchor once more before the action, so a receiver has the mode when the
    // scaling or aligning request arrives.
    EXPECT_EQ(events, (std::vector<std::string>{"anchor 0", "autoscale"}));

    QTest::mouseClick(child<QRadioButton>("rbTopCenter"), Qt::LeftButton, Qt::NoModifier,
                      QPoint(8, 8));
    events.clear();
    QTest::mouseClick(child<QPushButton>("btnAlign"), Qt::LeftButton);
    EXPECT_EQ(events, (std::vector<std::string>{"anchor 5", "align"}));
}

TEST_F(StockMachinePanel, TheTailstockRowFollowsTheScheme)
{
    struct Case
    {
        SchemeType scheme;
        bool fourAxis;
        bool shown;
    };
    const Case cases[] = {{SchemeType::Custom4D, true, false},
                          {SchemeType::Relief4D, true, true},
                          {SchemeType::Relief3D, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.scheme));
        ProjectManager::getInstance().resetProjectInfo();
        chosenProject(RoundBar, 100, 100, 10, 20);
        project().emSchemeType = c.scheme;
        project().b4DType = c.fourAxis;
        // Switched on for every row, so the hidden row of Custom4D is due to the scheme and not to
        // a tailstock that is off.
        project().SchemeInfo4DRelief.bEnableTailstock = true;
        ProjectManager::getInstance().setIsProjectChanged(false);
        events.clear();
        panel->updateUIInfo();
        EXPECT_EQ(!child<QWidget>("widget_tailstock")->isHidden(), c.shown);
        if (c.shown) {
            EXPECT_TRUE(child<QCheckBox>("chkSwitch_tailstock")->isChecked());
        }
        // Ticking the box from the project's value changes a widget, which must not pass for an
        // edit by the user.
        EXPECT_FALSE(ProjectManager::getInstance().getIsProjectChanged());
        EXPECT_TRUE(events.empty());
    }
}

// The fit question of a model that outgrows its block sends the user to
// this panel's alignment ("Top center, Center, Bottom center or Automatic
// scaling ... Apply"): the row is there wherever a model is placed in a
// block by hand.
TEST_F(StockMachinePanel, TheAlignmentRowFollowsTheScheme)
{
    struct Case
    {
        SchemeType scheme;
        bool shown;
    };
    const Case cases[] = {{SchemeType::Relief3D, true},
                          {SchemeType::CNC3D, true},
                          {SchemeType::CNC2D, false},
                          {SchemeType::Custom3D, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.scheme));
        ProjectManager::getInstance().resetProjectInfo();
        chosenProject(Square, 100, 100, 10, 20);
        project().emSchemeType = c.scheme;
        project().b4DType = false;
        panel->updateUIInfo();
        EXPECT_EQ(!child<QWidget>("widget_align")->isHidden(), c.shown);
    }
}

TEST_F(StockSpecCascade, ACategoryWithMaterialsEndsAtOtherAndKeepsTheSizes)
{
    chosenProject(Square, 100, 60, 10, 20);
    // Starts on the other category, because setting a box to the entry it already shows would send
    // no signal and nothing would be tested.
    project().stStockInfo.material = category("c2", "Wood");
    project().stStockInfo.materialobj = material("w1", "c2", "Oak");
    fill();
    CusComboBox* level1 = box("cmbMaterial");
    level1->setCurrentIndex(level1->findText(QStringLiteral("Metal")));
    const StockInfo& stock = project().stStockInfo;
    EXPECT_EQ(stock.material.id, "c1");
    EXPECT_EQ(stock.materialobj.materialId, "a1");
    EXPECT_EQ(box("cmbMaterial_2")->count(), 2);
    // Choosing the category selects its first material but not that material's first block. Entry
    // "R" would have turned the length of 100 into 120.
    EXPECT_EQ(stock.materialspec.materialSpecId, "other_id");
    EXPECT_EQ(stock.materialspec.materialName, "other");
    EXPECT_DOUBLE_EQ(stock.length, 100.0);
    EXPECT_TRUE(sizes.empty());
    // Three boxes are refilled or set anew, yet the user made one choice, so one change is
    // reported.
    EXPECT_EQ(events, (std::vector<std::string>{"modified"}));
}

TEST_F(StockSpecCascade, ABlockSizeEntrySetsShapeAndSizes)
{
    project().b4DType = true;
    project().emSchemeType = SchemeType::Custom4D;
    chosenProject(RoundBar, 100, 60, 10, 20);
    fill();
    storeSizes = false; // the panel stores a size entry's sizes itself
    CusComboBox* level3 = box("cmbMaterial_3");
    // Looked up by the id kept as the entry's data, so the place of the entry in the box does not
    // matter.
    level3->setCurrentIndex(level3->findData(QStringLiteral("R")));
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_DOUBLE_EQ(sizes[0].length, 120.0);
    EXPECT_DOUBLE_EQ(sizes[0].width, 80.0);
    EXPECT_DOUBLE_EQ(sizes[0].height, 20.0);
    // The diameter of the entry goes out as well, although a block does not use it for its shape.
    EXPECT_DOUBLE_EQ(sizes[0].diameter, 30.0);
    EXPECT_EQ(sizes[0].shape, Square);
    EXPECT_EQ(events, (std::vector<std::string>{"size", "modified"}));
    EXPECT_EQ(project().stStockInfo.StockShape, Square);
    EXPECT_FALSE(child<QWidget>("widget_dspbWidth")->isHidden());
    EXPECT_FALSE(child<QWidget>("widget_dspbHeight")->isHidden());

    // Diameter 0 is below the box's minimum: 1 is what goes out.
    sizes.clear();
    level3->setCurrentIndex(level3->findData(QStringLiteral("Thin")));
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_DOUBLE_EQ(sizes[0].diameter, 1.0);
}

TEST_F(StockSpecCascade, RoundBarsAreOfferedOnlyToFourAxisSchemes)
{
    struct Case
    {
        SchemeType scheme;
        QStringList entries;
    };
    const Case cases[] = {{SchemeType::Relief4D, {"other", "R", "Bar", "Thin"}},
                          {SchemeType::Custom4D, {"other", "R", "Bar", "Thin"}},
                          {SchemeType::Relief3D, {"other", "R", "Thin"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.scheme));
        ProjectManager::getInstance().resetProjectInfo();
        chosenProject(Square, 100, 100, 10, 20);
        // Only the scheme differs between the rows and b4DType is not set, so the filter goes by
        // the scheme.
        project().emSchemeType = c.scheme;
        fill();
        // The texts are compared in order: "other" comes first, then the entries as the list has
        // them, with "Bar" left out for Relief3D.
        QStringList shown;
        for (int i = 0; i < box("cmbMaterial_3")->count(); ++i)
            shown << box("cmbMaterial_3")->itemText(i);
        EXPECT_EQ(shown, c.entries);
    }
}

TEST_F(StockSpecCascade, DefaultsComeFromTheListsAndOtherIsNoChange)
{
    // Nothing chosen: the first category, its first material, its first block.
    project().machine = MaterialDataCtrl::getInstance()->getLstMachine()[0];
    panel->updateUIInfo();
    const StockInfo& stock = project().stStockInfo;
    EXPECT_EQ(stock.material.id, "c1");
    EXPECT_EQ(stock.materialobj.materialId, "a1");
    EXPECT_EQ(stock.materialspec.materialSpecId, "R");
    EXPECT_DOUBLE_EQ(stock.length, 120.0);
    EXPECT_EQ(box("cmbMaterial_3")->currentText(), "R");
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());

    // A material without a block: "other", and no change for it.
    ProjectManager::getInstance().resetProjectInfo();
    chosenProject(Square, 100, 100, 10, 20);
    project().stStockInfo.material = category("c2", "Wood");
    project().stStockInfo.materialobj = material("w1", "c2", "Oak");
    // An empty entry makes the panel choose, as in the first half, but Oak has no sizes to offer.
    project().stStockInfo.materialspec = MaterialSpec();
    ProjectManager::getInstance().setIsProjectChanged(false);
    panel->updateUIInfo();
    EXPECT_EQ(project().stStockInfo.materialspec.materialName, "other");
    // Only the name is filled in for this fallback; the id stays empty.
    EXPECT_TRUE(project().stStockInfo.materialspec.materialSpecId.isEmpty());
    EXPECT_EQ(box("cmbMaterial_3")->currentText(), "other");
    EXPECT_FALSE(ProjectManager::getInstance().getIsProjectChanged());
}

TEST_F(StockSpecCascade, ARefreshFollowsTheReloadedLists)
{
    struct Case
    {
        const char* name;
        QList<MaterialSpec> specs;
        const char* specId;
        double length;
        // Whether a size goes out. A deleted entry changes the project without one, since the
        // sizes it had set are kept.
        bool emits;
        bool changed;
    };
    const Case cases[] = {
        {"nothing changed", {spec("R", "a1", "R", 120, 80, 20, 30)}, "R", 120, false, false},
        {"sizes edited", {spec("R", "a1", "R", 150, 80, 20, 30)}, "R", 150, true, true},
        {"size entry deleted", {}, "other_id", 120, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row replaced the size entries, so the full lists are restored before "R"
        // can be chosen again.
        fillLists();
        ProjectManager::getInstance().resetProjectInfo();
        chosenProject(Square, 100, 100, 10, 20);
        fill();
        CusComboBox* level3 = box("cmbMaterial_3");
        level3->setCurrentIndex(level3->findData(QStringLiteral("R")));
        // Choosing "R" marked the project and announced its sizes; flag and record are cleared so
        // that only the refresh is measured.
        ProjectManager::getInstance().setIsProjectChanged(false);
        sizes.clear();
        MaterialDataCtrl::getInstance()->setLstMaterialSpec(c.specs);
        // The edited row takes the length from 120 to 150 and announces it. In the deleted row the
        // choice falls back to "other" and the length stays 120.
        panel->refreshMaterialComboBoxes(true);
        const StockInfo& stock = project().stStockInfo;
        EXPECT_EQ(stock.materialspec.materialSpecId, QString::fromLatin1(c.specId));
        EXPECT_EQ(stock.materialobj.materialId, "a1");
        EXPECT_DOUBLE_EQ(stock.length, c.length);
        EXPECT_EQ(sizes.size(), c.emits ? 1u : 0u);
        if (c.emits) {
            EXPECT_DOUBLE_EQ(sizes[0].length, c.length);
        }
        EXPECT_EQ(ProjectManager::getInstance().getIsProjectChanged(), c.changed);
    }
}

TEST_F(StockSpecCascade, ACategoryIsFoundByItsIdAfterTheListMoved)
{
    chosenProject(Square, 100, 100, 10, 20);
    fill();
    MaterialDataCtrl& data = *MaterialDataCtrl::getInstance();
    // Reloaded in another order, the box not yet refreshed.
    data.setLstMaterial({category("c2", "Wood"), category("c1", "Metal")});
    CusComboBox* level1 = box("cmbMaterial");
    // The box still has Wood in its second row, where the reloaded list now has Metal. Taking the
    // row number as a list position would store c1.
    level1->setCurrentIndex(level1->findText(QStringLiteral("Wood")));
    EXPECT_EQ(project().stStockInfo.material.id, "c2");
    level1->setCurrentIndex(level1->findText(QStringLiteral("Metal")));
    EXPECT_EQ(project().stStockInfo.material.id, "c1");

    // Shortened and refreshed: the box lists what the list holds.
    data.setLstMaterial({category("c1", "Metal")});
    panel->refreshMaterialComboBoxes(false);
    EXPECT_EQ(level1->count(), 1);
    EXPECT_EQ(level1->currentText(), "Metal");
}

} // namespace

using RoundBarDefault = StockPanelFixture;

// A new four-axis project keeps the bar its scheme sets up (100 long, 35
// across) when the material is defaulted, and a round bar chosen then is
// 35 across; a three-axis project still takes the material's first block.
TEST_F(RoundBarDefault, ANewFourAxisProjectKeepsItsBar)
{
    for (SchemeType scheme : {SchemeType::Relief4D, SchemeType::Custom4D}) {
        SCOPED_TRACE(int(scheme));
        ProjectManager::getInstance().resetProjectInfo();
        ProjectInfo& info = project();
        // A machine is given but no material, so only the material is defaulted in what follows.
        info.machine = MaterialDataCtrl::getInstance()->getLstMachine()[0];
        info.emSchemeType = scheme;
        info.b4DType = true;
        StockInfo& stock = info.stStockInfo;
        stock.StockShape = Square;
        stock.length = 100.0;
        stock.width = stock.height = stock.diameter = 35.0;
        fill();
        EXPECT_EQ(stock.material.id, "c1");
        EXPECT_EQ(stock.materialobj.materialId, "a1");
        // Without a four-axis scheme the first block "R" would be taken here, and its 120 by 80 by
        // 20 would replace the bar's sizes.
        EXPECT_EQ(stock.materialspec.materialName, "other");
        EXPECT_EQ(box("cmbMaterial_3")->currentText(), "other");
        EXPECT_DOUBLE_EQ(spin("dspbWidth")->getValue(), 35.0);
        EXPECT_DOUBLE_EQ(spin("dspbHeight")->getValue(), 35.0);

        CusComboBox* shape = box("cmbShape");
        ASSERT_EQ(shape->currentIndex(), int(Square));
        QTest::keyClick(shape, Qt::Key_Up); // "RoundBar"
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_EQ(sizes[0].shape, RoundBar);
        EXPECT_DOUBLE_EQ(sizes[0].length, 100.0);
        // The diameter is taken from the height, so 35 also shows that the height survived the
        // defaulting; block "R" would have led to 20.
        EXPECT_DOUBLE_EQ(sizes[0].diameter, 35.0);
    }
}
