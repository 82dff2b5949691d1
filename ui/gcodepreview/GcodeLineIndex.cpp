/*
 * Scans a G-code file once for its line count, the byte offset of each block, its opening lines
 * and its first motion line, then serves ranges of lines by seeking to a recorded offset.
 * readLines compares the file's size and time with those of the scan and scans again on a
 * difference, so a read can change the counts. Until a build has succeeded there is no path, and
 * readLines returns nothing.
 */
#include "ui/gcodepreview/GcodeLineIndex.h"

#include <QFile>
#include <QFileInfo>

namespace {

// One line without its "\n" or "\r\n", as UTF-8 text.
QString decodeLine(QByteArray bytes)
{
    // The newline goes first, because the carriage return of "\r\n" is at the end only once it is
    // gone.
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    return QString::fromUtf8(bytes);
}

bool isMotionLine(const QByteArray& line)
{
    // The G must stand in the first column: "G1 X5" counts, an indented or N-numbered line does
    // not.
    return line.size() >= 2 && line[0] == 'G' && line[1] >= '0' && line[1] <= '3';
}

} // namespace

bool GcodeLineIndex::build(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    filePath = path;
    const QFileInfo info(file);
    fileSize = info.size();
    fileTime = info.lastModified();
    lineCount = 0;
    firstMotionLine = 0;
    openingLines.clear();
    blockOffsets.clear();
    decodedLines = 0;
    static const QByteArray thumbnail(";(thumbnail_image_begin)");
    while (!file.atEnd()) {
        // Taken before the read, so it is where this line starts.
        const qint64 offset = file.pos();
        const QByteArray line = file.readLine();
        if (line.isEmpty() && file.atEnd())
            break;
        if (lineCount % stride == 0)
            blockOffsets.append(offset);
        if (openingLines.size() < kFirstLines)
            openingLines.append(decodeLine(line));
        // Stored 1-based, so 0 can mean that no motion line was found.
        if (firstMotionLine == 0 && isMotionLine(line))
            firstMotionLine = lineCount + 1;
        // Leaves before the count goes up. With a stride of 1000 and the marker at index 2000,
        // three offsets exist but lineCount is 2000, so the loop below drops the third.
        if (line.contains(thumbnail))
            break;
        ++lineCount;
    }
    // The thumbnail's first line was taken as a block start when it fell on
    // one; it is no counted line.
    while (!blockOffsets.isEmpty() && (blockOffsets.size() - 1) * stride >= lineCount)
        blockOffsets.removeLast();
    return true;
}

// Assigning a new object resets all fields at once; only the stride is carried over.
void GcodeLineIndex::clear()
{
    *this = GcodeLineIndex(stride);
}

bool GcodeLineIndex::isStale() const
{
    const QFileInfo info(filePath);
    return info.size() != fileSize || info.lastModified() != fileTime;
}

QStringList GcodeLineIndex::readLines(int first, int last)
{
    QStringList lines;
    if (filePath.isEmpty() || first < 0 || last < first)
        return lines;
    // Offsets from an older state of the file could point into the middle of a line, so they are
    // rebuilt before any seek.
    if (isStale() && !build(filePath))
        return lines;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    int index = 0;
    const int block = first / stride;
    if (block < blockOffsets.size()) {
        if (!file.seek(blockOffsets.at(block)))
            return lines;
        index = block * stride;
    } else if (!blockOffsets.isEmpty()) {
        // Past the counted lines: read on from the last block's start.
        file.seek(blockOffsets.back());
        index = (blockOffsets.size() - 1) * stride;
    }
    while (index <= last && !file.atEnd()) {
        const QByteArray line = file.readLine();
        if (line.isEmpty() && file.atEnd())
            break;
        if (index >= first) {
            lines.append(decodeLine(line));
            ++decodedLines;
        }
        ++index;
    }
    return lines;
}
