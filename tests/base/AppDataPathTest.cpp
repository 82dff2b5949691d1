/*
 * Checks where the program looks for its files: the folder of the executable, the data paths below
 * it, and two settings files, one under the user's home and one beside the program. The fixture's
 * sandbox is in place before each test body, so the config file is written below a temporary home.
 */
#include "base/AppPaths.h"
#include "base/AppSettings.h"
#include "tests/base/AppSandbox.h"
#include "tests/support/DataPathCases.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace {

class AppDataPath : public testing::Test
{
protected:
    AppSandbox sandbox;
};

} // namespace

TEST_F(AppDataPath, ProgramFolderEndsWithSlash)
{
    const QString dir = QString::fromUtf8(getAppDir());
    EXPECT_TRUE(dir.endsWith('/'));
    EXPECT_EQ(dir, QCoreApplication::applicationDirPath() + "/");
}

TEST_F(AppDataPath, RelativeNamesResolveBelowTheDataFolder)
{
    const QString program = QCoreApplication::applicationDirPath();
    for (const DataPathCase& c : kDataPathCases) {
        const QString expected = program + QString::fromUtf8(c.expectedBelowProgram);
        EXPECT_EQ(QString::fromUtf8(getAppDataPath(c.relative)), expected) << c.relative;
    }
}

TEST_F(AppDataPath, SettingsFilesLieInTheirFolders)
{
    EXPECT_EQ(AppSettings::configFile(), AppSettings::appDataDir() + "/config.ini");
    EXPECT_TRUE(AppSettings::appDataDir().startsWith(sandbox.home()))
        << AppSettings::appDataDir().toStdString();
    EXPECT_EQ(AppSettings::serverSettingsFile(), QString::fromUtf8(getAppDir()) + "setting.ini");
    AppSettings::setServerSettingsDir(sandbox.home());
    EXPECT_EQ(AppSettings::serverSettingsFile(), sandbox.home() + "/setting.ini");
    // The chosen folder is kept outside the fixture and the sandbox does not restore it; left set,
    // it would point later tests at a deleted folder.
    AppSettings::setServerSettingsDir(QString());
}

TEST_F(AppDataPath, ConfigKeepsUtf8Text)
{
    const QString text = QStringLiteral("Zürich 确认");
    QDir().mkpath(AppSettings::appDataDir());
    AppSettings::openConfig()->setValue("UserInfor/user_name", text);
    EXPECT_EQ(AppSettings::openConfig()->value("UserInfor/user_name").toString(), text);
    // Looks at the file's own text too, since the value would survive the round trip above even if
    // stored in escaped form.
    EXPECT_TRUE(readUtf8File(AppSettings::configFile()).contains(text));
}
