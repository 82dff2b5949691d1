// The maintenance reminder: the report readers, and whole maintenance
// sessions over a scripted connection with the reports arriving through the
// input/output thread.
#include "machine/control/MaintenanceReport.h"
#include "tests/machine/control/ControllerTestSupport.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QSignalSpy>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace controller_test;

// Checks the readers without a connection: tables of payloads and the values expected from them,
// with the payload printed when one fails.
TEST(MaintenanceReminderReports, StateWordSerialSecondsAndKey)
{
    // The word runs from "<" to the first "|" or to ">", with spaces trimmed. "<Idle" and "Idle>"
    // lack one bracket and give an empty word, while "Hold:0" keeps its suffix.
    const std::vector<std::pair<QByteArray, QString>> words = {
        {"<Idle|MPos:0,0,0>", "Idle"},
        {"<Idle>", "Idle"},
        {"<>", ""},
        {"< Run |F:1>", "Run"},
        {"Idle>", ""},
        {"<Idle", ""},
        {"<A>", "A"},
        {"<Hold:0|x>", "Hold:0"},
    };
    for (const auto& [payload, word] : words)
        EXPECT_EQ(maintenance::statusWord(payload), word) << payload.constData();

    // The length of 15 is given because a plain string would end at the zero byte. The reader
    // itself has to stop there and drop the space before it.
    EXPECT_EQ(maintenance::serialNumber(QByteArray("sn = AB12 \0junk", 15)), "AB12");
    EXPECT_EQ(maintenance::serialNumber("serial AB"), "");

    // The third field counts: " 77 " is trimmed and a fourth field ignored. A missing, empty,
    // negative or partly numeric field gives no value, which differs from zero seconds.
    const std::vector<std::pair<QByteArray, std::optional<qint64>>> seconds = {
        {"sys-time-data = 1,2,3600", 3600},
        {"sys-time-data = 1,2", std::nullopt},
        {"sys-time-data = 1,2, 77 ,9", 77},
        {"sys-time-data = 1,2,-5", std::nullopt},
        {"sys-time-data = 1,2,12x", std::nullopt},
        {"sys-time-data = 1,2,", std::nullopt},
        {"time = 1,2,3", std::nullopt},
    };
    for (const auto& [payload, value] : seconds)
        EXPECT_EQ(maintenance::runningSeconds(payload), value) << payload.constData();

    // The serial is written as the hexadecimal codes of its characters, A as 41 and B as 42, so a
    // character such as "/" in it could not split the key.
    EXPECT_EQ(maintenance::runningSecondsKey("AB"),
              "maintenance/4142/last_completed_running_seconds");
}

// Feeds the machine's frames straight into a scripted link, so a test decides the order of the
// reports. One controller serves the whole test and may go through several sessions.
class MaintenanceReminder : public ::testing::Test, protected ScriptedController
{
protected:
    MachineController& c() { return *controller; }
    void say(const std::string& text)
    {
        link->feed(machineFrame(PacketProcessor::NormalInfo, text));
    }
    void sayStatus(const std::string& text)
    {
        link->feed(machineFrame(PacketProcessor::StatusReport, text));
    }
    QString settingsPath() { return home.appDataFile("maintenance.ini"); }
    void record(const QString& serial, qint64 seconds)
    {
        // The folder may not exist before the first session. The QSettings object is local, so its
        // destructor has written the value out by the time the controller reads the file.
        QDir().mkpath(home.appData());
        QSettings settings(settingsPath(), QSettings::IniFormat);
        settings.setValue(maintenance::runningSecondsKey(serial), seconds);
    }
    std::optional<qint64> recorded(const QString& serial)
    {
        // Opens the file afresh, so it sees what the controller wrote. An empty optional means no
        // record, as opposed to a recorded 0.
        QSettings settings(settingsPath(), QSettings::IniFormat);
        const QVariant value = settings.value(maintenance::runningSecondsKey(serial));
        return value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    }
    // A whole session: connect, first status, sequence, serial and seconds;
    // true once the sequence has succeeded and the reports have been taken.
    bool session(int modelNumber, qint64 seconds, const std::string& firstWord = "Idle")
    {
        // Local to the call, so a second session on the same controller starts with an empty list
        // of results.
        SequenceRecorder sequence(c());
        if (!openAndAnswerFirstSteps(*this, modelNumber, firstWord))
            return false;
        // A session that began busy turns idle here, so a reminder that stays away is due to the
        // first word and not to a machine still at work.
        if (firstWord != "Idle")
            sayStatus("<Idle|MPos:0,0,0>");
        say("sn = AB");
        say("sys-time-data = 1,2," + std::to_string(seconds));
        if (!pumpUntil("the sequence's result", [&] { return !sequence.results.empty(); }))
            return false;
        // The reports reach the check through the input/output thread.
        if (!pumpUntil("the maintenance check", [&] { return c().maintenanceState() == 2; }))
            return false;
        return sequence.results.front().first;
    }
};

