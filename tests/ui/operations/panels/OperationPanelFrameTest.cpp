// The folding frame the operation panels share: fold state remembered per
// operation, dialog class and panel, the summary rebuilt at each fold, the
// keys of the fold memory, and the scroll area refitted so that a folded
// panel keeps its place on screen. Then the title strip of the dialogs.
#include "tests/ui/operations/panels/PanelTestKit.h"

#include "tests/ui/operations/dialogs/DialogFacade.h"

#include "model/Contour2DBasePath.h"
#include "model/Contour2DPath.h"
#include "model/Tool.h"
#include "ui/operations/BasePathWgt.h"
#include "ui/operations/PathPanels.h"
#include "ui/operations/dialogs/Contour2DPathWgt.h"
#include "ui/operations/dialogs/Pocket2DPathWgt.h"
#include "ui/operations/dialogs/Relief4AxisPathWgt.h"
#include "ui/operations/dialogs/TangentialCutPathWgt.h"
#include "ui/operations/panels/PanelFrame.h"
#include "widgets/ModalSeam.h"

#include <QCheckBox>
#include <QDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace panelkit;

// A 2D contour dialog with more panels below its own, tall enough to
// scroll, shown in a scroll area of the Design page's width.
class FrameTestDialog : public Contour2DPathWgt
{
public:
    FrameTestDialog() : Contour2DPathWgt(dialogFacade())
    {
        auto* layerPanel = new PathLayerStrategyWidget(this);
        // The names are needed twice: the accessors below find the panels by them, and the key of
        // a remembered fold ends with the panel's name.
        layerPanel->setObjectName("widget_LayerStrategy");
        layout()->addWidget(layerPanel);
        auto* rampingPanel = new PathRampingStrategyWidget(this);
        rampingPanel->setObjectName("widget_RamingStrategy");
        layout()->addWidget(rampingPanel);
        layerPanel->setCurrentPathType(PathType::Contour2D);
        rampingPanel->setCurrentPathType(PathType::Contour2D);
        // With ramping on its fields are shown, which adds to the height the scrolling test needs.
        rampingPanel->setRamping(true);
    }
    PathDepthWidget* depth() { return depthPanel(); }
    PathSafePositionWidget* safe() { return safePositionPanel(); }
    PathLayerStrategyWidget* layer()
    {
        return child<PathLayerStrategyWidget>(this, "widget_LayerStrategy");
    }
    PathRampingStrategyWidget* ramping()
    {
        return child<PathRampingStrategyWidget>(this, "widget_RamingStrategy");
    }
};

// One dialog is switched between two operations. Only A gets a start depth, 1.5, so a summary
// built from the wrong operation would show.
class OperationPanelFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        area.setWidgetResizable(true);
        area.resize(380, 300);
        // The scroll area takes ownership of the dialog, so the fixture does not delete it.
        area.setWidget(dialog = new FrameTestDialog);
        dialog->setFixedWidth(356);
        showSettled(&area);
        a.setPathName("A");
        b.setPathName("B");
        a.getDepth()->setStartDepth(1.5);
    }

    // The values are loaded before the panels are bound. Binding applies the remembered fold and
    // builds the summary from the fields, so the other order would summarize the operation shown
    // before.
    void show(Paths& path)
    {
        dialog->setPathInfo(&path);
        bindAll(dialog, idOf(path));
    }

    QScrollArea area;
    FrameTestDialog* dialog = nullptr;
    Contour2DPath a;
    Contour2DPath b;
};

TEST_F(OperationPanelFrame, FoldStateFollowsTheOperationShown)
{
    // A new dialog: every framed panel unfolded.
    for (FoldStatePanel* panel : dialog->findChildren<FoldStatePanel*>()) {
        // Panels without a widgetBody have nothing to fold and are passed over.
        if (panel->findChild<QWidget*>("widgetBody")) {
            EXPECT_FALSE(panel->isFolded()) << panel->objectName().toStdString();
        }
    }

    show(a);
    clickTitle(dialog->depth());
    EXPECT_TRUE(dialog->depth()->isFolded());
    EXPECT_FALSE(bodyShown(dialog->depth()));
    EXPECT_EQ(summaryOf(dialog->depth()), "Start Depth:1.500 | End Depth:0.000");
    // FrameTestDialog has no Q_OBJECT macro, so Qt reports the class name of its base. That is why
    // the key says Contour2DPathWgt, and why a plain dialog of that class can find the fold again.
    EXPECT_TRUE(pathSectionFoldMemory().value(idOf(a) + "|Contour2DPathWgt|widget_Depth"));

    // Nothing is remembered for B, so the panel opens even though it was folded a moment ago for
    // A.
    show(b);
    EXPECT_FALSE(dialog->depth()->isFolded());
    EXPECT_TRUE(bodyShown(dialog->depth()));

    // Back to A: folded again, its summary built from A's values now.
    a.getDepth()->setEndDepth(4.0);
    show(a);
    EXPECT_TRUE(dialog->depth()->isFolded());
    EXPECT_EQ(summaryOf(dialog->depth()), "Start Depth:1.500 | End Depth:4.000");

    // Panels of one dialog fold on their own.
    EXPECT_FALSE(dialog->safe()->isFolded());
}

