// Reading a job's structured header and its opening commands, over the
// first lines only, by table.
#include "ui/gcodepreview/GcodeHeaderRead.h"

#include <gtest/gtest.h>

using gcodeheader::findOpeningCommands;
using gcodeheader::readHeader;

namespace {

// Gathers the three objects that readHeader writes through its arguments, so that one read can be
// returned and checked as a single value.
struct Header
{
    QMap<std::int32_t, QString> tools;
    QMap<std::int32_t, ToolPathInfo> paths;
    StockMaterialInfo stock;
};

// Every header test reads through this helper, so each result also shows whether something from
// before the call survived. The entries keyed 99 would raise the size of any map that is checked,
// and origin index 3 would stand where -1 or another index is expected.
Header read(const QStringList& lines)
{
    Header header;
    // Stale values that a read must clear.
    header.tools.insert(99, QStringLiteral("old"));
    header.paths.insert(99, ToolPathInfo{99, 1, "old"});
    header.stock.length = 5;
    header.stock.originIndex = 3;
    header.stock.isMetal = true;
    readHeader(lines, header.tools, header.paths, header.stock);
    return header;
}

// Puts the two lines that open a header in front of the given records. BEGIN has to be the very
// first line of the list, as the cases without a header below show, so records handed to read() on
// their own would be ignored.
QStringList withHeader(const QStringList& records)
{
    return QStringList{QStringLiteral(";@KSW|BEGIN"), QStringLiteral(";@KSW|SCHEMA|v=1.0.0")} +
           records;
}

} // namespace

TEST(GcodeHeaderRead, NoHeaderLeavesEverythingReset)
{
    // The opening marker must be the first line and match exactly: a trailing space, a line before
    // it or lower case each mean that there is no header. The cases with lines also carry a
    // well-formed TOOL record, so a marker accepted by mistake would show up as an entry in the
    // tools.
    const QStringList cases[] = {
        {},
        {QStringLiteral(";@KSW|BEGIN "), QStringLiteral(";@KSW|TOOL|number=1|name=Flat")},
        {QStringLiteral("G90"), QStringLiteral(";@KSW|BEGIN"),
         QStringLiteral(";@KSW|TOOL|number=1|name=Flat")},
        {QStringLiteral(";@ksw|begin"), QStringLiteral(";@KSW|TOOL|number=1|name=Flat")},
    };
    for (const QStringList& lines : cases) {
        SCOPED_TRACE(lines.join(QLatin1Char('/')).toStdString());
        const Header h = read(lines);
        EXPECT_TRUE(h.tools.isEmpty());
        EXPECT_TRUE(h.paths.isEmpty());
        // No origin is -1 and not 0, because 0 is a valid index in the origin table further down.
        EXPECT_EQ(h.stock.originIndex, -1);
        EXPECT_EQ(h.stock.length, 0.0);
        EXPECT_FALSE(h.stock.isMetal);
        EXPECT_TRUE(h.stock.materialUuid.isEmpty());
    }
}

