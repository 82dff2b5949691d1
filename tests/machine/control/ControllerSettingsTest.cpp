// The controller settings store: defaults without a file, typed reads,
// change notices and rebinding.
#include "machine/control/ConfigManager.h"
#include "tests/machine/control/ManagerTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <string>
#include <vector>

namespace {

using manager_test::TempHome;

// Drives the process-wide ConfigManager through its string keys, with each test creating a
// TempHome before it first asks for the instance. Getters take their fallback at the call, and
// setValue feeds the typed reads, the configChanged signal, the listener of that key and the ini
// file. The restart test drops the instance between writing and reading, so its values have to
// come from the file, and the rebinding test moves the store to a second file.
TEST(ControllerSettings, WithoutFileEveryKeyReadsItsDefaultAndTheFolderExists)
{
    TempHome home;
    ConfigManager& config = ConfigManager::instance();
    // Asking for the instance prepares the folder but must not create the ini file itself.
    EXPECT_FALSE(QFileInfo::exists(config.filePath()));
    EXPECT_TRUE(QDir(QFileInfo(config.filePath()).absolutePath()).exists());
    EXPECT_TRUE(config.filePath().endsWith(QStringLiteral("/cnc_controller.ini")));

    // Each row's value is both the fallback handed to getInt and the expected result, so a row
    // fails when the store holds something else under that key or alters the fallback.
    const struct
    {
        const char* key;
        int value;
    } ints[] = {{"hardware/vacuum/min_power", 20},      {"hardware/vacuum/max_power", 100},
                {"hardware/spindle_fan/min_power", 20}, {"hardware/spindle_fan/max_power", 100},
                {"hardware/extout/min_power", 5},       {"hardware/extout/max_power", 100},
                {"hardware/spindle/max_rpm", 24000},    {"leveling/grid/x_points", 3},
                {"leveling/grid/y_points", 3},          {"leveling/grid/min_points", 2},
                {"leveling/grid/max_points", 10},       {"probe/timeout_interval", 500},
                {"leveling/timeout_interval", 1000}};
    for (const auto& row : ints)
        EXPECT_EQ(config.getInt(QString::fromLatin1(row.key), row.value), row.value) << row.key;
    // The comparison below is exact, without a tolerance, because the fallback must come back
    // untouched.
    const struct
    {
        const char* key;
        double value;
    } reals[] = {{"motion/limits/min_x", -10000.0},
                 {"motion/limits/max_x", 10000.0},
                 {"motion/limits/min_y", -10000.0},
                 {"motion/limits/max_y", 10000.0},
                 {"motion/limits/min_z", -10000.0},
                 {"motion/limits/max_z", 10000.0},
                 {"motion/limits/min_a", -3600000.0},
                 {"motion/limits/max_a", 3600000.0},
                 {"motion/limits/max_feedrate", 100000.0},
                 {"motion/default_feedrate", 1000.0},
                 {"leveling/grid/height", 5.0},
                 {"leveling/grid/max_height", 50.0}};
    for (const auto& row : reals)
        EXPECT_EQ(config.getDouble(QString::fromLatin1(row.key), row.value), row.value) << row.key;
    EXPECT_TRUE(config.getBool(QStringLiteral("motion/soft_limits_enabled"), true));
}

TEST(ControllerSettings, StoredTextThatDoesNotConvertReadsAsZeroNotAsDefault)
{
    TempHome home;
    ConfigManager& config = ConfigManager::instance();
    // From here the key exists, so the fallback of 20 no longer applies: a fallback stands in for
    // a missing key, not for an unreadable value.
    config.setValue(QStringLiteral("hardware/vacuum/min_power"), QStringLiteral("abc"));
    config.setValue(QStringLiteral("motion/default_feedrate"), QStringLiteral("abc"));
    config.setValue(QStringLiteral("motion/soft_limits_enabled"), QStringLiteral("abc"));
    EXPECT_EQ(config.getInt(QStringLiteral("hardware/vacuum/min_power"), 20), 0);
    EXPECT_EQ(config.getDouble(QStringLiteral("motion/default_feedrate"), 1000.0), 0.0);
    // QVariant::toBool turns the text "abc" into true, as it takes only empty text, "0" and
    // "false" for false. A getBool that merely forwarded to it would fail here.
    EXPECT_FALSE(config.getBool(QStringLiteral("motion/soft_limits_enabled"), true));
}

TEST(ControllerSettings, ValuesWrittenToTheFileReadBackTypedAfterARestart)
{
    TempHome home;
    ConfigManager::instance().setValue(QStringLiteral("motion/limits/max_x"), 250.5);
    ConfigManager::instance().setValue(QStringLiteral("motion/soft_limits_enabled"), false);
    ConfigManager::instance().setValue(QStringLiteral("leveling/grid/x_points"), 7);
    // The next instance() call builds a new store. No reference to the old one is held across this
    // line.
    ConfigManager::resetInstanceForTests();
    {
        machine_test::CommaLocale comma; // the file's numbers never follow the locale
        ConfigManager& config = ConfigManager::instance();
        // The fallbacks here differ from what was stored (0 against 250.5, true against false, 3
        // against 7), so a lost value cannot pass for a read one.
        EXPECT_EQ(config.getDouble(QStringLiteral("motion/limits/max_x"), 0), 250.5);
        EXPECT_FALSE(config.getBool(QStringLiteral("motion/soft_limits_enabled"), true));
        EXPECT_EQ(config.getInt(QStringLiteral("leveling/grid/x_points"), 3), 7);
    }
}

TEST(ControllerSettings, ListenerRunsOnceAfterTheSignalAndASecondOneReplacesIt)
{
    TempHome home;
    ConfigManager& config = ConfigManager::instance();
    // Signal and listener append to one list, which therefore shows their relative order as well
    // as how often each ran.
    std::vector<std::string> order;
    QObject::connect(
        &config, &ConfigManager::configChanged, [&](const QString& key, const QVariant& value) {
            order.push_back("signal " + key.toStdString() + "=" + value.toString().toStdString());
        });
    config.addListener(QStringLiteral("leveling/grid/height"), [&](const QVariant& value) {
        order.push_back("first " + value.toString().toStdString());
    });
    config.setValue(QStringLiteral("leveling/grid/height"), 7.5);
    // Comparing the whole list also catches a second call of the listener, not just a wrong order.
    EXPECT_EQ(order, (std::vector<std::string>{"signal leveling/grid/height=7.5", "first 7.5"}));

    order.clear();
    // Same key as before, so this registration takes the first one's place; a "first 8" entry in
    // the next comparison would mean that both are still held.
    config.addListener(QStringLiteral("leveling/grid/height"), [&](const QVariant& value) {
        order.push_back("second " + value.toString().toStdString());
    });
    config.setValue(QStringLiteral("leveling/grid/height"), 8);
    EXPECT_EQ(order, (std::vector<std::string>{"signal leveling/grid/height=8", "second 8"}));
    // setValue wrote the file at once.
    EXPECT_EQ(QSettings(config.filePath(), QSettings::IniFormat)
                  .value(QStringLiteral("leveling/grid/height"))
                  .toInt(),
              8);
}

TEST(ControllerSettings, LoadFromFileRebindsOnlyToAnExistingFile)
{
    TempHome home;
    ConfigManager& config = ConfigManager::instance();
    // A copy of the path, to show that a refused load leaves the binding alone.
    const QString original = config.filePath();
    EXPECT_FALSE(config.loadFromFile(home.path() + QStringLiteral("/missing.ini")));
    EXPECT_EQ(config.filePath(), original);

    const QString other = home.path() + QStringLiteral("/other.ini");
    {
        // The inner scope matters: QSettings writes its pending changes when destroyed, so the
        // file is on disk before loadFromFile checks for it.
        QSettings file(other, QSettings::IniFormat);
        file.setValue(QStringLiteral("hardware/spindle/max_rpm"), 12000);
    }
    EXPECT_TRUE(config.loadFromFile(other));
    EXPECT_EQ(config.filePath(), other);
    // 12000 rather than the fallback 24000 shows that reads now come from the new file.
    EXPECT_EQ(config.getInt(QStringLiteral("hardware/spindle/max_rpm"), 24000), 12000);
    EXPECT_TRUE(config.saveToFile(other));
}

TEST(ControllerSettings, GroupsPrefixTheKeysThatFollow)
{
    TempHome home;
    ConfigManager& config = ConfigManager::instance();
    config.beginGroup(QStringLiteral("motion"));
    config.setValue(QStringLiteral("default_feedrate"), 1500);
    // The group has to be closed before the full key is read: a prefix still in force would make
    // it "motion/motion/default_feedrate", and the fallback 1000.0 would come back.
    config.endGroup();
    EXPECT_EQ(config.getDouble(QStringLiteral("motion/default_feedrate"), 1000.0), 1500.0);
}

} // namespace
