// The safety limits: the limits file with its defaults and failures, the
// move, jog, feed, spindle and tool questions, and the stop and override
// flags.
#include "machine/control/SafetyManager.h"
#include "tests/machine/control/ManagerTestSupport.h"
#include "tests/support/NonFiniteValues.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using manager_test::Recorder;
using manager_test::TempHome;

// The work origin at machine zero: work and machine coordinates agree.
const AxisPosition kWorkAtMachineZero{};

// Returns void because ASSERT_TRUE leaves its function with a plain return. A failed open
// therefore ends this helper, not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    // QFile::open creates a missing file but not its missing parent directories.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The local QFile closes on return, which flushes the bytes, so a manager built right after
    // the call finds the whole file.
    file.write(bytes);
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each Qt step passes an empty value on, so a missing file, invalid JSON or an absent
// "safety_limits" all end as an empty object. Numbers read from it are then 0, which the non-zero
// expectations catch.
QJsonObject readLimits(const QString& path)
{
    return QJsonDocument::fromJson(readFile(path))
        .object()
        .value(QStringLiteral("safety_limits"))
        .toObject();
}

// Sorted, so that comparisons do not depend on the container's iteration order. Upper-case names
// come before lower-case ones.
std::vector<std::string> axisNames(const SafetyManager& manager)
{
    std::vector<std::string> names;
    for (auto it = manager.axisLimits().begin(); it != manager.axisLimits().end(); ++it)
        names.push_back(it.key().toStdString());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SafetyLimits, WithoutFileTheDefaultsHoldAndDestructionWritesThem)
{
    // Declared before the manager and so destroyed after it: the home still stands when the
    // manager's destructor writes its file.
    TempHome home;
    const QString path = SafetyManager::defaultConfigPath();
    {
        SafetyManager manager;
        Recorder recorder;
        recorder.attach(manager, false);
        EXPECT_EQ(axisNames(manager), (std::vector<std::string>{"A", "X", "Y", "Z"}));
        EXPECT_EQ(manager.getAxisMin(QStringLiteral("A")), -3600000.0);
        EXPECT_EQ(manager.toolNumberLimit(), 20);
        // A missing file counts as a successful load. The constructor has already loaded once,
        // before the recorder was attached, so this second load is the one whose warning is
        // recorded.
        EXPECT_TRUE(manager.loadSafetyLimits());
        EXPECT_TRUE(recorder.logged(LogLevel::Warn, "Safety config file not found: " +
                                                        path.toStdString() + ", using defaults"));
        // Neither construction nor loading creates the file; it appears only once the inner scope
        // destroys the manager.
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    const QJsonObject limits = readLimits(path);
    const QJsonObject axes = limits.value(QStringLiteral("axes")).toObject();
    EXPECT_EQ(axes.keys(), (QStringList{"A", "X", "Y", "Z"}));
    EXPECT_EQ(axes.value(QStringLiteral("A")).toObject().value(QStringLiteral("max")).toDouble(),
              3600000.0);
    EXPECT_EQ(limits.value(QStringLiteral("max_feedrate")).toDouble(), 100000.0);
    EXPECT_EQ(limits.value(QStringLiteral("max_spindle_rpm")).toDouble(), 24000.0);
    EXPECT_EQ(limits.value(QStringLiteral("max_tool_number")).toInt(), 20);
    EXPECT_EQ(limits.value(QStringLiteral("safe_z_height")).toDouble(), 10.0);
}

TEST(SafetyLimits, FixtureFilesLoadAsWrittenOrFallBackToDefaults)
{
    // Each row gives a file's text and what a manager must hold after reading it. Values absent
    // from an accepted file keep their defaults: "only X" sets no feed rate and still gets 100000.
    const struct
    {
        const char* name;
        const char* json;
        // True when the document as a whole is accepted, even if single values are skipped for
        // their type: the string "500" and the fraction 12.5 leave the feed rate at 100000 and the
        // tool limit at 20.
        bool loads;
        // An accepted file replaces the default axes altogether, so one without a usable axis
        // leaves none, as with "Z":3, which is not an object. A rejected file leaves the four
        // defaults.
        std::vector<std::string> axes;
        double feed;
        int tool;
        // Error lines of the explicit load alone. A missing "safety_limits" logs two, the detail
        // and then the exception, while an empty object is reported as a parse failure.
        std::vector<std::string> errors; // in order
    } cases[] = {
        {"only X",
         R"({"safety_limits":{"axes":{"X":{"min":-5,"max":300}},"safe_z_height":3}})",
         true,
         {"X"},
         100000.0,
         20,
         {}},
        {"lower-case key",
         R"({"safety_limits":{"axes":{"x":{"min":1,"max":2}}}})",
         true,
         {"x"},
         100000.0,
         20,
         {}},
        {"whole numbers and strings",
         R"({"safety_limits":{"max_tool_number":12.5,"max_feedrate":"500"}})",
         true,
         {},
         100000.0,
         20,
         {}},
        {"typed values",
         R"({"safety_limits":{"max_tool_number":12,"max_feedrate":500,"axes":{"Z":3}}})",
         true,
         {},
         500.0,
         12,
         {}},
        {"no safety_limits",
         R"({"limits":{}})",
         false,
         {"A", "X", "Y", "Z"},
         100000.0,
         20,
         {"JSON missing 'safety_limits' object",
          "Exception in loadSafetyLimits: Invalid JSON structure"}},
        {"empty object",
         "{}",
         false,
         {"A", "X", "Y", "Z"},
         100000.0,
         20,
         {"Exception in loadSafetyLimits: Failed to parse JSON file"}},
        {"not an object",
         "[1, 2]",
         false,
         {"A", "X", "Y", "Z"},
         100000.0,
         20,
         {"Exception in loadSafetyLimits: JSON document is not an object"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        // The file must be in place first, because the constructor reads it.
        writeFile(SafetyManager::defaultConfigPath(), c.json);
        SafetyManager manager;
        EXPECT_EQ(axisNames(manager), c.axes);
        EXPECT_EQ(manager.feedrateLimit(), c.feed);
        EXPECT_EQ(manager.toolNumberLimit(), c.tool);

        Recorder recorder;
        recorder.attach(manager, false);
        EXPECT_EQ(manager.loadSafetyLimits(), c.loads);
        std::vector<std::string> errors;
        for (const auto& line : recorder.logs)
            if (line.first == LogLevel::Error)
                errors.push_back(line.second);
        EXPECT_EQ(errors, c.errors);
    }
}

// Names from the file are stored as written, but a lookup converts its argument to upper case.
// With both "x" and "X" in the file, asking for either finds the range of "X", -5 to 300.
TEST(SafetyLimits, AxisNamesKeepTheirCaseAndLookupsUpperCase)
{
    TempHome home;
    const QString path = SafetyManager::defaultConfigPath();
    writeFile(path,
              R"({"safety_limits":{"axes":{"x":{"min":1,"max":2},"X":{"min":-5,"max":300}}}})");
    SafetyManager manager;
    EXPECT_EQ(manager.getAxisMin(QStringLiteral("x")), -5.0); // looks up "X"
    EXPECT_EQ(manager.getAxisMax(QStringLiteral("X")), 300.0);
    // Y is not in the file, yet the lookup answers with a default bound instead of failing.
    EXPECT_EQ(manager.getAxisMin(QStringLiteral("Y")), -10000.0);
    EXPECT_TRUE(manager.saveSafetyLimits());
    const QJsonObject axes = readLimits(path).value(QStringLiteral("axes")).toObject();
    // Saving keeps both spellings as separate keys, so the entry that lookups pass over is not
    // lost.
    EXPECT_EQ(axes.keys(), (QStringList{"X", "x"}));
}

// A user's damaged file must not be overwritten with defaults. One content is invalid JSON, the
// other valid JSON without "safety_limits"; both take the failure path.
TEST(SafetyLimits, AFileThatFailsToLoadStaysByteIdenticalAfterDestruction)
{
    const QByteArray broken = "{ \"safety_limits\": { \"max_feedrate\": 800, }\n";
    for (const QByteArray& content : {broken, QByteArray(R"({"limits":{"max_feedrate":800}})")}) {
        TempHome home;
        const QString path = SafetyManager::defaultConfigPath();
        writeFile(path, content);
        {
            SafetyManager manager;
            EXPECT_EQ(manager.feedrateLimit(), 100000.0);
            // Cleanup and the destructor after it are both occasions to save, and neither may
            // write after a failed load.
            manager.cleanup();
        }
        EXPECT_EQ(readFile(path), content);
    }
}

TEST(SafetyLimits, ChangesAreSavedAtCleanupAndReadBack)
{
    TempHome home;
    const QString path = SafetyManager::defaultConfigPath();
    writeFile(path, R"({"safety_limits":{"axes":{"X":{"min":0,"max":340}}}})");
    const QByteArray before = readFile(path);
    {
        // Unlike a missing file, which destruction creates, a loaded file is written again only
        // after a change. The compact text would show a rewrite.
        SafetyManager untouched; // loads fine, changes nothing: the file is left alone
    }
    EXPECT_EQ(readFile(path), before);
    {
        SafetyManager manager;
        int changes = 0;
        QObject::connect(&manager, &SafetyManager::safetyLimitsChanged, [&] { ++changes; });
        // The setter stores the name in upper case, unlike the loader: "y" comes back as "Y"
        // below.
        manager.setAxisLimit(QStringLiteral("y"), -1.5, 240.25);
        manager.setSafeZHeight(12.5);
        manager.setToolNumberLimit(8);
        EXPECT_EQ(changes, 3);
    }
    // Held while the file is read back, so that 240.25 and 12.5 must keep their fractions whatever
    // the locale's decimal mark.
    machine_test::CommaLocale comma;
    SafetyManager reread;
    EXPECT_EQ(axisNames(reread), (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ(reread.getAxisMax(QStringLiteral("y")), 240.25);
    EXPECT_EQ(reread.safeZHeight(), 12.5);
    EXPECT_EQ(reread.toolNumberLimit(), 8);
}

TEST(SafetyLimits, ValidateMoveAppliesStopRangesAndTheSafeHeight)
{
    TempHome home;
    SafetyManager manager;
    // Narrows X so that 341 and -1 each lie just 1 past a bound. The other axes and the safe
    // height of 10 keep their defaults.
    manager.setAxisLimit(QStringLiteral("X"), 0, 340);
    std::vector<std::string> exceeded;
    QObject::connect(&manager, &SafetyManager::safetyLimitExceeded,
                     [&](const QString& axis, double value, double limit) {
                         exceeded.push_back(axis.toStdString() + " " +
                                            std::to_string(static_cast<int>(value)) + " " +
                                            std::to_string(static_cast<int>(limit)));
                     });
    Recorder recorder;
    recorder.attach(manager, false);
    const struct
    {
        // NaN marks an axis the move does not name. Z 5 alone passes, as does XY without Z, but X
        // or Y together with a Z under 10 is refused: 9.99 fails and 10 passes. Range ends are
        // inclusive, so X 340 passes, and infinity is refused.
        double x, y, z, a;
        bool allowed;
    } cases[] = {
        {1, 2, 5, kNaN, false},
        {kNaN, kNaN, 5, kNaN, true},
        {1, 2, kNaN, kNaN, true},
        {1, 2, 10, kNaN, true},
        {kNaN, 2, 9.99, kNaN, false},
        {341, 2, 20, kNaN, false},
        {-1, kNaN, kNaN, kNaN, false},
        {340, kNaN, kNaN, kNaN, true},
        {kNaN, 20000, 20, kNaN, false},
        {kInf, 0, 20, kNaN, false},
        {kNaN, kNaN, kNaN, 4000000, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager.validateMove(c.x, c.y, c.z, c.a, kWorkAtMachineZero), c.allowed)
            << c.x << " " << c.y << " " << c.z;
    EXPECT_TRUE(recorder.logged(LogLevel::Warn,
                                "XY move below safe Z height: z=5.000000, safe_z=10.000000"));
    // The first row was refused for its height, yet the first signal is for X 341: the safe-height
    // rule logs a warning and does not emit this signal.
    EXPECT_EQ(exceeded.front(), "X 341 340");
    // The limit sent is the bound that was crossed, here the lower one.
    EXPECT_EQ(exceeded[1], "X -1 0");
}

TEST(SafetyLimits, FeedSpindleToolAndJogQuestions)
{
    TempHome home;
    SafetyManager manager;
    Recorder recorder;
    recorder.attach(manager, false);
    EXPECT_FALSE(manager.validateFeedrate(0));
    EXPECT_TRUE(recorder.logged(LogLevel::Error, "Feedrate must be positive: 0.000000"));
    EXPECT_TRUE(manager.validateFeedrate(100000));
    // The limit itself is allowed; only a value above it is refused.
    EXPECT_FALSE(manager.validateFeedrate(100000.5));
    EXPECT_TRUE(
        recorder.logged(LogLevel::Warn, "Feedrate 100000.500000 exceeds limit 100000.000000"));
    // Every ordered comparison with NaN is false, so a plain "above the limit" test would not
    // catch it.
    EXPECT_FALSE(manager.validateFeedrate(kNaN));
    EXPECT_FALSE(manager.validateFeedrate(kInf));

    // Tool 0 is valid, and so is the limit itself.
    EXPECT_TRUE(manager.validateToolChange(0));
    EXPECT_TRUE(manager.validateToolChange(20));
    EXPECT_FALSE(manager.validateToolChange(21));
    EXPECT_FALSE(manager.validateToolChange(-1));
    EXPECT_TRUE(recorder.logged(LogLevel::Warn, "Tool number 21 exceeds limit 20"));

    // Zero speed is accepted, whereas a zero feed rate is an error.
    EXPECT_TRUE(manager.validateSpindleRpm(0));
    EXPECT_FALSE(manager.validateSpindleRpm(24001));
    EXPECT_FALSE(manager.validateSpindleRpm(-1));

    // Both overloads, string and character, accept lower-case axis names, and the distance may be
    // negative.
    EXPECT_TRUE(manager.validateJog(QStringLiteral("x"), 5));
    EXPECT_TRUE(manager.validateJog('a', -5));
    EXPECT_FALSE(manager.validateJog(QStringLiteral("B"), 1));
    EXPECT_TRUE(recorder.logged(LogLevel::Error, "Invalid axis identifier: B"));
    EXPECT_FALSE(manager.validateJog(QStringLiteral("X"), kInf));
    EXPECT_TRUE(recorder.logged(LogLevel::Error, "Invalid jog distance: inf"));
    EXPECT_FALSE(manager.validateJog('Z', kNaN));
}

TEST(SafetyLimits, EmergencyStopAndOverrideRules)
{
    TempHome home;
    SafetyManager manager;
    int triggered = 0;
    int cleared = 0;
    QObject::connect(&manager, &SafetyManager::emergencyStopTriggered, [&] { ++triggered; });
    QObject::connect(&manager, &SafetyManager::emergencyStopCleared, [&] { ++cleared; });
    // Clearing without an active stop emits nothing.
    manager.clearEmergencyStop();
    EXPECT_EQ(cleared, 0);
    manager.emergencyStop();
    // Repeating an active stop does not signal again, so listeners react once per stop.
    manager.emergencyStop();
    EXPECT_EQ(triggered, 1);
    EXPECT_FALSE(manager.isSafeToMove());
    EXPECT_FALSE(manager.isSafeToSpindleStart());
    EXPECT_FALSE(manager.validateMove(1, 2, 20, kNaN, kWorkAtMachineZero));

    // The override lifts the stop for moves and spindle start, but not for tool changes, and it
    // leaves the other move rules in force.
    manager.setSafetyOverride(true);
    EXPECT_TRUE(manager.isSafeToMove());
    EXPECT_TRUE(manager.isSafeToSpindleStart());
    EXPECT_FALSE(manager.isSafeToToolChange());
    EXPECT_TRUE(manager.validateMove(1, 2, 20, kNaN, kWorkAtMachineZero));
    EXPECT_FALSE(manager.validateMove(1, 2, 5, kNaN, kWorkAtMachineZero)); // on to the Z rule

    manager.clearEmergencyStop();
    EXPECT_EQ(cleared, 1);
    // The override is still on here, so it was the stop alone that barred the tool change.
    EXPECT_TRUE(manager.isSafeToToolChange());
    manager.emergencyStop();
    // Code that follows the stop through its signals is not told of this reset: the count of
    // cleared signals stays at 1.
    manager.resetToDefaults(); // clears both flags without a signal
    EXPECT_FALSE(manager.isEmergencyStopActive());
    EXPECT_FALSE(manager.isSafetyOverrideActive());
    EXPECT_EQ(cleared, 1);
}

TEST(SafetyLimits, SaveToAnUnwritablePlaceFailsAndKeepsThePath)
{
    TempHome home;
    SafetyManager manager;
    Recorder recorder;
    recorder.attach(manager, false);
    // A regular file where a directory is needed makes creating the path fail whatever the user's
    // permissions.
    const QString blocker = home.path() + QStringLiteral("/file");
    writeFile(blocker, "x");
    EXPECT_FALSE(manager.saveSafetyLimits(blocker + QStringLiteral("/limits.json")));
    EXPECT_TRUE(recorder.logged(
        LogLevel::Error, "Exception in saveSafetyLimits: Failed to create config directory"));
    // A path given to a failed save is not adopted, so later saves still go to the default file.
    EXPECT_EQ(manager.configPath(), SafetyManager::defaultConfigPath());
}

} // namespace
