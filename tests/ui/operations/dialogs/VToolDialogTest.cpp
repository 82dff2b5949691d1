// The V-tool dialog on a headless workspace with the real facade: the name
// after every cutter, the whole cutter list shown and replaced per apply, a
// fresh operation held even without the kind's defaults, and a refused tool
// commit that leaves only the new depth and safe position.
#include "tests/model/AppDataSandbox.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/HeadlessWorkspace.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/operations/panels/PanelTestKit.h"

#include "model/Contour3DPath.h"
#include "model/Tool.h"
#include "model/VToolPath.h"
#include "ui/operations/dialogs/VToolPathWgt.h"
#include "ui/operations/panels/PathDepthWidget.h"
#include "ui/operations/panels/PathSafePositionWidget.h"
#include "ui/operations/panels/PathTitleWidget.h"
#include "ui/operations/panels/PathToolWidget.h"

#include <QJsonDocument>
#include <QListWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace panelkit;

// Drives the V-tool dialog through its panels and checks what reaches the operation. The fixture's
// show() fills an operation with a name and cutters, hands it to the dialog and waits for it to
// settle, and calculate() clicks the main button. An accepted apply emits sigApplyPath, which the
// fixture counts and whose operation it remembers; a refused one leaves a message in the modal
// script instead. Each result is then read from the operation itself, from the panels' copies, or
// from both.
Tool* cutter(int number)
{
    auto* tool = new Tool;
    tool->setToolName(QStringLiteral("V %1").arg(number));
    tool->setToolNumber(number);
    tool->setFeedrate(1000);
    return tool;
}

QList<int> numbersOf(const QList<Tool*>& tools)
{
    QList<int> numbers;
    for (const Tool* tool : tools)
        numbers << tool->getToolNumber();
    return numbers;
}

// The panel's copies, read and freed.
QList<int> panelNumbers(const PathToolWidget& panel)
{
    const QList<Tool*> copies = panel.getToolList();
    const QList<int> numbers = numbersOf(copies);
    qDeleteAll(copies);
    return numbers;
}

QString titleOf(const QWidget* dialog)
{
    return dialog->findChild<PathTitleWidget*>()->getTitle();
}

class VToolDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        resetFacadeState();
        // The handler stands in for the dialog's owner. It counts emissions, so a refused apply
        // shows up as a count that stays at 0.
        QObject::connect(&dialog, &BasePathWgt::sigApplyPath, [this](Paths* path) {
            ++applies;
            applied = path;
            return 0;
        });
    }
    void TearDown() override { resetFacadeState(); }

    // Cutters are added to those the operation already holds. An empty number list leaves it
    // without a tool, which is the state the refusal test needs.
    void show(const QString& name, const QList<int>& numbers)
    {
        vtool.setPathName(name);
        for (int number : numbers)
            vtool.appendTool(cutter(number));
        dialog.setPathInfo(&vtool);
        showSettled(&dialog);
    }

    void calculate() { click(child<QPushButton>(&dialog, "btnMainCalculate")); }

    // Members are built in this order and destroyed in reverse. The sandbox must therefore come
    // before the dialog, which already looks for the kind's defaults while it is constructed.
    AppDataSandbox sandbox; // no kind defaults
    HeadlessWorkspace workspace;
    ModalScript script;
    VToolPath vtool;
    VToolPathWgt dialog;
    int applies = 0;
    Paths* applied = nullptr;
};

