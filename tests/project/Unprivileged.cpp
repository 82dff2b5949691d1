#include "Unprivileged.h"

#include <QDirIterator>
#include <QFile>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

std::string runUnprivileged(const std::function<std::string()>& body)
{
    if (geteuid() != 0)
        return body();
    int channel[2];
    if (pipe(channel) != 0)
        return "pipe failed";
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string result = "cannot drop privileges";
        if (setgid(65534) == 0 && setuid(65534) == 0)
            result = body();
        const char* data = result.data();
        size_t left = result.size();
        while (left > 0) {
            const ssize_t written = write(channel[1], data, left);
            if (written <= 0)
                break;
            data += written;
            left -= size_t(written);
        }
        _exit(0);
    }
    close(channel[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t got = read(channel[0], buffer, sizeof buffer); got > 0;
         got = read(channel[0], buffer, sizeof buffer))
        result.append(buffer, size_t(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return result;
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
