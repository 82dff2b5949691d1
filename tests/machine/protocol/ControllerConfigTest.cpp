// The controller configuration file in the machine state.
#include "machine/protocol/CNCStateManager.h"
#include "tests/machine/support/MachineTestSupport.h"
#include "tests/support/TestData.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using machine_test::CommaLocale;
using machine_test::StateFixture;

// Gives the full path of a file in the machine folder of the test data.
QString fixture(const char* name)
{
    return QString::fromStdString(brenwick::test::dataPath(std::string("machine/") + name));
}

// The tests feed the manager either a file through loadConfigFile or text through parseContent,
// then read back the typed fields and the raw entries.
class ControllerConfig : public ::testing::Test, protected StateFixture
{
};

TEST_F(ControllerConfig, CommentedSingleLine)
{
    QSignalSpy loaded(&manager, &CNCStateManager::sigConfigLoaded);
    QSignalSpy updates(&manager, &CNCStateManager::sigStatusUpdated);
    ASSERT_TRUE(manager.loadConfigFile(fixture("config-worksize.txt")));
    const MachineConfig c = manager.getMachineConfig();
    EXPECT_DOUBLE_EQ(c.worksizeX, 400);
    EXPECT_DOUBLE_EQ(c.worksizeY, 240);
    // The file's comments must leave no entries behind, and worksizeY keeps its built-in 240
    // because the file does not set it.
    EXPECT_EQ(c.entries.size(), 1);
    EXPECT_EQ(c.entries.value("coordinate.worksize_x"), "400");
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(updates.count(), 0) << "a load is not a commit";
}

TEST_F(ControllerConfig, FullFileUnderCommaLocale)
{
    // Stays in force to the end of the test. Numbers in the file use a point, and a locale-bound
    // reader would stop there and make -361 of -361.25.
    CommaLocale comma;
    ASSERT_TRUE(manager.loadConfigFile(fixture("config-full.txt")));
    const MachineConfig c = manager.getMachineConfig();
    EXPECT_DOUBLE_EQ(c.anchor1X, -361.25);
    EXPECT_DOUBLE_EQ(c.anchor1Y, -234.568) << "not a number: built-in value";
    EXPECT_DOUBLE_EQ(c.anchorWidth, 16.5) << "a repeated key keeps its last value";
    EXPECT_DOUBLE_EQ(c.worksizeX, 360);
    EXPECT_DOUBLE_EQ(c.clearanceX, -10);
    EXPECT_DOUBLE_EQ(c.toolrackZ, -42.5);
    EXPECT_DOUBLE_EQ(c.laserModuleOffsetZ, 1.25);
    EXPECT_DOUBLE_EQ(c.probeHeight, 2.5);
    ASSERT_TRUE(c.spindleMaxTemp.has_value());
    EXPECT_DOUBLE_EQ(*c.spindleMaxTemp, 60);
    EXPECT_TRUE(c.stopOnCoverOpen);
    EXPECT_EQ(manager.getValue("wifi.machine_name", "none"), "Shop Mill 2");
    // A key of its own, apart from coordinate.worksize_x, which holds 360.
    EXPECT_EQ(manager.getValue("worksize", "none"), "12");
    EXPECT_EQ(manager.getValue("loneword", "none"), "none");
    EXPECT_EQ(manager.getValue("camera.label", "none"), "") << "an empty value is not the default";
    EXPECT_EQ(manager.getValue("Coordinate.worksize_x", "none"), "none")
        << "keys are case-sensitive";
    EXPECT_TRUE(manager.getBool("atc.vision.enable", false));
    EXPECT_FALSE(manager.getBool("laser.enable", true));
    EXPECT_TRUE(manager.getBool("absent.key", true));
    EXPECT_DOUBLE_EQ(manager.getFloat("coordinate.worksize_x", 0), 360);
    // The stored text is "Shop Mill 2", which is no number, so the caller's default comes back.
    EXPECT_DOUBLE_EQ(manager.getFloat("wifi.machine_name", 7), 7);
}

