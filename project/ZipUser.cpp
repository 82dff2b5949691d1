// The only place that includes Qt's private ZIP classes. Unpacking goes
// through ZipUtil, whose extraction is bounded and all or nothing.
#include "project/ZipUser.h"

#include "geometry/SafeFileWrite.h"
#include "project/ZipUtil.h"

#include <QtGui/private/qzipreader_p.h>
#include <QtGui/private/qzipwriter_p.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPair>

namespace {

using NamedBytes = QPair<QString, QByteArray>;

// Writes the entries through SafeFileWrite, which replaces the target only
// when the writer reports no error. False (nothing replaced) when the
// archive cannot be written.
bool writeArchive(const QString& zipPath, const QList<NamedBytes>& entries, bool autoCompress)
{
    // SafeFileWrite takes the path as encoded bytes, so it is encoded here and its work path is
    // decoded again for Qt below.
    Utility::SafeFileWrite file(QFile::encodeName(zipPath).toStdString());
    if (!file.open())
        return false;
    // Declared outside the block because the result must outlive the writer: the writer is
    // destroyed at the block's end and has let go of the work file before commit puts it in the
    // target's place.
    bool ok = false;
    {
        QZipWriter writer(QFile::decodeName(file.workPath().c_str()));
        if (writer.status() == QZipWriter::NoError) {
            if (autoCompress) {
                qDebug() << "policy:" << writer.compressionPolicy();
                // Lets the writer choose entry by entry whether to compress. compressZip passes
                // false and keeps the writer's default policy.
                writer.setCompressionPolicy(QZipWriter::AutoCompress);
            }
            for (const NamedBytes& entry : entries)
                writer.addFile(entry.first, entry.second);
            writer.close();
            // Read only after close, which writes the archive's directory; an error there would
            // not show in an earlier check.
            ok = writer.status() == QZipWriter::NoError;
        }
    }
    // When ok is false, commit is not reached, so a half-written archive does not replace the
    // target.
    return ok && file.commit();
}

// Truncating drops the old content, so a shorter replacement leaves no tail of it behind. The
// parent folder must exist, as QFile creates none.
bool writeEntryFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(data);
    return true;
}

// Shared by the file and list forms of inputZip.
bool inputFiles(const QString& zipPath, const QList<ZipUser::PF>& files)
{
    if (!QFileInfo::exists(zipPath))
        return false;
    // Every file is held in memory until the archive is written, so the memory needed grows with
    // the sum of the file sizes.
    QList<NamedBytes> entries;
    for (int i = 0; i < files.size(); ++i) {
        qDebug() << "ADD FILE NUMBER:" << i;
        QFile file(files[i].path);
        // A file that cannot be opened is passed over and the rest still go in: of three files
        // with the second unreadable, the first and third are packed.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        entries.append({files[i].name, file.readAll()});
    }
    if (!entries.isEmpty())
        writeArchive(zipPath, entries, true);
    return true;
}

// Names each file by what follows its last "/": "/tmp/job/part.stl" becomes "part.stl". Files from
// different folders that share a last segment get the same entry name.
QList<ZipUser::PF> underOwnNames(const QStringList& files)
{
    QList<ZipUser::PF> list;
    for (const QString& file : files)
        list.append({file, file.section('/', -1)});
    return list;
}

} // namespace

bool ZipUser::inputZip(const QString& zipPath, const QString& name, const QByteArray& data)
{
    qDebug() << "===[INPUT ZIP]===0";
    writeArchive(zipPath, {{name, data}}, true);
    return QFileInfo::exists(zipPath);
}

bool ZipUser::inputZip(const QString& zipPath, const QString& file)
{
    qDebug() << "===[INPUT ZIP]===1";
    return inputFiles(zipPath, underOwnNames({file}));
}

bool ZipUser::inputZip(const QString& zipPath, const QStringList& files)
{
    return inputFiles(zipPath, underOwnNames(files));
}

bool ZipUser::inputZip(const QString& zipPath, const QList<PF>& files)
{
    return inputFiles(zipPath, files);
}

bool ZipUser::decompressionZip(const QString& zipPath, const QString& folder)
{
    qDebug() << "decompress" << zipPath << folder;
    if (!QFileInfo::exists(zipPath))
        return false;
    QString error;
    // The false is the one difference from decompressionZipR: folders that a file entry needs are
    // not created for it.
    if (!ZipUtil::__extractAll(zipPath, folder, false, error)) {
        qDebug() << "decompress refused:" << error;
        return false;
    }
    return true;
}

bool ZipUser::decompressionZipR(const QString& zipPath, const QString& folder)
{
    qDebug() << "decompress" << zipPath << folder;
    if (!QFileInfo::exists(zipPath))
        return false;
    QString error;
    if (!ZipUtil::__extractAll(zipPath, folder, true, error)) {
        qDebug() << "decompress refused:" << error;
        return false;
    }
    return true;
}

