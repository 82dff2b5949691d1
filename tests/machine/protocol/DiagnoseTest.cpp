// Diagnose reports and the machine's information texts.
#include "machine/protocol/CNCStateManager.h"
#include "tests/machine/support/MachineTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using machine_test::StateFixture;

// Reports in braces go through parseDiagnoseReport and plain text through parseNormalInfo. Both
// write to the same record, which the tests read back from the manager.
class Diagnose : public ::testing::Test, protected StateFixture
{
};

TEST_F(Diagnose, FieldsSetTheRecordAndCommitOnce)
{
    QSignalSpy updates(&manager, &CNCStateManager::sigStatusUpdated);
    QSignalSpy states(&manager, &CNCStateManager::sigStateChanged);
    // Three fields in one text make one update, not three. A diagnose report carries no machine
    // state, so no state change is signalled.
    manager.parseDiagnoseReport("{S:1,8000|E:0,0,1,0,0,0|RSSI:-60}");
    const CNCStatus s = manager.getCurrentStatus();
    EXPECT_TRUE(s.spindle.on);
    EXPECT_DOUBLE_EQ(s.spindle.targetSpeed, 8000);
    EXPECT_TRUE(s.diagE3);
    EXPECT_FALSE(s.diagE1);
    EXPECT_EQ(s.rssi, -60);
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(states.count(), 0);
}

TEST_F(Diagnose, EveryFieldWithEnoughValues)
{
    // Values count by position: the fourth of G is autoExtOut and the first of A is homed. E has
    // eight values here, though six are enough for the field to be taken. The X field has no
    // counterpart in the checks and must not upset the others.
    manager.parseDiagnoseReport(
        "{L:1,40|V:0,3|F:1,-2|G:1,0,1,1,6|T:1|R:1|C:1|E:0,0,0,0,0,1,1,1|P:1,0|A:1,1|I:1|X:5}");
    const CNCStatus s = manager.getCurrentStatus();
    EXPECT_TRUE(s.laser.enabled);
    EXPECT_DOUBLE_EQ(s.laser.power, 40);
    EXPECT_EQ(s.vacuum.diagV2, 3);
    EXPECT_TRUE(s.diagF1);
    EXPECT_EQ(s.diagF2, -2);
    EXPECT_TRUE(s.diagG1);
    EXPECT_TRUE(s.diagG3);
    EXPECT_TRUE(s.autoExtOut);
    EXPECT_EQ(s.diagG5, 6);
    EXPECT_TRUE(s.diagT1 && s.diagR1 && s.diagC1);
    EXPECT_TRUE(s.diagE6 && s.diagE7 && s.diagE8);
    EXPECT_TRUE(s.diagP1);
    EXPECT_FALSE(s.diagP2);
    EXPECT_TRUE(s.homed && s.diagA2 && s.diagI1);
}

TEST_F(Diagnose, ShortFieldsAndBadTextsChangeNothing)
{
    // Each field is one value short, and a short field is dropped whole: E needs six values, G
    // five and L two. The values present are not stored either.
    manager.parseDiagnoseReport("{E:1,1,1,1,1|G:1,1,1,1|L:1}");
    // The brace must be the very first character; a blank before it or no braces at all voids the
    // text.
    manager.parseDiagnoseReport(" {S:1,100}");
    manager.parseDiagnoseReport("S:1,100");
    // One value does not begin with a number and the other does not fit a 32-bit integer, so both
    // fields are skipped.
    manager.parseDiagnoseReport("{I:x1|T:99999999999}");
    const CNCStatus s = manager.getCurrentStatus();
    EXPECT_FALSE(s.diagE1);
    EXPECT_FALSE(s.diagG1);
    EXPECT_FALSE(s.laser.enabled);
    EXPECT_FALSE(s.spindle.on);
    EXPECT_FALSE(s.diagI1);
    EXPECT_FALSE(s.diagT1);

    // Blanks after the closing brace are trimmed; values read like strtol.
    manager.parseDiagnoseReport("{S:1,+7000xyz|RSSI: -5}  \r\n");
    EXPECT_TRUE(manager.getSpindleState().on);
    EXPECT_DOUBLE_EQ(manager.getSpindleState().targetSpeed, 7000);
    EXPECT_EQ(manager.getCurrentStatus().rssi, -5);
}

TEST_F(Diagnose, VisionCalibrationEndsTheInformationText)
{
    QSignalSpy vision(&manager, &CNCStateManager::sigVisionCalibrationFinished);
    QSignalSpy ftype(&manager, &CNCStateManager::sigGetFTypeFinished);
    // The calibration result takes the whole text, trimmed at both ends, so the ftype line inside
    // it is passed along but not read.
    manager.parseNormalInfo("  VCAL FAILED\nftype = lz ");
    ASSERT_EQ(vision.count(), 1);
    EXPECT_FALSE(vision.at(0).at(0).toBool());
    EXPECT_EQ(vision.at(0).at(1).toString(), "VCAL FAILED\nftype = lz");
    EXPECT_EQ(ftype.count(), 0);
    EXPECT_EQ(manager.getFtype(), "");
    // Letter case does not matter, neither in the keyword nor in the result.
    manager.parseNormalInfo("vcal Succeeded");
    ASSERT_EQ(vision.count(), 2);
    EXPECT_TRUE(vision.at(1).at(0).toBool());
}

