// The cutter selector's candidates, custom display and the user's picks,
// driven by keys in the real combo box and its popup.
#include "ui/operations/cutter/CutterCmbWgt.h"

#include "model/StockMaterial.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds a tool whose feed rate tells where it came from: 100 by default is the tool as given, 900
// the entry for the stock material, 111 the entry for another material.
Tool cutter(const QString& id, const QString& name, int feed = 100)
{
    Tool tool;
    tool.setId(id);
    tool.setToolName(name);
    tool.setFeedrate(feed);
    // The entry for the other material stands first in the list, so code that took the first entry
    // instead of the matching one would show 111.
    ToolProperties other;
    other.propertiesId = id + "-mdf";
    other.materialId = "mdf";
    other.feedRate = 111;
    ToolProperties stock;
    stock.propertiesId = id + "-alu";
    stock.materialId = "alu";
    stock.feedRate = 900;
    stock.spindleSpeed = 18000;
    stock.materialSubcategoryName = "Aluminium";
    tool.setToolProperties({other, stock});
    return tool;
}

// Gives each test a visible selector without an operation, a stock material fixed to "alu" and
// three cutters with distinct ids. The spy records the change signal, which is how the tests tell
// a user's pick from a call to a setter.
class CutterSelector : public testing::Test
{
protected:
    CutterSelector()
    {
        // The source is set for the whole process, so the destructor replaces it with an empty one
        // to keep "alu" out of later tests.
        StockMaterial::setSource([] { return QStringLiteral("alu"); });
        window.resize(300, 60);
        selector->setGeometry(0, 0, 290, 32);
        window.show();
    }
    ~CutterSelector() override { StockMaterial::setSource({}); }

    // Opens the popup and takes entry `row` with the keys.
    void choose(int row)
    {
        // Home comes first so that the row counts from the top whatever was current before:
        // choose(2) sends Home, Down, Down, Return. The keys go to the popup's view, so the choice
        // passes through the combo box as a user's would.
        selector->showPopup();
        QAbstractItemView* view = selector->view();
        QTest::keyClick(view, Qt::Key_Home);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
    }
    // Unpacks the tool from the signal numbered `at`, counted from 0 since the fixture was built.
    // A test has to check the count first, since an index past the end is not caught here.
    Tool heard(int at = 0) const { return changed.at(at).at(0).value<Tool>(); }

    QWidget window;
    CutterCmbWgt* selector = new CutterCmbWgt(&window, nullptr);
    QSignalSpy changed{selector, &CutterCmbWgt::sigCutterChanged};
    const Tool a = cutter("a", "Flat 6");
    const Tool b = cutter("b", "Flat 3");
    const Tool c = cutter("c", "Ball 2");
};

// Before any tool is set the box holds one placeholder row, which carries no id and does not count
// as a tool in the list.
TEST_F(CutterSelector, AFreshSelectorShowsNoneInToolGroupMode)
{
    EXPECT_EQ(selector->count(), 1);
    EXPECT_EQ(selector->currentText(), "None");
    EXPECT_TRUE(selector->itemData(0).toString().isEmpty());
    EXPECT_FALSE(selector->inRecommendationMode());
    EXPECT_TRUE(selector->getToolList().isEmpty());
    for (const char* name : {"chkIsShowCutter", "btnImgEdit", "btnImgDel"})
        EXPECT_NE(selector->findChild<QWidget*>(name), nullptr) << name;
}

TEST_F(CutterSelector, RecommendationsListEachUsableIdOnce)
{
    Tool nameless = cutter("", "No id");
    // The recommended tool comes first, then the alternatives. The repeated "a" and the tool
    // without an id are dropped, so four tools passed in leave two rows, a and b.
    selector->setRecommendedTool(a, {a, nameless, b});
    EXPECT_TRUE(selector->inRecommendationMode());
    ASSERT_EQ(selector->count(), 2);
    EXPECT_EQ(selector->itemText(0), "Flat 6");
    EXPECT_EQ(selector->itemData(1).toString(), "b");
    EXPECT_EQ(selector->getCurIndex(), 0);
    EXPECT_EQ(selector->indexInRecommendationList("b"), 1);
    EXPECT_EQ(selector->indexInRecommendationList(""), -1);
    // The stored result keeps the alternatives as they were passed, the repeated one and the one
    // without an id included, so it can be longer than the list on screen.
    EXPECT_EQ(selector->getRecommendationResult().alternatives.size(), 3);

    // A recommended tool without id and nothing usable: the combo stays,
    // the current tool becomes a default one.
    selector->setRecommendedTool(nameless, {nameless});
    EXPECT_EQ(selector->count(), 2);
    EXPECT_EQ(selector->currentText(), "Flat 6");
    // The default tool has an id but no name, so an empty id does not mark it.
    EXPECT_FALSE(selector->getCurrentTool().getId().isEmpty());
    EXPECT_TRUE(selector->getCurrentTool().getToolName().isEmpty());
    EXPECT_TRUE(selector->getToolList().isEmpty());

    selector->clearRecommendationState();
    const RecommendedToolResult cleared = selector->getRecommendationResult();
    EXPECT_TRUE(cleared.tool.getToolName().isEmpty());
    EXPECT_TRUE(cleared.alternatives.isEmpty());
    EXPECT_TRUE(cleared.role.isEmpty());
    EXPECT_EQ(selector->currentText(), "None");
    // Neither filling nor clearing the recommendations counts as a user's choice.
    EXPECT_EQ(changed.count(), 0);
}

