/*
 * Drives the wizard's probe page through its widgets, with clicks, typed text and arrow keys, and
 * checks what it shows, stores and requests. What goes in is the toolpath's extents in CNC::vars,
 * the shared MachiningTaskConfig and the stock; the tests set these before they open the page,
 * which takes its first values from them. The page is reached either as a step of a started task
 * or through openConfigPage, whose source decides which controls are free. What comes out is read
 * from the widgets, from the configuration and from the arguments of the wizard's run signals.
 */
#include "tests/ui/jobsetup/WizardFixture.h"

#include <QCheckBox>
#include <QSignalSpy>

namespace {

class AutoProbePage : public WizardFixture
{
protected:
    // Sets the extents the page takes as the loaded toolpath's. CNC::vars is static and so
    // outlives a test; the test without a toolpath relies on finding no extents there.
    void program(double xmin, double ymin, double xmax, double ymax)
    {
        CNC::vars.set("xmin", xmin);
        CNC::vars.set("ymin", ymin);
        CNC::vars.set("xmax", xmax);
        CNC::vars.set("ymax", ymax);
    }
    // The wizard's third page of a three-axis job.
    void wizardOnProbePage(bool fourAxis = false)
    {
        wizard->startTask(fourAxis, stock(100, 40, 0), true);
        click("btnTxt_StepAutoProbe");
        // Pages count from 0, so the third is 2. A failed ASSERT in a helper like this one leaves
        // the helper only, and the calling test goes on.
        ASSERT_EQ(page(), 2);
    }
    // A check box takes clicks on its box and text only.
    void toggle(const char* name)
    {
        auto* box = find<QCheckBox>(name);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }
    bool checked(const char* name) { return find<QCheckBox>(name)->isChecked(); }
    bool enabled(const char* name) { return find<QWidget>(name)->isEnabled(); }
    QString shown(const char* combo) { return find<QComboBox>(combo)->currentText(); }
    // Moves the selection by arrow keys, a row at a time, as a user would, so the page sees the
    // steps between as well.
    void choose(const char* name, const QString& text)
    {
        auto* combo = find<QComboBox>(name);
        const int target = combo->findText(text);
        // Has to come before the loops: findText gives -1 for an absent text, and the second loop
        // would then press Up for ever at row 0.
        ASSERT_GE(target, 0) << text.toStdString();
        while (combo->currentIndex() < target)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > target)
            QTest::keyClick(combo, Qt::Key_Up);
    }
};

TEST_F(AutoProbePage, LevellingTurnsTheZProbeOnAndLocksIt)
{
    program(0, 0, 100, 40);
    wizardOnProbePage();
    ASSERT_FALSE(checked("chkSwitch_autoZProbe"));
    ASSERT_TRUE(enabled("chkSwitch_autoZProbe"));
    EXPECT_FALSE(enabled("comboBox_Ponints_X")) << "the grid follows the switch in the wizard";

    toggle("chkSwitch_autoLevel");
    EXPECT_TRUE(checked("chkSwitch_autoLevel"));
    EXPECT_TRUE(checked("chkSwitch_autoZProbe"));
    EXPECT_FALSE(enabled("chkSwitch_autoZProbe"));
    EXPECT_TRUE(enabled("comboBox_Ponints_X"));
    EXPECT_TRUE(enabled("widget_ZProbe"));
    // A reference to the one shared configuration, so the checks after later toggles see the
    // page's changes without fetching it again.
    const MachiningTaskConfig& config = MachiningTaskConfig::instance();
    EXPECT_TRUE(config.levelingEnabled);
    EXPECT_TRUE(config.zProbeEnabled);

    // Turning levelling off only lifts the lock. The Z probe keeps the state that levelling gave
    // it, in the page and in the configuration, until it is switched off by itself.
    toggle("chkSwitch_autoLevel");
    EXPECT_FALSE(checked("chkSwitch_autoLevel"));
    EXPECT_TRUE(checked("chkSwitch_autoZProbe")) << "left on";
    EXPECT_TRUE(enabled("chkSwitch_autoZProbe")) << "and free again";
    EXPECT_FALSE(config.levelingEnabled);
    EXPECT_TRUE(config.zProbeEnabled);

    toggle("chkSwitch_autoZProbe");
    EXPECT_FALSE(config.zProbeEnabled);
    EXPECT_FALSE(enabled("widget_ZProbe"));
}

