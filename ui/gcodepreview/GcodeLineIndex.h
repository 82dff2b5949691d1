#pragma once
// Counts a G-code file's lines once and remembers where every block of
// `stride` lines starts, so that a page deep inside a job of millions of
// lines is read from its own start rather than from the file's. The count
// stops at the thumbnail block an exported job ends with; it also keeps the
// first 100 lines and the first motion line. The offsets are rebuilt when
// the file's size or modification time has changed since the count.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

class GcodeLineIndex
{
public:
    static constexpr int kFirstLines = 100;

    explicit GcodeLineIndex(int stride = 1000) : stride(stride > 0 ? stride : 1000) {}

    // False (and nothing changed) when the file cannot be opened.
    bool build(const QString& path);
    void clear();

    // Lines with 0-based indices first to last inclusive, fewer where the
    // file ends; empty when it cannot be opened.
    QStringList readLines(int first, int last);

    QString path() const { return filePath; }
    int totalLines() const { return lineCount; }
    int startLineNo() const { return firstMotionLine; }
    const QStringList& firstLines() const { return openingLines; }
    // Lines decoded by readLines since the index was made: what a page
    // fetch cost.
    std::int64_t linesRead() const { return decodedLines; }

private:
    bool isStale() const;

    int stride;
    QString filePath;
    qint64 fileSize = -1;
    QDateTime fileTime;
    int lineCount = 0;
    int firstMotionLine = 0;
    QStringList openingLines;
    QVector<qint64> blockOffsets;
    std::int64_t decodedLines = 0;
};
