// The control panel without a machine: its own confirmation box answered
// through the modal seam, the raw status packets it leaves alone, and the
// task page's second wizard beside the job wizard, whose rows and labels
// share names with the direct-run summary.
#include "machine/protocol/CNCStateManager.h"
#include "ui/device/BlockingConfirmDialog.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/jobsetup/DirectRunSummaryText.h"
#include "ui/jobsetup/MachiningTaskConfig.h"
#include "ui/jobsetup/MachiningTaskManager.h"

#include "tests/base/AppSandbox.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PanelParts.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Page = MachiningTaskManager::TaskPage;
using Source = MachiningTaskManager::PageEntrySource;

// Each test gets a fresh panel, while the state manager and the task configuration are single
// instances shared by the whole process. Both are reset before and after a test, so that a machine
// state or an origin set by one test does not reach the next. The tests call the panel directly or
// click its named children, and modal boxes are answered by handlers handed to the modal script
// beforehand.
class PanelWithoutMachine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The panel is a member and already built when SetUp runs, so these resets happen under a
        // live panel, before it is shown.
        CNCStateManager::getInstance().reset();
        MachiningTaskConfig::resetInstanceForTests();
        panel.resize(1000, 700);
        panel.show();
    }
    void TearDown() override
    {
        MachiningTaskConfig::resetInstanceForTests();
        CNCStateManager::getInstance().reset();
    }
    // The search goes through all descendants of the root and gives null when nothing matches.
    // Both wizards contain children of the same names, so the root decides which one is found.
    template <class W> W* named(const QObject* root, const char* name) const
    {
        return root->findChild<W*>(QLatin1String(name));
    }
    QStackedWidget* pages(const char* name) const { return named<QStackedWidget>(&panel, name); }
    QWidget* summary() const { return pages("stackedWidget_machineTask")->widget(1); }
    MachiningTaskManager* spare() const
    {
        return named<MachiningTaskManager>(&panel, "widget_machineTaskManager");
    }

    // Members are built in this order and destroyed in reverse: the sandbox and the modal script
    // are in place before the panel is built and are still there while it is destroyed.
    AppSandbox sandbox; // the panel's settings stay in the test's home
    ModalScript modal;
    ControlWidgetDisplayPanel panel;
};

// What a step does with the shown box before the seam returns.
using BoxAction = std::function<void(BlockingConfirmDialog&)>;

// The fatal assertion leaves only this function, not the test. With a button missing, the failure
// is recorded and the caller goes on to read the dialog's result.
void press(BlockingConfirmDialog& dialog, const char* button)
{
    auto* target = dialog.findChild<QPushButton*>(QLatin1String(button));
    ASSERT_NE(target, nullptr) << button;
    QTest::mouseClick(target, Qt::LeftButton);
}

} // namespace