TEST_F(AutoProbePage, ALoadedConfigurationWithLevellingShowsTheZProbeOn)
{
    MachiningTaskConfig& config = MachiningTaskConfig::instance();
    config.levelingEnabled = true;
    config.levelingNx = 9;
    config.levelingNy = 15;
    config.clearanceHeight = 30;
    // Contradicts the levelling set above. The page settles it in favour of levelling, just as a
    // click on the switch does.
    config.zProbeEnabled = false;
    wizard->openConfigPage(Page::AutoProbe, Source::DirectRunConfig, false, stock(100, 40, 0),
                           true);
    EXPECT_TRUE(checked("chkSwitch_autoLevel"));
    EXPECT_TRUE(checked("chkSwitch_autoZProbe"));
    EXPECT_FALSE(enabled("chkSwitch_autoZProbe"));
    EXPECT_EQ(shown("comboBox_Ponints_X"), "9");
    EXPECT_EQ(shown("comboBox_Ponints_Y"), "15");
    EXPECT_EQ(shown("comboBox_ClearanceHeight"), "30");
}

TEST_F(AutoProbePage, AGridCountTheComboLacksKeepsItsChoice)
{
    MachiningTaskConfig& config = MachiningTaskConfig::instance();
    // 7 and 4 are not among the entries listed at the end of the test, so both of their combos
    // stay on 5. The 3 for Y is an entry and is taken, so one unknown count does not hold back the
    // other.
    config.levelingNx = 7;
    config.levelingNy = 3;
    config.clearanceHeight = 4;
    wizard->openConfigPage(Page::AutoProbe, Source::DirectRunConfig, false, stock(100, 40, 0),
                           true);
    EXPECT_EQ(shown("comboBox_Ponints_X"), "5");
    EXPECT_EQ(shown("comboBox_Ponints_Y"), "3");
    EXPECT_EQ(shown("comboBox_ClearanceHeight"), "5");
    auto items = [this](const char* name) {
        QStringList texts;
        auto* combo = find<QComboBox>(name);
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    };
    EXPECT_EQ(items("comboBox_Ponints_X"), (QStringList{"3", "5", "9", "15"}));
    EXPECT_EQ(items("comboBox_ClearanceHeight"), (QStringList{"2", "5", "15", "30"}));
}

TEST_F(AutoProbePage, TheProbeShortcutSizesTheGridFromTheToolpath)
{
    program(-20, 5, 80, 45); // 100 x 40
    wizard->openConfigPage(Page::AutoProbe, Source::ShortcutProbe, false, stock(100, 40, 0), true);
    EXPECT_EQ(shown("comboBox_Ponints_X"), "5");
    EXPECT_EQ(shown("comboBox_Ponints_Y"), "3");
    // In the shortcut both switches are off and locked, yet the grid is free: it serves the run
    // buttons here and does not follow the levelling switch as it does in the wizard.
    EXPECT_FALSE(checked("chkSwitch_autoLevel"));
    EXPECT_FALSE(checked("chkSwitch_autoZProbe"));
    EXPECT_FALSE(enabled("chkSwitch_autoLevel"));
    EXPECT_FALSE(enabled("chkSwitch_autoZProbe"));
    EXPECT_TRUE(enabled("comboBox_Ponints_X"));
    EXPECT_TRUE(find<QWidget>("btnTxt_AutoLevel")->isVisible());
    EXPECT_TRUE(find<QWidget>("btnTxt_ZProbe")->isVisible());
    // The probe starts at the toolpath's centre.
    EXPECT_DOUBLE_EQ(value("dZProbeXOffset"), 50);
    // Offsets count from the toolpath's lower corner, not from the work zero: half of 100 x 40 is
    // 50 and 20, while the centre in program coordinates is 30, 25.
    EXPECT_DOUBLE_EQ(value("dZProbeYOffset"), 20);

    QSignalSpy level(wizard.get(), &MachiningTaskManager::sigAutoLevelingRunRequested);
    click("btnTxt_AutoLevel");
    ASSERT_EQ(level.count(), 1);
    // The first two arguments are the grid as shown, 5 by 3.
    EXPECT_EQ(level[0][0].toInt(), 5);
    EXPECT_EQ(level[0][1].toInt(), 3);
    EXPECT_EQ(level[0][2].toInt(), 5);
    EXPECT_EQ(level[0][3].toInt(), 2);
    EXPECT_EQ(MachiningTaskConfig::instance().levelingEnabled, false) << "a shortcut keeps none";
}

