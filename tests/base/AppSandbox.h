#pragma once
// A private home for tests of the shell: the toolkit's standard paths in test
// mode below a temporary HOME, and an application object named Brenwick (the
// program's folders are named after it). The previous HOME comes back when
// the sandbox goes.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class AppSandbox
{
public:
    AppSandbox();
    ~AppSandbox();
    AppSandbox(const AppSandbox&) = delete;
    AppSandbox& operator=(const AppSandbox&) = delete;

    QString home() const { return dir.path(); }

private:
    QTemporaryDir dir;
    QByteArray previousHome;
    bool hadHome = false;
};

// Reads a whole file as UTF-8 (empty when it cannot be read).
QString readUtf8File(const QString& path);
