#pragma once
// Runs one test with the standard locations in Qt's test mode under a fresh
// temporary HOME, so project files, settings and auto-saves never touch the
// user's real ones. Restores both on destruction.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class ProjectSandbox
{
public:
    ProjectSandbox();
    ~ProjectSandbox();
    ProjectSandbox(const ProjectSandbox&) = delete;
    ProjectSandbox& operator=(const ProjectSandbox&) = delete;

    // The application data folder (inside the sandbox).
    static QString appData();
    // A path in the sandbox outside the application data folder, for the
    // user's own files.
    QString path(const QString& relative) const { return home.path() + "/" + relative; }
    QString root() const { return home.path(); }

    // Every file below `folder`, relative to it, sorted.
    static QStringList filesBelow(const QString& folder);

private:
    QTemporaryDir home;
    QByteArray previousHome;
};

// Writes a file, creating its folders. False when it cannot be written.
bool writeFile(const QString& path, const QByteArray& data);
QByteArray readFile(const QString& path);
// Every entry name of an archive, folders included, in archive order, as
// stored (read with QuaZip).
QStringList archiveEntries(const QString& zipPath);
// Incompressible bytes from a fixed seed.
QByteArray noise(int size, unsigned seed = 1);
