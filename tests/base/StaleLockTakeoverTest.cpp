// The settings file's lock left by a killed writer is taken over at once; a
// lock that a live writer holds, or that names a running process, stays.
#include "base/AppSettings.h"
#include "base/StaleSettingsLock.h"
#include "tests/base/AppSandbox.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace {

class StaleLockTakeover : public testing::Test
{
protected:
    // Neither writeLock() nor QLockFile creates the folder, so it must exist first.
    void SetUp() override { QDir().mkpath(AppSettings::appDataDir()); }

    // The name QSettings gives the lock file beside its INI file.
    static QString lockPath() { return AppSettings::configFile() + ".lock"; }
    static void writeLock(const QByteArray& content)
    {
        QFile file(lockPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    // The id of a process that has ended and been reaped.
    static qint64 endedProcess()
    {
        // The child leaves through _exit(), which skips the exit handlers and buffered output it
        // copied from the test program.
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        // Until it is reaped, an ended child still holds its id and would look like a running
        // process.
        int status = 0;
        ::waitpid(child, &status, 0);
        return child;
    }
    // Follows the text QLockFile writes: process id, application name and host name, a line each.
    static QByteArray lockText(qint64 pid, const QString& host)
    {
        return QByteArray::number(pid) + "\nBrenwick\n" + host.toUtf8() + "\n";
    }

    AppSandbox sandbox;
};

} // namespace

TEST_F(StaleLockTakeover, OnlyALockWhoseOwnerIsGoneIsTakenOver)
{
    struct Case
    {
        const char* what;
        // Called only when its case runs, so an ended process's id has had little time to be given
        // to a new process.
        std::function<QByteArray()> content;
        bool takenOver;
    };
    const QString here = QSysInfo::machineHostName();
    // An id means something only on the host that gave it out, so the last case keeps its lock
    // although the process has ended.
    const Case cases[] = {
        {"empty, its writer killed before it wrote its id", [] { return QByteArray(); }, true},
        {"naming an ended process of this host", [&] { return lockText(endedProcess(), here); },
         true},
        {"naming this running process", [&] { return lockText(::getpid(), here); }, false},
        {"naming a process of another host",
         [&] { return lockText(endedProcess(), here + "-elsewhere"); }, false},
    };
    for (const Case& c : cases) {
        writeLock(c.content());
        EXPECT_EQ(StaleSettingsLock::takeOver(AppSettings::configFile()), c.takenOver) << c.what;
        EXPECT_EQ(QFile::exists(lockPath()), !c.takenOver) << c.what;
        // Clears the locks that stayed, for the next case and for the check without a lock after
        // the loop.
        QFile::remove(lockPath());
    }
    EXPECT_FALSE(StaleSettingsLock::takeOver(AppSettings::configFile())) << "no lock at all";
}

TEST_F(StaleLockTakeover, ALockALiveWriterHoldsStays)
{
    QLockFile held(lockPath());
    ASSERT_TRUE(held.tryLock(0));
    EXPECT_FALSE(StaleSettingsLock::takeOver(AppSettings::configFile()));
    EXPECT_TRUE(QFile::exists(lockPath()));
    held.unlock();
}

TEST_F(StaleLockTakeover, TheNextSettingsWriteTakesAnEmptyLeftoverLock)
{
    writeLock(QByteArray());
    {
        // Opening the config already takes over the leftover lock, before any value is set.
        const auto settings = AppSettings::openConfig();
        // Taken before the write needs it, so the write does not wait.
        EXPECT_FALSE(QFile::exists(lockPath()));
        settings->setValue("App/probe", 7);
        // Writes now, so that status() reports on the write and not only on the opening.
        settings->sync();
        EXPECT_EQ(settings->status(), QSettings::NoError);
    }
    EXPECT_EQ(AppSettings::openConfig()->value("App/probe").toInt(), 7);
    // The write's own lock must be gone as well.
    EXPECT_FALSE(QFile::exists(lockPath()));
}