// The key contains the dialog's class. A second contour dialog therefore finds the fold made in
// the first, while a pocket dialog showing the same operation does not.
TEST_F(OperationPanelFrame, NewDialogOfTheClassRestoresAndOtherClassesDoNot)
{
    show(a);
    clickTitle(dialog->safe());
    // takeWidget gives ownership back to the caller, so the dialog has to be deleted here.
    // Afterwards the fold lives on only in the fold memory, and the fixture's dialog pointer must
    // not be used again.
    delete area.takeWidget();

    Contour2DPathWgt again(dialogFacade());
    again.setPathInfo(&a);
    bindAll(&again, idOf(a));
    EXPECT_TRUE(again.safePositionPanel()->isFolded());
    EXPECT_FALSE(again.depthPanel()->isFolded());

    // The operation id and the panel name are the same as before; only the class part of the key
    // differs, so no entry matches and the panel stays open.
    Pocket2DPathWgt other;
    other.setPathInfo(&a);
    bindAll(&other, idOf(a));
    EXPECT_FALSE(other.safePositionPanel()->isFolded());
}

TEST_F(OperationPanelFrame, RebindingTheSameIdOrAnEmptyOneChangesNothing)
{
    show(a);
    clickTitle(dialog->depth());
    const QString before = summaryOf(dialog->depth());
    const int stored = pathSectionFoldMemory().size();

    // The new start depth makes a rebuild visible: if binding the same id again refreshed the
    // summary, it would read 7.000 instead of 1.500.
    dialog->depth()->setLineEditStartDepthText("7");
    dialog->depth()->bindFoldPath(idOf(a));
    EXPECT_EQ(summaryOf(dialog->depth()), before); // not rebuilt

    // An empty id is ignored as a whole. The old binding and the fold stay, and no entry is added
    // to the memory.
    dialog->depth()->bindFoldPath(QString());
    EXPECT_EQ(dialog->depth()->boundFoldPath(), idOf(a));
    EXPECT_TRUE(dialog->depth()->isFolded());
    EXPECT_EQ(pathSectionFoldMemory().size(), stored);

    // The next fold application shows the new value.
    clickTitle(dialog->depth());
    clickTitle(dialog->depth());
    EXPECT_EQ(summaryOf(dialog->depth()), "Start Depth:7.000 | End Depth:0.000");
}

TEST_F(OperationPanelFrame, KeysNameTheOperationTheDialogClassAndThePanel)
{
    EXPECT_EQ(pathSectionFoldKey(dialog->depth(), "{u-1}"), "{u-1}|Contour2DPathWgt|widget_Depth");
    PathDepthWidget alone;
    alone.setObjectName("widget_Depth");
    // Without a dialog around the panel the class part is empty, but both separators stay, so the
    // parts keep their positions.
    EXPECT_EQ(pathSectionFoldKey(&alone, "{u-1}"), "{u-1}||widget_Depth");

    // Outside any scroll area the heights are still fixed.
    alone.setCurrentPathType(PathType::Pocket2D);
    // Equal minimum and maximum are what a fixed height means in Qt. Setting the kind is enough
    // for this; the panel has been neither shown nor folded.
    EXPECT_EQ(alone.minimumHeight(), alone.maximumHeight());
    EXPECT_GT(alone.height(), 0);
}