TEST_F(PanelWithoutMachine, PanelBlockingDialogIsConfirmedOnlyByItsConfirmButton)
{
    // The first four cases show the box and act on it, the last two only hand back a result code.
    // The last one returns Accepted and still expects false: the code alone does not confirm, a
    // press on the confirm button does.
    struct Case
    {
        const char* what;
        BoxAction act; // empty: the box is answered without being shown
        int answer;    // the seam's result when not shown
        bool confirmed;
    };
    const Case cases[] = {
        {"confirm pressed", [](BlockingConfirmDialog& d) { press(d, "btnMain_BlockingConfirm"); },
         0, true},
        {"second button pressed",
         [](BlockingConfirmDialog& d) { press(d, "btnTxt_BlockingCancel"); }, 0, false},
        {"Escape", [](BlockingConfirmDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 0, false},
        {"closed from the program", [](BlockingConfirmDialog& d) { d.forceClose(); }, 0, false},
        {"closed without a button", nullptr, 0, false},
        {"accepted without a press", nullptr, QDialog::Accepted, false},
    };
    for (const Case& c : cases) {
        // Only compared with null after the call. The box no longer exists by then, so the pointer
        // must not be followed.
        const BlockingConfirmDialog* seen = nullptr;
        bool modalOverPanel = false;
        // The handler captures this round's locals by reference, so it has to be used up by the
        // one call below.
        modal.act([&](QDialog& dialog, const ModalSeam::BoxRecord&) {
            auto& box = static_cast<BlockingConfirmDialog&>(dialog);
            seen = &box;
            modalOverPanel = box.parentWidget() == &panel && box.isModal();
            // An empty function object tests as false. The box then stays unshown and the case's
            // own number is the result the panel gets.
            if (!c.act)
                return c.answer;
            box.show();
            c.act(box);
            // The box was opened with show(), which does not block, so the press or key has
            // already been handled when the result is read.
            return box.result();
        });
        const bool result = panel.execBlockingDialog("Tool Confirmation", "Is the probe in?",
                                                     "Confirmed", "Cancel");
        EXPECT_EQ(result, c.confirmed) << c.what;
        EXPECT_NE(seen, nullptr) << c.what;
        EXPECT_TRUE(modalOverPanel) << c.what;
        // The box is created as a child of the panel, so one that was not deleted would stay in
        // this list until the panel itself goes.
        EXPECT_TRUE(panel.findChildren<BlockingConfirmDialog*>().isEmpty())
            << c.what << ": the box is gone once answered";
    }
    // Six calls must leave six records; a call that asked twice or not at all would change the
    // count. Every call passes the same texts, so the first record can stand for the rest.
    ASSERT_EQ(modal.boxes.size(), std::size(cases));
    const ModalSeam::BoxRecord& record = modal.boxes.front();
    EXPECT_EQ(record.title, "Tool Confirmation");
    EXPECT_EQ(record.text, "Is the probe in?");
    EXPECT_EQ(record.buttons, QStringList({"Confirmed", "Cancel"}));
}

TEST_F(PanelWithoutMachine, PanelBlockingDialogWithoutSecondTextHasOneButton)
{
    // Starts as true so that the check below fails if the handler never runs.
    bool hasSecond = true;
    modal.act([&](QDialog& dialog, const ModalSeam::BoxRecord&) {
        hasSecond = dialog.findChild<QPushButton*>("btnTxt_BlockingCancel") != nullptr;
        dialog.show();
        press(static_cast<BlockingConfirmDialog&>(dialog), "btnMain_BlockingConfirm");
        return dialog.result();
    });
    EXPECT_TRUE(panel.execBlockingDialog("Notice", "Done.", "OK", QString()));
    EXPECT_FALSE(hasSecond);
    ASSERT_EQ(modal.boxes.size(), 1u);
    EXPECT_EQ(modal.boxes[0].buttons, QStringList({"OK"}));
}

TEST_F(PanelWithoutMachine, PanelStatusPacketChangesNothing)
{
    // The label's text before the packets is the reference, so the test does not depend on how an
    // unset coordinate is written.
    const QString before = named<QLabel>(&panel, "label_WorkPointX")->text();
    // A well-formed running status, an empty packet and three raw bytes. The last one needs its
    // length spelled out: without it the array would end at the leading zero byte and repeat the
    // empty case.
    const QByteArray packets[] = {"<Run|MPos:1,2,3|WPos:4,5,6|P:12,0,1|F:100,100|S:0,100>", "",
                                  QByteArray("\0\xff<", 3)};
    for (const QByteArray& packet : packets)
        panel.onStatusPacketReceived(packet);
    EXPECT_EQ(named<QLabel>(&panel, "label_WorkPointX")->text(), before);
    EXPECT_FALSE(panel.isRun());
    EXPECT_FALSE(panel.isJobRunning());
    // The first packet says Run, so a panel that passed it on to the state manager would no longer
    // leave the state Unknown.
    EXPECT_EQ(CNCStateManager::getInstance().getCurrentStatus().state, CNCState::Unknown);
}

TEST_F(PanelWithoutMachine, PanelTaskPagesHoldTwoWizardsUnderNamesOfTheirOwn)
{
    // Look-ups by name take the first match, so a second object with either name could send the
    // helpers to the wrong wizard.
    for (const char* name : {"wgtMachineTaskManager", "widget_machineTaskManager"})
        EXPECT_EQ(panel.findChildren<QObject*>(QLatin1String(name)).size(), 1) << name;
    EXPECT_EQ(panel.findChildren<MachiningTaskManager*>().size(), 2);
    EXPECT_EQ(panelWizard(panel)->objectName(), "wgtMachineTaskManager");
    EXPECT_EQ(panelWizard(panel)->parentWidget()->objectName(), "page_machineDiagram");
    ASSERT_NE(spare(), nullptr);
    // Index 0 holds the second wizard and index 1 the summary; summary() relies on that order.
    QWidget* first = pages("stackedWidget_machineTask")->widget(0);
    EXPECT_EQ(first->objectName(), "page");
    EXPECT_EQ(spare()->parentWidget(), first);
    EXPECT_EQ(summary()->objectName(), "page_2");
}

TEST_F(PanelWithoutMachine, PanelTaskPagesLeaveTheSecondWizardUndriven)
{
    // A shortcut opens one page in the job wizard only.
    panel.__enterShortcutConfigPage(Page::SetOrigin, Source::ShortcutOrigin);
    ASSERT_TRUE(panelTaskFlow(panel).isActive());
    EXPECT_EQ(panelWizard(panel)->currentPage(), Page::SetOrigin);
    // The shortcut moved the job wizard to SetOrigin, while this one still stands on SetStock with
    // the plain wizard source.
    EXPECT_EQ(spare()->currentPage(), Page::SetStock);
    EXPECT_EQ(spare()->pageEntrySource(), Source::Wizard);

    // The second wizard's Cancel reaches no one; the job wizard's leaves.
    pages("stackedWidget_control")->setCurrentIndex(1);
    // Both stacks have to be on the right page, since a widget on a page that is not current is
    // not visible and the assertion on the button below would fail.
    pages("stackedWidget_machineTask")->setCurrentIndex(0);
    auto* spareCancel = named<QPushButton>(spare(), "btnTxt_cancel");
    ASSERT_NE(spareCancel, nullptr);
    ASSERT_TRUE(spareCancel->isVisible());
    QTest::mouseClick(spareCancel, Qt::LeftButton);
    EXPECT_TRUE(panelTaskFlow(panel).isActive());
    QTest::mouseClick(named<QPushButton>(panelWizard(panel), "btnTxt_cancel"), Qt::LeftButton);
    EXPECT_FALSE(panelTaskFlow(panel).isActive());
}

TEST_F(PanelWithoutMachine, PanelTaskPagesFillTheSummaryNotTheWizardsRows)
{
    // A label that is not found reads as a marker text, so a null pointer is never followed.
    auto label = [&](QWidget* root, const char* name) {
        QLabel* found = named<QLabel>(root, name);
        return found ? found->text() : QStringLiteral("<none>");
    };
    QWidget* wizards[] = {panelWizard(panel), spare()};
    const char* const labels[] = {"lblOriginInfo", "lblLevelingInfo", "lblZProbeInfo"};
    // Six texts, wizard by wizard, taken before the configuration changes. The list gathered
    // afterwards uses the same loops, so equal positions mean the same label.
    QStringList wizardTexts;
    for (QWidget* wizard : wizards)
        for (const char* name : labels)
            wizardTexts << label(wizard, name);

    panel.__enterShortcutConfigPage(Page::SetOrigin, Source::ShortcutOrigin);
    MachiningTaskConfig& config = MachiningTaskConfig::instance();
    config.setWorkOrigin(2, 1.5, -2.25);
    config.setLeveling(true, 7, 4, 3);
    config.setZProbe(true, 1, 30, 20);
    // The expected texts come from the same configuration through the shared function. The test
    // therefore checks which label gets which text and not the wording itself.
    const DirectRunSummaryText expected = directRunSummaryText(config);
    pages("stackedWidget_control")->setCurrentIndex(1);
    auto* directRun = named<QPushButton>(&panel, "btnTxt_directRun");
    // A disabled button would swallow the click and leave the stack on its old page.
    ASSERT_TRUE(directRun->isEnabled());
    QTest::mouseClick(directRun, Qt::LeftButton);
    ASSERT_EQ(pages("stackedWidget_machineTask")->currentIndex(), 1);
    EXPECT_EQ(label(summary(), "lblOriginInfo"), expected.origin);
    EXPECT_EQ(label(summary(), "lblLevelingInfo"), expected.leveling);
    EXPECT_EQ(label(summary(), "lblZProbeInfo"), expected.zProbe);
    QStringList after;
    for (QWidget* wizard : wizards)
        for (const char* name : labels)
            after << label(wizard, name);
    EXPECT_EQ(after, wizardTexts) << "the wizards' Run pages keep their own texts";

    // The machine's model shows and hides the summary's switch rows only.
    const char* const rows[] = {"container_vacuum", "container_extout", "container_blow",
                                "container_bedclean", "container_staticElecRemoval"};
    // isHidden() tells a widget's own hidden flag, whereas isVisible() would also be false for
    // rows on a page that is not current. Ten flags are kept, five per wizard.
    std::vector<bool> wizardRowsHidden;
    for (QWidget* wizard : wizards)
        for (const char* row : rows)
            wizardRowsHidden.push_back(named<QWidget>(wizard, row)->isHidden());
    // Model 5 hides both the extout and the vacuum row. Model 2 comes second and keeps only extout
    // hidden, which shows that the vacuum row is brought back.
    for (int model : {5, 2}) {
        panel.connectMachineUpdateUI(model);
        EXPECT_EQ(named<QWidget>(summary(), "container_extout")->isHidden(), true) << model;
        EXPECT_EQ(named<QWidget>(summary(), "container_vacuum")->isHidden(), model == 5) << model;
        std::vector<bool> now;
        for (QWidget* wizard : wizards)
            for (const char* row : rows)
                now.push_back(named<QWidget>(wizard, row)->isHidden());
        EXPECT_EQ(now, wizardRowsHidden) << model;
    }
}
