#pragma once
// Points the application-data folder at a fresh temporary folder for one
// test, so default files never touch the user's real ones.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class AppDataSandbox
{
public:
    AppDataSandbox();
    ~AppDataSandbox();
    AppDataSandbox(const AppDataSandbox&) = delete;
    AppDataSandbox& operator=(const AppDataSandbox&) = delete;

    // Writes a file below the application-data folder, creating folders.
    void writeFile(const QString& relativePath, const QByteArray& data) const;
    QByteArray readFile(const QString& relativePath) const;
    bool exists(const QString& relativePath) const;
    // Every file below the sandbox, as paths relative to it, sorted.
    QStringList allFiles() const;

private:
    QTemporaryDir dir;
    QByteArray previous;
    bool hadPrevious = false;
};
