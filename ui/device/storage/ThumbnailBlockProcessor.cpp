/*
 * Finds a delimited block at the tail of a file, checks its lines and replaces the file only when
 * a line has to be re-wrapped. ProcessFile drives the steps: fingerprint, cache lookup,
 * contentEnd, beginMarker, blockReplacements, then either a cache entry or rewrite. The scan only
 * gathers Replacement records in ascending offset order; rewrite later merges them with the
 * untouched stretches of the same open file. The fingerprint is compared again after the scan, so
 * offsets are not applied to a file seen to have changed meanwhile. The mutex-guarded cache and
 * the two test switches are shared by the whole process.
 */
#include "ui/device/storage/ThumbnailBlockProcessor.h"

#include "geometry/BackgroundClose.h"
#include "geometry/SafeFileWrite.h"

#include <QByteArray>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <list>
#include <map>
#include <mutex>
#include <vector>

#include <fcntl.h>

namespace {

const QByteArray kBegin = QByteArrayLiteral(";(thumbnail_image_begin)");
const QByteArray kEnd = QByteArrayLiteral(";(thumbnail_image_end)");
// Bytes read per step of the backward search, which bounds its memory however large the file is.
constexpr qint64 kWindow = 65536;
constexpr int kPayload = 100;
constexpr std::size_t kCacheEntries = 64;

struct Fingerprint
{
    qint64 size = 0;
    QDateTime modified;
    // Can reveal a change that leaves the size equal and puts the modification time back.
    QDateTime changed;

    bool operator==(const Fingerprint& other) const
    {
        return size == other.size && modified == other.modified && changed == other.changed;
    }
};

Fingerprint fingerprintOf(const QString& path)
{
    const QFileInfo info(path);
    return {info.size(), info.lastModified(), info.metadataChangeTime()};
}

// Files known to be normal with exactly this fingerprint, least recently
// used first.
class NormalFileCache
{
public:
    // A match moves the entry to the young end of the list. A mismatch drops it, because the file
    // has changed and must be scanned again.
    bool holds(const QString& path, const Fingerprint& print)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_index.find(path);
        if (found == m_index.end())
            return false;
        if (found->second->second == print) {
            // Splicing relinks the node without copying it, so the iterator kept in m_index stays
            // valid.
            m_entries.splice(m_entries.end(), m_entries, found->second);
            return true;
        }
        m_entries.erase(found->second);
        m_index.erase(found);
        return false;
    }
    void put(const QString& path, const Fingerprint& print)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_index.find(path);
        if (found != m_index.end()) {
            m_entries.erase(found->second);
            m_index.erase(found);
        }
        while (m_entries.size() >= kCacheEntries) {
            // The key is read from the front node, so the index entry has to go before the node is
            // popped.
            m_index.erase(m_entries.front().first);
            m_entries.pop_front();
        }
        m_entries.emplace_back(path, print);
        m_index[path] = std::prev(m_entries.end());
    }

private:
    using Entries = std::list<std::pair<QString, Fingerprint>>;
    std::mutex m_mutex;
    Entries m_entries;
    // Points at each path's node in m_entries. Both containers change together under m_mutex, so
    // they hold the same paths.
    std::map<QString, Entries::iterator> m_index;
};

NormalFileCache& cache()
{
    static NormalFileCache instance;
    return instance;
}

// One old line to swap out: length includes its line break, and bytes holds the new lines with
// theirs.
struct Replacement
{
    qint64 offset = 0;
    qint64 length = 0;
    QByteArray bytes;
};

// Reads exactly `size` bytes at `offset`; false on a failed seek or a short read.
bool readAt(QFile& file, qint64 offset, qint64 size, QByteArray& out)
{
    if (!file.seek(offset))
        return false;
    out = file.read(size);
    return out.size() == size;
}

enum class Found { Yes, No, Error };

// The offset just after the last byte that is not CR or LF; 0 when none.
Found contentEnd(QFile& file, qint64 size, qint64& end)
{
    qint64 windowEnd = size;
    while (windowEnd > 0) {
        const qint64 windowStart = qMax<qint64>(0, windowEnd - kWindow);
        QByteArray bytes;
        if (!readAt(file, windowStart, windowEnd - windowStart, bytes))
            return Found::Error;
        for (int i = bytes.size() - 1; i >= 0; --i) {
            if (bytes[i] != '\r' && bytes[i] != '\n') {
                // For a 4-byte file of a, b, CR and LF the loop stops at index 1 and yields end 2.
                end = windowStart + i + 1;
                return Found::Yes;
            }
        }
        windowEnd = windowStart;
    }
    end = 0;
    return Found::No;
}

