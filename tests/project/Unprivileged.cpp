/*
 * Runs a test body directly or, under root, in a child process that first gives up its rights, and
 * opens folder trees for that child.
 */
#include "tests/project/Unprivileged.h"

#include <QDirIterator>
#include <QFile>

#include "tests/support/ChildProcess.h"

#include <unistd.h>

std::string runUnprivileged(const std::function<std::string()>& body)
{
    if (geteuid() != 0)
        return body();
    // The group must change first: once setuid has given up root, the process may no longer change
    // its group.
    return brenwick::test::runInChildProcess(
        [] { return setgid(65534) == 0 && setuid(65534) == 0; }, "cannot drop privileges", body);
}

void openUp(const QString& folder)
{
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                     QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                     QFile::ExeOther;
    QFile::setPermissions(folder, all);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        QFile::setPermissions(it.next(), all);
}
