/*
 * Gives a test its own HOME and switches the toolkit's standard paths to test mode, then undoes
 * both in the destructor. Both settings belong to the whole process, so sandboxes should live one
 * at a time.
 */
#include "tests/base/AppSandbox.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include <memory>

namespace {

// Test programs without a GUI main have no application object; the program's
// folder functions need one named like the program.
void ensureNamedApplication()
{
    // QCoreApplication keeps references to argc and argv, so they are static and outlive it.
    static int argc = 1;
    static char name[] = "AppShellTest";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QCoreApplication> owned;
    if (!QCoreApplication::instance())
        owned = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Brenwick"));
    QCoreApplication::setOrganizationName(QString());
}

} // namespace

AppSandbox::AppSandbox()
{
    ensureNamedApplication();
    // Asked separately because qgetenv() returns an empty array both for an unset and for an empty
    // variable.
    hadHome = qEnvironmentVariableIsSet("HOME");
    previousHome = qgetenv("HOME");
    qputenv("HOME", dir.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
}

AppSandbox::~AppSandbox()
{
    QStandardPaths::setTestModeEnabled(false);
    if (hadHome)
        qputenv("HOME", previousHome);
    else
        qunsetenv("HOME");
}

QString readUtf8File(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}