// Where the block's begin line starts: the last begin marker before
// `endStart` that stands alone on its line.
Found beginMarker(QFile& file, qint64 endStart, qint64& beginLine, int& breakLength)
{
    qint64 windowEnd = endStart;
    for (;;) {
        const qint64 windowStart = qMax<qint64>(0, windowEnd - kWindow);
        QByteArray bytes;
        if (!readAt(file, windowStart, windowEnd - windowStart, bytes))
            return Found::Error;
        int from = bytes.size();
        for (;;) {
            // Starting at from - 1 makes the next hit lie strictly before the one just rejected.
            const int at = bytes.lastIndexOf(kBegin, from - 1);
            if (at < 0)
                break;
            from = at;
            // The byte before a marker at a window's start is in the next window.
            if (at == 0 && windowStart != 0)
                break;
            if (at > 0 && bytes[at - 1] != '\n')
                continue;
            const int after = at + kBegin.size();
            // A marker followed by other text, or cut off by the window's end, matches neither
            // break, and the search goes on before it.
            if (after < bytes.size() && bytes[after] == '\n') {
                beginLine = windowStart + at;
                breakLength = 1;
                return Found::Yes;
            }
            if (after + 1 < bytes.size() && bytes[after] == '\r' && bytes[after + 1] == '\n') {
                beginLine = windowStart + at;
                breakLength = 2;
                return Found::Yes;
            }
            // Without this stop from - 1 would be -1, which lastIndexOf takes as the last
            // position, and the same hits would come round again.
            if (at == 0)
                break;
        }
        if (windowStart == 0)
            return Found::No;
        // Overlap so that a marker with its line break across the boundary
        // lies whole in the next window.
        windowEnd = windowStart + kBegin.size() + 2;
    }
}

// The block's lines from `from` up to `endStart`, with the replacements the
// lines that are not short comments need.
bool blockReplacements(QFile& file, qint64 from, qint64 endStart,
                       std::vector<Replacement>& replacements)
{
    if (!file.seek(from))
        return false;
    qint64 at = from;
    while (at < endStart) {
        const QByteArray line = file.readLine();
        // The end marker starts a line, so the block's lines must add up to exactly endStart. A
        // line running past it, or data ending early, fails the file.
        if (line.isEmpty() || at + line.size() > endStart)
            return false;
        QByteArray eol;
        if (line.endsWith("\r\n"))
            eol = QByteArrayLiteral("\r\n");
        else if (line.endsWith('\n'))
            eol = QByteArrayLiteral("\n");
        QByteArray text = line.left(line.size() - eol.size());
        // Another end marker between the begin marker and the final one makes the block malformed.
        if (text == kEnd)
            return false;
        // The limit counts the semicolon: a text of 101 bytes passes, one of 102 does not. A line
        // without a semicolon is replaced however short it is.
        if (!(text.startsWith(';') && text.size() < kPayload + 2)) {
            if (text.startsWith(';'))
                text.remove(0, 1);
            QByteArray bytes;
            // The loop below makes no piece from an empty text, so an empty line becomes a lone
            // semicolon here.
            if (text.isEmpty())
                bytes = ';' + eol;
            // Each piece repeats the old line's own break. A line of 250 bytes plus LF without a
            // semicolon becomes pieces of 100, 100 and 50, so 251 bytes on disk turn into 256.
            for (int piece = 0; piece < text.size(); piece += kPayload)
                bytes += ';' + text.mid(piece, kPayload) + eol;
            replacements.push_back({at, line.size(), bytes});
        }
        at += line.size();
    }
    return true;
}

// Atomic, so it can be switched while another thread is in rewrite, which reads it once per run.
std::atomic<bool>& kernelCopyAllowed()
{
    static std::atomic<bool> allowed{true};
    return allowed;
}