TEST_F(AutoProbePage, WorkOriginZeroesTheOffsetsAndPathOriginRestoresTheTypedOnes)
{
    program(0, 0, 100, 40);
    wizard->openConfigPage(Page::AutoProbe, Source::ShortcutZProbe, false, stock(100, 40, 0), true);
    type("dZProbeXOffset", "12.5");
    type("dZProbeYOffset", "-3");
    // The switch to the work origin must put the typed 12.5 and -3 aside before it writes its
    // zeros, or there would be nothing to restore. Typing 7 while it is chosen must not overwrite
    // what was put aside.
    choose("comboBox_probe", "Work Origin");
    EXPECT_DOUBLE_EQ(value("dZProbeXOffset"), 0);
    EXPECT_DOUBLE_EQ(value("dZProbeYOffset"), 0);
    type("dZProbeXOffset", "7"); // not a path-origin offset
    choose("comboBox_probe", "Path Origin");
    EXPECT_DOUBLE_EQ(value("dZProbeXOffset"), 12.5);
    EXPECT_DOUBLE_EQ(value("dZProbeYOffset"), -3);

    // The typed path offsets outlive the session until the record is cleared.
    wizard->resetTask();
    wizard->openConfigPage(Page::AutoProbe, Source::ShortcutZProbe, false, stock(100, 40, 0), true);
    EXPECT_DOUBLE_EQ(value("dZProbeXOffset"), 12.5);
    // With the record gone, the next opening falls back to the toolpath's centre, 50 and 20 for
    // 100 x 40.
    wizard->clearPathOriginProbeOffsetRecord();
    wizard->openConfigPage(Page::AutoProbe, Source::ShortcutZProbe, false, stock(100, 40, 0), true);
    EXPECT_DOUBLE_EQ(value("dZProbeXOffset"), 50);
    EXPECT_DOUBLE_EQ(value("dZProbeYOffset"), 20);

    QSignalSpy probe(wizard.get(), &MachiningTaskManager::sigZProbeRunRequested);
    choose("comboBox_probe", "Work Origin");
    click("btnMain_ConfirmOrExec"); // "Do ZProbe"
    ASSERT_EQ(probe.count(), 1);
    // The first argument tells the kind of origin: 1 for the work origin here, 2 for the four-axis
    // job in the last test.
    EXPECT_EQ(probe[0][0].toInt(), 1);
    EXPECT_DOUBLE_EQ(probe[0][1].toDouble(), 0);
}

TEST_F(AutoProbePage, WithoutAToolpathThePathDefaultsAreZero)
{
    wizard->openConfigPage(Page::AutoProbe, Source::ShortcutProbe, false, stock(100, 40, 0), true);
    EXPECT_DOUBLE_EQ(value("dZProbeXOffset"), 0);
    EXPECT_DOUBLE_EQ(value("dZProbeYOffset"), 0);
    // Without extents there is no size to fit the grid to, so both counts are 5.
    EXPECT_EQ(shown("comboBox_Ponints_X"), "5");
    EXPECT_EQ(shown("comboBox_Ponints_Y"), "5");
    type("dZProbeXOffset", "9");
    // The reset drops the typed 9 and goes back to the path's default, which is 0 only because
    // there is no toolpath.
    click("btnTxt_recSetZProbe");
    EXPECT_DOUBLE_EQ(value("dZProbeXOffset"), 0);
    EXPECT_DOUBLE_EQ(value("dZProbeYOffset"), 0);
    EXPECT_EQ(shown("comboBox_probe"), "Path Origin");
}

TEST_F(AutoProbePage, LevelNowIsSilentOnFourAxesProbeNowAlwaysAsks)
{
    program(0, 0, 100, 40);
    for (bool fourAxis : {false, true}) {
        wizard->openConfigPage(Page::AutoProbe, Source::ShortcutProbe, fourAxis, stock(100, 40, 0),
                               true);
        // The spies are made anew for each axis count, so the signals of the first pass do not add
        // to the second.
        QSignalSpy level(wizard.get(), &MachiningTaskManager::sigAutoLevelingRunRequested);
        QSignalSpy probe(wizard.get(), &MachiningTaskManager::sigZProbeRunRequested);
        // The button is hidden on four axes; a press that still reaches it
        // asks for nothing.
        QTest::mouseClick(find<QAbstractButton>("btnTxt_AutoLevel"), Qt::LeftButton);
        click("btnTxt_ZProbe");
        EXPECT_EQ(level.count(), fourAxis ? 0 : 1) << fourAxis;
        ASSERT_EQ(probe.count(), 1) << fourAxis;
        if (fourAxis) {
            // On four axes the offsets are 0 even though the 100 x 40 toolpath would put its
            // centre at 50, 20.
            EXPECT_EQ(probe[0][0].toInt(), 2);
            EXPECT_DOUBLE_EQ(probe[0][1].toDouble(), 0);
            EXPECT_DOUBLE_EQ(probe[0][2].toDouble(), 0);
            EXPECT_FALSE(find<QWidget>("btnTxt_AutoLevel")->isVisible());
        }
    }
}

} // namespace