TEST_F(ControllerConfig, LaterLoadResetsSomeFieldsAndKeepsOthers)
{
    ASSERT_TRUE(manager.loadConfigFile(fixture("config-full.txt")));
    // The order matters: the full file sets the values, and the second load shows which survive.
    // clearanceX goes from -10 back to its built-in -75, while toolrackZ keeps -42.5 although its
    // built-in value is 0. The raw entries are replaced as a whole.
    ASSERT_TRUE(manager.loadConfigFile(fixture("config-minimal.txt")));
    const MachineConfig c = manager.getMachineConfig();
    EXPECT_DOUBLE_EQ(c.clearanceX, -75) << "reset by each load";
    EXPECT_DOUBLE_EQ(c.worksizeX, 340);
    EXPECT_DOUBLE_EQ(c.toolrackZ, -42.5) << "kept from the earlier load";
    EXPECT_DOUBLE_EQ(c.laserModuleOffsetZ, 1.25);
    EXPECT_DOUBLE_EQ(c.probeHeight, 2.5);
    EXPECT_FALSE(c.spindleMaxTemp.has_value()) << "abc turns the overheat check off";
    EXPECT_FALSE(c.stopOnCoverOpen) << "'on' is not a true value";
    EXPECT_EQ(manager.getValue("wifi.machine_name", "none"), "none");
}

TEST_F(ControllerConfig, LineForms)
{
    // A line splits at its first separator, so "key=a = b" gives the value "a = b" without the
    // carriage return. With no equals sign the first run of blanks separates, and blanks inside
    // the value stay. A line lacking a key or a value is dropped, which leaves four entries.
    manager.parseContent("  # a comment\n\nworksize 12\nloneword\n = nokey\nkey=a = b\r\n"
                         "spaced   value with  blanks  \nstop_on_cover_open YES\n");
    const MachineConfig c = manager.getMachineConfig();
    EXPECT_EQ(c.entries.value("worksize"), "12");
    EXPECT_EQ(c.entries.value("key"), "a = b");
    EXPECT_EQ(c.entries.value("spaced"), "value with  blanks");
    EXPECT_FALSE(c.entries.contains("loneword"));
    EXPECT_FALSE(c.entries.contains(""));
    EXPECT_EQ(c.entries.size(), 4);
    EXPECT_TRUE(c.stopOnCoverOpen);
    manager.parseContent("stop_on_cover_open = true");
    EXPECT_TRUE(manager.getMachineConfig().stopOnCoverOpen);
    manager.parseContent("");
    EXPECT_FALSE(manager.getMachineConfig().stopOnCoverOpen) << "absent means false";
}

TEST_F(ControllerConfig, MissingFileChangesNothing)
{
    // 500 differs from the built-in 340, so a failed load that reset the record would show.
    manager.parseContent("coordinate.worksize_x = 500");
    QSignalSpy loaded(&manager, &CNCStateManager::sigConfigLoaded);
    EXPECT_FALSE(manager.loadConfigFile(fixture("no-such-config.txt")));
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_DOUBLE_EQ(manager.getMachineConfig().worksizeX, 500);
}

TEST_F(ControllerConfig, ConfigurationSurvivesReports)
{
    manager.parseContent("coordinate.worksize_x = 500");
    manager.parseStatusReport("<Idle|MPos:1,2,3>");
    manager.parseDiagnoseReport("{S:1,2}");
    // This model line does write to the configuration, setting the four-axis layout from 330 to
    // 200, but it must leave the loaded work size alone.
    manager.parseNormalInfo("model = OV1,3");
    const MachineConfig c = manager.getMachineConfig();
    EXPECT_DOUBLE_EQ(c.worksizeX, 500);
    EXPECT_DOUBLE_EQ(c.fourAxisLayout1, 200);
}

TEST_F(ControllerConfig, LoadDuringStatusParsingIsNeverLost)
{
    // Reports are parsed on the input/output thread from a copy of the
    // record while the configuration is loaded on the user-interface thread.
    std::atomic<bool> loading{true};
    // Holds back the loads until the first report is parsed; otherwise they could all finish
    // before the other thread begins.
    std::atomic<bool> started{false};
    std::thread io([&] {
        // Runs at least 200 reports and goes on while loading lasts, with an upper limit so that
        // the thread ends in any case.
        for (int i = 0; i < 100000 && (i < 200 || loading.load()); ++i) {
            manager.parseStatusReport("<Run|MPos:1,2,3|WPos:0,0,0|S:100,100,100,0,20>");
            started = true;
        }
    });
    while (!started.load())
        std::this_thread::yield();
    // Each load writes a higher number, so a report that put back its older copy of the
    // configuration after the last load would leave less than 3000.
    for (int i = 1; i <= 3000; ++i)
        manager.parseContent(QStringLiteral("coordinate.worksize_x = %1").arg(i));
    // Must come before the join, or the thread would run on to its upper limit.
    loading = false;
    io.join();
    EXPECT_DOUBLE_EQ(manager.getMachineConfig().worksizeX, 3000);
    EXPECT_EQ(manager.getCurrentState(), CNCState::Run);
}

} // namespace