// The id decides: a tool whose id is listed takes that row's place, any other is shown as custom
// text with no row selected.
TEST_F(CutterSelector, SetCurToolReplacesTheListedCandidateOrShowsItAsCustom)
{
    selector->setToolGroup(a, {a, b, c});
    EXPECT_EQ(selector->getCurIndex(), 0);
    // Same id as b but another feed, so the row at index 1 is replaced and then selected.
    Tool slower = b;
    slower.setFeedrate(777);
    selector->setCurTool(slower);
    EXPECT_EQ(selector->getCurIndex(), 1);
    EXPECT_EQ(selector->getToolList().at(1).getFeedrate(), 777);
    EXPECT_FALSE(selector->isEditable());

    // Three ways to miss the list: an unknown id whose name holds markup, shown letter for letter;
    // an unknown id without a name; and a name without an id. The last two both read "None", yet
    // the current tool is still the one that was set.
    const struct
    {
        Tool tool;
        QString shown;
    } customs[] = {{cutter("x", "<b>My</b> engraver"), "<b>My</b> engraver"},
                   {cutter("y", ""), "None"},
                   {cutter("", "No id"), "None"}};
    for (const auto& custom : customs) {
        selector->setCurTool(custom.tool);
        EXPECT_EQ(selector->getCurIndex(), -1);
        // Custom text needs the combo box in editable mode, but only for display: the line edit is
        // read-only, disabled and without a context menu, so nobody can type a name into it.
        ASSERT_TRUE(selector->isEditable());
        QLineEdit* edit = selector->lineEdit();
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_FALSE(edit->isEnabled());
        EXPECT_EQ(edit->contextMenuPolicy(), Qt::NoContextMenu);
        EXPECT_EQ(selector->currentText(), custom.shown);
        EXPECT_TRUE(selector->showPopupOnClickInEditable());
        EXPECT_EQ(selector->getCurrentTool().getId(), custom.tool.getId());
    }
    // The custom tools added no rows; a, b and c are still the whole list.
    EXPECT_EQ(selector->count(), 3);

    // A click into the custom name opens the list.
    QTest::mouseClick(selector->lineEdit(), Qt::LeftButton);
    EXPECT_TRUE(selector->view()->isVisible());
    selector->hidePopup();

    // Selecting a listed row ends the custom display, and like the other setters it sends no
    // signal.
    selector->setCurIndex(2);
    EXPECT_FALSE(selector->isEditable());
    EXPECT_EQ(selector->getCurrentTool().getId(), "c");
    EXPECT_EQ(changed.count(), 0);
}

// An empty group still needs one row for the popup to show. That row stands for no tool, so the
// index stays at -1 and the given tool appears as custom text.
TEST_F(CutterSelector, AnEmptyGroupShowsThePlaceholderThenTheToolAsCustom)
{
    selector->setToolGroup(a, {});
    ASSERT_EQ(selector->count(), 1);
    EXPECT_EQ(selector->itemText(0), "None");
    EXPECT_EQ(selector->getCurIndex(), -1);
    EXPECT_EQ(selector->currentText(), "Flat 6");
    EXPECT_EQ(selector->getCurrentTool().getId(), "a");

    // Taking the placeholder keeps the tool in custom display.
    choose(0);
    EXPECT_EQ(selector->getCurIndex(), -1);
    EXPECT_EQ(selector->currentText(), "Flat 6");
    EXPECT_EQ(selector->getCurrentTool().getId(), "a");

    // A tool without a name shows "None".
    selector->setToolGroup(cutter("z", ""), {});
    choose(0);
    EXPECT_EQ(selector->currentText(), "None");
    // Taking the placeholder is not a choice of a cutter, so neither pick was announced.
    EXPECT_EQ(changed.count(), 0);
}

