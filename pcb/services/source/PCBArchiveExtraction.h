#pragma once
// Unpacks the layer files of a ZIP archive handed to the PCB import. The
// archive comes from outside: it is checked whole against fixed limits
// (entry count, sizes, methods) and safe-path rules before and while its
// layer entries are written below a destination folder the caller owns.
// All or nothing: the first broken rule ends the call with one error text,
// and what the call wrote is removed again. Main thread; nothing throws.

#include <QList>
#include <QString>
#include <QStringList>

struct ExtractedPcbEntry
{
    // The written file, below the destination folder.
    QString extractedPath;
    // What registration stores as the source's original path:
    // "zip:" + the archive's file URL + "!/" + the percent-encoded entry path.
    QString sourceKey;
    // The entry's normalised path inside the archive (display name).
    QString entryPath;
};

namespace PCBArchiveLimits {
constexpr int kMaxEntries = 1024;
constexpr int kMaxPathLength = 4096;
constexpr int kMaxComponentLength = 255;
constexpr qint64 kMaxEntryBytes = 64LL * 1024 * 1024;
constexpr qint64 kMaxTotalBytes = 256LL * 1024 * 1024;
constexpr qint64 kCopyBufferBytes = 64 * 1024;
} // namespace PCBArchiveLimits

// Writes entry i (counted from 1 in the central directory) to
// `destination`/i/<file name>. True when at least one layer entry was
// written and no rule was broken; on false `error` holds the reason and
// the lists are to be ignored. `plainTextEntries` lists the ".txt" entries
// that hold no layer data. All outputs are cleared first.
bool extractPcbArchive(const QString& archivePath, const QString& destination,
                       QList<ExtractedPcbEntry>& entries, QString& error,
                       QStringList& plainTextEntries);

// A ".txt" file that holds an Excellon header or a Gerber format statement
// within its first 64 KiB.
bool looksLikePcbText(const QString& path);
