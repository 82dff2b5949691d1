// A start after a copy was killed: the lock it left behind is taken over
// whoever its process number now names, and a copy that answers keeps it.
#include "app/window/InstanceGuard.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "tests/support/WaitFor.h"

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

const char* const kStaleKey = "com.tovrin.brenwick";

// The lock file as a killed holder leaves it: its process number, its
// program's name and this host, in QLockFile's own format.
void writeLeftLock(const QString& path, qint64 pid, const QString& application)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QLockFile probe(path + QStringLiteral(".probe"));
    ASSERT_TRUE(probe.tryLock(0));
    qint64 ownPid = 0;
    QString host, ownName;
    ASSERT_TRUE(probe.getLockInfo(&ownPid, &host, &ownName));
    probe.unlock();
    file.write(QByteArray::number(pid) + '\n' + application.toUtf8() + '\n' + host.toUtf8() + '\n');
}

} // namespace

// The number in the lock: gone altogether, or handed to a live process of
// the program's name that is no copy at all (this test process). Either
// way the new start takes the lock and listens.
TEST(StaleInstanceLock, ALockWithoutAnAnsweringHolderIsTakenOver)
{
    const QString ownName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const struct
    {
        const char* what;
        qint64 pid;
        QString application;
    } cases[] = {
        {"a process number that is free", 0x3ffffff0, QStringLiteral("brenwick")},
        {"a live process of the same name", static_cast<qint64>(::getpid()), ownName},
    };
    for (const auto& c : cases) {
        QTemporaryDir runtime;
        ASSERT_TRUE(runtime.isValid());
        const QString lockPath = runtime.filePath(QString(kStaleKey) + ".lock");
        writeLeftLock(lockPath, c.pid, c.application);
        // The killed copy's socket file stays as well.
        QFile(runtime.filePath(kStaleKey)).open(QIODevice::WriteOnly);

        InstanceGuard guard(kStaleKey, runtime.path());
        EXPECT_FALSE(guard.isRunning()) << c.what;
        EXPECT_TRUE(guard.isListening()) << c.what;
        EXPECT_FALSE(InstanceGuard(kStaleKey, runtime.path()).isListening())
            << c.what << ": a later copy finds this one";
        EXPECT_TRUE(InstanceGuard(kStaleKey, runtime.path()).isRunning()) << c.what;
    }
}

// The real program killed without a chance to clean up, then started again
// over the same runtime folder: the second start is the first copy, not a
// request handed to nobody.
TEST(StaleInstanceLock, TheProgramStartsAgainAfterItWasKilled)
{
    QTemporaryDir runtime, home;
    ASSERT_TRUE(runtime.isValid() && home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    environment.insert("HOME", home.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    const QString lockPath = runtime.filePath(QString(kStaleKey) + ".lock");

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(BRENWICK_PROGRAM), QStringList());
    ASSERT_TRUE(testwait::pumpUntil("the first copy's lock", [&] {
        return QFile::exists(lockPath) && QFile::exists(runtime.filePath(kStaleKey));
    }));
    first.kill();
    ASSERT_TRUE(first.waitForFinished(30000));
    ASSERT_TRUE(QFile::exists(lockPath)) << "a killed copy leaves its lock";
    // Its number now belongs to a live process of the program's name.
    writeLeftLock(lockPath, ::getpid(),
                  QFileInfo(QCoreApplication::applicationFilePath()).fileName());

    InstanceGuard again(kStaleKey, runtime.path());
    EXPECT_FALSE(again.isRunning());
    EXPECT_TRUE(again.isListening());
}
