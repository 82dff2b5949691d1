// The 2D and 3D pocket dialogs on a headless workspace with the real facade:
// the names after every cutter (2D) or the first (3D), the 3D allowances as
// one-element lists, what a refused tool commit leaves, the 2D dialog's
// "Spiral" rules against "Parallel" and ramping, Calculate on a completed
// click only, the fresh operation from the kind's defaults, and which of
// the two follows a language change.
#include "tests/model/AppDataSandbox.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/HeadlessWorkspace.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/operations/panels/PanelTestKit.h"

#include "model/Pocket2DPath.h"
#include "model/Pocket3DPath.h"
#include "model/Tool.h"
#include "ui/operations/dialogs/Pocket2DPathWgt.h"
#include "ui/operations/dialogs/Pocket3DPathWgt.h"
#include "ui/operations/panels/PathDepthWidget.h"
#include "ui/operations/panels/PathRampingStrategyWidget.h"
#include "ui/operations/panels/PathSafePositionWidget.h"
#include "ui/operations/panels/PathStrategyWidget.h"
#include "ui/operations/panels/PathTitleWidget.h"
#include "ui/operations/panels/PathToolWidget.h"

#include <QApplication>
#include <QJsonDocument>
#include <QMessageBox>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace panelkit;

// Makes a cutter with a known number, so cutter(4) is "Flat 4" with number 4. The caller passes
// the raw pointer straight to appendTool and keeps no copy.
Tool* cutter(int number)
{
    auto* tool = new Tool;
    tool->setToolName(QStringLiteral("Flat %1").arg(number));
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

// Finds the title panel by its class alone, so no object name is needed. The result is used
// unchecked, which means a dialog without a PathTitleWidget would crash here.
QString titleOf(const QWidget* dialog)
{
    return dialog->findChild<PathTitleWidget*>()->getTitle();
}

// Every text of the dialogs' own buttons in another language.
class GermanButtons : public QTranslator
{
public:
    QString translate(const char*, const char* source, const char*, int) const override
    {
        const QString text = QString::fromUtf8(source);
        if (text == "Calculate")
            return QStringLiteral("Berechnen");
        if (text == "Close")
            return QStringLiteral("Schließen");
        // A null string tells Qt that this translator has no entry, so the lookup goes on and ends
        // at the source text. Texts other than the two buttons' therefore stay as they are.
        return QString();
    }
    // No translation file is loaded, so the base class would report the translator as empty, and
    // Qt announces no language change when an empty translator is installed.
    bool isEmpty() const override { return false; }
};

// Holds one operation and one dialog of each kind. Members are destroyed in reverse order, so the
// operations, declared before the dialogs, outlive the dialogs that point to them, and the sandbox
// and workspace outlive both.
class PocketDialogs : public testing::Test
{
protected:
    void SetUp() override
    {
        // By now the dialogs exist, since the fixture's members are built before SetUp. Likewise
        // the reset in TearDown runs while they are still alive.
        resetFacadeState();
        count(flat);
        count(solid);
    }
    void TearDown() override { resetFacadeState(); }

    void count(BasePathWgt& dialog)
    {
        // Both dialogs raise the same counter, so a test that calculates in each expects 2.
        QObject::connect(&dialog, &BasePathWgt::sigApplyPath, [this](Paths*) {
            ++applies;
            return 0;
        });
    }

    // Fills pocket2D completely before the dialog gets it, because the panels load from the
    // operation in setPathInfo. What a test set earlier, such as ramping, is kept. An empty
    // `numbers` leaves the operation without a cutter, and a second call would append to the
    // cutters already there.
    void show2D(const QString& name, const QList<int>& numbers)
    {
        pocket2D.setType(PathType::Pocket2D);
        pocket2D.setPathName(name);
        for (int number : numbers)
            pocket2D.appendTool(cutter(number));
        flat.setPathInfo(&pocket2D);
        showSettled(&flat);
    }

    void show3D(const QString& name, const QList<int>& numbers)
    {
        pocket3D.setType(PathType::Pocket3D);
        pocket3D.setPathName(name);
        for (int number : numbers)
            pocket3D.appendTool(cutter(number));
        solid.setPathInfo(&pocket3D);
        showSettled(&solid);
    }

    // Looks up a child and names it in the failure if it is missing. It uses EXPECT because ASSERT
    // returns without a value and cannot stand in a function that returns one, so null still
    // reaches the caller.
    template <typename T> T* in(const QWidget* dialog, const char* name)
    {
        T* found = child<T>(dialog, name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void calculate(const QWidget* dialog) { click(in<QPushButton>(dialog, "btnMainCalculate")); }

    AppDataSandbox sandbox; // no kind defaults: the dialogs start empty
    HeadlessWorkspace workspace;
    ModalScript script;
    Pocket2DPath pocket2D;
    Pocket3DPath pocket3D;
    Pocket2DPathWgt flat;
    Pocket3DPathWgt solid;
    int applies = 0;
};

TEST_F(PocketDialogs, KindsAndTitlesBeforeAnyOperation)
{
    EXPECT_EQ(flat.getPathType(), PathType::Pocket2D);
    EXPECT_EQ(solid.getPathType(), PathType::Pocket3D);
    EXPECT_EQ(titleOf(&flat), "2D Pocket");
    EXPECT_EQ(titleOf(&solid), "3D Pocket");
    // The panels after the cutters, in this order.
    showSettled(&flat);
    showSettled(&solid);
    // The casts give both entries one type, which a braced list in a range-for needs.
    for (const QWidget* dialog : {static_cast<QWidget*>(&flat), static_cast<QWidget*>(&solid)}) {
        auto* tool = in<QWidget>(dialog, "widget_Tool");
        auto* strategy = in<QWidget>(dialog, "widget_Strategy");
        auto* ramping = in<QWidget>(dialog, "widget_RamingStrategy");
        // y() is relative to the parent and is set by the layout, which is why both dialogs are
        // shown before the positions are compared.
        EXPECT_LT(tool->y(), strategy->y());
        EXPECT_LT(strategy->y(), ramping->y());
    }
}

TEST_F(PocketDialogs, TheNameListsEveryCutterIn2DAndTheFirstIn3D)
{
    // The stored prefix matches none of the cutters, so the final name proves that the prefix is
    // rebuilt: "[T9]Pocket A" loses "[T9]" and gets "[T1,4,2]", in the order the cutters were
    // added, not sorted.
    show2D("[T9]Pocket A", {1, 4, 2});
    show3D("[T9]Bowl", {6, 8});
    calculate(&flat);
    calculate(&solid);
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_EQ(applies, 2);
    EXPECT_EQ(pocket2D.getPathName(), "[T1,4,2]Pocket A");
    EXPECT_EQ(numbersOf(pocket2D.getTools()), (QList<int>{1, 4, 2}));
    EXPECT_EQ(pocket3D.getPathName(), "[T6]Bowl");
    EXPECT_EQ(pocket2D.getType(), PathType::Pocket2D);
    EXPECT_EQ(pocket3D.getType(), PathType::Pocket3D);
}

TEST_F(PocketDialogs, AllowancesLoadFromTheFirstStageAndStoreAsOne)
{
    // Two stages are stored, but the panel has one field for each value. The first entries, 0.5
    // and 0.25, are exact in binary, so they compare equal after the step from float to double.
    pocket3D.setRadialAllowanceList({0.5f, 0.7f});
    pocket3D.setAxialAllowanceList({0.25f, 0.3f});
    pocket3D.setFinshingList({false, true});
    show3D("[T1]Bowl", {1});
    PathToolWidget* tool = solid.toolPanel();
    EXPECT_DOUBLE_EQ(tool->valueSideAllowance(), 0.5);
    EXPECT_DOUBLE_EQ(tool->valueBottomAllowance(), 0.25);
    // The box is the inverse of the finishing flag: the first stage's false shows as multiple
    // depths on.
    EXPECT_TRUE(tool->multipleDepths());

    calculate(&solid);
    // Nothing was edited in the dialog, yet the second stage is gone, because the apply writes
    // each list anew from the single panel value.
    EXPECT_EQ(pocket3D.getRadialAllowanceList(), QList<float>{0.5f});
    EXPECT_EQ(pocket3D.getAxialAllowanceList(), QList<float>{0.25f});
    EXPECT_EQ(pocket3D.getFinshingList(), QList<bool>{false});
}

TEST_F(PocketDialogs, EmptyAllowanceListsLoadAsZeroAndNoCutterLeavesTheFields)
{
    // These values differ from those in `bare` and from zero, so the checks can tell "left alone"
    // from "loaded" and from "reset".
    solid.toolPanel()->setSideAllowance(1.5);
    solid.toolPanel()->setBottomAllowance(0.75);
    Pocket3DPath bare;
    bare.setType(PathType::Pocket3D);
    bare.setRadialAllowanceList({0.5f});
    bare.setAxialAllowanceList({0.25f});
    // `bare` has allowances but no cutter, so the load skips them and 1.5 and 0.75 stay. The
    // show3D below moves the dialog on to pocket3D before `bare` goes out of scope.
    solid.setPathInfo(&bare);
    EXPECT_DOUBLE_EQ(solid.toolPanel()->valueSideAllowance(), 1.5);
    EXPECT_DOUBLE_EQ(solid.toolPanel()->valueBottomAllowance(), 0.75);

    show3D("[T1]Bowl", {1}); // lists empty
    EXPECT_DOUBLE_EQ(solid.toolPanel()->valueSideAllowance(), 0.0);
    EXPECT_DOUBLE_EQ(solid.toolPanel()->valueBottomAllowance(), 0.0);
}

// Without a cutter the commit refuses: the 2D pocket has already stored
// depth and safe position, the 3D pocket nothing.
TEST_F(PocketDialogs, ARefusedCommitKeepsThe2DDepthsOnly)
{
    show2D("[T1]Pocket", {});
    show3D("[T1]Bowl", {});
    // A snapshot of everything toJson writes, so that a change to any of those fields shows up,
    // not just one to the two typed below.
    const QJsonObject solidBefore = pocket3D.toJson();
    for (BasePathWgt* dialog :
         {static_cast<BasePathWgt*>(&flat), static_cast<BasePathWgt*>(&solid)}) {
        // The text is formatted by the current locale because the field is typed into as a user
        // would: 1.5 has to be "1,5" where the comma is the decimal separator.
        typeInto(field(dialog->depthPanel(), "lineEditStartDepth"), QLocale().toString(1.5));
        typeInto(field(dialog->safePositionPanel(), "lineEditClearanceHeight"),
                 QLocale().toString(12.5));
        calculate(dialog);
    }
    // One message from each dialog, and no apply signal from either.
    ASSERT_EQ(script.boxes.size(), 2u);
    for (const auto& box : script.boxes)
        EXPECT_EQ(box.text, "Please select a tool before generating the toolpath.");
    EXPECT_EQ(applies, 0);
    EXPECT_DOUBLE_EQ(pocket2D.getDepth()->getStartDepth(), 1.5);
    EXPECT_DOUBLE_EQ(pocket2D.getSafePosition().getSafeZ(), 12.5);
    // The name still has its old prefix, so the refusal comes before the name is written.
    EXPECT_EQ(pocket2D.getPathName(), "[T1]Pocket");
    EXPECT_EQ(pocket3D.toJson(), solidBefore);
}

TEST_F(PocketDialogs, ParallelOverSpiralAsksFirst)
{
    // The answer decides both pairs of buttons. Yes gives "Parallel" with "Directly"; No keeps
    // "Offset" with "Spiral".
    const struct
    {
        int answer;
        bool parallel;
        bool spiral;
    } cases[] = {{QMessageBox::Yes, true, false}, {QMessageBox::No, false, true}};
    show2D("[T1]Pocket", {1});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Each pass sets up "Offset" with "Spiral" again, because the Yes case before it ended on
        // "Parallel" with "Directly".
        click(in<QRadioButton>(&flat, "radioBtnOffset"));
        click(in<QRadioButton>(&flat, "radioBtnSpiral"));
        script.boxes.clear();
        // The answer has to be in place before the click, since the modal box opens and closes
        // while the click is still being handled.
        script.answer(c.answer);
        click(in<QRadioButton>(&flat, "radioBtnParallel"));
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes.front().title, "Tips");
        EXPECT_EQ(script.boxes.front().text,
                  "The current method is \"Spiral\". Selecting \"Parallel\" will use the "
                  "\"Directly\" method. Continue with the \"Parallel\" operation?");
        EXPECT_EQ(flat.strategyPanel()->isParallelChecked(), c.parallel);
        EXPECT_EQ(in<QRadioButton>(&flat, "radioBtnOffset")->isChecked(), !c.parallel);
        EXPECT_EQ(flat.strategyPanel()->isSpiralChecked(), c.spiral);
        EXPECT_EQ(in<QRadioButton>(&flat, "radioBtnDirectly")->isChecked(), !c.spiral);
    }
    // Parallel over "Directly" asks nothing.
    click(in<QRadioButton>(&flat, "radioBtnOffset"));
    // The No case left "Spiral" checked, so "Directly" must be chosen here for the question not to
    // come up.
    click(in<QRadioButton>(&flat, "radioBtnDirectly"));
    script.boxes.clear();
    click(in<QRadioButton>(&flat, "radioBtnParallel"));
    EXPECT_TRUE(script.boxes.empty());
    EXPECT_TRUE(flat.strategyPanel()->isParallelChecked());
}

TEST_F(PocketDialogs, RampingOverSpiralAnsweredNoStaysOff)
{
    show2D("[T1]Pocket", {1});
    click(in<QRadioButton>(&flat, "radioBtnSpiral"));
    auto* ramping = in<QCheckBox>(&flat, "chkSwitch_Ramping");
    script.answer(QMessageBox::No);
    click(ramping);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes.front().text,
              "The current method is \"Spiral\". Selecting \"Ramping\" will use the "
              "\"Directly\" method. Continue with the \"Ramping\" operation?");
    // The click itself had turned the box on; the answer No turned it off again and left "Spiral"
    // as it was.
    EXPECT_FALSE(ramping->isChecked());
    EXPECT_TRUE(flat.strategyPanel()->isSpiralChecked());

    script.answer(QMessageBox::Yes);
    click(ramping);
    EXPECT_TRUE(ramping->isChecked());
    EXPECT_FALSE(flat.strategyPanel()->isSpiralChecked());
    // With ramping on, "Spiral" is not just unchecked but cannot be chosen, so the two exclude
    // each other from this side too.
    EXPECT_FALSE(in<QRadioButton>(&flat, "radioBtnSpiral")->isEnabled());
}

