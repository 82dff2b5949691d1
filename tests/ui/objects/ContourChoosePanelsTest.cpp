// The 3D contour and chamfer picking panels: rebuilding from the
// operation, the two phases and their signals, commit and cancel.

#include "tests/ui/objects/ChooseFixture.h"

#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "ui/objects/ChooseObj3DChamferDlg.h"
#include "ui/objects/ChooseObj3DChamferSchemeDlg.h"
#include "ui/objects/ChooseObj3DContourDlg.h"

#include <QRadioButton>

namespace {

using namespace choosefixture;

// Chamfer and Scheme both edit a Chamfer3DPath and differ only in the dialog class; Contour edits
// a Contour3DPath.
enum class Panel { Contour, Chamfer, Scheme };

// Labels the SCOPED_TRACE messages, so that a failure inside a loop over the panels tells which
// one it belongs to.
const char* panelName(Panel kind)
{
    switch (kind) {
    case Panel::Contour:
        return "contour panel";
    case Panel::Chamfer:
        return "chamfer panel";
    case Panel::Scheme:
        return "scheme panel";
    }
    return "";
}

// Holds one panel, the operation it edits and the trace of its signals. A test calls make(),
// changes the operation if it needs to, then calls open(), which binds and shows the panel. From
// there it drives the panel through real clicks and reads the results back from the operation and
// the trace.
class ContourChoosePanels : public ChooseWindowTest
{
protected:
    // The panel lives in the main window once shown: it goes first.
    void TearDown() override
    {
        // Deleting the window deletes its child widgets too, so a panel still owned by the
        // unique_ptr at that point would be deleted twice.
        panel.reset();
        trace.reset();
        ChooseWindowTest::TearDown();
    }

    // A panel of the kind bound to a fresh operation of its kind; contour
    // generation fills the contour list from a non-empty model list.
    void make(Panel which)
    {
        kind = which;
        // The old panel goes before its operation is replaced below, since open() bound it to that
        // operation by raw pointer.
        panel.reset();
        trace.reset();
        trace = std::make_unique<EmissionTrace>();
        if (which == Panel::Contour) {
            operation = std::make_unique<Contour3DPath>();
            operation->setType(PathType::Contour3D);
            panel = std::make_unique<ChooseObj3DContourDlg>();
        } else {
            operation = std::make_unique<Chamfer3DPath>();
            operation->setType(PathType::Chamfer3D);
            if (which == Panel::Chamfer)
                panel = std::make_unique<ChooseObj3DChamferDlg>();
            else
                panel = std::make_unique<ChooseObj3DChamferSchemeDlg>();
        }
        // Only the panel is watched, not its two buttons, so entries read like
        // "panel.sigEndChooseObj(1)" and a button's own signals never show up in the expected
        // lists.
        trace->watch(panel.get(), QStringLiteral("panel"));
        // Stands in for the page. The slot runs inside the emission, so the contour list is filled
        // by the time the panel's emit returns. It reads contoursToMake at that moment, which lets
        // a test change the vector after make(). An empty model list generates nothing.
        QObject::connect(panel.get(), &SelectObjectPopupBase::sigGenerateContour, panel.get(),
                         [this] {
                             if (!models().empty())
                                 setContours(contoursToMake);
                         });
        objects = panel->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObjBtn"));
        contours = panel->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseContourBtn"));
        generate = panel->findChild<QPushButton*>(QStringLiteral("btnGenerateContour"));
    }

    // The operation has to be prepared before this call, because binding is the step that rebuilds
    // the buttons from it.
    void open()
    {
        panel->setPathInfo(operation.get());
        panel->showAndStart(false);
    }

