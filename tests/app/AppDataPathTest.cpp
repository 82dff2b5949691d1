/*
 * Checks where the program looks for its data and settings files, and that the configuration keeps
 * non-ASCII text. Expected paths are built from Qt's program folder, so the tests hold wherever
 * the build lies. The fixture gives each test a sandbox whose home folder must contain the
 * per-user settings.
 */
#include "AppPaths.h"
#include "AppSandbox.h"
#include "AppSettings.h"
#include "RenderDataPath.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace {

struct DataPathCase
{
    const char* relative;
    // Starts with a slash, as applicationDirPath() ends without one.
    const char* expectedBelowProgram;
};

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

// Leading slashes and "./" are dropped and "data/" is put in front unless already there, once
// only: "data/data/x" stays as it is. Dot segments are then resolved, so "../x" climbs out of the
// data folder to "/x".
TEST_F(AppDataPath, RelativeNamesResolveBelowTheDataFolder)
{
    const DataPathCase cases[] = {
        {"/data/shaders/a.vert", "/data/shaders/a.vert"},
        {"./data/shaders/a.vert", "/data/shaders/a.vert"},
        {"shaders/a.vert", "/data/shaders/a.vert"},
        {"//./data/shaders/a.vert", "/data/shaders/a.vert"},
        {"data/data/x", "/data/data/x"},
        {"../x", "/x"},
        {"shaders//b/../a.vert", "/data/shaders/a.vert"},
    };
    const QString program = QCoreApplication::applicationDirPath();
    for (const DataPathCase& c : cases) {
        const QString expected = program + QString::fromUtf8(c.expectedBelowProgram);
        EXPECT_EQ(QString::fromUtf8(getAppDataPath(c.relative)), expected) << c.relative;
        // The rendering core finds its files through the same rule.
        EXPECT_EQ(QString::fromStdString(renderDataPath(c.relative)), expected) << c.relative;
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
    // The folder was set through a static call, so it is cleared before other tests run.
    AppSettings::setServerSettingsDir(QString());
}

TEST_F(AppDataPath, ConfigKeepsUtf8Text)
{
    const QString text = QStringLiteral("Zürich 确认");
    QDir().mkpath(AppSettings::appDataDir());
    AppSettings::openConfig()->setValue("UserInfor/user_name", text);
    EXPECT_EQ(AppSettings::openConfig()->value("UserInfor/user_name").toString(), text);
    // The raw file has to hold the characters themselves, not escape sequences that only a
    // settings reader would turn back.
    EXPECT_TRUE(readUtf8File(AppSettings::configFile()).contains(text));
}