bool rewrite(const QString& path, QFile& source, qint64 size,
             const std::vector<Replacement>& replacements)
{
    const QFileDevice::Permissions before = QFile::permissions(path);
    // A file its owner may not write gets that right for the run only. Once it is granted, the old
    // mode is put back on success and on failure alike.
    const bool grant = !(before & QFileDevice::WriteOwner);
    if (grant && !QFile::setPermissions(path, before | QFileDevice::WriteOwner))
        return false;
    bool ok = false;
    {
        // The writer takes over the (granted) mode, so the new file is
        // made read-only again below like the old one.
        Utility::SafeFileWrite target(QFile::encodeName(path).toStdString());
        // The unchanged stretches go file to file by offset (the kernel
        // copies them), so the run costs about what a plain copy does.
        Utility::SafeFileWrite::CopyOptions copy;
        copy.kernelCopy = kernelCopyAllowed();
        if (target.open()) {
            ok = true;
            const int from = source.handle();
            qint64 at = 0;
            for (const Replacement& replacement : replacements) {
                // Copies the gap since the last replacement, then writes the new bytes. With a
                // replacement at 3000 of length 251, bytes 0 to 2999 are copied and the next copy
                // starts at 3251.
                if (!target.appendFrom(from, at, replacement.offset - at, copy) ||
                    !target.write(replacement.bytes.constData(),
                                  std::size_t(replacement.bytes.size()))) {
                    ok = false;
                    break;
                }
                at = replacement.offset + replacement.length;
            }
            // The stretch after the last replacement holds at least the end marker.
            ok = ok && target.appendFrom(from, at, size - at, copy);
            // The old file stays open across the rename, so that freeing it
            // afterwards happens off this thread.
            const int old = ::fcntl(from, F_DUPFD_CLOEXEC, 0);
            source.close();
            ok = ok && target.commit();
            Utility::closeInBackground(old);
            if (!ok && !target.errorText().empty())
                qWarning() << QString::fromStdString(target.errorText());
        }
    }
    // The "User" flags say what this process may do, not the file's mode.
    const QFileDevice::Permissions mode =
        before & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    // Runs after the inner scope has destroyed the writer. A failure here reports false even if
    // the new content is already in place.
    if (grant && !QFile::setPermissions(path, mode))
        ok = false;
    return ok;
}

// Held without a lock, so it must be set while no ProcessFile call is running.
std::function<void(const QString&)>& scanHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

} // namespace

void ThumbnailBlockProcessor::setKernelCopyForTests(bool allowed)
{
    kernelCopyAllowed() = allowed;
}

void ThumbnailBlockProcessor::setScanHookForTests(std::function<void(const QString&)> hook)
{
    scanHook() = std::move(hook);
}

bool ThumbnailBlockProcessor::ProcessFile(const QString& path)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) {
        qWarning() << "Cannot read thumbnail source:" << path << source.errorString();
        return false;
    }
    // Taken before the first read, so that a write during the scan shows up in the comparison
    // further down.
    const Fingerprint before = fingerprintOf(path);
    // Symbolic links to one file share a cache entry under the resolved path.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (cache().holds(canonical, before))
        return true;

    std::vector<Replacement> replacements;
    qint64 end = 0;
    const Found content = contentEnd(source, before.size, end);
    if (content == Found::Error)
        return false;
    // With too few content bytes for the end marker there is no block, and the file counts as
    // normal.
    if (content == Found::Yes && end >= kEnd.size()) {
        const qint64 endStart = end - kEnd.size();
        // One extra byte shows whether the marker starts its line: with end 1000, endStart is 978
        // and 23 bytes are read from 977. A marker at offset 0 has no byte before it.
        const qint64 readFrom = qMax<qint64>(0, endStart - 1);
        QByteArray tail;
        if (!readAt(source, readFrom, end - readFrom, tail))
            return false;
        const bool block = tail.endsWith(kEnd) && (endStart == 0 || tail.front() == '\n');
        if (block) {
            qint64 beginLine = 0;
            int breakLength = 0;
            const Found begin = beginMarker(source, endStart, beginLine, breakLength);
            // An end marker without its begin marker is malformed, so No fails here just as Error
            // does.
            if (begin != Found::Yes)
                return false;
            if (!blockReplacements(source, beginLine + kBegin.size() + breakLength, endStart,
                                   replacements))
                return false;
        }
    }

    if (scanHook())
        scanHook()(path);
    if (!(fingerprintOf(path) == before))
        return false;
    if (replacements.empty()) {
        cache().put(canonical, before);
        return true;
    }
    if (!rewrite(path, source, before.size, replacements)) {
        qWarning() << "Cannot normalize thumbnail source:" << path;
        return false;
    }
    // The rewritten file has its own times, and rewrite may have set its mode as well, so the
    // fingerprint is taken afresh after both.
    cache().put(canonical, fingerprintOf(path));
    return true;
}