TEST_F(Diagnose, SpecialToolNotices)
{
    QSignalSpy actions(&manager, &CNCStateManager::sigSpecialToolAction);
    QSignalSpy confirmations(&manager, &CNCStateManager::sigSpecialToolConfirmation);
    // Four texts, two notices: the third has a letter before the T, and the number in the last is
    // too large for an int. The flag is true for clamped and false for released.
    manager.parseNormalInfo("T2 has been successfully released");
    manager.parseNormalInfo("T2 has successfully Clamped");
    manager.parseNormalInfo("AT2 has successfully clamped"); // not at a word start
    manager.parseNormalInfo("T99999999999 has successfully clamped");
    ASSERT_EQ(actions.count(), 2);
    EXPECT_EQ(actions.at(0), (QList<QVariant>{2, false}));
    EXPECT_EQ(actions.at(1), (QList<QVariant>{2, true}));
    ASSERT_EQ(confirmations.count(), 2);
    EXPECT_EQ(confirmations.at(1).at(0).toInt(), 2);
}

TEST_F(Diagnose, ModelLineSetsCodeAndLayout)
{
    QSignalSpy types(&manager, &CNCStateManager::sendMachineType);
    QSignalSpy models(&manager, &CNCStateManager::sigModelInfo);
    QSignalSpy updates(&manager, &CNCStateManager::sigStatusUpdated);
    // The line splits at its commas, and the first part keeps "model = ". Flags 9 is binary 1001,
    // so the bit worth 4 is clear and modelFlagBit2 is false.
    manager.parseNormalInfo("model = QB1,1,9");
    CNCStatus s = manager.getCurrentStatus();
    EXPECT_EQ(s.info.modelCode, 4);
    EXPECT_EQ(s.info.modelFlags, 9);
    EXPECT_FALSE(s.info.modelFlagBit2);
    EXPECT_DOUBLE_EQ(s.config.fourAxisLayout1, 330);
    EXPECT_DOUBLE_EQ(s.config.fourAxisLayout3, 18.5);
    EXPECT_EQ(s.info.modelName, "QB1");
    EXPECT_EQ(s.info.modelLineFirst, "model = QB1");
    EXPECT_EQ(s.info.modelLineSecond, "1");
    ASSERT_EQ(types.count(), 1);
    EXPECT_EQ(types.at(0).at(0).toInt(), 4);
    ASSERT_EQ(models.count(), 1);
    EXPECT_EQ(models.at(0).at(0).toStringList(), (QStringList{"model = QB1", "1", "9"}));
    EXPECT_EQ(updates.count(), 0) << "written in place, carried by the next commit";

    struct Case
    {
        const char* line;
        int code;
        double layout1, layout3;
    };
    // The cases share one manager and run in this order. "model = Lonely" has no comma and changes
    // nothing, so it expects the code and layout left by the case before it; moving either one
    // breaks the test. The "del" line shows that the keyword need not be complete.
    for (const auto& c :
         {Case{"model=LK1 , 2", 1, 300, 56.5}, Case{"model = OV1,3,0", 2, 200, 7.5},
          Case{"model = X,1,1", 0, 330, 18.5}, Case{"del = DV1,6", 6, 300, 56.5},
          Case{"model = Z,42", 7, 300, 56.5}, Case{"model = Lonely", 7, 300, 56.5}}) {
        manager.parseNormalInfo(c.line);
        s = manager.getCurrentStatus();
        EXPECT_EQ(s.info.modelCode, c.code) << c.line;
        EXPECT_DOUBLE_EQ(s.config.fourAxisLayout1, c.layout1) << c.line;
        EXPECT_DOUBLE_EQ(s.config.fourAxisLayout3, c.layout3) << c.line;
    }
    EXPECT_TRUE(manager.getMachineInfo().modelFlagBit2 == false);
    // Flags 4 is binary 100, the first value in this test with that bit set.
    manager.parseNormalInfo("model = X,1,4");
    EXPECT_TRUE(manager.getMachineInfo().modelFlagBit2);
}

TEST_F(Diagnose, InformationLines)
{
    QSignalSpy ftype(&manager, &CNCStateManager::sigGetFTypeFinished);
    QSignalSpy pairing(&manager, &CNCStateManager::sigWpPairingSuccess);
    manager.parseNormalInfo("ftype = lz");
    EXPECT_EQ(manager.getFtype(), "lz");
    EXPECT_EQ(ftype.count(), 1);

    manager.parseNormalInfo("version = 1.0");
    EXPECT_EQ(manager.getMachineInfo().firmwareVersion, "1.0");
    // A version without a point is not accepted, and the earlier one stays.
    manager.parseNormalInfo("version = 1");
    EXPECT_EQ(manager.getMachineInfo().firmwareVersion, "1.0");
    manager.parseNormalInfo("version = 1.2.10");
    EXPECT_EQ(manager.getMachineInfo().firmwareVersion, "1.2.10");

    manager.parseNormalInfo("sn = TV-0042 ");
    EXPECT_EQ(manager.getMachingSN(), "TV-0042");
    // The value ends at the next equals sign. The empty part between the two commas is kept, so
    // later parts hold their positions.
    manager.parseNormalInfo("sys-time-data = 2024,5,,7= tail");
    EXPECT_EQ(manager.getSystime(), (QStringList{"2024", "5", "", "7"}));

    manager.parseNormalInfo("WP PAIR SUCCESS");
    EXPECT_EQ(pairing.count(), 1);
    // The counts below are still those from earlier in the test, so unknown text has signalled
    // nothing.
    manager.parseNormalInfo("nothing of interest");
    EXPECT_EQ(ftype.count(), 1);
    EXPECT_EQ(pairing.count(), 1);

    // A new connection's record starts without the last machine's type.
    manager.reset();
    EXPECT_EQ(manager.getFtype(), "");
}

} // namespace
