// Any bytes as a ZIP archive handed to the PCB import.
//
// Input: the archive's bytes.
//
// Invariants: the answer and the error agree (true exactly when the error
// is empty); on true every written file lies in its own numbered folder
// right below the destination, exists, holds at most 64 MiB, and its entry
// path is relative, without empty, "." or ".." parts, and its source key
// names the archive; on false nothing is left in the destination.
#include "tests/fuzz/FuzzSupport.h"

#include "pcb/services/source/PCBArchiveExtraction.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

bool relativeClean(const QString& entryPath)
{
    if (entryPath.isEmpty() || entryPath.startsWith(QLatin1Char('/')) ||
        entryPath.contains(QLatin1Char('\\')))
        return false;
    for (const QString& part : entryPath.split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    return true;
}

bool holdsNoFiles(const QString& folder)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    return !it.hasNext();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::silenceLogs();
    const QString archive = fuzz::privateFolder() + QStringLiteral("/input.zip");
    const QString destination = fuzz::privateFolder() + QStringLiteral("/out");
    {
        QFile file(archive);
        fuzz::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "input written");
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QDir(destination).removeRecursively();
    fuzz::require(QDir().mkpath(destination), "destination made");

    QList<ExtractedPcbEntry> entries;
    QString error;
    QStringList plainText;
    const bool ok = extractPcbArchive(archive, destination, entries, error, plainText);
    fuzz::require(ok == error.isEmpty(), "answer and error agree");
    if (ok) {
        fuzz::require(!entries.isEmpty(), "something extracted");
        const QString root = QFileInfo(destination).absoluteFilePath();
        for (const ExtractedPcbEntry& entry : entries) {
            const QFileInfo written(entry.extractedPath);
            fuzz::require(written.exists() && written.isFile(), "written file exists");
            fuzz::require(QFileInfo(written.absolutePath()).absolutePath() == root,
                          "file in a numbered folder right below the destination");
            fuzz::require(written.size() <= PCBArchiveLimits::kMaxEntryBytes, "size bound");
            fuzz::require(relativeClean(entry.entryPath), "entry path is clean");
            fuzz::require(entry.sourceKey.startsWith(QStringLiteral("zip:file://")) &&
                              entry.sourceKey.contains(QStringLiteral("!/")),
                          "source key names the archive");
        }
        for (const QString& name : plainText)
            fuzz::require(relativeClean(name), "text entry path is clean");
    } else {
        fuzz::require(entries.isEmpty() && plainText.isEmpty(), "lists empty on failure");
        fuzz::require(holdsNoFiles(destination), "nothing left behind");
    }
    QDir(destination).removeRecursively();
    return 0;
}
