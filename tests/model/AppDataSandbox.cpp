/*
 * Redirects XDG_DATA_HOME to a temporary folder for as long as the object lives, then restores the
 * old state. The file helpers ask DefaultParamFiles for the data folder on each call, while
 * allFiles() lists from the temporary folder's root. The variable belongs to the whole process, so
 * sandboxes may nest but must not overlap in any other way.
 */
#include "tests/model/AppDataSandbox.h"

#include "model/DefaultParamFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

AppDataSandbox::AppDataSandbox()
{
    // Kept apart from the value, because qgetenv() returns an empty array both for an unset
    // variable and for an empty one.
    hadPrevious = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    // Every path of the model must lie inside the sandbox.
    EXPECT_TRUE(DefaultParamFiles::appDataDir().startsWith(dir.path()))
        << DefaultParamFiles::appDataDir().toStdString();
}

AppDataSandbox::~AppDataSandbox()
{
    if (hadPrevious)
        qputenv("XDG_DATA_HOME", previous);
    else
        qunsetenv("XDG_DATA_HOME");
}

void AppDataSandbox::writeFile(const QString& relativePath, const QByteArray& data) const
{
    const QString path = DefaultParamFiles::appDataDir() + "/" + relativePath;
    // QFile does not create missing parent folders when it opens a file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed assertion leaves only this function; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QByteArray AppDataSandbox::readFile(const QString& relativePath) const
{
    QFile file(DefaultParamFiles::appDataDir() + "/" + relativePath);
    // A missing file and an empty one both read as an empty array; exists() tells them apart.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool AppDataSandbox::exists(const QString& relativePath) const
{
    return QFileInfo(DefaultParamFiles::appDataDir() + "/" + relativePath).isFile();
}

QStringList AppDataSandbox::allFiles() const
{
    QStringList files;
    QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(dir.path()).relativeFilePath(it.next()));
    files.sort();
    return files;
}
