// The tool panel's cutter list, its cutter choice from the shared library
// (answered through the modal seam, on the library's own rows and button)
// and the tool-number commit.
#include "ui/operations/panels/PathToolWidget.h"

#include "library/ui/CutterLibWgt.h"
#include "model/Coordinates.h"
#include "model/Pocket2DPath.h"
#include "project/ProjectManager.h"
#include "tests/library/CutterLibraryFixture.h"
#include "tests/support/ModalScript.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Compared word for word with the box's text, so a change of the panel's wording must be made here
// too.
const QString kWrongType = "The selected tool type is incorrect, please select again.";

// Three things with different lifetimes meet here: the cutter library lives for the whole suite,
// the project manager is a singleton that each test resets, and the panel and the box script are
// new for each test. Queue the answers in the script before the action that opens a box, then read
// the recorded boxes afterwards.
class ToolListPanel : public testing::Test
{
protected:
    // One library for the whole suite: the library dialog is one shared
    // instance, built once on the cutters of the first file.
    static void SetUpTestSuite()
    {
        library = std::make_unique<cuttertest::CutterLibraryFile>();
        library->material(true, "a1", "Aluminium");
        library->cutter(true, {"flat", QVariant(QVariant::String), "Flat 6", 1, 1, 6.0, 6.0});
        library->cutter(true, {"vbit", QVariant(QVariant::String), "V 90", 1, 2, 6.0, 6.0, 90});
        library->cutter(true, {"ball", QVariant(QVariant::String), "Ball 3", 1, 0, 3.0, 3.0});
        // Each cutter gets a data row tying it to the one material, so all three can be found
        // under the first material row that pick() relies on.
        library->data(true, {"flat-a1", "a1", "flat"});
        library->data(true, {"vbit-a1", "a1", "vbit"});
        library->data(true, {"ball-a1", "a1", "ball"});
        library->release();
        // Loaded only after all rows are written, so the store knows the three cutters before any
        // test opens the library.
        CutterLibraryStore::instance().getAllToolListFromDatabase();
    }
    static void TearDownTestSuite()
    {
        // The dialog goes first, so it never outlives the library file it was built on.
        delete CutterLibWgt::getInstance();
        library.reset();
    }

    ToolListPanel()
    {
        // The manager outlives every test, so leftovers from an earlier one are dropped before the
        // panel is used.
        manager.resetProjectInfo();
        // addPath() takes the coordinate system at index 0 and uses it without a check, so one
        // must be there.
        manager.getProjectInfo().lstCoordinate.insert(0, new Coordinates);
        // Cleared after the insertion, so each test starts from a project marked as unchanged.
        manager.setIsProjectChanged(false);
    }
    ~ToolListPanel() override
    {
        // A destructor's body runs before the members are destroyed, so the panel still exists
        // while the project is reset.
        manager.resetProjectInfo();
        manager.setIsProjectChanged(false);
    }