// The limit is 50 * 3600 = 180000 seconds and must be exceeded. With 100 recorded, 180100 is
// exactly at the limit and stays quiet, while 180101 reminds; without a record the count starts
// from 0.
TEST_F(MaintenanceReminder, RemindsOnlyPastFiftyHoursSinceTheRecord)
{
    struct Case
    {
        std::optional<qint64> recorded;
        qint64 seconds;
        int model;
        std::string firstWord;
        bool reminded;
    };
    const std::vector<Case> cases = {
        {std::nullopt, 180001, 3, "Idle", true},  {std::nullopt, 180000, 3, "Idle", false},
        {500000, 400000, 3, "Idle", false}, // the count went backwards
        {100, 180100, 3, "Idle", false},          {100, 180101, 3, "Idle", true},
        {std::nullopt, 999999, 3, "Run", false},  // busy at the start of the session
        {std::nullopt, 999999, 2, "Idle", false}, // LK1 takes no part
    };
    for (const Case& k : cases) {
        // Removes what the previous case or its session left in the file, so that an empty
        // `recorded` really means no record.
        QFile::remove(settingsPath());
        if (k.recorded)
            record("AB", *k.recorded);
        QSignalSpy reminders(&c(), &MachineController::sigMaintenanceReminder);
        ASSERT_TRUE(session(k.model, k.seconds, k.firstWord)) << k.seconds;
        EXPECT_EQ(reminders.count(), k.reminded ? 1 : 0) << k.seconds << " " << k.firstWord;
        EXPECT_EQ(c().maintenanceState(), 2);
        // Ends the session, so that the same controller can be opened again for the next case.
        c().close(true);
    }
}

TEST_F(MaintenanceReminder, AnswersRecordTheTriggeringSecondsForTheirOwnSessionOnly)
{
    QSignalSpy reminders(&c(), &MachineController::sigMaintenanceReminder);
    ASSERT_TRUE(session(3, 200000));
    ASSERT_EQ(reminders.count(), 1);
    // The signal's first argument identifies the session, and an answer has to bring it back.
    const qulonglong id = reminders.at(0).at(0).toULongLong();
    EXPECT_EQ(
        QSettings(settingsPath(), QSettings::IniFormat).value(maintenance::kSchemaKey).toInt(), 1);

    // An answer with another id returns true but records nothing, so the return value alone does
    // not tell whether a record was made.
    EXPECT_TRUE(c().finishMaintenanceReminder(id - 1, true)); // a stale session
    EXPECT_EQ(recorded("AB"), std::nullopt);
    EXPECT_TRUE(c().finishMaintenanceReminder(id, true));
    // The value stored is the 200000 that raised the reminder, from which the next interval is
    // counted.
    EXPECT_EQ(recorded("AB"), 200000);
    EXPECT_TRUE(c().finishMaintenanceReminder(id, true)); // no reminder showing any more
}

TEST_F(MaintenanceReminder, ClosingWhileTheReminderShowsCancelsIt)
{
    QSignalSpy reminders(&c(), &MachineController::sigMaintenanceReminder);
    QSignalSpy cancelled(&c(), &MachineController::sigMaintenanceReminderCancelled);
    ASSERT_TRUE(session(3, 200000));
    ASSERT_EQ(reminders.count(), 1);
    // Closing withdraws the reminder; the late answer below carries the right id, yet leaves no
    // record.
    c().close(true);
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_TRUE(c().finishMaintenanceReminder(reminders.at(0).at(0).toULongLong(), true));
    EXPECT_EQ(recorded("AB"), std::nullopt);
}

TEST_F(MaintenanceReminder, UnusableSettingsFileIsReportedAndRaisesNothing)
{
    ConsoleRecorder console(c());
    QSignalSpy reminders(&c(), &MachineController::sigMaintenanceReminder);
    // A folder where the file should be: it can be neither read nor written.
    ASSERT_TRUE(QDir().mkpath(settingsPath()));
    // The same 200000 seconds raise a reminder in the tests above, so its absence here comes from
    // the settings file. The session itself still has to succeed.
    ASSERT_TRUE(session(3, 200000));
    EXPECT_EQ(reminders.count(), 0);
    EXPECT_TRUE(
        console.has("Could not read or initialize the maintenance settings file.", MdiError));
}

} // namespace
