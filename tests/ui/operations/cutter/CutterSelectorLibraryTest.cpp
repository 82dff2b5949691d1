// A cutter chosen in the cutter library behind the selector's edit button,
// in both modes, the library dialog answered through the modal seam on its
// own rows and buttons.
#include "ui/operations/cutter/CutterCmbWgt.h"

#include "library/ui/CutterLibWgt.h"
#include "model/Thread3DPath.h"
#include "project/ProjectManager.h"
#include "tests/library/CutterLibraryFixture.h"
#include "tests/support/ModalScript.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the selector against a real library file and dialog. The suite shares one library, while
// each test starts from a reset project with a single 6 mm collet and stock material a1, and a
// selector built without an operation. A test queues an answer with pick(), clicks the edit button
// with edit(), then reads the selector and its signal spy.
class CutterSelectorLibrary : public testing::Test
{
protected:
    // One library for the whole suite: the library dialog is one shared
    // instance, built once on the cutters of the first file.
    static void SetUpTestSuite()
    {
        // The rows have to be written before the store reads them at the end, because the tests
        // depend on the cutters loaded there.
        library = std::make_unique<cuttertest::CutterLibraryFile>();
        library->material(true, "a1", "Aluminium");
        library->cutter(true, {"flat", QVariant(QVariant::String), "Flat 6", 1, 1, 6.0, 6.0});
        library->cutter(true, {"vbit", QVariant(QVariant::String), "V 90", 1, 2, 6.0, 6.0, 90});
        // The only cutter here with a 3 mm shank; the other three have 6 mm, so the fixture's 6 mm
        // collet leaves just this one out of a fitting list.
        library->cutter(true, {"ball", QVariant(QVariant::String), "Ball 3", 1, 0, 3.0, 3.0});
        library->cutter(true, {"thread", QVariant(QVariant::String), "Thread M6", 1, 6, 6.0, 6.0});
        library->data(true, {"flat-a1", "a1", "flat"});
        // The only data row with cutting values of its own. Its 700 comes back as the feed rate,
        // which tells a choice made in the library from the 5 or 6 the tests put into their own
        // tools.
        library->data(true, {"vbit-a1", "a1", "vbit", 12000, 700});
        library->data(true, {"ball-a1", "a1", "ball"});
        library->data(true, {"thread-a1", "a1", "thread"});
        library->release();
        CutterLibraryStore::instance().getAllToolListFromDatabase();
    }
    static void TearDownTestSuite()
    {
        // The dialog goes first, while the file it was built on still exists.
        delete CutterLibWgt::getInstance();
        library.reset();
    }

    CutterSelectorLibrary()
    {
        // The project is a singleton, so collets and material set by an earlier test would
        // otherwise still be in it.
        manager.resetProjectInfo();
        ProjectInfo& project = manager.getProjectInfo();
        project.lstClamDiameter = {6.0};
        project.stStockInfo.materialobj.materialId = "a1";
        window.resize(300, 60);
        window.show();
    }
    ~CutterSelectorLibrary() override
    {
        // The changed flag is cleared after the reset, so nothing the reset does to it outlives
        // the test.
        manager.resetProjectInfo();
        manager.setIsProjectChanged(false);
    }

    // The next box is the library: its cutter `name` is chosen with
    // "Choose" (its first material row comes with it).
    void pick(const QString& name)
    {
        // The name is captured by value: the lambda runs when the dialog opens, after pick() has
        // returned.
        script.act([name](QDialog& dialog, const ModalSeam::BoxRecord&) {
            return cuttertest::chooseInLibrary(dialog, name);
        });
    }
    // The dialog is modal and is answered during the click, so the answer has to be queued before
    // this call. When it returns, the choice has been applied or dropped.
    void edit(CutterCmbWgt& on)
    {
        QTest::mouseClick(on.findChild<QPushButton*>("btnImgEdit"), Qt::LeftButton);
    }
    // A tool with a low feed and no material data, so a later 700 can only have come from the
    // library.
    static Tool given(const QString& id, const QString& name, int feed)
    {
        Tool tool;
        tool.setId(id);
        tool.setToolName(name);
        tool.setFeedrate(feed);
        return tool;
    }
    static QStringList ids(const QList<Tool>& tools)
    {
        QStringList out;
        for (const Tool& tool : tools)
            out << tool.getId();
        return out;
    }

    // Static because the suite's setup fills it before the first fixture object exists.
    static std::unique_ptr<cuttertest::CutterLibraryFile> library;
    cuttertest::ScopedStockMaterial stock{"a1"};
    ProjectManager& manager = ProjectManager::getInstance();
    ModalScript script;
    QWidget window;
    // The window owns the selector. The null operation means no rule about thread tools applies to
    // it.
    CutterCmbWgt* selector = new CutterCmbWgt(&window, nullptr);
    QSignalSpy changed{selector, &CutterCmbWgt::sigCutterChanged};
};

std::unique_ptr<cuttertest::CutterLibraryFile> CutterSelectorLibrary::library;

} // namespace