    void open(PathType kind)
    {
        panel.setCurrentPathType(kind);
        panel.show();
    }
    template <class T> T* child(const char* name)
    {
        T* found = panel.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QListWidget* list() { return child<QListWidget>("listWidget"); }
    // Near the left edge: a radio button or check box takes clicks only on
    // its indicator and text, not across its whole width.
    void click(const char* name)
    {
        QAbstractButton* button = child<QAbstractButton>(name);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    // The next box is the library: its row named `name` is chosen with
    // "Choose" (the first material row comes with it).
    void pick(const QString& name)
    {
        // The name is captured by value because the action runs later, when the library opens and
        // this function has long returned.
        script.act([name](QDialog& dialog, const ModalSeam::BoxRecord&) {
            return cuttertest::chooseInLibrary(dialog, name);
        });
    }
    // Adds the library cutter `name` with "Add Tool".
    void add(const QString& name)
    {
        // Queued before the click, since the click opens the library and the answer must already
        // be waiting.
        pick(name);
        click("pushButton_AddTool");
    }
    std::vector<Tool> handedOut()
    {
        std::vector<Tool> tools;
        // The panel hands out cutters that the caller must delete. Copying them into values first
        // lets the tests inspect them without owning anything.
        for (Tool* tool : panel.getToolList()) {
            tools.push_back(*tool);
            delete tool;
        }
        return tools;
    }
    QStringList texts() const
    {
        QStringList out;
        // Each recorded box counts, in order of appearance. The library dialog is recorded too,
        // with an empty text.
        for (const ModalSeam::BoxRecord& box : script.boxes)
            out << box.text;
        return out;
    }
    void type(const char* name, const QString& text)
    {
        // The named widget is a composite, so focus and keys go to the spin box inside it.
        // Selecting all makes the typed text replace the old value, and Return ends the edit.
        QDoubleSpinBox* box = child<UnitDoubleSpinBox>(name)->findChild<QDoubleSpinBox*>();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // The id marks two Tool objects as the same cutter, whatever their numbers. The commit test
    // depends on this.
    static Tool named(const QString& id, const QString& name, int number, int type = 1)
    {
        Tool tool;
        tool.setId(id);
        tool.setToolName(name);
        tool.setToolNumber(number);
        tool.setToolType(type);
        return tool;
    }
    Paths* addPath(const QString& name, const QList<Tool>& tools)
    {
        auto* path = new Pocket2DPath;
        path->setPathName(name);
        for (const Tool& tool : tools)
            path->appendTool(new Tool(tool));
        // value(0) gives null on an empty list; the fixture's constructor rules that out.
        Coordinates* coordinates = manager.getProjectInfo().lstCoordinate.value(0);
        // The path list is read, extended by the new path and set again as a whole.
        coordinates->setPath(coordinates->getPath() << path);
        return path;
    }

    static std::unique_ptr<cuttertest::CutterLibraryFile> library;
    ProjectManager& manager = ProjectManager::getInstance();
    // Declared before the panel and so destroyed after it.
    ModalScript script;
    PathToolWidget panel;
};

// A static member that is not inline needs this one definition outside the class.
std::unique_ptr<cuttertest::CutterLibraryFile> ToolListPanel::library;

} // namespace

TEST_F(ToolListPanel, AnEmptyListRefusesDeleteAndGeneration)
{
    open(PathType::Pocket2D);
    panel.setCurrentToolList({}, nullptr);
    EXPECT_EQ(list()->count(), 0);
    // 75 is the least height of the list; the test with three cutters checks the same lower bound.
    EXPECT_EQ(list()->height(), 75);
    EXPECT_FALSE(child<QToolButton>("toolButton_move_up")->isEnabled());
    EXPECT_FALSE(child<QToolButton>("toolButton_move_down")->isEnabled());
    click("pushButton_Delete");
    EXPECT_FALSE(panel.commitToolNumbersOnGenerate(nullptr));
    // One box from Delete and one from the refused generation, in that order, and no others.
    EXPECT_EQ(texts(), (QStringList{"no tool selected",
                                    "Please select a tool before generating the toolpath."}));
}

TEST_F(ToolListPanel, AFourthFourAxisCutterIsRefusedBeforeTheLibraryOpens)
{
    open(PathType::Rotation4D);
    // Three cutters already fill the rough, middle and finish places.
    Tool a = named("{a}", "A", 1), b = named("{b}", "B", 2), c = named("{c}", "C", 3);
    panel.setCurrentToolList({&a, &b, &c}, nullptr);
    EXPECT_GE(list()->height(), 75);
    click("pushButton_AddTool");
    // The library would have been recorded as a box of its own, so a count of one proves it never
    // opened. This is also why no pick() is queued.
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "4-Axis");
    EXPECT_EQ(script.boxes[0].text, "This scheme uses three tools: Rough, Middle, Finish.");
    EXPECT_EQ(list()->count(), 3);
}

TEST_F(ToolListPanel, VToolRefusals)
{
    open(PathType::VTool);
    panel.setCurrentToolList({}, nullptr);
    add("Ball 3");
    EXPECT_EQ(list()->count(), 0);
    add("Flat 6");
    EXPECT_EQ(list()->count(), 1);
    // A second flat cutter would leave no place for the V cutter that this kind requires, so it is
    // refused although the list holds only one.
    add("Flat 6");
    EXPECT_EQ(list()->count(), 1);
    add("V 90");
    EXPECT_EQ(list()->count(), 2);
    click("pushButton_AddTool"); // refused before the library opens
    // Each empty text is the library box. Ball 3 gives "" and the wrong type, Flat 6 gives "", its
    // repeat gives "" and the request for a VTool, and V 90 gives "". The last click adds only the
    // limit, with no library before it.
    EXPECT_EQ(texts(), (QStringList{"", kWrongType, "", "", "VToolPath requires one VTool.", "",
                                    "Select up to two tools!"}));
    EXPECT_EQ(list()->count(), 2);
}

TEST_F(ToolListPanel, OneCutterAddedTwiceAndTheSecondDeleted)
{
    open(PathType::Pocket2D);
    panel.setCurrentToolList({}, nullptr);
    add("Flat 6");
    add("Flat 6");
    ASSERT_EQ(list()->count(), 2);
    // A newly added cutter becomes the current row.
    EXPECT_EQ(list()->currentRow(), 1);
    list()->setCurrentRow(0);
    // Both rows hold the same library cutter, so the edit marks the first one. If rows were told
    // apart by id, the edit or the deletion could hit the wrong entry.
    type("wgtFeedRate", "777");
    list()->setCurrentRow(1);
    click("pushButton_Delete");
    const std::vector<Tool> tools = handedOut();
    ASSERT_EQ(tools.size(), 1u);
    EXPECT_EQ(tools[0].getToolName(), "Flat 6");
    // The 777 shows that the edited first row survived and the second was the one deleted.
    EXPECT_EQ(tools[0].getFeedrate(), 777);
    EXPECT_EQ(list()->count(), 1);
    // The last remaining cutter cannot be deleted.
    click("pushButton_Delete");
    EXPECT_EQ(script.boxes.back().text, "At least one cutting tool is required.");
    EXPECT_EQ(list()->count(), 1);
}

TEST_F(ToolListPanel, MoveUpReordersTheCutters)
{
    open(PathType::Pocket2D);
    Tool a = named("{a}", "A", 1), b = named("{b}", "B", 2), c = named("{c}", "C", 3);
    panel.setCurrentToolList({&a, &b, &c}, nullptr);
    list()->setCurrentRow(1);
    click("toolButton_move_up");
    // The selection moves along with B. At the top there is nowhere further up to go, so only the
    // down button stays enabled.
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_EQ(list()->item(0)->text(), "B");
    EXPECT_FALSE(child<QToolButton>("toolButton_move_up")->isEnabled());
    EXPECT_TRUE(child<QToolButton>("toolButton_move_down")->isEnabled());
    // The cutters handed out must follow the new order B, A, C, not just the texts in the list.
    const std::vector<Tool> tools = handedOut();
    ASSERT_EQ(tools.size(), 3u);
    EXPECT_EQ(tools[0].getToolName(), "B");
    EXPECT_EQ(tools[1].getToolName(), "A");
    EXPECT_EQ(tools[2].getToolName(), "C");
}

TEST_F(ToolListPanel, ChooseToolReplacesTheCutterOrRefusesIt)
{
    open(PathType::Chamfer2D);
    Tool engraver = named("{e}", "Engraver", 3, 3);
    panel.setCurrentTool(&engraver, nullptr);
    pick("Flat 6");
    click("btnChooseTool");
    // The library box comes before the refusal, so the last text is the one to check.
    EXPECT_EQ(texts().back(), kWrongType);
    // A refused choice leaves the loaded cutter in place.
    EXPECT_EQ(handedOut().front().getToolName(), "Engraver");

    pick("V 90");
    click("btnChooseTool");
    const Tool chosen = handedOut().front();
    EXPECT_EQ(chosen.getId(), "vbit");
    EXPECT_EQ(chosen.getToolNumber(), 3); // the replaced cutter's number, free elsewhere
    EXPECT_EQ(child<QLabel>("lblChooseTool")->text(), "V 90");
}

// "No" keeps the project's numbers: the other operations keep theirs, the
// panel's cutter takes the number they give it back, and the operation
// goes on to be calculated.
TEST_F(ToolListPanel, ADeclinedCommitChangesNoCutterAndStillGoesOn)
{
    // Cutter {a} has number 1 in two operations, and {c} has number 5 in a third. The panel then
    // holds {a} with number 5, which clashes with {c} and also differs from the two others. That
    // is why the one box carries both questions and counts 2 toolpaths.
    Paths* first = addPath("[T1]First", {named("{a}", "A", 1)});
    Paths* second = addPath("[T1]Second", {named("{a}", "A", 1)});
    addPath("[T5]Third", {named("{c}", "C", 5)});
    Paths* edited = addPath("Edited", {});
    open(PathType::Contour2D);
    Tool tool = named("{a}", "A", 5);
    panel.setCurrentTool(&tool, edited);
    QSignalSpy changed(&panel, &PathToolWidget::sigToolNumberChanged);

    script.answer(QMessageBox::No);
    EXPECT_TRUE(panel.commitToolNumbersOnGenerate(edited));
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "Tips");
    EXPECT_EQ(script.boxes[0].text,
              "Different tools are using the same tool number. Do you want to continue?\n\n"
              "Changing the tool number will also update 2 other toolpath(s) using the same "
              "tool. Do you want to continue?");
    EXPECT_EQ(first->getTools().first()->getToolNumber(), 1);
    EXPECT_EQ(second->getTools().first()->getToolNumber(), 1);
    EXPECT_EQ(handedOut().front().getToolNumber(), 1);
    // The signal is sent even after "No", since the panel's own cutter went from 5 back to 1.
    EXPECT_EQ(changed.count(), 1);

    // Loaded afresh because the declined commit left the panel's cutter at 1, which would no
    // longer cause a question.
    Tool five = named("{a}", "A", 5);
    panel.setCurrentTool(&five, edited);
    script.answer(QMessageBox::Yes);
    EXPECT_TRUE(panel.commitToolNumbersOnGenerate(edited));
    // "Yes" carries the 5 over to the other operations that use {a}.
    EXPECT_EQ(second->getTools().first()->getToolNumber(), 5);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(manager.getIsProjectChanged());
}