// The rows are a, b, c with a selected. A pick reaches the owner once, as a copy that carries the
// cutting data of the stock material.
TEST_F(CutterSelector, AUserChoiceEmitsOnceWithTheStockMaterialsCuttingData)
{
    selector->setRecommendedTool(a, {b, c});
    choose(0); // the last index again
    EXPECT_EQ(changed.count(), 0);

    // Row 2 is c, given with a feed of 100. Its "alu" entry has 900, and both the signal and the
    // current tool carry 900 with that entry's id and material name.
    choose(2);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(heard().getId(), "c");
    EXPECT_EQ(heard().getFeedrate(), 900);
    EXPECT_EQ(heard().getMaterialPropertyId(), "c-alu");
    EXPECT_EQ(heard().getMaterial(), "Aluminium");
    EXPECT_EQ(selector->getCurrentTool().getFeedrate(), 900);
    // The listed candidate stays as it was given.
    EXPECT_EQ(selector->getToolList().at(2).getFeedrate(), 100);

    // A pick from custom display leaves it.
    selector->setCurTool(cutter("x", "Mine"));
    // With a custom tool shown no row is current, so taking row 1 counts as a change and is
    // announced as the second signal.
    choose(1);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(heard(1).getId(), "b");
    EXPECT_FALSE(selector->isEditable());
    EXPECT_EQ(selector->currentText(), "Flat 3");

    // The setters stay silent.
    selector->setCurTool(a);
    selector->setCurIndex(2);
    selector->setToolGroup(b, {a, b});
    selector->mergeMaterialStateFrom(c);
    selector->setCustomToolDisplay(c);
    selector->resetNormalToolDisplay();
    selector->clearRecommendationState();
    // Still the two picks above: an owner can call any of these setters from its handler without
    // setting off another signal.
    EXPECT_EQ(changed.count(), 2);
}

// Puts the cutting data saved with an operation back onto the current tool, first with a saved
// data id and then without one.
TEST_F(CutterSelector, MergingRestoresSavedCuttingData)
{
    selector->setToolGroup(a, {a, b});
    Tool saved = a;
    // This id matches neither "a-mdf" nor "a-alu", the two entries the tool has, and is kept all
    // the same together with the saved feed and coolant.
    saved.setMaterialPropertyId("a-saved");
    saved.setFeedrate(321);
    saved.setCoolant(1);
    saved.setMaterial("");
    selector->mergeMaterialStateFrom(saved);
    EXPECT_EQ(selector->getCurrentTool().getMaterialPropertyId(), "a-saved");
    EXPECT_EQ(selector->getCurrentTool().getFeedrate(), 321);
    EXPECT_EQ(selector->getCurrentTool().getCoolant(), 1);

    // No saved data id: the stock material's entry, then the saved speeds.
    saved.setMaterialPropertyId("");
    saved.setMaterial("Brass");
    selector->mergeMaterialStateFrom(saved);
    EXPECT_EQ(selector->getCurrentTool().getMaterialPropertyId(), "a-alu");
    // The "alu" entry alone would give 18000; the saved speed is laid over it, as is the saved
    // material name.
    EXPECT_EQ(selector->getCurrentTool().getSpindleSpeed(), saved.getSpindleSpeed());
    EXPECT_EQ(selector->getCurrentTool().getMaterial(), "Brass");
    // Merging changes the current tool only, so the listed candidate keeps the feed it was given.
    EXPECT_EQ(selector->getToolList().at(0).getFeedrate(), 100);
}

// Both controls lie inside the combo box but only report to the owner; hiding them leaves the edit
// button in place.
TEST_F(CutterSelector, PathBoxAndDeleteButtonReportToTheOwner)
{
    QSignalSpy deleted(selector, &CutterCmbWgt::sigDelete);
    QSignalSpy shown(selector, &CutterCmbWgt::sigIsShowPath);
    auto* box = selector->findChild<QCheckBox*>("chkIsShowCutter");
    auto* del = selector->findChild<QPushButton*>("btnImgDel");
    // Both are looked up by object name, so a renamed child stops the test here instead of
    // crashing it at the click.
    ASSERT_TRUE(box && del);
    // The click goes near the left edge, where the box's indicator is drawn, since a check box
    // does not react over its whole area.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    QTest::mouseClick(del, Qt::LeftButton);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_TRUE(shown.at(0).at(0).toBool());
    EXPECT_EQ(deleted.count(), 1);

    selector->setIsShowPath(false);
    selector->setIsShowDelBtn(false);
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(del->isVisible());
    EXPECT_TRUE(selector->findChild<QPushButton*>("btnImgEdit")->isVisible());
}

} // namespace