TEST_F(OperationPanelFrame, AFoldedPanelKeepsItsPlaceInTheViewport)
{
    show(a);
    QCoreApplication::processEvents(); // the deferred heights
    QScrollBar* bar = area.verticalScrollBar();
    // With too little to scroll, the position checks below would hold without proving anything, so
    // the test stops here.
    ASSERT_GT(bar->maximum(), 200);
    // Puts the top of the panel 40 pixels below the top of the viewport, so that a jump in either
    // direction can be measured.
    bar->setValue(dialog->safe()->y() - 40);
    auto* title = child<QPushButton>(dialog->safe(), "btnWgtTitle");
    // The title is measured in the viewport and not in the dialog, because its place on screen
    // depends on the scroll bar as well as on the layout.
    const int before = title->mapTo(area.viewport(), QPoint(0, 0)).y();
    const int heightBefore = dialog->safe()->height();

    clickTitle(dialog->safe());
    EXPECT_LT(dialog->safe()->height(), heightBefore);
    // Checked right after the click and again once the event loop has run. The heights are also
    // refitted later, and that second pass must not move the title either.
    EXPECT_EQ(title->mapTo(area.viewport(), QPoint(0, 0)).y(), before);
    QCoreApplication::processEvents();
    EXPECT_EQ(title->mapTo(area.viewport(), QPoint(0, 0)).y(), before);
    EXPECT_EQ(dialog->safe()->height(), dialog->safe()->layout()->sizeHint().height());
}

// --- the title strip ---

class TitlePanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        strip.resize(281, 40);
        showSettled(&strip);
        line = child<QLineEdit>(&strip, "lineEdit_path_name");
    }
    void rename() { click(child<QPushButton>(&strip, "btnImgRenamePath")); }

    PathTitleWidget strip;
    QLineEdit* line = nullptr;
};