TEST_F(PocketDialogs, RampingLoadedDisablesSpiralUntilUnchecked)
{
    Ramping on;
    on.setUseRamping(true);
    // Ramping is set before show2D because the dialog reads it while loading. That load disables
    // "Spiral" without a question, as the check for no boxes further down confirms.
    pocket2D.setRamping(on);
    show2D("[T1]Pocket", {1});
    auto* spiral = in<QRadioButton>(&flat, "radioBtnSpiral");
    auto* ramping = in<QCheckBox>(&flat, "chkSwitch_Ramping");
    EXPECT_TRUE(ramping->isChecked());
    EXPECT_FALSE(spiral->isEnabled());

    click(ramping);
    EXPECT_FALSE(ramping->isChecked());
    EXPECT_TRUE(spiral->isEnabled());
    EXPECT_TRUE(script.boxes.empty());

    // Back on: "Offset" chosen again keeps "Spiral" out of reach.
    click(ramping);
    click(in<QRadioButton>(&flat, "radioBtnOffset"));
    EXPECT_FALSE(spiral->isEnabled());
}

// A press the user drags off Calculate is cancelled: nothing is written.
TEST_F(PocketDialogs, APressDraggedOffCalculateAppliesNothing)
{
    show2D("[T1]Pocket", {1});
    show3D("[T1]Bowl", {1});
    const QJsonObject flatBefore = pocket2D.toJson();
    const QJsonObject solidBefore = pocket3D.toJson();
    for (const QWidget* dialog : {static_cast<QWidget*>(&flat), static_cast<QWidget*>(&solid)}) {
        auto* button = in<QPushButton>(dialog, "btnMainCalculate");
        QTest::mousePress(button, Qt::LeftButton);
        // A button reports a click only if the release falls inside it. The point at y = -20 lies
        // above its top edge, so the press ends without one, and an apply tied to the press alone
        // would fail this test.
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier,
                            QPoint(button->width() / 2, -20));
    }
    EXPECT_EQ(applies, 0);
    EXPECT_EQ(pocket2D.toJson(), flatBefore);
    EXPECT_EQ(pocket3D.toJson(), solidBefore);
}