    // Passes the operation to f under its concrete type. The model, contour and choose type
    // functions are reached through the two classes and not through Paths, so f has to be a
    // generic lambda. If neither cast fits, f is not called and the helpers below return their
    // start values.
    template <typename F> void withPath(F&& f)
    {
        if (auto* contour = dynamic_cast<Contour3DPath*>(operation.get()))
            f(*contour);
        else if (auto* chamfer = dynamic_cast<Chamfer3DPath*>(operation.get()))
            f(*chamfer);
    }
    std::vector<std::string> models()
    {
        std::vector<std::string> list;
        withPath([&](auto& p) { list = p.getModelMeshList(); });
        return list;
    }
    std::vector<std::string> contourList()
    {
        std::vector<std::string> list;
        withPath([&](auto& p) { list = p.getContourMeshList(); });
        return list;
    }
    void setContours(const std::vector<std::string>& list)
    {
        withPath([&](auto& p) { p.setContourMeshList(list); });
    }
    int chooseType()
    {
        // No test expects -9, so a withPath() that called nothing shows up as a mismatch instead
        // of passing for a real type.
        int type = -9;
        withPath([&](auto& p) { type = p.getChooseType(); });
        return type;
    }
    // Committed contours: models, generated contours, a picked one.
    void commitState()
    {
        withPath([](auto& p) {
            p.setModelMeshList({"solid"});
            p.setModelObjCount(1);
            p.setContourMeshList({"c1", "c2"});
        });
        // The models {solid}, the contours {c1, c2} and the selection {c2} all differ, so a check
        // that got its ids from the wrong list fails.
        operation->setSelectedMeshesUuid({"c2"});
        operation->setSelectObjCount(1);
    }
    QRadioButton* radio(const char* name) { return panel->findChild<QRadioButton*>(name); }
    QRadioButton* firstRadio()
    {
        return radio(kind == Panel::Chamfer ? "rbnProcess" : "rbnChooseSolid");
    }

    // The object phase, by hand: start, a pick, confirm.
    void pickObjects(std::vector<std::string> ids)
    {
        // A failed ASSERT inside click() leaves click() only; the steps after it still run.
        click(part(objects, "btnChooseObj"));
        // The false marks a report made while the session still runs, as RecordingPage::live()
        // sends it; true would mark the final one. The count follows the ids, so {"solid"} reports
        // 1.
        objects->setChooseObjList(ids, static_cast<int>(ids.size()), false);
        click(part(objects, "btnImgOkObj"));
    }

