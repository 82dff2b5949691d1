#pragma once
// Shared pieces of the file-transfer and compression-runner tests: a private
// home and temporary folder, the squeezer stand-in scripts and small file
// helpers.

#include "tests/machine/support/MachineTestSupport.h"
#include "tests/support/TestData.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <string>

namespace transfer_test {

// HOME and TMPDIR point into fresh folders while it lives, and the standard
// paths are in test mode, so mirror folders and temporary files of a test
// are its own.
class PrivateFolders
{
public:
    PrivateFolders() : m_oldHome(qgetenv("HOME")), m_oldTmp(qgetenv("TMPDIR"))
    {
        machine_test::ensureCoreApplication();
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("TMPDIR", m_tmp.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
    }
    ~PrivateFolders()
    {
        QStandardPaths::setTestModeEnabled(false);
        qputenv("HOME", m_oldHome);
        qputenv("TMPDIR", m_oldTmp);
    }
    QString home() const { return m_home.path(); }
    QString tmp() const { return m_tmp.path(); }
    // A scratch folder for the test's own files, apart from the temporary one.
    QString work() const { return m_work.path(); }
    QString appData() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    // Names in the temporary folder that match a pattern such as "tovrin-upload-*".
    QStringList tmpFiles(const QString& pattern) const
    {
        return QDir(m_tmp.path()).entryList({pattern}, QDir::Files | QDir::Hidden);
    }

private:
    QByteArray m_oldHome;
    QByteArray m_oldTmp;
    QTemporaryDir m_home;
    QTemporaryDir m_tmp;
    QTemporaryDir m_work;
};

// The squeezer stand-ins of tests/data, copied into a folder of their own
// and made executable there (whatever mode the checkout gave them).
class StandIns
{
public:
    QString path(const QString& name) const
    {
        const QString target = m_dir.filePath(name);
        if (!QFile::exists(target)) {
            const QString source = QString::fromStdString(
                brenwick::test::dataPath("machine/squeezer-stand-ins/" + name.toStdString()));
            QFile::copy(source, target);
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        return target;
    }

private:
    QTemporaryDir m_dir;
};

inline QString squeezerProgram()
{
    return QString::fromUtf8(brenwick::test::squeezerProgramPath());
}

using testwait::pumpUntil;

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// G-code-like text of exactly `size` bytes: it compresses well.
inline QByteArray gcodeText(int size, int seed = 0)
{
    QByteArray text;
    for (int i = 0; text.size() < size; ++i)
        text += "G1 X" + QByteArray::number((i + seed) % 97) + " Y" + QByteArray::number(i % 53) +
                " F1200\n";
    text.truncate(size);
    return text;
}

// Bytes that do not compress.
inline QByteArray noiseBytes(int size, uint32_t seed = 7)
{
    QByteArray bytes(size, Qt::Uninitialized);
    uint32_t x = seed;
    for (char& b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = char(x >> 24);
    }
    return bytes;
}

} // namespace transfer_test