bool ZipUser::compressZip(const QString& folder, const QString& zipPath)
{
    qDebug() << "compressZip" << folder;
    // The folder is listed before the archive is written, and the contents are collected in
    // memory, as in inputFiles.
    const QStringList files = dirFileList(folder);
    QList<NamedBytes> entries;
    for (int i = 0; i < files.size(); ++i) {
        // With the folder "/tmp/job", 8 characters long, "/tmp/job/img/a.png" is cut at 9 and
        // stored as "img/a.png".
        const QString& path = files[i];
        // dirFileList joins the folder and the relative path with "/".
        const QString name = path.mid(folder.size() + 1);
        qDebug() << path << "|" << i << "|" << name;
        QFile file(path);
        // A file can vanish between the listing and this point; it is logged and left out, and
        // packing goes on.
        if (!file.exists()) {
            qDebug() << "file is not exists:" << path;
            continue;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            qDebug() << "file is open failed:" << path;
            continue;
        }
        entries.append({name, file.readAll()});
    }
    // An empty list is written too, unlike in inputFiles, which leaves the archive alone when it
    // has no entries.
    if (!writeArchive(zipPath, entries, false)) {
        qDebug() << "QZipWriter is not exists" << folder + ".zip";
        return false;
    }
    return true;
}

QStringList ZipUser::showZipFile(const QString& zipPath)
{
    qDebug() << "[SHOW ZIP FILE]=============================================";
    QStringList paths;
    // A missing archive gives an empty list, which the caller cannot tell from an archive without
    // entries.
    if (QFileInfo::exists(zipPath)) {
        QZipReader reader(zipPath);
        for (const QZipReader::FileInfo& info : reader.fileInfoList()) {
            qDebug() << "======[SHOW]" << info.filePath;
            paths.append(info.filePath);
        }
    }
    qDebug() << "=============================================[SHOW ZIP FILE]";
    return paths;
}

// Whatever `workDir` held before the call is packed along with the unpacked entries, so it should
// be a folder kept for this one archive. Without an archive at `zipPath`, unpacking is skipped and
// a new one is built from the folder.
bool ZipUser::addFile(const QString& zipPath, const QString& file, const QString& workDir)
{
    qDebug() << "=====[FILE ADD IN ZIP]=====" << workDir << QFileInfo(file).fileName();
    // A refused archive must not be rebuilt from what the folder holds.
    if (QFileInfo::exists(zipPath) && !decompressionZipR(zipPath, workDir))
        return false;
    // Checked after unpacking: a missing source leaves the archive as it was, but `workDir`
    // already holds its content.
    if (!QFileInfo::exists(file))
        return false;
    QFile::copy(file, workDir + "/" + QFileInfo(file).fileName());
    compressZip(workDir, zipPath);
    return true;
}

bool ZipUser::addFile(const QString& zipPath, const QString& name, const QByteArray& data,
                      const QString& workDir)
{
    qDebug() << "=====[FILE ADD IN ZIP]=====";
    if (QFileInfo::exists(zipPath) && !decompressionZipR(zipPath, workDir))
        return false;
    // Written after unpacking so that the new bytes win: an entry already called `name` is now a
    // file here and gets overwritten. A name with a subfolder works only if that folder is there
    // by now.
    const QString path = workDir + "/" + name;
    if (!writeEntryFile(path, data)) {
        qDebug() << "input file open failed" << path;
        return false;
    }
    compressZip(workDir, zipPath);
    return true;
}

bool ZipUser::addFileToAnother(const QString& zipPath, const QString& name, const QByteArray& data,
                               const QString& workDir, const QString& otherDir)
{
    qDebug() << "=====[FILE ADD IN ZIP]=====";
    decompressionZipR(zipPath, otherDir);
    return true;
}

QStringList ZipUser::zipFileList(const QString& zipPath)
{
    QStringList paths;
    if (!QFileInfo::exists(zipPath))
        return paths;
    // Reads the archive's listing and unpacks nothing; the isFile test drops the folder entries
    // that showZipFile keeps.
    QZipReader reader(zipPath);
    for (const QZipReader::FileInfo& info : reader.fileInfoList())
        if (info.isFile)
            paths.append(info.filePath);
    return paths;
}

QByteArray ZipUser::readZipFile(const QString& zipPath, const QString& entry)
{
    // Qt's reader inflates into memory as far as the data goes; this read is
    // bounded.
    QByteArray data;
    // A failed read returns a fresh empty array, so nothing left in `data` gets out. An entry that
    // is really empty looks the same to the caller as a failure.
    if (!QFileInfo::exists(zipPath) || !ZipUtil::extractFile(zipPath, entry, data))
        return QByteArray();
    return data;
}