TEST_F(TitlePanel, RenamingShowsTheNameAfterTheToolNumbers)
{
    QSignalSpy names(&strip, &PathTitleWidget::sigPathNameChanged);
    strip.setTitle("[T1,2]Pocket A");
    EXPECT_TRUE(line->isReadOnly());
    rename();
    // The tool prefix [T1,2] is taken off for editing. The rest is selected as a whole, so the
    // first key typed replaces it and the result is Edge, not Pocket AEdge.
    EXPECT_EQ(line->text(), "Pocket A");
    EXPECT_FALSE(line->isReadOnly());
    EXPECT_EQ(line->selectedText(), "Pocket A");

    QTest::keyClicks(line, "Edge");
    QTest::keyClick(line, Qt::Key_Return);
    // Just one signal may come from an edit. QLineEdit emits editingFinished on Return and also on
    // loss of focus, so the end of an edit must not be reported twice.
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names.at(0).at(0).toString(), "Edge");
    EXPECT_TRUE(line->isReadOnly());
    // When the edit is over, mouse events pass through the line as if it were not there.
    EXPECT_TRUE(line->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(TitlePanel, AnEmptyNameRestoresTheWholeTitle)
{
    QSignalSpy names(&strip, &PathTitleWidget::sigPathNameChanged);
    strip.setTitle("[T1]Pocket A");
    rename();
    line->clear();
    QTest::keyClick(line, Qt::Key_Return);
    // An empty name is refused. The title returns with the [T1] that rename had taken off, and no
    // signal goes out.
    EXPECT_EQ(strip.getTitle(), "[T1]Pocket A");
    EXPECT_EQ(names.size(), 0);
}

TEST_F(TitlePanel, EditingFinishedWithoutRenameDoesNothing)
{
    QSignalSpy names(&strip, &PathTitleWidget::sigPathNameChanged);
    strip.setTitle("Pocket");
    // Emitted by hand, as a loss of focus would do. With no rename begun it has to be ignored; the
    // mouse attribute checked below would be set if this had counted as the end of an edit.
    emit line->editingFinished();
    EXPECT_EQ(names.size(), 0);
    EXPECT_TRUE(line->isReadOnly());
    EXPECT_FALSE(line->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(TitlePanel, BackOnlySignalsAndLongNamesShowTheirBeginning)
{
    QSignalSpy back(&strip, &PathTitleWidget::sigBackToPathList);
    QSignalSpy names(&strip, &PathTitleWidget::sigPathNameChanged);
    const QString longName = QString("Pocket ") + QString(80, QLatin1Char('x'));
    strip.setTitle(longName);
    // A line edit scrolls its text to the cursor, so a cursor at 0 keeps the beginning of a long
    // name in view.
    EXPECT_EQ(line->cursorPosition(), 0);
    click(child<QPushButton>(&strip, "btnImgReturn"));
    EXPECT_EQ(back.size(), 1);
    EXPECT_EQ(names.size(), 0);
    EXPECT_EQ(strip.getTitle(), longName);
}

TEST_F(TitlePanel, TheDialogsBackLeavesForTheList)
{
    Contour2DPath shown;
    shown.setPathName("[T3]Outline");
    Contour2DPathWgt dialog(dialogFacade());
    dialog.setPathInfo(&shown);
    auto* title = child<PathTitleWidget>(&dialog, "widget_pathTitle");
    EXPECT_EQ(title->getTitle(), "Outline");
    std::vector<Paths*> back;
    QObject::connect(&dialog, &BasePathWgt::sigBackToPathList,
                     [&](Paths* path) { back.push_back(path); });
    showSettled(&dialog);
    click(child<QPushButton>(title, "btnImgReturn"));
    // The signal carries null and not the operation shown, so a receiver must not dereference the
    // pointer unchecked.
    EXPECT_EQ(back, std::vector<Paths*>{nullptr});
}

TEST_F(TitlePanel, CalculateStoresTheDepthAndSafePositionAndApplies)
{
    Contour2DPath shown;
    shown.setType(PathType::Contour2D);
    shown.getDepth()->setEndDepth(3.0);
    // Calculate needs a cutter with a number: without one the apply would stop at the tool box and
    // sigApplyPath would not come.
    auto* cutter = new Tool;
    cutter->setToolName(QStringLiteral("Flat"));
    cutter->setToolNumber(1);
    shown.appendTool(cutter);
    Contour2DPathWgt dialog(dialogFacade());
    dialog.setPathInfo(&shown);
    std::vector<Paths*> applied;
    // The signal expects a result from its receiver, so the lambda has to return one.
    QObject::connect(&dialog, &BasePathWgt::sigApplyPath, [&](Paths* path) {
        applied.push_back(path);
        return 0;
    });
    showSettled(&dialog);
    typeInto(field(dialog.depthPanel(), "lineEditEndDepth"), "6");
    typeInto(field(dialog.safePositionPanel(), "lineEditClearanceHeight"), "12");
    click(child<QPushButton>(&dialog, "btnMainCalculate"));
    // The operation is applied once, and it is the very object the dialog was given. The depth 6
    // and the clearance height 12 are then read from that same object.
    EXPECT_EQ(applied, std::vector<Paths*>{&shown});
    EXPECT_EQ(shown.getDepth()->getEndDepth(), 6.0);
    EXPECT_EQ(shown.getSafePosition().getSafeZ(), 12.0);
}

TEST_F(TitlePanel, DialogsGiveTheirPanelsTheirKind)
{
    // The tangential cut's panels work as a 2D contour's.
    std::unique_ptr<Paths> cut = operation(PathType::TangentialCut);
    // static_cast does not check the type. The line holds only as long as the operation made for
    // this kind derives from Contour2DBasePath.
    static_cast<Contour2DBasePath&>(*cut).setEnableStartPosition(true);
    TangentialCutPathWgt tangential(dialogFacade());
    tangential.setPathInfo(cut.get());
    EXPECT_TRUE(child<QCheckBox>(tangential.safePositionPanel(), "chkSwitchEnableStartPosition")
                    ->isChecked());
    EXPECT_TRUE(child<QWidget>(tangential.depthPanel(), "chkLastLayerDepth")
                    ->isVisibleTo(tangential.depthPanel()));

    // The four-axis relief copies nothing through them.
    std::unique_ptr<Paths> rotary = operation(PathType::Rotation4D);
    // A default safe position gives the comparison at the end a known starting point.
    rotary->setSafePosition(SafePosition());
    Relief4AxisPathWgt fourAxis;
    fourAxis.setPathInfo(rotary.get());
    EXPECT_TRUE(fourAxis.depthPanel()->isFolded());
    // 40 stands in the field when Calculate is clicked, but it must not reach the operation, whose
    // safe Z has to stay at the default.
    field(fourAxis.safePositionPanel(), "lineEditClearanceHeight")->setText("40");
    fourAxis.show();
    // Without cutters the apply stops at its tool box, answered here.
    const ModalSeam::BoxAnswerer previous =
        ModalSeam::setBoxAnswerer([](QDialog&, const ModalSeam::BoxRecord&) { return 0; });
    click(child<QPushButton>(&fourAxis, "btnMainCalculate"));
    ModalSeam::setBoxAnswerer(previous);
    EXPECT_EQ(rotary->getSafePosition().getSafeZ(), SafePosition().getSafeZ());
}

} // namespace
