// The 3D relief dialog on a headless workspace with the real facade, its
// operations in a coordinate system made here: the title, the hidden list
// of preceding operations (candidates, lasers, ungenerated ones, "Select
// All", the list's height), what every apply stores (rest off, direction
// 0, one-element lists, the checked preceding operations) and Calculate
// without an operation.
//
// The rest section is built but never shown, so its boxes take no mouse
// input; they are toggled with QAbstractButton::click, the click a user's
// press would give.
#include "tests/model/AppDataSandbox.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/HeadlessWorkspace.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/operations/panels/PanelTestKit.h"

#include "model/Coordinates.h"
#include "model/Relief3DPath.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "ui/operations/dialogs/ReliefPathWgt.h"
#include "ui/operations/panels/PathTitleWidget.h"
#include "ui/operations/panels/PathToolWidget.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace panelkit;

Tool* cutter(int number)
{
    auto* tool = new Tool;
    tool->setToolName(QStringLiteral("Ball %1").arg(number));
    tool->setToolNumber(number);
    tool->setFeedrate(1000);
    return tool;
}

QString titleOf(const QWidget* dialog)
{
    return dialog->findChild<PathTitleWidget*>()->getTitle();
}

// Gives the position each box's operation has in the coordinate system's list, not its row in the
// dialog, so operations that were left out show as gaps. A box without the property would read as
// 0.
QList<int> indicesOf(const QList<QCheckBox*>& boxes)
{
    QList<int> indices;
    for (const QCheckBox* box : boxes)
        indices << box->property("pathIndex").toInt();
    return indices;
}

class ReliefDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        resetFacadeState();
        ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
        system = new Coordinates;
        // The system is filed under the project's current machining angle. After the reset in
        // TearDown the pointer must not be used any more.
        project.lstCoordinate.insert(project.emCurMachiningAngle, system);
        // Counts the applies and also keeps the operation that was sent, so a test can check that
        // it is the very object it loaded.
        QObject::connect(&dialog, &BasePathWgt::sigApplyPath, [this](Paths* path) {
            ++applies;
            applied = path;
            return 0;
        });
    }
    void TearDown() override { resetFacadeState(); }

    // An operation of `kind` appended to the coordinate system, which owns it.
    Paths* add(PathType kind, const QString& name, PathState state = PathState::Success)
    {
        // release() gives up the smart pointer's ownership, and the setPath below passes the
        // operation to the system. The list is read, extended and set back as a whole, so
        // operations keep the order in which they were added.
        Paths* path = operation(kind).release();
        path->setPathName(name);
        path->setPathState(state);
        QList<Paths*> paths = system->getPath();
        paths << path;
        system->setPath(paths);
        return path;
    }
    // Appends the relief with one cutter, without which the name would get no number. Operations
    // added before this call come ahead of it and can be its candidates; those added later cannot.
    // The cast relies on `kind` being Relief3D.
    Relief3DPath* addRelief(const QString& name = QStringLiteral("[T1]Relief"))
    {
        auto* relief = static_cast<Relief3DPath*>(add(PathType::Relief3D, name, PathState::None));
        relief->appendTool(cutter(1));
        return relief;
    }
    void show(Relief3DPath* relief)
    {
        dialog.setPathInfo(relief);
        showSettled(&dialog);
    }
    void calculate() { click(child<QPushButton>(&dialog, "btnMainCalculate")); }

    AppDataSandbox sandbox; // no kind defaults
    HeadlessWorkspace workspace;
    ModalScript script;
    Coordinates* system = nullptr; // owned by the project
    ReliefPathWgt dialog;
    int applies = 0;
    Paths* applied = nullptr;
};

