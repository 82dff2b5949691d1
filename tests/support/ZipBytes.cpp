/*
 * Builds a ZIP archive in memory, field by field, so that tests can also ask for headers that
 * disagree with their data. zipBytes fills two buffers in one pass: local headers with their data,
 * and the central directory that points back at them. The directory is then appended, followed by
 * the end records. writeZipBytes puts the result on disk, and emptyEntries makes entry lists of a
 * chosen length.
 */
#include "tests/support/ZipBytes.h"

#include "tests/support/Crc32.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

class Writer
{
public:
    QByteArray bytes;

    void u16(quint32 value) { put<quint16>(quint16(value)); }
    void u32(quint32 value) { put<quint32>(value); }
    void u64(quint64 value) { put<quint64>(value); }

private:
    // Appends sizeof(T) bytes, lowest first, whatever the host's byte order: u16(0x0800) gives 00
    // 08.
    template <typename T> void put(T value)
    {
        char buffer[sizeof(T)];
        qToLittleEndian(value, buffer);
        bytes.append(buffer, int(sizeof(T)));
    }
};

// Raw deflate: qCompress's zlib stream without its length prefix, its
// two-byte header and its Adler-32 trailer.
QByteArray rawDeflate(const QByteArray& data)
{
    const QByteArray zlib = qCompress(data, 9);
    // Drops 4 + 2 bytes in front and 4 behind: a 30-byte result keeps the 20 bytes from index 6.
    return zlib.mid(6, zlib.size() - 10);
}

constexpr quint32 kUtf8Names = 0x0800;
constexpr quint32 kDosDate = 0x21; // 1 January 1980

} // namespace

QByteArray zipBytes(const QList<ZipBytesEntry>& entries)
{
    Writer out;
    Writer directory;
    for (const ZipBytesEntry& entry : entries) {
        const QByteArray stored = entry.deflate ? rawDeflate(entry.data) : entry.data;
        const quint32 method = entry.deflate ? 8 : 0;
        // The checksum covers the uncompressed data; wrongCrc flips its lowest bit, so it cannot
        // match.
        const quint32 crc = brenwick::test::crc32(entry.data) ^ (entry.wrongCrc ? 1u : 0u);
        // A negative declaredSize means the real size; any other value is written as given, even
        // when it contradicts the data.
        const quint32 size =
            quint32(entry.declaredSize < 0 ? entry.data.size() : entry.declaredSize);
        // Taken before the local header is appended, so it is where this entry's header starts.
        const quint32 offset = quint32(out.bytes.size());
        const quint32 flags = entry.utf8Name ? kUtf8Names : 0;
        const quint32 attributes = entry.externalAttributes >= 0
                                       ? quint32(entry.externalAttributes)
                                       : (entry.name.endsWith('/') ? 0x10u : 0u);

        out.u32(0x04034b50);
        out.u16(20);
        out.u16(flags);
        out.u16(method);
        out.u16(0);
        out.u16(kDosDate);
        out.u32(crc);
        out.u32(quint32(stored.size()));
        out.u32(size);
        out.u16(quint32(entry.name.size()));
        out.u16(0);
        out.bytes += entry.name + stored;

        directory.u32(0x02014b50);
        directory.u16(20);
        directory.u16(20);
        directory.u16(flags);
        directory.u16(method);
        directory.u16(0);
        directory.u16(kDosDate);
        directory.u32(crc);
        directory.u32(quint32(stored.size()));
        directory.u32(size);
        directory.u16(quint32(entry.name.size()));
        directory.u16(0); // extra field
        directory.u16(0); // comment
        directory.u16(0); // disk
        directory.u16(0); // internal attributes
        directory.u32(attributes);
        directory.u32(offset);
        directory.bytes += entry.name;
    }

    const quint64 directoryAt = quint64(out.bytes.size());
    const quint64 count = quint64(entries.size());
    out.bytes += directory.bytes;
    // 65535 entries still get the plain ending; 65536 adds the zip64 records, and both 16-bit
    // counts below become 0xffff.
    const bool zip64 = count > 0xffff;
    if (zip64) {
        const quint64 recordAt = quint64(out.bytes.size());
        out.u32(0x06064b50);
        // 2 + 2 + 4 + 4 + 4 * 8 = 44; a field added to this record changes the number.
        out.u64(44); // the record's size after this field
        out.u16(45);
        out.u16(45);
        out.u32(0);
        out.u32(0);
        out.u64(count);
        out.u64(count);
        out.u64(quint64(directory.bytes.size()));
        out.u64(directoryAt);
        out.u32(0x07064b50);
        out.u32(0);
        out.u64(recordAt);
        out.u32(1);
    }
    out.u32(0x06054b50);
    out.u16(0);
    out.u16(0);
    out.u16(zip64 ? 0xffff : quint32(count));
    out.u16(zip64 ? 0xffff : quint32(count));
    out.u32(quint32(directory.bytes.size()));
    out.u32(quint32(directoryAt));
    out.u16(0);
    return out.bytes;
}

bool writeZipBytes(const QString& path, const QList<ZipBytesEntry>& entries)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    const QByteArray bytes = zipBytes(entries);
    // A short write counts as failure, as does a file that cannot be opened.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QList<ZipBytesEntry> emptyEntries(int count)
{
    QList<ZipBytesEntry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        ZipBytesEntry entry;
        // Gives e0, e1/, e2, e3/: the odd names end in a slash, which zipBytes marks with 0x10
        // when externalAttributes is negative.
        entry.name = "e" + QByteArray::number(i) + (i % 2 ? "/" : "");
        entry.deflate = false;
        entries.append(entry);
    }
    return entries;
}
