// Every test process keeps its settings and data in a folder of its own,
// never the developer's and never one another test process uses at the same
// time, and the folder is gone once the process ends.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

const char* const kMarker = "BRENWICK_TEST_PRIVATE_HOME";
const char* const kPrintRequest = "BRENWICK_TEST_PRINT_PRIVATE_HOME";

QString privateRoot()
{
    return qEnvironmentVariable(kMarker);
}

// Run by the test below as a process of its own: prints its folder.
TEST(PrivateSettingsChild, PrintsItsFolder)
{
    if (!qEnvironmentVariableIsSet(kPrintRequest))
        GTEST_SKIP() << "only run as the child of FolderIsTheProcessOwnAndGoesWithIt";
    std::printf("root=%s\n", qPrintable(privateRoot()));
}

TEST(PrivateSettings, SettingsAndDataLiveBelowTheProcessFolder)
{
    const QString root = privateRoot();
    ASSERT_FALSE(root.isEmpty());
    EXPECT_TRUE(QFileInfo(root).isDir());
    EXPECT_EQ(qEnvironmentVariable("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    EXPECT_EQ(qEnvironmentVariable("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    EXPECT_TRUE(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).startsWith(root));
}

TEST(PrivateSettings, FolderIsTheProcessOwnAndGoesWithIt)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QString::fromLatin1(kMarker));
    environment.insert(QString::fromLatin1(kPrintRequest), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PrivateSettingsChild.PrintsItsFolder")});
    ASSERT_TRUE(child.waitForFinished(60000)) << qPrintable(child.errorString());
    ASSERT_EQ(child.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    const int at = out.indexOf(QStringLiteral("root="));
    ASSERT_GE(at, 0) << qPrintable(out);
    const QString childRoot = out.mid(at + 5).section(QLatin1Char('\n'), 0, 0);
    ASSERT_FALSE(childRoot.isEmpty());
    EXPECT_NE(childRoot, privateRoot());
    EXPECT_FALSE(QFileInfo::exists(childRoot)) << qPrintable(childRoot);
}

} // namespace