TEST_F(ReliefDialog, TitlesKindAndTheHiddenSections)
{
    EXPECT_EQ(dialog.getPathType(), PathType::Relief3D);
    EXPECT_EQ(titleOf(&dialog), "3D Relief");
    const struct
    {
        const char* name;
        const char* title;
    } cases[] = {{"[T2]Relief", "Relief"}, {"Plain", "Plain"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass adds a further relief and loads it over the last one. "[T2]Relief" loses its
        // prefix, while "Plain" has none and is shown whole.
        show(addRelief(c.name));
        EXPECT_EQ(titleOf(&dialog), c.title);
    }
    for (const char* hidden : {"pushButton_fold_Rest", "label_tip_Rest", "chkSwitchRest",
                               "wgtPathList", "line_4", "label_direction", "widget_13"}) {
        SCOPED_TRACE(hidden);
        // A child of a hidden window also counts as not visible, so this check means something
        // only because the dialog was shown in the loop above.
        EXPECT_FALSE(child<QWidget>(&dialog, hidden)->isVisible());
    }
    EXPECT_EQ(child<QLabel>(&dialog, "label_tip_Rest")->text(), "No Rest Material Path");
}

TEST_F(ReliefDialog, TheFirstOperationHasNoCandidates)
{
    Relief3DPath* relief = addRelief();
    add(PathType::Pocket2D, "[T1]After"); // after it: never a candidate
    show(relief);
    ASSERT_NE(dialog.selectAllBox(), nullptr);
    EXPECT_TRUE(dialog.precedingBoxes().isEmpty());
    // isHidden reads the area's own flag. isVisible would be false in any case, because the whole
    // section around it is hidden.
    EXPECT_TRUE(dialog.precedingArea()->isHidden());
    EXPECT_FALSE(dialog.selectAllBox()->isEnabled());
    EXPECT_EQ(dialog.selectAllBox()->checkState(), Qt::Unchecked);
}

TEST_F(ReliefDialog, SevenCandidatesShowFiveRows)
{
    for (int i = 0; i < 7; ++i)
        add(PathType::Pocket2D, QStringLiteral("[T1]Pocket %1").arg(i));
    Relief3DPath* relief = addRelief();
    show(relief);
    ASSERT_EQ(dialog.precedingBoxes().size(), 7);
    QWidget* inner = dialog.precedingArea()->widget();
    // The expected row height follows the font but is at least 22. With a font height of 16 a row
    // is 26, and the area is 5 * 26 + 16 + 30 = 176 high, however many more candidates there are.
    const int row = std::max(QFontMetrics(inner->font()).height() + 10, 22);
    EXPECT_EQ(dialog.precedingArea()->minimumHeight(), 5 * row + 4 * 4 + 30);
    // Equal minimum and maximum fix the height, so the layout can neither stretch nor squeeze the
    // list.
    EXPECT_EQ(dialog.precedingArea()->minimumHeight(), dialog.precedingArea()->maximumHeight());

    // A second load replaces the list: still seven boxes, the old ones gone.
    QPointer<QCheckBox> old = dialog.precedingBoxes().front();
    dialog.setPathInfo(relief);
    // Boxes removed with deleteLater go only when their deferred delete is delivered. It is sent
    // by hand here because no event loop runs, and the QPointer turns null once the box is
    // destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(indicesOf(dialog.precedingBoxes()), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    // The boxes and "Select All", no more.
    EXPECT_EQ(child<QWidget>(&dialog, "wgtPathList")->findChildren<QCheckBox*>().size(), 8);
}

TEST_F(ReliefDialog, LasersAreLeftOutAndDroppedFromThePreceding)
{
    Paths* pocket = add(PathType::Pocket2D, "[T1]Pocket");
    Paths* image = add(PathType::LaserImage, "Image");
    Paths* vector = add(PathType::LaserVector, "Vector");
    Paths* contour = add(PathType::Contour2D, "[T1]Contour");
    Relief3DPath* relief = addRelief();
    // Two of the three preceding operations are lasers. Loading alone removes them from the
    // operation, before any Calculate.
    relief->setLstPrePaths({pocket, image, vector});
    show(relief);
    // The list is pocket 0, image 1, vector 2, contour 3. Without the lasers 0 and 3 remain, so
    // the indices still refer to the full list and not to the shortened one.
    EXPECT_EQ(indicesOf(dialog.precedingBoxes()), (QList<int>{0, 3}));
    EXPECT_EQ(dialog.precedingBoxes()[1]->text(), contour->getPathName());
    EXPECT_EQ(relief->getLstPrePaths(), QList<Paths*>{pocket});
    EXPECT_TRUE(dialog.precedingBoxes()[0]->isChecked());
    EXPECT_FALSE(dialog.precedingBoxes()[1]->isChecked());
}

TEST_F(ReliefDialog, AnOperationOutsideTheSystemLosesItsPreceding)
{
    Paths* pocket = add(PathType::Pocket2D, "[T1]Pocket");
    Relief3DPath loose;
    loose.setPathName("[T1]Loose");
    // `loose` was never added to the system, so it has no position there and nothing comes before
    // it. The load then empties its stored list, although `pocket` itself is in the system.
    loose.setLstPrePaths({pocket});
    show(&loose);
    EXPECT_TRUE(dialog.precedingBoxes().isEmpty());
    EXPECT_TRUE(loose.getLstPrePaths().isEmpty());
}

// An ungenerated operation shows disabled: "Select All" leaves it as it
// is, and checked it still counts for the apply. "Select All" is never
// left partly checked.
TEST_F(ReliefDialog, UngeneratedCandidatesAndSelectAll)
{
    Paths* first = add(PathType::Pocket2D, "[T1]First");
    Paths* failed = add(PathType::Pocket2D, "[T1]Failed", PathState::None);
    add(PathType::Pocket3D, "[T1]Third");
    Relief3DPath* relief = addRelief();
    // The stored list includes an operation that was not generated, so its box starts both checked
    // and disabled.
    relief->setLstPrePaths({first, failed});
    show(relief);
    const QList<QCheckBox*> boxes = dialog.precedingBoxes();
    ASSERT_EQ(boxes.size(), 3);
    QCheckBox* all = dialog.selectAllBox();
    EXPECT_TRUE(boxes[0]->isEnabled());
    EXPECT_FALSE(boxes[1]->isEnabled());
    EXPECT_TRUE(boxes[1]->isChecked());
    // Only enabled boxes count towards this state: the first is checked and the third is not. The
    // disabled one is left out although it is checked.
    EXPECT_EQ(all->checkState(), Qt::PartiallyChecked); // one of two enabled

    // Reads the boxes afresh at each call, so one helper serves after every click.
    const auto checks = [&boxes] {
        return QList<bool>{boxes[0]->isChecked(), boxes[1]->isChecked(), boxes[2]->isChecked()};
    };
    all->click(); // partly -> all
    EXPECT_EQ(all->checkState(), Qt::Checked);
    EXPECT_EQ(checks(), (QList<bool>{true, true, true}));
    all->click(); // all -> none of the enabled ones
    EXPECT_EQ(all->checkState(), Qt::Unchecked);
    EXPECT_EQ(checks(), (QList<bool>{false, true, false}));
    all->click(); // a three-state box steps to "partly": taken as all
    EXPECT_EQ(all->checkState(), Qt::Checked);
    EXPECT_EQ(checks(), (QList<bool>{true, true, true}));

    boxes[2]->click();
    EXPECT_EQ(all->checkState(), Qt::PartiallyChecked);
    // Now both enabled boxes are off, and "Select All" shows unchecked even though the disabled
    // box is still on.
    boxes[0]->click();
    EXPECT_EQ(all->checkState(), Qt::Unchecked);

    calculate();
    EXPECT_EQ(applies, 1);
    // The apply goes by the check marks and not by what is enabled, so the one box still checked
    // is the one stored.
    EXPECT_EQ(relief->getLstPrePaths(), QList<Paths*>{failed});
}

TEST_F(ReliefDialog, EveryApplyStoresRestOffDirectionZeroAndOneStage)
{
    Paths* pocket = add(PathType::Pocket2D, "[T1]Pocket");
    // The operation has cutters 1 and 2 and a prefix that matches neither. The panel holds one
    // cutter, so the apply leaves cutter 1 and the name "[T1]Relief".
    Relief3DPath* relief = addRelief("[T9]Relief");
    relief->appendTool(cutter(2));
    // The values set from here on differ from what an apply stores, so each check below shows a
    // real change: rest on becomes off, direction 1 becomes 0, and lists of three become lists of
    // one.
    relief->setIsEnableRestMachining(true);
    relief->setnDirection(1);
    relief->setLstSideAllowance({0.25, 0.5, 0.75});
    relief->setMachiningAllowance({0.125, 0.3, 0.4});
    relief->setListFinishing({true, false, false});
    relief->setLstPrePaths({pocket});
    show(relief);
    const PathToolWidget* tool = dialog.toolPanel();
    EXPECT_DOUBLE_EQ(tool->valueSideAllowance(), 0.25);
    EXPECT_DOUBLE_EQ(tool->valueBottomAllowance(), 0.125);
    // The first finishing flag is true and the box shows its inverse, so multiple depths is off.
    EXPECT_FALSE(tool->multipleDepths());

    calculate();
    ASSERT_EQ(applies, 1);
    EXPECT_EQ(applied, relief);
    EXPECT_FALSE(relief->IsEnableRestMachining());
    EXPECT_EQ(relief->getnDirection(), 0);
    EXPECT_EQ(relief->getLstSideAllowance(), QList<double>{0.25});
    EXPECT_EQ(relief->getMachiningAllowance(), QList<double>{0.125});
    EXPECT_EQ(relief->getListFinishing(), QList<bool>{true});
    EXPECT_EQ(relief->getPathName(), "[T1]Relief");
    EXPECT_EQ(relief->getTools().size(), 1); // the panel's one cutter
    EXPECT_EQ(relief->getType(), PathType::Relief3D);
    // Switching rest machining off does not clear the preceding operations: the checked one is
    // still stored.
    EXPECT_EQ(relief->getLstPrePaths(), QList<Paths*>{pocket});
    EXPECT_TRUE(script.boxes.empty());
}

TEST_F(ReliefDialog, ALoadWithoutCuttersShowsNoAllowances)
{
    Relief3DPath bare;
    bare.setLstSideAllowance({0.5});
    bare.setMachiningAllowance({0.5});
    // Loaded, this flag would turn multiple depths off. The box stays on and the allowances stay
    // at zero, which shows that without a cutter all three values are skipped.
    bare.setListFinishing({true});
    show(&bare);
    EXPECT_DOUBLE_EQ(dialog.toolPanel()->valueSideAllowance(), 0.0);
    EXPECT_DOUBLE_EQ(dialog.toolPanel()->valueBottomAllowance(), 0.0);
    EXPECT_TRUE(dialog.toolPanel()->multipleDepths());
}

// Without an operation Calculate creates none: no operation that no
// coordinate system owns is generated.
TEST_F(ReliefDialog, CalculateWithoutAnOperationDoesNothing)
{
    auto* button = child<QPushButton>(&dialog, "btnMainCalculate");
    showSettled(&dialog);
    EXPECT_EQ(dialog.getPathInfo(), nullptr);
    EXPECT_FALSE(button->isEnabled());
    // The button is disabled, so the click has no effect, and the dialog still has no operation
    // afterwards.
    calculate();
    EXPECT_EQ(applies, 0);
    EXPECT_EQ(dialog.getPathInfo(), nullptr);

    show(addRelief());
    // Going back to no operation must leave the dialog as inert as before the first load; the
    // relief stays in the system but is no longer applied.
    dialog.setPathInfo(nullptr);
    calculate();
    EXPECT_EQ(applies, 0);
    EXPECT_TRUE(script.boxes.empty());
}

TEST_F(ReliefDialog, CloseAndBackLeaveInTheirOrder)
{
    show(addRelief());
    QList<bool> visibleAtLeave;
    // Records whether the dialog is still visible at the moment it asks to go back, which shows
    // whether it hides before or after the signal. Both ways out send null and so name no
    // operation.
    QObject::connect(&dialog, &BasePathWgt::sigBackToPathList, [&](Paths* path) {
        EXPECT_EQ(path, nullptr);
        visibleAtLeave << dialog.isVisible();
    });
    click(child<QPushButton>(&dialog, "pushButton_cancel"));
    // Close has hidden the dialog, so it must be shown again before the back button can be
    // clicked.
    showSettled(&dialog);
    click(child<QPushButton>(dialog.titlePanel(), "btnImgReturn"));
    // Close hides the dialog and then signals, giving false; the back button signals first, giving
    // true, and hides it afterwards.
    EXPECT_EQ(visibleAtLeave, (QList<bool>{false, true})); // Close closes first
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