// Choosing in the library rebuilds an empty group from the library's list, cut down to the shanks
// a collet holds, and selects the chosen cutter in it.
TEST_F(CutterSelectorLibrary, GroupModeTakesTheFittingCuttersOfTheChosenList)
{
    selector->setToolGroup(given("mine", "My cutter", 5), {});
    pick("V 90");
    edit(*selector);
    ASSERT_EQ(script.boxes.size(), 1u);
    ASSERT_EQ(changed.count(), 1);
    const Tool heard = changed.at(0).at(0).value<Tool>();
    EXPECT_EQ(heard.getId(), "vbit");
    EXPECT_EQ(heard.getFeedrate(), 700);
    EXPECT_EQ(heard.getMaterialPropertyId(), "vbit-a1");
    // Ball 3 has a 3 mm shank: no collet of the project holds it.
    EXPECT_EQ(ids(selector->getToolList()), (QStringList{"flat", "vbit", "thread"}));
    // V 90 is second of the three that fit: flat 0, vbit 1, thread 2.
    EXPECT_EQ(selector->getCurIndex(), 1);
    EXPECT_FALSE(selector->isEditable());
    EXPECT_EQ(selector->getCurrentTool().getFeedrate(), 700);
    EXPECT_FALSE(selector->inRecommendationMode());

    // Cancelled: nothing changes.
    script.answer(0);
    edit(*selector);
    EXPECT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(selector->getCurrentTool().getId(), "vbit");
}

// A 4 mm collet holds neither the 6 mm nor the 3 mm shanks, so the group ends up empty. The choice
// is still taken and announced, though no row stands for it.
TEST_F(CutterSelectorLibrary, GroupModeWithNothingFittingShowsTheChoiceAsCustom)
{
    manager.getProjectInfo().lstClamDiameter = {4.0};
    selector->setToolGroup(given("mine", "My cutter", 5), {});
    pick("Flat 6");
    edit(*selector);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(selector->getToolList().isEmpty());
    // The single row is the placeholder; the box shows the chosen name over it as custom text.
    EXPECT_EQ(selector->count(), 1);
    EXPECT_EQ(selector->itemText(0), "None");
    EXPECT_EQ(selector->currentText(), "Flat 6");
    EXPECT_EQ(selector->getCurrentTool().getId(), "flat");
}

// The list is flat at 0 and vbit at 1. Unlike group mode, a library choice does not rebuild it:
// Ball 3 is missing from it and becomes custom, V 90 is found by its id and selected.
TEST_F(CutterSelectorLibrary, RecommendationModeSelectsAListedChoiceOrShowsItAsCustom)
{
    selector->setRecommendedTool(given("flat", "Flat 6", 5), {given("vbit", "V 90", 6)});
    pick("Ball 3");
    edit(*selector);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(selector->getCurIndex(), -1);
    EXPECT_EQ(selector->currentText(), "Ball 3");
    EXPECT_EQ(selector->getCurrentTool().getId(), "ball");

    pick("V 90");
    edit(*selector);
    ASSERT_EQ(changed.count(), 2);
    // The signal and the current tool carry the library's 700, not the 6 of the listed candidate.
    EXPECT_EQ(changed.at(1).at(0).value<Tool>().getFeedrate(), 700);
    EXPECT_FALSE(selector->isEditable());
    EXPECT_EQ(selector->getCurIndex(), 1);
    EXPECT_EQ(selector->getCurrentTool().getFeedrate(), 700);
    // The listed candidate is not replaced, and the mode stays.
    EXPECT_EQ(selector->getToolList().at(1).getFeedrate(), 6);
    EXPECT_TRUE(selector->inRecommendationMode());
    EXPECT_EQ(selector->count(), 2);
}

// The check depends on the operation the selector was built with, so two selectors on one window
// are compared, each with its own spy.
TEST_F(CutterSelectorLibrary, ThreadOperationsTakeOnlyThreadTools)
{
    Thread3DPath thread;
    thread.setType(PathType::Thread3D);
    auto* threaded = new CutterCmbWgt(&window, &thread);
    QSignalSpy threadedChanged(threaded, &CutterCmbWgt::sigCutterChanged);
    threaded->setToolGroup(given("mine", "My cutter", 5), {});
    pick("Flat 6");
    edit(*threaded);
    // The first box is the library and the second the notice that refuses Flat 6. The refusal
    // leaves tool and text as they were and sends no signal.
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(script.boxes[1].title, "information");
    EXPECT_EQ(script.boxes[1].text, "Only thread tools can be selected for thread tool paths!");
    EXPECT_EQ(threadedChanged.count(), 0);
    EXPECT_EQ(threaded->getCurrentTool().getId(), "mine");
    EXPECT_EQ(threaded->currentText(), "My cutter");

    pick("Thread M6");
    edit(*threaded);
    EXPECT_EQ(threadedChanged.count(), 1);
    EXPECT_EQ(threaded->getCurrentTool().getId(), "thread");

    // Without an operation there is nothing to check.
    pick("Flat 6");
    edit(*selector);
    // Four boxes in all: library and notice for the refused Flat 6, then one library each for
    // Thread M6 and for Flat 6 on the plain selector.
    EXPECT_EQ(script.boxes.size(), 4u);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(selector->getCurrentTool().getId(), "flat");
}
