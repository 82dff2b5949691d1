// The "Setup" stock panel in a test host: the size rows of each shape, what
// a shape change writes and reports, size edits (unchanged, out of range),
// the material list, and the folded summary's numbers.

#include "library/MaterialDataCtrl.h"
#include "project/ProjectManager.h"
#include "ui/design/BaseDesignSetWgt.h"
#include "ui/objects/StockNumberText.h"
#include "widgets/CusComboBox.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// One report of the size signal, with the fields in the order of the signal's arguments, since the
// slot fills them by position.
struct SentSizes
{
    double length, width, height, diameter;
    StockShapeType shape;
};

// Every test starts from the same stock, put into process-wide singletons, and the destructor
// resets them so that nothing reaches the next test. The panel is a member and so is built before
// the constructor's body fills in the stock; a test therefore calls updateUIInfo() before it
// relies on what the fields show.
struct StockSettingsPanel : testing::Test
{
    StockSettingsPanel()
    {
        QObject::connect(&panel, &BaseDesignSetWgt::sigStockSizeChanged,
                         [this](double l, double w, double h, double d, StockShapeType shape) {
                             changed.push_back({l, w, h, d, shape});
                         });
        ProjectManager& manager = ProjectManager::getInstance();
        manager.resetProjectInfo();
        // Cleared here so that a set flag in a test can be put down to the panel.
        manager.setIsProjectChanged(false);
        StockInfo& stock = manager.getProjectInfo().stStockInfo;
        stock.StockShape = Square;
        // Four different sizes, so that two swapped fields in a report can't go unnoticed.
        stock.length = 100;
        stock.width = 80;
        stock.height = 20;
        stock.diameter = 30;
        stock.materialobj.materialSubcategoryName = QStringLiteral("Oak");
        MaterialObj oak, pine;
        oak.materialSubcategoryName = QStringLiteral("Oak");
        pine.materialSubcategoryName = QStringLiteral("Pine");
        MaterialDataCtrl::getInstance()->setLstMaterialObj({oak, pine});
        manager.getProjectInfo().b4DType = true;
    }
    ~StockSettingsPanel() override
    {
        MaterialDataCtrl::getInstance()->setLstMaterialObj({});
        ProjectManager::getInstance().resetProjectInfo();
        ProjectManager::getInstance().setIsProjectChanged(false);
    }

    StockInfo& stock() { return ProjectManager::getInstance().getProjectInfo().stStockInfo; }
    // Null when the panel has no child of that name and type. The callers use the result
    // unchecked, so the names must match the panel's object names.
    template <class W> W* named(const char* name) const
    {
        return panel.findChild<W*>(QLatin1String(name));
    }
    // Asks what would show if the panel were shown, so it also works while the panel is still
    // hidden. The names come in the order of the loop, which the expected lists have to follow.
    QStringList shownSizes() const
    {
        QStringList shown;
        for (const char* name : {"dspbLength", "dspbWidth", "dspbHeight", "dspbDiameter"})
            if (named<QWidget>(name)->isVisibleTo(&panel))
                shown << QLatin1String(name);
        return shown;
    }
    // Types into a size field and leaves it, as a user ends an entry.
    void type(const char* name, const QString& text)
    {
        QLineEdit* edit = named<UnitDoubleSpinBox>(name)->findChild<QLineEdit*>();
        // Without the selection the keys would be added to the number already there instead of
        // replacing it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    BaseDesignSetWgt panel;
    std::vector<SentSizes> changed;
};

TEST_F(StockSettingsPanel, EachShapeShowsItsSizeRows)
{
    panel.updateUIInfo();
    EXPECT_EQ(shownSizes(), (QStringList{"dspbLength", "dspbWidth", "dspbHeight"}));
    stock().StockShape = RoundBar;
    panel.updateUIInfo();
    EXPECT_EQ(shownSizes(), (QStringList{"dspbLength", "dspbDiameter"}));

    // Three axes: no shape row, the rows still follow the stored shape.
    ProjectManager::getInstance().getProjectInfo().b4DType = false;
    panel.updateUIInfo();
    EXPECT_FALSE(named<QWidget>("cmbShape")->isVisibleTo(&panel));
    EXPECT_FALSE(named<QWidget>("lblShape")->isVisibleTo(&panel));
    EXPECT_EQ(shownSizes(), (QStringList{"dspbLength", "dspbDiameter"}));
}

TEST_F(StockSettingsPanel, OnlyTheOtherShapeWritesMarksAndReports)
{
    panel.updateUIInfo();
    auto* shape = named<CusComboBox>("cmbShape");
    shape->setCurrentIndex(1); // the held shape
    EXPECT_TRUE(changed.empty());
    EXPECT_FALSE(ProjectManager::getInstance().getIsProjectChanged());

    // Index 0 is the round bar. Unlike a size, the shape is written to the project by the panel
    // itself. The report carries all four stored sizes, including the width 80 and height 20 that
    // a bar has no rows for.
    shape->setCurrentIndex(0);
    EXPECT_EQ(stock().StockShape, RoundBar);
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].length, 100.0);
    EXPECT_EQ(changed[0].width, 80.0);
    EXPECT_EQ(changed[0].height, 20.0);
    EXPECT_EQ(changed[0].diameter, 30.0);
    EXPECT_EQ(changed[0].shape, RoundBar);
}

