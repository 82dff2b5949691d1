/*
 * Redirects HOME and Qt's standard paths into a temporary folder while one object lives, and gives
 * tests free functions to write, read, generate and list files. The constructor keeps the old HOME
 * before replacing it, and the destructor puts that copy back. Both settings belong to the whole
 * process, so sandboxes must not overlap: destroying one turns test mode off for the other too.
 */
#include "tests/project/ProjectSandbox.h"

#include "model/DefaultParamFiles.h"

#include <quazip5/quazip.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <random>

ProjectSandbox::ProjectSandbox()
{
    previousHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    EXPECT_TRUE(appData().startsWith(home.path())) << appData().toStdString();
}

ProjectSandbox::~ProjectSandbox()
{
    QStandardPaths::setTestModeEnabled(false);
    qputenv("HOME", previousHome);
}

QString ProjectSandbox::appData()
{
    return DefaultParamFiles::appDataDir();
}

QStringList ProjectSandbox::filesBelow(const QString& folder)
{
    QStringList files;
    // Dot files are listed only because of the Hidden filter; without it a leftover hidden file
    // would go unnoticed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray noise(int size, unsigned seed)
{
    // The standard fixes this generator's sequence, so equal size and seed give equal bytes.
    std::mt19937 random(seed);
    QByteArray data(size, '\0');
    for (char& byte : data)
        byte = char(random() & 0xff);
    return data;
}

QStringList archiveEntries(const QString& zipPath)
{
    QuaZip zip(zipPath);
    zip.setFileNameCodec("UTF-8");
    if (!zip.open(QuaZip::mdUnzip))
        return QStringList{"<not an archive>"};
    return zip.getFileNameList();
}