TEST_F(PocketDialogs, OnlyThe2DDialogFollowsALanguageChange)
{
    GermanButtons german;
    QApplication::installTranslator(&german);
    // Qt posts the language change to the top-level widgets, so the texts are updated only once
    // the events have been processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(in<QPushButton>(&flat, "btnMainCalculate")->text(), "Berechnen");
    EXPECT_EQ(in<QPushButton>(&flat, "pushButton_cancel")->text(), "Schließen");
    EXPECT_EQ(in<QPushButton>(&solid, "btnMainCalculate")->text(), "Calculate");
    EXPECT_EQ(in<QPushButton>(&solid, "pushButton_cancel")->text(), "Close");
    // Removing the translator is a language change as well, which brings the 2D dialog back to its
    // source texts.
    QApplication::removeTranslator(&german);
    QCoreApplication::processEvents();
    EXPECT_EQ(in<QPushButton>(&flat, "btnMainCalculate")->text(), "Calculate");
}

// The fresh operation of the kind's defaults is shown and Calculate writes
// it; without defaults there is none and Calculate is off.
TEST(PocketDialogDefaults, TheKindsDefaultsGiveTheFirstOperation)
{
    // The test stands outside the fixture because the fixture builds its dialogs before the test
    // body runs, too early for a defaults file written here.
    AppDataSandbox sandbox;
    {
        Pocket2DPathWgt dialog;
        EXPECT_EQ(dialog.getPathInfo(), nullptr);
        EXPECT_FALSE(child<QPushButton>(&dialog, "btnMainCalculate")->isEnabled());
    }
    Pocket2DPath defaults;
    defaults.setType(PathType::Pocket2D);
    defaults.setPathName(QStringLiteral("[T2]Default pocket"));
    defaults.getDepth()->setEndDepth(4.0);
    // The file must exist before the second dialog is constructed, since the operation is there
    // right after construction. The end depth of 4.0 shows that it came from this file.
    sandbox.writeFile("PrjPathConfig/Pocket2DPath.json", QJsonDocument(defaults.toJson()).toJson());
    Pocket2DPathWgt dialog;
    ASSERT_NE(dialog.getPathInfo(), nullptr);
    EXPECT_EQ(titleOf(&dialog), "Default pocket");
    EXPECT_DOUBLE_EQ(dialog.getPathInfo()->getDepth()->getEndDepth(), 4.0);
    EXPECT_TRUE(child<QPushButton>(&dialog, "btnMainCalculate")->isEnabled());
}

} // namespace