TEST_F(StockSettingsPanel, SizeEditsReportChangesAndHoldBackOutOfRangeOnes)
{
    panel.updateUIInfo();
    panel.show();
    // Unchanged within 1e-9: nothing.
    stock().length = 100.0 + 1e-10;
    // Emitted by hand with nothing typed: the field still holds 100 while the stored length is
    // 1e-10 more. An exact comparison would send a report here.
    emit named<UnitDoubleSpinBox>("dspbLength")->editingFinished();
    EXPECT_TRUE(changed.empty());
    stock().length = 100.0;

    // The cases run in order on one panel. For the width, 500 is still accepted and 501 is not, so
    // the upper limit belongs to the range.
    const struct
    {
        const char* field;
        const char* text;
        bool sent;
    } cases[] = {
        {"dspbWidth", "0", false}, {"dspbWidth", "501", false},  {"dspbWidth", "500", true},
        {"dspbHeight", "1", true}, {"dspbLength", "600", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        // Also drops the report made by the 50 typed at the end of a refused case, so the count is
        // for this entry alone.
        changed.clear();
        type(c.field, QString::fromLatin1(c.text));
        EXPECT_EQ(changed.size(), c.sent ? 1u : 0u);
        EXPECT_EQ(named<UnitDoubleSpinBox>(c.field)->rangeError().isEmpty(), c.sent);
        // Reported, not clamped: the field keeps what was typed.
        EXPECT_EQ(named<UnitDoubleSpinBox>(c.field)->getValue(),
                  QString::fromLatin1(c.text).toDouble());
        // Brings the field back into range, so the next case starts without an old error.
        if (!c.sent)
            type(c.field, QStringLiteral("50"));
    }
    // The panel stores no size itself.
    EXPECT_EQ(stock().width, 80.0);
}

TEST_F(StockSettingsPanel, TheMaterialListIsFilledOnce)
{
    panel.updateUIInfo();
    // The second refresh must not append: two materials stay two, not four.
    panel.updateUIInfo();
    auto* materials = named<CusComboBox>("cmbMaterial");
    EXPECT_EQ(materials->count(), 2);
    EXPECT_EQ(materials->currentText(), "Oak");
    EXPECT_FALSE(materials->isEnabled());
}

TEST_F(StockSettingsPanel, TheFoldedSummaryWritesItsNumbersLikePercentG)
{
    // Six significant digits without trailing zeros: 1234567 is rounded to 1.23457 and gets an
    // exponent, while 12.5 stays as it is.
    const std::pair<double, const char*> numbers[] = {
        {100, "100"}, {12.5, "12.5"}, {1234567, "1.23457e+06"}, {0.1, "0.1"}};
    for (const auto& [value, text] : numbers)
        EXPECT_EQ(formatStockNumber(value), text) << text;

    panel.updateUIInfo();
    auto* fold = named<QPushButton>("btnBlankUpFold");
    // Needed for the checks below, because isVisible() is false as long as a parent is hidden.
    panel.show();
    // Folded when first shown.
    EXPECT_FALSE(fold->isChecked());
    EXPECT_FALSE(named<QWidget>("widgetWorkblank")->isVisible());
    // The stored diameter of 30 is left out, as a square stock doesn't use it.
    EXPECT_EQ(fold->text(), "Oak,Square,X:100,Y:80,Z:20");

    QTest::mouseClick(fold, Qt::LeftButton);
    EXPECT_TRUE(named<QWidget>("widgetWorkblank")->isVisible());
    EXPECT_EQ(fold->text(), "Stock");

    // Changed while unfolded, so folding has to build the text anew: Y and Z go and D:30 comes in.
    named<CusComboBox>("cmbShape")->setCurrentIndex(0);
    QTest::mouseClick(fold, Qt::LeftButton);
    EXPECT_EQ(fold->text(), "Oak,RoundBar,X:100,D:30");
}

TEST_F(StockSettingsPanel, ClosingSendsItsName)
{
    // Two ways out, the panel's slot and QWidget's close(), must add up to two signals. A slot
    // that sent the name itself and then again through the close event would make it three.
    QSignalSpy closed(&panel, &BaseDesignSetWgt::sigcloseBtnCheckable);
    panel.show();
    panel.sltCloseWindow();
    EXPECT_FALSE(panel.isVisible());
    panel.show();
    panel.close();
    ASSERT_EQ(closed.count(), 2);
    EXPECT_EQ(closed[0][0].toString(), "DesignWgt");
    EXPECT_EQ(closed[1][0].toString(), "DesignWgt");
}

} // namespace
