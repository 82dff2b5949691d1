#include "tests/ui/jobsetup/WizardFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>

namespace {

class WizardAssistSummary : public WizardFixture
{
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        QObject::connect(wizard.get(), &MachiningTaskManager::sigExecCommand,
                         [this](const QString& command) { sent << command; });
    }
    void reportModel(int index, const char* name)
    {
        status.info.modelCode = index;
        status.info.modelName = name;
        reportStatus();
    }
    // A check box takes clicks on its box only.
    void toggle(const char* name)
    {
        auto* box = find<QCheckBox>(name);
        const QPoint onBox = box->layoutDirection() == Qt::RightToLeft
                                 ? QPoint(box->width() - 8, box->height() / 2)
                                 : QPoint(8, box->height() / 2);
        QTest::mouseClick(box, Qt::LeftButton, {}, onBox);
    }
    bool checked(const char* name) { return find<QCheckBox>(name)->isChecked(); }
    bool shown(const char* name) { return !find<QWidget>(name)->isHidden(); }
    QString text(const char* label) { return find<QLabel>(label)->text(); }
    void choose(const char* name, const QString& wanted)
    {
        auto* combo = find<QComboBox>(name);
        const int target = combo->findText(wanted);
        ASSERT_GE(target, 0) << wanted.toStdString();
        while (combo->currentIndex() < target)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > target)
            QTest::keyClick(combo, Qt::Key_Up);
    }
    QStringList sent;
};

TEST_F(WizardAssistSummary, AVacuumClickSendsOnceAndHoldsAgainstAStaleReport)
{
    reportModel(0, "QB1");
    wizard->startTask(false, stock(100, 40, 0), true);
    click("btnTxt_StepAssist");
    ASSERT_EQ(page(), 3);
    ASSERT_FALSE(checked("chkSwitch_AutoVacuum"));

    toggle("chkSwitch_AutoVacuum");
    EXPECT_TRUE(checked("chkSwitch_AutoVacuum"));
    EXPECT_EQ(sent, QStringList{"M331"});

    // The machine has not taken it up yet: its report still says off.
    advance(1999);
    reportStatus();
    EXPECT_TRUE(checked("chkSwitch_AutoVacuum")) << "held within 2000 ms";
    advance(1);
    reportStatus();
    EXPECT_FALSE(checked("chkSwitch_AutoVacuum")) << "follows the machine after the hold-off";

    status.vacuum.autoVacuum = true;
    reportStatus();
    EXPECT_TRUE(checked("chkSwitch_AutoVacuum"));
    EXPECT_EQ(sent, QStringList{"M331"}) << "following the machine sends nothing";

    toggle("chkSwitch_AutoVacuum");
    EXPECT_EQ(sent, (QStringList{"M331", "M332"}));
}

TEST_F(WizardAssistSummary, EachSwitchSendsItsOwnPairAndTheMachineDrivesIt)
{
    reportModel(2, "OV1");
    wizard->startTask(false, stock(100, 40, 0), true);
    click("btnTxt_StepAssist");
    const struct
    {
        const char* name;
        const char* on;
        const char* off;
    } switches[] = {
        {"chkSwitch_AutoBlow", "M331.1", "M332.1"},
        {"chkSwitch_AutoBedClean", "M331.2", "M332.2"},
        {"chkSwitch_AutoStaticElecRemoval", "M331.4", "M332.4"},
        {"chkSwitch_AutoDelayRecord", "M951", "M952"},
    };
    for (const auto& s : switches) {
        sent.clear();
        toggle(s.name);
        toggle(s.name);
        EXPECT_EQ(sent, (QStringList{s.on, s.off})) << s.name;
    }
    advance(2000);
    status.spindleFlag7 = true;  // blow
    status.spindleFlag8 = true;  // bed clean
    status.spindleFlag10 = true; // anti-static
    status.statusE2 = 3;         // recording
    reportStatus();
    for (const auto& s : switches)
        EXPECT_TRUE(checked(s.name)) << s.name;
}

TEST_F(WizardAssistSummary, MetalStockTurnsAntiStaticOffOnceAndLocksIt)
{
    reportModel(2, "OV1");
    status.spindleFlag10 = true;
    reportStatus();
    ASSERT_TRUE(checked("chkSwitch_AutoStaticElecRemoval")) << "the machine reports it on";

    StockMaterialInfo metal = stock(100, 40, 0);
    metal.isMetal = true;
    wizard->startTask(false, metal, true);
    click("btnTxt_StepAssist");
    EXPECT_FALSE(checked("chkSwitch_AutoStaticElecRemoval"));
    EXPECT_FALSE(find<QWidget>("chkSwitch_AutoStaticElecRemoval")->isEnabled());
    EXPECT_EQ(sent, QStringList{"M332.4"});

    advance(5000);
    reportStatus();
    click("btnTxt_StepRun");
    click("btnTxt_StepAssist");
    EXPECT_FALSE(checked("chkSwitch_AutoStaticElecRemoval")) << "whatever the machine reports";
    EXPECT_EQ(sent, QStringList{"M332.4"}) << "once";

    wizard->startTask(false, stock(100, 40, 0), true);
    click("btnTxt_StepAssist");
    EXPECT_TRUE(find<QWidget>("chkSwitch_AutoStaticElecRemoval")->isEnabled()) << "not metal";
}