TEST(GcodeHeaderRead, ToolRecords)
{
    struct Case
    {
        const char* line;
        int number;
        const char* name;
    };
    // A record is split at each bar and a field at its first equals sign. So "name=a=b" keeps
    // "a=b", while "name=Left|Right" ends at "Left" and the stray "Right" is dropped. A missing
    // number gives key -1, but a number that does not convert gives 0. A name without an equals
    // sign stays empty, and the order of the fields does not matter.
    const Case cases[] = {
        {";@KSW|TOOL|number=3|id=17|name=Flat 6mm|type=Flat End", 3, "Flat 6mm"},
        {";@KSW|TOOL|id=17", -1, ""},
        {";@KSW|TOOL|name=a=b|number=4", 4, "a=b"},
        {";@KSW|TOOL|number=x|name=Odd", 0, "Odd"},
        {";@KSW|TOOL|number=5|name=Left|Right", 5, "Left"},
        {";@KSW|TOOL|number=6|name", 6, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Header h = read(withHeader({QString::fromUtf8(c.line)}));
        // A failed assertion leaves the test here, so the first key and value below are taken only
        // from a map that has an entry.
        ASSERT_EQ(h.tools.size(), 1);
        EXPECT_EQ(h.tools.firstKey(), c.number);
        EXPECT_EQ(h.tools.first(), QString::fromUtf8(c.name));
    }
}

TEST(GcodeHeaderRead, ToolpathStockMaterialAndOriginRecords)
{
    const Header h = read(withHeader({
        QStringLiteral(";@KSW|MATERIAL|id=3|name3=Oak|name1=Wood|name2=Hard|uuid1=cat-7"),
        QStringLiteral(";@KSW|STOCK|id=cuboid|length=120.5|width=80|height=18|diameter=0"),
        QStringLiteral(";@KSW|TOOLPATH|number=2|tool_number=0|name=Engrave"),
        QStringLiteral(";@KSW|TOOLPATH|number=3|tool_number=3|name=Pocket"),
        QStringLiteral(";@KSW|TOOLPATH|number=3|tool_number=5|name=Pocket"),
        QStringLiteral(";@KSW|TOOLPATH|name=Lost"),
        QStringLiteral(";@KSW|ORIGIN|id=7|type_name=bottomCenter|x=0|y=0|z=-18"),
    }));
    EXPECT_EQ(h.stock.materialUuid, QStringLiteral("cat-7"));
    EXPECT_DOUBLE_EQ(h.stock.length, 120.5);
    EXPECT_DOUBLE_EQ(h.stock.width, 80.0);
    EXPECT_DOUBLE_EQ(h.stock.height, 18.0);
    EXPECT_EQ(h.stock.originIndex, 2);
    // Four TOOLPATH lines give three entries. The two lines numbered 3 share a key, and the line
    // without a number is stored under -1 with tool number -1 instead of being dropped.
    ASSERT_EQ(h.paths.size(), 3);
    EXPECT_EQ(h.paths.value(2), (ToolPathInfo{2, 0, "Engrave"}));
    EXPECT_EQ(h.paths.value(3), (ToolPathInfo{3, 5, "Pocket"})) << "the later line wins";
    EXPECT_EQ(h.paths.value(-1), (ToolPathInfo{-1, -1, "Lost"}));

    struct Origin
    {
        const char* id;
        int index;
    };
    // Ids 0 to 9 fold onto five positions, so 5 becomes 0, 7 becomes 2 and 9 becomes 4. The ids
    // outside that range, 10, 12 and -3, give -1. The text "x" reads as 0, which is a valid id,
    // and so gives index 0 and not -1.
    const Origin origins[] = {{"0", 0},   {"4", 4},   {"5", 0},   {"7", 2}, {"9", 4},
                              {"10", -1}, {"12", -1}, {"-3", -1}, {"x", 0}};
    for (const Origin& o : origins) {
        SCOPED_TRACE(o.id);
        const Header oh = read(withHeader({QStringLiteral(";@KSW|ORIGIN|id=%1").arg(o.id)}));
        EXPECT_EQ(oh.stock.originIndex, o.index);
    }

    // A later STOCK line overwrites what it sets; an unconvertible number
    // reads as 0.
    const Header twice = read(withHeader({
        QStringLiteral(";@KSW|STOCK|length=10|width=20|height=30"),
        QStringLiteral(";@KSW|STOCK|length=11|width=abc"),
    }));
    EXPECT_DOUBLE_EQ(twice.stock.length, 11.0);
    EXPECT_DOUBLE_EQ(twice.stock.width, 0.0);
    EXPECT_DOUBLE_EQ(twice.stock.height, 30.0);
}

TEST(GcodeHeaderRead, EndStopsTheReading)
{
    const Header h = read(withHeader({
        QStringLiteral(";@KSW|TOOL|number=1|name=Before"),
        QStringLiteral(";@KSW|END"),
        QStringLiteral(";@KSW|TOOL|number=2|name=After"),
    }));
    // The record after END is well formed, so only the END line can have kept it out.
    ASSERT_EQ(h.tools.size(), 1);
    EXPECT_EQ(h.tools.value(1), QStringLiteral("Before"));
}

TEST(GcodeHeaderRead, OpeningCommandsByTable)
{
    // Builds one hundred lines with the given texts at their 1-based places. The filler "G1 X<k>"
    // matches none of the three searches, so whatever is found comes from the lines a case puts
    // in.
    auto linesWith = [](const QMap<int, QString>& at) {
        QStringList lines;
        for (int k = 1; k <= 100; ++k)
            lines.append(at.value(k, QStringLiteral("G1 X%1").arg(k)));
        return lines;
    };
    struct Case
    {
        const char* name;
        QStringList lines;
        int toolLine;
        const char* tool;
        int spindleLine;
        const char* spindle;
        int laserLine;
    };
    const Case cases[] = {
        {"tool change, spindle start, no laser",
         linesWith({{12, QStringLiteral("T1 M6")}, {14, QStringLiteral("M3 S10000")}}), 12, "T1 M6",
         14, "M3 S10000", 9999},
        {"one line fills only the tool change",
         linesWith({{3, QStringLiteral("T2 M6 M3 S9000")}, {8, QStringLiteral("S12000 M3")}}), 3,
         "T2 M6", 8, "S12000 M3", 9999},
        {"either order, inside a comment, laser on",
         linesWith({{2, QStringLiteral("(M6 T4)")}, {5, QStringLiteral("M321")}}), 2, "M6 T4", 9999,
         "-1", 5},
        {"nothing in the first lines", linesWith({}), 9999, "-1", 9999, "-1", 9999},
        {"M0 after a T word counts", linesWith({{9, QStringLiteral("T1 M0")}}), 9, "T1 M0", 9999,
         "-1", 9999},
        {"no lines", {}, 9999, "-1", 9999, "-1", 9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVector<GCodeCommandInfo> found = findOpeningCommands(c.lines);
        // There are three entries even when nothing is found or there are no lines, and each one's
        // type equals its index: 0 tool change, 1 spindle start, 2 laser. Callers can therefore
        // index the result directly.
        ASSERT_EQ(found.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(found[i].type, i);
        EXPECT_EQ(found[0].lineNo, c.toolLine);
        EXPECT_EQ(found[0].command, QString::fromUtf8(c.tool));
        EXPECT_EQ(found[1].lineNo, c.spindleLine);
        EXPECT_EQ(found[1].command, QString::fromUtf8(c.spindle));
        EXPECT_EQ(found[2].lineNo, c.laserLine);
    }
}