    Panel kind = Panel::Contour;
    std::unique_ptr<EmissionTrace> trace;
    // Declared before panel and so destroyed after it, which keeps the bound operation alive as
    // long as the panel.
    std::unique_ptr<Paths> operation;
    std::unique_ptr<SelectObjectPopupBase> panel;
    // This pointer and the two below belong to the panel; they are valid from make() until the
    // panel is reset.
    ChooseObjBtnWgt* objects = nullptr;
    ChooseObjBtnWgt* contours = nullptr;
    QPushButton* generate = nullptr;
    std::vector<std::string> contoursToMake{"c1", "c2"};
};

const Panel kAll[] = {Panel::Contour, Panel::Chamfer, Panel::Scheme};

// The object button takes its ids from the model list, but the contour button takes the committed
// selection: it shows c2 alone, not both generated contours.
TEST_F(ContourChoosePanels, ReopenedWithCommittedContours)
{
    for (Panel which : kAll) {
        SCOPED_TRACE(panelName(which));
        make(which);
        commitState();
        open();
        EXPECT_FALSE(firstRadio()->isEnabled());
        EXPECT_EQ(objects->getObjectIDList(), std::vector<std::string>{"solid"});
        // Reopening restores what was chosen without starting an object session.
        EXPECT_TRUE(objects->getIsEndChoose());
        EXPECT_EQ(contours->getObjectIDList(), std::vector<std::string>{"c2"});
        EXPECT_EQ(shownText(contours), QStringLiteral("1 Object"));
        EXPECT_EQ(generate->text(), QStringLiteral("Clear Contour"));
        EXPECT_TRUE(contours->isEnabled());
        panel.reset();
    }
}

TEST_F(ContourChoosePanels, ARestartThrowsTheContoursAwayBeforeItStarts)
{
    for (Panel which : kAll) {
        SCOPED_TRACE(panelName(which));
        make(which);
        commitState();
        open();
        // The placeholder entry tells a start signal that never came from one that found the
        // contour list empty.
        std::vector<std::string> contoursAtStart{"unset"};
        QObject::connect(panel.get(), &SelectObjectPopupBase::sigStartChooseObj, panel.get(),
                         [&] { contoursAtStart = contourList(); });
        click(part(objects, "btnChooseObj"));
        // Fatal, because the two entries are read by index below.
        ASSERT_GE(trace->entries.size(), 2);
        EXPECT_EQ(trace->entries[0], QStringLiteral("panel.sigClearContour()"));
        EXPECT_TRUE(trace->entries[1].startsWith(QStringLiteral("panel.sigStartChooseObj(")));
        EXPECT_TRUE(contoursAtStart.empty());
        // Nothing in the fixture handles sigClearContour, so the emptied selection and contour
        // list are the panel's own work.
        EXPECT_TRUE(operation->getSelectedMeshesUuid().empty());
        EXPECT_EQ(generate->text(), QStringLiteral("Generate Contour"));
        // Ends the connection made above while contoursAtStart, which its lambda holds by
        // reference, still exists.
        panel.reset();
    }
}

// The last argument of the start signal is the type: 0 for solids, 1 for faces, 2 for contours. A
// start with faces hands over the stored models ([m]), while a start with solids hands over an
// empty list although the operation holds m.
TEST_F(ContourChoosePanels, StartArgumentsOfEachPhase)
{
    struct Case
    {
        Panel which;
        bool faces;
        QString start;
    };
    const Case cases[] = {
        {Panel::Contour, false, "panel.sigStartChooseObj([],wgtChooseObjBtn,0)"},
        {Panel::Contour, true, "panel.sigStartChooseObj([m],wgtChooseObjBtn,1)"},
        {Panel::Scheme, false, "panel.sigStartChooseObj([],wgtChooseObjBtn,0)"},
        {Panel::Scheme, true, "panel.sigStartChooseObj([m],wgtChooseObjBtn,1)"},
        // The chamfer panel always picks faces.
        {Panel::Chamfer, false, "panel.sigStartChooseObj([m],wgtChooseObjBtn,1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << panelName(c.which) << " faces " << c.faces);
        make(c.which);
        withPath([&](auto& p) {
            p.selectModel = !c.faces;
            p.setModelMeshList({"m"});
            p.setModelObjCount(1);
        });
        if (auto* chamfer = dynamic_cast<Chamfer3DPath*>(operation.get()))
            chamfer->alreadyChamfer = !c.faces;
        // For the chamfer case both flags are now true, the pair that makes the scheme panel start
        // with type 0. The chamfer panel still has to start with type 1 and [m].
        open();
        trace->clear();
        click(part(objects, "btnChooseObj"));
        // The whole list is compared: no contours were generated here, so no sigClearContour may
        // come before the start.
        EXPECT_EQ(trace->entries, QStringList{c.start});
        // setChooseObjList goes to the running phase's button.
        panel->setChooseObjList({"live"}, 1, false);
        EXPECT_EQ(objects->getObjectIDList(), std::vector<std::string>{"live"});
        click(part(objects, "btnImgOkObj"));
        ASSERT_TRUE(
            testwait::pumpUntil("the contour phase", [&] { return !contours->getIsEndChoose(); }));
        // The confirm generated contours and moved on to the second phase by itself, without a
        // click on the contour button.
        EXPECT_EQ(trace->entries.last(),
                  QStringLiteral("panel.sigStartChooseObj([],wgtChooseContourBtn,2)"));
        // The same call as before now has to land in the contour button and leave the object
        // button at "live".
        panel->setChooseObjList({"c1"}, 1, false);
        EXPECT_EQ(contours->getObjectIDList(), std::vector<std::string>{"c1"});
        EXPECT_EQ(objects->getObjectIDList(), std::vector<std::string>{"live"});
        panel.reset();
    }
}

TEST_F(ContourChoosePanels, CommitAndCancelOrders)
{
    for (Panel which : kAll) {
        SCOPED_TRACE(panelName(which));
        make(which);
        open();
        pickObjects({"solid"});
        EXPECT_EQ(models(), std::vector<std::string>{"solid"});
        ASSERT_TRUE(
            testwait::pumpUntil("the contour phase", [&] { return !contours->getIsEndChoose(); }));
        contours->setChooseObjList({"c1"}, 1, false);
        trace->clear();
        click(part(contours, "btnImgOkObj"));
        // A commit ends the session first, then reports the result, then closes. A cancel, further
        // down, closes before it reports its empty result.
        EXPECT_EQ(trace->entries,
                  (QStringList{"panel.sigEndChooseObj(1)", "panel.sigChooseFinished([c1],1)",
                               "panel.sigCloseChooseDlg()"}));
        EXPECT_FALSE(panel->isOpen());
        EXPECT_EQ(operation->getSelectedMeshesUuid(), std::vector<std::string>{"c1"});
        EXPECT_EQ(operation->getSelectObjCount(), 1);

        // Reopened and closed without a contour pick: a cancel, but on the
        // chamfer panel the faces picked are the chamfer and stay chosen.
        if (auto* chamfer = dynamic_cast<Chamfer3DPath*>(operation.get()))
            chamfer->alreadyChamfer = false;
        // The chamfer's alreadyChamfer is false at this point, so the true checked after the close
        // is not left over from make().
        open();
        // Reopening brings back the committed c1; this empty final report removes it, so that the
        // close finds no contour pick.
        contours->setChooseObjList({}, 0, true);
        trace->clear();
        click(panel->findChild<QPushButton*>(QStringLiteral("btnClose")));
        EXPECT_FALSE(panel->isOpen());
        if (which == Panel::Chamfer) {
            EXPECT_EQ(trace->entries, (QStringList{"panel.sigChooseFinished([solid],1)",
                                                   "panel.sigCloseChooseDlg()"}));
            EXPECT_EQ(models(), std::vector<std::string>{"solid"});
            EXPECT_EQ(operation->getSelectedMeshesUuid(), std::vector<std::string>{"solid"});
            EXPECT_TRUE(dynamic_cast<Chamfer3DPath*>(operation.get())->alreadyChamfer);
        } else {
            EXPECT_EQ(trace->entries,
                      (QStringList{"panel.sigClearContour()", "panel.sigCloseChooseDlg()",
                                   "panel.sigChooseFinished([],0)"}));
            // A cancel also drops the models, even though an earlier commit had stored them.
            EXPECT_TRUE(models().empty());
            EXPECT_TRUE(contourList().empty());
            EXPECT_TRUE(operation->getSelectedMeshesUuid().empty());
        }
        panel.reset();
    }
}

TEST_F(ContourChoosePanels, ForceFinishCommitsAPickAndCancelsWithout)
{
    make(Panel::Contour);
    commitState();
    open();
    trace->clear();
    // The reopened panel still holds c2, so finishing from outside takes the commit path, which
    // begins with sigEndChooseObj(1).
    panel->forceFinish();
    EXPECT_EQ(trace->entries.first(), QStringLiteral("panel.sigEndChooseObj(1)"));
    EXPECT_EQ(operation->getSelectedMeshesUuid(), std::vector<std::string>{"c2"});

    open();
    contours->setChooseObjList({}, 0, true);
    trace->clear();
    panel->forceFinish();
    // The empty result as the last entry is the mark of the cancel order; a commit ends with
    // sigCloseChooseDlg().
    EXPECT_EQ(trace->entries.last(), QStringLiteral("panel.sigChooseFinished([],0)"));
}

TEST_F(ContourChoosePanels, TheChamferPanelPicksFaces)
{
    make(Panel::Chamfer);
    auto* chamfer = dynamic_cast<Chamfer3DPath*>(operation.get());
    chamfer->alreadyChamfer = true;
    chamfer->setChooseType(2);
    open();
    // Binding leaves a generated operation's contour phase alone.
    EXPECT_EQ(chooseType(), 2);
    // The flat-edge mode is checked while both radio buttons are hidden, so the user cannot switch
    // this panel to another mode.
    EXPECT_TRUE(radio("rbnFlatEdge")->isChecked());
    EXPECT_TRUE(radio("rbnFlatEdge")->isHidden());
    EXPECT_TRUE(radio("rbnProcess")->isHidden());
    EXPECT_EQ(shownText(objects), QStringLiteral("Select Faces"));
    EXPECT_EQ(shownText(contours), QStringLiteral("Select Contours"));
    trace->clear();
    click(part(objects, "btnChooseObj"));
    EXPECT_EQ(trace->entries, QStringList{"panel.sigStartChooseObj([],wgtChooseObjBtn,1)"});
}

// The flat-edge chamfer works on the model's own chamfer faces: closing the
// panel or finishing it from outside after the faces were picked keeps them
// as the operation's objects, where it once threw them away for want of a
// contour pick.
using Chamfer3DFacesKept = ContourChoosePanels;

// The alias gives this test a suite name of its own on the same fixture class.
TEST_F(Chamfer3DFacesKept, CloseAndForceFinishKeepThePickedFaces)
{
    for (const bool byClose : {true, false}) {
        SCOPED_TRACE(byClose ? "close" : "force finish");
        make(Panel::Chamfer);
        // A fresh operation already has the flag set, so the test runs in the default state and
        // sets nothing itself.
        ASSERT_TRUE(dynamic_cast<Chamfer3DPath*>(operation.get())->alreadyChamfer);
        open();
        pickObjects({"block"});
        // Lets the step queued by the confirm run, so that the panel is finished with its contour
        // phase begun and nothing picked in it.
        ASSERT_TRUE(testwait::pumpPastTimers(0));
        trace->clear();
        if (byClose)
            click(panel->findChild<QPushButton*>(QStringLiteral("btnClose")));
        else
            panel->forceFinish();
        EXPECT_FALSE(panel->isOpen());
        // Both ways out give the same two signals. There is no sigClearContour, which would
        // announce a cancel, and no sigEndChooseObj.
        EXPECT_EQ(trace->entries,
                  (QStringList{"panel.sigChooseFinished([block],1)", "panel.sigCloseChooseDlg()"}));
        EXPECT_EQ(models(), std::vector<std::string>{"block"});
        EXPECT_EQ(operation->getSelectedMeshesUuid(), std::vector<std::string>{"block"});
        EXPECT_EQ(operation->getSelectObjCount(), 1);
        panel.reset();
    }
}

TEST_F(ContourChoosePanels, AnEmptyGenerateStillReadsClearContour)
{
    for (Panel which : kAll) {
        SCOPED_TRACE(panelName(which));
        make(which);
        contoursToMake.clear();
        open();
        pickObjects({"solid"});
        // The text follows the generate step and not the list: it changes although no contour was
        // made.
        EXPECT_EQ(generate->text(), QStringLiteral("Clear Contour"));
        EXPECT_TRUE(contourList().empty());
        // The queued step runs and, with no contours, starts no phase.
        ASSERT_TRUE(testwait::pumpPastTimers(0));
        EXPECT_TRUE(contours->getIsEndChoose());
        // With no contours to pick from, only the scheme panel leaves its contour button enabled.
        EXPECT_EQ(contours->isEnabled(), which == Panel::Scheme);
        trace->clear();
        click(part(objects, "btnChooseObj"));
        ASSERT_FALSE(trace->entries.isEmpty());
        // The restart clears first even though the list is empty, because a generate has taken
        // place; a panel that never generated starts without this signal.
        EXPECT_EQ(trace->entries.first(), QStringLiteral("panel.sigClearContour()"));
        panel.reset();
        contoursToMake = {"c1", "c2"};
    }
}

TEST_F(ContourChoosePanels, TheSchemePanelsRadioButtonsSetTheOperationsMode)
{
    make(Panel::Scheme);
    open();
    auto* chamfer = dynamic_cast<Chamfer3DPath*>(operation.get());
    // Faces first, then solids: the second click has to turn both flags and the choose type back,
    // so a button that writes only one of them is caught.
    click(radio("rbnChooseFace"));
    EXPECT_FALSE(chamfer->selectModel);
    EXPECT_FALSE(chamfer->alreadyChamfer);
    EXPECT_EQ(chooseType(), 1);
    click(radio("rbnChooseSolid"));
    EXPECT_TRUE(chamfer->selectModel);
    EXPECT_TRUE(chamfer->alreadyChamfer);
    EXPECT_EQ(chooseType(), 0);
    // Its buttons count the panel as their choose context.
    EXPECT_TRUE(objects->isClickInsideChooseContext(generate));
}

TEST_F(ContourChoosePanels, ClearingTheContourPickReturnsToTheObjectPhase)
{
    make(Panel::Contour);
    commitState();
    open();
    trace->clear();
    click(part(contours, "btnImgDelObj"));
    // Only the pick is cleared. Without a sigClearContour the generated c1 and c2 stay in the
    // operation and can be picked from again.
    EXPECT_EQ(trace->entries, QStringList{"panel.sigClearChooseObj()"});
    EXPECT_TRUE(operation->getSelectedMeshesUuid().empty());
    EXPECT_TRUE(generate->isEnabled());
    EXPECT_EQ(contourList(), (std::vector<std::string>{"c1", "c2"}));
}

TEST_F(ContourChoosePanels, WithoutAMainWindowAPanelShowsInPlace)
{
    for (Panel which : kAll) {
        SCOPED_TRACE(panelName(which));
        make(which);
        // With no active window the panel finds no main window to move into and has to stay a
        // top-level window without a parent.
        QApplication::setActiveWindow(nullptr);
        panel->move(40, 50);
        open();
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(panel->isWindow());
        EXPECT_EQ(panel->parentWidget(), nullptr);
        panel.reset();
    }
    // With one it moves in, 60 from the top.
    make(Panel::Contour);
    // The loop left no window active. The panel looks for its main window when it is shown, so the
    // activation has to be complete before open().
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(testwait::pumpUntil(
        "the window is active", [this] { return QApplication::activeWindow() == window.get(); }));
    open();
    EXPECT_EQ(panel->parentWidget(), window.get());
    // The 1600 is the width set in SetUp(), which puts the panel's right edge 362 from the
    // window's: a panel 300 wide would sit at x = 1600 - 300 - 362 = 938.
    EXPECT_EQ(panel->pos(), QPoint(1600 - panel->width() - 362, 60));
}

} // namespace