TEST_F(WizardAssistSummary, RowsFollowTheModel)
{
    const char* assistRows[] = {"container_vacuum",
                                "container_extout",
                                "container_blow",
                                "container_bedclean",
                                "container_staticElecRemoval",
                                "container_delayRecord",
                                "container_MQL"};
    const char* runRows[] = {"container_vacuum_2",
                             "container_extout_2",
                             "container_blow_2",
                             "container_bedclean_2",
                             "container_staticElecRemoval_2",
                             "container_DelayRecord"};
    const struct
    {
        int index;
        const char* name;
        QString assist; // one letter per row above: 1 shown, 0 hidden
        QString run;
    } cases[] = {
        {0, "QB1", "1100000", "110000"}, {1, "LK1", "0100000", "010000"},
        {2, "OV1", "1011110", "101111"}, {3, "OV1Pro", "1011110", "101111"},
        {4, "QB1", "1100000", "110000"}, {5, "DV1ATC", "1000001", "000000"},
        {6, "DV1", "1000001", "000000"}, {2, "OV1X", "1011100", "101110"},
    };
    for (const auto& c : cases) {
        reportModel(c.index, c.name);
        wizard->startTask(false, stock(100, 40, 0), true);
        click("btnTxt_StepAssist");
        QString assist;
        for (const char* row : assistRows)
            assist += shown(row) ? '1' : '0';
        EXPECT_EQ(assist, c.assist) << c.name;
        EXPECT_FALSE(find<QWidget>("container_MQL")->isEnabled()) << c.name;
        click("btnTxt_StepRun");
        QString run;
        for (const char* row : runRows)
            run += shown(row) ? '1' : '0';
        EXPECT_EQ(run, c.run) << c.name;
    }
}

TEST_F(WizardAssistSummary, AnUnreportedModelLeavesTheAssistRowsAsTheyWere)
{
    reportModel(1, "LK1");
    wizard->startTask(false, stock(100, 40, 0), true);
    click("btnTxt_StepAssist");
    ASSERT_FALSE(shown("container_vacuum"));
    reportModel(-1, "");
    click("btnTxt_StepRun");
    click("btnTxt_StepAssist");
    EXPECT_FALSE(shown("container_vacuum"));
    EXPECT_TRUE(shown("container_extout"));
}

TEST_F(WizardAssistSummary, AThreeAxisSummaryNamesTheGridAndTheProbePoint)
{
    reportModel(0, "QB1");
    CNC::vars.set("xmin", 0);
    CNC::vars.set("ymin", 0);
    CNC::vars.set("xmax", 100);
    CNC::vars.set("ymax", 40);
    wizard->startTask(false, stock(100, 40, 0), true);
    click("btnTxt_StepAutoProbe");
    toggle("chkSwitch_autoLevel");
    choose("comboBox_Ponints_X", "9");
    choose("comboBox_Ponints_Y", "5");
    choose("comboBox_ClearanceHeight", "15");
    click("btnTxt_StepRun");
    ASSERT_EQ(page(), 4);
    EXPECT_EQ(text("lblLevelingInfo"), "On, X Points:9  Y Points: 5  Height: 15");
    EXPECT_TRUE(shown("lblLevelingInfo"));
    EXPECT_TRUE(shown("label_level"));
    EXPECT_TRUE(text("lblZProbeInfo").startsWith("On, (")) << text("lblZProbeInfo").toStdString();
    EXPECT_TRUE(text("lblZProbeInfo").endsWith(") from Path Origin"));
    EXPECT_TRUE(text("lblOriginInfo").endsWith(" from Anchor1"))
        << text("lblOriginInfo").toStdString();
    EXPECT_EQ(text("lblScanMarginInfo"), "Off");
    EXPECT_EQ(text("lblVacuum"), "Off");

    click("btnTxt_StepAutoProbe");
    toggle("chkSwitch_autoLevel");
    toggle("chkSwitch_autoZProbe");
    click("btnTxt_StepRun");
    EXPECT_EQ(text("lblLevelingInfo"), "Off");
    EXPECT_EQ(text("lblZProbeInfo"), "Off");
}

TEST_F(WizardAssistSummary, AFourAxisSummaryProbesAtTheFixedPointWithoutALevellingRow)
{
    reportModel(0, "QB1");
    wizard->startTask(true, stock(100, 40, 0), true);
    click("btnTxt_StepAutoProbe");
    toggle("chkSwitch_autoZProbe");
    click("btnTxt_StepRun");
    ASSERT_EQ(page(), 4);
    EXPECT_EQ(text("lblZProbeInfo"), "On, Fixed Pos");
    EXPECT_FALSE(shown("lblLevelingInfo"));
    EXPECT_FALSE(shown("label_level"));
    EXPECT_FALSE(shown("lblIcon_level"));
    EXPECT_TRUE(text("lblOriginInfo").endsWith(" from 4Axis Origin"))
        << text("lblOriginInfo").toStdString();
}

} // namespace