namespace {

// The buttons sit over the box's ends: under the application sheet the
// name stays clear of them, and their pictures are drawn.
TEST(CutterSelectorStyle, TheNameStaysClearOfTheButtons)
{
    QFile sheet(":/qss/whiteStyle.qss");
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    QWidget window;
    // The sheet is set before the selector is made, so the positions measured below are those the
    // application's style gives.
    window.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    window.resize(300, 60);
    auto* selector = new CutterCmbWgt(&window, nullptr);
    selector->setGeometry(0, 0, 290, 32);
    window.show();
    // The selector has a line edit only while it shows a custom tool, so one is set before the
    // name's position is read.
    selector->setCurTool(cutter("x", "A rather long custom cutter name that fills the box"));
    auto* box = selector->findChild<QCheckBox*>("chkIsShowCutter");
    auto* edit = selector->findChild<QPushButton*>("btnImgEdit");
    auto* del = selector->findChild<QPushButton*>("btnImgDel");
    // A copy of the rectangle, kept as the measure for the wider name at the end of the test.
    const QRect text = selector->lineEdit()->geometry();
    EXPECT_GE(text.left(), box->geometry().right());
    EXPECT_LE(text.right(), edit->geometry().left());
    EXPECT_LT(edit->geometry().right(), del->geometry().left());
    // QRect::right() is left + width - 1, so a button flush with the end of a 290 pixel box has
    // its right edge at 289.
    EXPECT_EQ(del->geometry().right(), selector->width() - 1);

    // Paints a second image in the colour of the first pixel. The two are equal only if the button
    // is one flat colour, that is, if no picture was drawn on it.
    const QImage blank = edit->grab().toImage();
    QImage white(blank.size(), blank.format());
    white.fill(blank.pixel(0, 0));
    EXPECT_NE(blank, white) << "the edit button shows no picture";

    // Without the path box and the delete button the name takes their room.
    selector->setIsShowPath(false);
    selector->setIsShowDelBtn(false);
    selector->setCurTool(cutter("y", "Another long custom cutter name for the box"));
    // The name grows at both ends but still stops at the edit button, which stays visible.
    EXPECT_LT(selector->lineEdit()->geometry().left(), text.left());
    EXPECT_GT(selector->lineEdit()->geometry().right(), text.right());
    EXPECT_LE(selector->lineEdit()->geometry().right(), edit->geometry().left());
}

// The list's arrow sits between the name and the buttons, with or without
// the delete button: in the box's right end it would show through them.
TEST(CutterSelectorStyle, TheListArrowStaysLeftOfTheButtons)
{
    QFile sheet(":/qss/whiteStyle.qss");
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    QWidget window;
    window.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    window.resize(300, 60);
    auto* selector = new CutterCmbWgt(&window, nullptr);
    selector->setGeometry(0, 0, 290, 32);
    selector->setIsShowPath(false);
    window.show();
    auto* edit = selector->findChild<QPushButton*>("btnImgEdit");
    for (bool withDelete : {true, false}) {
        SCOPED_TRACE(withDelete ? "with delete" : "without delete");
        selector->setIsShowDelBtn(withDelete);
        // The option is filled by hand because the combo box's own initStyleOption() is protected.
        // The editable flag is copied from the selector so that the style lays out the box as it
        // is shown.
        QStyleOptionComboBox option;
        option.initFrom(selector);
        option.editable = selector->isEditable();
        option.subControls = QStyle::SC_All;
        const QRect arrow = selector->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                              QStyle::SC_ComboBoxArrow, selector);
        const QRect name = selector->style()->subControlRect(
            QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, selector);
        // An empty rectangle has its right edge left of its left one and could pass the comparison
        // with the button, so an arrow the style does not draw has to fail here.
        ASSERT_FALSE(arrow.isEmpty());
        EXPECT_LT(arrow.right(), edit->geometry().left());
        EXPECT_LE(name.right(), arrow.left());
        // Keeps the arrow on the right half, since lying left of the buttons alone would also
        // allow one at the box's left end.
        EXPECT_GT(arrow.left(), selector->width() / 2);
    }
}

} // namespace