TEST_F(VToolDialog, TheNameListsEveryCutter)
{
    const struct
    {
        QList<int> numbers;
        const char* name;
    } cases[] = {{{2, 5}, "[T2,5]Sign"}, {{3}, "[T3]Sign"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VToolPath path;
        // The old prefix names a cutter that the operation does not have, so the apply has to
        // replace it rather than add to it: "[T9]Sign" with cutters 2 and 5 becomes "[T2,5]Sign".
        path.setPathName(QStringLiteral("[T9]Sign"));
        for (int number : c.numbers)
            path.appendTool(cutter(number));
        dialog.setPathInfo(&path);
        showSettled(&dialog);
        calculate();
        EXPECT_EQ(path.getPathName(), c.name);
        EXPECT_EQ(path.getType(), PathType::VTool);
        EXPECT_EQ(applied, &path);
    }
    EXPECT_TRUE(script.boxes.empty());
}

TEST_F(VToolDialog, ThreeCuttersShownInTheirOrder)
{
    // The numbers are deliberately unsorted: a panel that sorted them would give 3, 7, 9 and fail.
    show("[T7]Sign", {7, 3, 9});
    EXPECT_EQ(panelNumbers(*dialog.toolPanel()), (QList<int>{7, 3, 9}));
    auto* list = child<QListWidget>(dialog.toolPanel(), "listWidget");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
}

// Each apply hands the operation one fresh list; the second frees the
// first's cutters (the leak check of the sanitizer build sees any left).
TEST_F(VToolDialog, TwoAppliesLeaveExactlyThePanelsCutters)
{
    show("[T2]Sign", {2, 5});
    calculate();
    // These pointers are kept only to compare addresses. The second apply frees the cutters behind
    // them, so they must not be dereferenced after it.
    const QList<Tool*> first = vtool.getTools();
    calculate();
    EXPECT_EQ(applies, 2);
    EXPECT_EQ(numbersOf(vtool.getTools()), panelNumbers(*dialog.toolPanel()));
    for (const Tool* tool : vtool.getTools())
        EXPECT_FALSE(first.contains(const_cast<Tool*>(tool)));
}

TEST_F(VToolDialog, ARefusedCommitChangesDepthAndSafePositionOnly)
{
    show("[T4]Sign", {});
    // Snapshot of the whole operation, taken after show() so that only the effects of the refused
    // apply can differ from it.
    const QJsonObject before = vtool.toJson();
    // The text is formatted with the current locale because the decimal sign varies: 2.5 is typed
    // as "2,5" where the comma is used.
    typeInto(field(dialog.depthPanel(), "lineEditStartDepth"), QLocale().toString(2.5));
    typeInto(field(dialog.safePositionPanel(), "lineEditClearanceHeight"), QLocale().toString(7.5));
    calculate();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes.front().text, "Please select a tool before generating the toolpath.");
    EXPECT_EQ(applies, 0);
    EXPECT_DOUBLE_EQ(vtool.getDepth()->getStartDepth(), 2.5);
    EXPECT_DOUBLE_EQ(vtool.getSafePosition().getSafeZ(), 7.5);
    QJsonObject after = vtool.toJson();
    EXPECT_NE(after.value("depth"), before.value("depth"));
    EXPECT_NE(after.value("safe"), before.value("safe"));
    // With the two expected differences put back, comparing the whole objects proves that no other
    // stored value moved.
    after.insert("depth", before.value("depth"));
    after.insert("safe", before.value("safe"));
    EXPECT_EQ(after, before);
}

TEST_F(VToolDialog, MissingDefaultsStillGiveAnOperation)
{
    // Nothing has been handed to the dialog yet, so this operation is the one it made for itself.
    // The cast also checks its class, which the base pointer alone would not show.
    auto* fresh = dynamic_cast<VToolPath*>(dialog.getPathInfo());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getType(), PathType::VTool);
    EXPECT_EQ(dialog.getPathType(), PathType::VTool);
    EXPECT_EQ(titleOf(&dialog), "VToolPath");
    // An operation of another class leaves it held.
    Contour3DPath other;
    other.setType(PathType::Contour3D);
    dialog.setPathInfo(&other);
    EXPECT_EQ(dialog.getPathInfo(), fresh);

    // The test keeps ownership of this cutter and frees it at the end of the scope. The panel is
    // only lent the pointer.
    std::unique_ptr<Tool> vbit(cutter(3));
    dialog.toolPanel()->setCurrentToolList({vbit.get()}, fresh);
    showSettled(&dialog);
    calculate();
    EXPECT_EQ(applies, 1);
    EXPECT_EQ(applied, fresh);
    EXPECT_EQ(fresh->getPathName(), "[T3]VToolPath");
    EXPECT_EQ(numbersOf(fresh->getTools()), QList<int>{3});
}

// A plain test without the fixture: the defaults file must exist before the dialog is constructed,
// and the fixture would build its dialog first.
TEST(VToolDialogDefaults, TheKindsDefaultsFillTheFreshOperation)
{
    AppDataSandbox sandbox;
    VToolPath defaults;
    // The title panel shows the name without its cutter prefix, so "[T1]Default V" is expected
    // back as "Default V".
    defaults.setPathName(QStringLiteral("[T1]Default V"));
    defaults.getDepth()->setEndDepth(1.25);
    sandbox.writeFile("PrjPathConfig/VToolPath.json", QJsonDocument(defaults.toJson()).toJson());
    VToolPathWgt dialog;
    ASSERT_NE(dialog.getPathInfo(), nullptr);
    EXPECT_EQ(titleOf(&dialog), "Default V");
    EXPECT_DOUBLE_EQ(dialog.getPathInfo()->getDepth()->getEndDepth(), 1.25);
}

} // namespace
