#pragma once
// ZIP archives made byte by byte, so that a test can make one lie in ways no
// packing tool would: sizes in the headers that differ from the data, a
// wrong checksum, more entries than the extraction limit.

#include <QByteArray>
#include <QList>
#include <QString>

struct ZipBytesEntry
{
    // The stored name bytes, UTF-8 unless told otherwise; ending in "/" for
    // a folder.
    QByteArray name;
    QByteArray data; // what the entry really holds once inflated
    bool deflate = true;
    // The uncompressed size both headers claim; negative: the true size.
    qint64 declaredSize = -1;
    bool wrongCrc = false;
    // General purpose flag bit 11: the name is UTF-8.
    bool utf8Name = true;
    // The central directory's external attributes; negative: the MS-DOS
    // folder bit for a name ending in "/", else none. A Unix mode goes in
    // the upper 16 bits (0xA1FF << 16 is a symbolic link).
    qint64 externalAttributes = -1;
};

// A complete archive; the Zip64 end records are added when the entries
// pass the 65535 of the plain end record.
QByteArray zipBytes(const QList<ZipBytesEntry>& entries);
bool writeZipBytes(const QString& path, const QList<ZipBytesEntry>& entries);

// `count` entries named e0, e1, ... (every other one a folder), all empty.
QList<ZipBytesEntry> emptyEntries(int count);
