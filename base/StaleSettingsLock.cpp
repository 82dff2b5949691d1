#include "base/StaleSettingsLock.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace StaleSettingsLock {

namespace {

bool processIsGone(qint64 pid)
{
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Whether some open file still holds the advisory lock the toolkit's owner
// takes right after creating the file.
bool heldBySomeone(const QString& lockPath)
{
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true; // unreadable: not ours to judge
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (free)
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return !free;
}

} // namespace

bool takeOver(const QString& settingsFile)
{
    const QString lockPath = settingsFile + QStringLiteral(".lock");
    const QFileInfo lock(lockPath);
    if (!lock.exists() || !lock.isFile() || heldBySomeone(lockPath))
        return false;
    qint64 pid = 0;
    QString host;
    QString application;
    // An owner killed before it wrote its id leaves the file empty.
    if (QLockFile(lockPath).getLockInfo(&pid, &host, &application)) {
        const bool here = host.isEmpty() || host == QSysInfo::machineHostName();
        if (!here || !processIsGone(pid))
            return false;
    }
    return QFile::remove(lockPath);
}

} // namespace StaleSettingsLock
