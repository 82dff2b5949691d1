// The header completeness check over files written by the test: every
// single record once, tools and toolpaths at least once, within the first
// 100 lines.
#include "ui/device/ControlWidgetDisplayPanel.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes variants of one 13-line header to a file and compares the result of
// __validateFileHeader() with the expected one. Variants are made from a fresh completeHeader()
// and mostly changed by position, so the order of its lines matters: MATERIAL stands at index 3,
// TOOL at 9, TIME at 10, TOOLPATH at 11 and END last. A line moved or added here shifts what the
// insert() and removeAt() calls below hit.
QStringList completeHeader()
{
    return {";@KSW|BEGIN",
            ";@KSW|SCHEMA|version=1",
            ";@KSW|MACHINE|id=OV1",
            ";@KSW|MATERIAL|id=3",
            ";@KSW|STOCK|length=100|width=80|height=10",
            ";@KSW|ORIGIN|id=0",
            ";@KSW|CAM|name=Brenwick",
            ";@KSW|UNIT|mm",
            ";@KSW|MAXFEEDRATE|value=3000",
            ";@KSW|TOOL|number=1|name=Flat 6",
            ";@KSW|TIME|seconds=120",
            ";@KSW|TOOLPATH|number=1|tool_number=1|name=Pocket",
            ";@KSW|END"};
}

// Removes lines equal to tag as a whole, so callers pass the full record text; a bare TIME would
// match nothing and leave the header complete.
QStringList without(QStringList lines, const QString& tag)
{
    lines.removeAll(tag);
    return lines;
}

} // namespace

TEST(GCodeFileOpening, TheHeaderIsCompleteWithEachRecordOnceAndToolsAndToolpaths)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList twoEach = completeHeader();
    twoEach.insert(10, ";@KSW|TOOL|number=2|name=Ball 3");
    // The insertion above moved TOOLPATH from 11 to 12, so this record lands before the first
    // toolpath, and number 2 precedes number 1.
    twoEach.insert(12, ";@KSW|TOOLPATH|number=2|tool_number=2|name=Finish");
    QStringList secondMaterial = completeHeader();
    secondMaterial.insert(4, ";@KSW|MATERIAL|id=4");
    QStringList lateEnd = completeHeader();
    lateEnd.removeLast();
    while (lateEnd.size() < 100)
        lateEnd << "G1 X1";
    lateEnd << ";@KSW|END";
    QStringList endAtHundred = lateEnd;
    endAtHundred.removeAt(99);
    QStringList afterEnd = completeHeader();
    afterEnd << ";@KSW|MATERIAL|id=4";
    QStringList indented = completeHeader();
    for (QString& line : indented)
        line = "  " + line + "\t";
    QStringList noTool = completeHeader();
    noTool.removeAt(9);

    struct Case
    {
        const char* what;
        QStringList lines;
        bool complete;
    };
    const Case cases[] = {
        {"the whole header", completeHeader(), true},
        {"two TOOL and two TOOLPATH lines", twoEach, true},
        {"a second MATERIAL line", secondMaterial, false},
        {"END after line 100", lateEnd, false},
        {"END on line 100", endAtHundred, true},
        {"a record after END is not read", afterEnd, true},
        {"lines trimmed first", indented, true},
        {"no TOOL line", noTool, false},
        {"no TIME line", without(completeHeader(), ";@KSW|TIME|seconds=120"), false},
        {"no END line", without(completeHeader(), ";@KSW|END"), false},
        {"G-code only", {"G0 X0", "G1 X10"}, false},
        {"empty file", {}, false},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("job.nc"));
        QFile file(path);
        // The cases share one path, so the file is emptied first; lines left from a longer case
        // would otherwise count in a shorter one.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& line : c.lines)
            file.write(line.toUtf8() + "\n");
        file.close();
        EXPECT_EQ(ControlWidgetDisplayPanel::__validateFileHeader(path), c.complete) << c.what;
    }
    EXPECT_FALSE(ControlWidgetDisplayPanel::__validateFileHeader(dir.filePath("missing.nc")));
}
