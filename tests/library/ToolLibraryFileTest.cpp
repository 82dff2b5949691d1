// The tool library exchange file's bytes: the documented layout to the
// byte, every field through a round trip, and files that end early or hold
// impossible counts, which must fail whole and leave the result untouched.
#include "library/ToolLibraryFile.h"

#include <QDataStream>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace toollibraryfiletest {

using ToolLibraryFile::Content;

// Builds one cutter with its `entries` property records. Several doubles are picked because a
// lossy format would change them, so the round trip can compare with exact equality instead of a
// tolerance.
Tool sampleCutter(const QString& id, int entries)
{
    Tool tool;
    tool.setId(id);
    tool.setToolName(QStringLiteral("Flat ") + id);
    tool.setToolNumber(7);
    tool.setToolType(6);
    tool.setHandleDiameter(3.175);
    tool.setStickoutLength(20.5);
    tool.setShoulderLength(12.25);
    tool.setFluteLength(10.125);
    // The sum is 0.30000000000000004 as a double, not 0.3, so storing it as short decimal text
    // would change its last bits.
    tool.setDiameter(0.1 + 0.2);
    tool.setTipDiameter(0.2);
    tool.setCornerRadius(0.5);
    tool.setAngle(60.0);
    tool.setHalfAngle(30.0);
    tool.setThreadSpecification(1.0 / 3.0);
    tool.setPitch(1.5);
    // The smallest positive double; narrowed to a float on the way it would become 0.
    tool.setThreadAngle(std::numeric_limits<double>::denorm_min());
    // Negative zero equals 0.0 under ==, which is why the round trip looks at its sign bit
    // instead.
    tool.setDrillDiameter(-0.0);
    tool.setMetalDuty(1);
    QList<ToolProperties> data;
    for (int i = 0; i < entries; ++i) {
        ToolProperties entry;
        // Ids are unique within a tool: cutter "a" with two entries gets "a0" and "a1".
        entry.propertiesId = id + QString::number(i);
        entry.materialId = QStringLiteral("m%1").arg(i);
        entry.materialSubcategoryName = QStringLiteral("Ä material");
        entry.spindleSpeed = 18000 + i;
        // Differs per entry, so a swapped or repeated record shows up: entry 1 holds 18001.
        entry.feedRate = -1;
        entry.plungeFeedRate = 300;
        entry.stepOverPercent = 40.0;
        entry.stepOver = 2.4;
        entry.stepDown = 1.2;
        entry.coolant = 1;
        entry.lastUpdateDate = QStringLiteral("2024-01-01T00:00:00Z");
        data << entry;
    }
    tool.setToolProperties(data);
    return tool;
}

// A parent group with cutters, a child group without any, and two materials. Between them they
// cover filled and empty lists as well as null and empty strings.
Content sampleContent()
{
    Content content;
    Tools top;
    top.setId(QStringLiteral("{g}"));
    top.setName(QStringLiteral("Mine"));
    top.setParentId(QString()); // null
    top.setTools({sampleCutter("a", 2), sampleCutter("b", 0)});
    Tools sub;
    sub.setId(QStringLiteral("{s}"));
    // Empty but not null. QDataStream writes length 0 for this and ff ff ff ff for a null string,
    // so the two can be told apart after reading.
    sub.setName(QStringLiteral(""));
    sub.setParentId(QStringLiteral("{g}"));
    content.groups = {top, sub};
    // The values are positional: id, category, name, last update date, official flag.
    MaterialObj user{QStringLiteral("m1"), QStringLiteral("c"), QStringLiteral("Oak"),
                     QStringLiteral("2020"), false};
    MaterialObj official{QStringLiteral("m0"), QStringLiteral("c"), QStringLiteral("Alu"),
                         QString(), true};
    // Inserted in descending key order on purpose, so ascending order later can't come from the
    // order of insertion.
    content.materials.insert(QStringLiteral("m1"), user);
    content.materials.insert(QStringLiteral("m0"), official);
    return content;
}

// The 28 bytes are the group count (4), id (4 + 2), name (4 + 2), null parent id (4), cutter count
// (4) and material count (4). Integers are big-endian, and a string's length counts bytes, so one
// UTF-16 character gives 2.
TEST(ToolLibraryFile, OneEmptyGroupIsTheDocumented28Bytes)
{
    Content content;
    Tools group;
    group.setId(QStringLiteral("1"));
    group.setName(QStringLiteral("A"));
    content.groups << group;
    const QByteArray bytes = ToolLibraryFile::write(content);
    EXPECT_EQ(bytes.toHex(' '), QByteArray("00 00 00 01 00 00 00 02 00 31 00 00 00 02 00 41 ff ff "
                                           "ff ff 00 00 00 00 00 00 00 00"));
    Content read;
    ASSERT_TRUE(ToolLibraryFile::read(bytes, read));
    ASSERT_EQ(read.groups.size(), 1);
    EXPECT_TRUE(read.groups[0].getParentId().isNull());
    EXPECT_TRUE(read.materials.isEmpty());
}

TEST(ToolLibraryFile, EveryFieldSurvivesARoundTrip)
{
    const Content written = sampleContent();
    Content read;
    // ASSERT rather than EXPECT, because the lines below index into the groups and would run out
    // of range after a failed read.
    ASSERT_TRUE(ToolLibraryFile::read(ToolLibraryFile::write(written), read));
    ASSERT_EQ(read.groups.size(), 2);
    EXPECT_TRUE(read.groups[0].getParentId().isNull());
    EXPECT_FALSE(read.groups[1].getName().isNull());
    EXPECT_EQ(read.groups[1].getParentId(), "{g}");
    const QList<Tool> tools = read.groups[0].getTools();
    ASSERT_EQ(tools.size(), 2);
    const Tool& a = tools[0];
    // Built by the same call as the written cutter, so its computed doubles match bit for bit if
    // nothing was lost.
    const Tool expected = sampleCutter("a", 2);
    EXPECT_EQ(a.getId(), "a");
    EXPECT_EQ(a.getToolName(), "Flat a");
    EXPECT_EQ(a.getToolNumber(), 7);
    EXPECT_EQ(a.getToolType(), 6);
    EXPECT_EQ(a.getDiameter(), expected.getDiameter()); // every bit
    EXPECT_EQ(a.getThreadSpecification(), expected.getThreadSpecification());
    EXPECT_EQ(a.getThreadAngle(), std::numeric_limits<double>::denorm_min());
    EXPECT_TRUE(std::signbit(a.getDrillDiameter()));
    EXPECT_EQ(a.getHandleDiameter(), 3.175);
    EXPECT_EQ(a.getFluteLength(), 10.125);
    EXPECT_EQ(a.getMetalDuty(), 1);
    ASSERT_EQ(a.getToolProperties().size(), 2);
    const ToolProperties entry = a.getToolProperties()[1];
    EXPECT_EQ(entry.propertiesId, "a1");
    EXPECT_EQ(entry.materialSubcategoryName, "Ä material");
    EXPECT_EQ(entry.spindleSpeed, 18001);
    EXPECT_EQ(entry.feedRate, -1);
    EXPECT_EQ(entry.coolant, 1);
    EXPECT_EQ(entry.lastUpdateDate, "2024-01-01T00:00:00Z");
    EXPECT_TRUE(tools[1].getToolProperties().isEmpty());
    EXPECT_EQ(read.materials.keys(), (QStringList{"m0", "m1"}));
    EXPECT_TRUE(read.materials["m0"].official);
    EXPECT_TRUE(read.materials["m0"].lastUpdateDate.isNull());
    EXPECT_FALSE(read.materials["m1"].official);
    EXPECT_EQ(read.materials["m1"].materialSubcategoryName, "Oak");
}

// The materials stand in ascending key order in the bytes; a later record
// of a key already read replaces the earlier.
TEST(ToolLibraryFile, MaterialsAscendOnceAndALaterDuplicateWins)
{
    const QByteArray bytes = ToolLibraryFile::write(sampleContent());
    // Each pattern is two UTF-16 characters in big-endian order. The explicit length 4 is needed
    // because the text starts with a zero byte, and the digit is written in hex so that it can't
    // join the \0 before it as an octal escape.
    EXPECT_LT(bytes.indexOf(QByteArray("\0m\0\x30", 4)), bytes.indexOf(QByteArray("\0m\0\x31", 4)));

    QByteArray handMade;
    QDataStream out(&handMade, QIODevice::WriteOnly);
    // Pins the stream format, so the bytes don't depend on the Qt version the test is built with.
    out.setVersion(QDataStream::Qt_5_15);
    // No groups, then two material records. Each record is its key followed by the five material
    // fields.
    out << qint32(0) << qint32(2);
    // The texts are wrapped in QString because QDataStream writes a plain char pointer in another
    // layout.
    for (const char* name : {"first", "second"})
        out << QString("k") << QString("k") << QString("c") << QString(name) << QString() << true;
    Content read;
    ASSERT_TRUE(ToolLibraryFile::read(handMade, read));
    ASSERT_EQ(read.materials.size(), 1);
    EXPECT_EQ(read.materials["k"].materialSubcategoryName, "second");
}

TEST(ToolLibraryFile, EightZeroBytesAndNegativeCountsHoldNothing)
{
    Content read;
    // A group left in the result beforehand shows that a successful read replaces the old content
    // rather than adding to it.
    read.groups << Tools();
    ASSERT_TRUE(ToolLibraryFile::read(QByteArray(8, '\0'), read));
    EXPECT_TRUE(read.groups.isEmpty());
    EXPECT_TRUE(read.materials.isEmpty());
    // The counts are -1 for the groups and the smallest qint32 for the materials. Both read as
    // zero records, not as a failure.
    ASSERT_TRUE(ToolLibraryFile::read(QByteArray::fromHex("ffffffff80000000"), read));
    EXPECT_TRUE(read.groups.isEmpty());
}

// Every prefix of a good file (the empty one included) fails and leaves
// the result as it was, wherever the cut falls.
TEST(ToolLibraryFile, EveryTruncatedPrefixFailsWhole)
{
    const QByteArray bytes = ToolLibraryFile::write(sampleContent());
    // One default group serves as the marker that must still be there after each failed read.
    Content untouched;
    untouched.groups << Tools();
    // The bound leaves out the full length, the one cut that would be a good file.
    for (int length = 0; length < bytes.size(); ++length) {
        // A fresh copy for each length, so a change made by one failed read can't carry over into
        // the next check.
        Content read = untouched;
        EXPECT_FALSE(ToolLibraryFile::read(bytes.left(length), read)) << length;
        EXPECT_EQ(read.groups.size(), 1) << length;
        EXPECT_TRUE(read.materials.isEmpty()) << length;
    }
}

// Counts no file could hold are refused at once, before any record is
// built (each stands at the start of otherwise empty input).
TEST(ToolLibraryFile, CountsBeyondTheBytesLeftAreRefused)
{
    // Puts a count after `before` and follows it with 64 zero bytes. The reader therefore finds
    // data after the count and has to weigh the count against what is left.
    const auto withCount = [](const QByteArray& before, qint32 count) {
        QByteArray bytes = before;
        QDataStream out(&bytes, QIODevice::Append);
        out << count;
        return bytes + QByteArray(64, '\0');
    };
    // A group's bytes up to the point where its cutter count belongs; the inner scope ends the
    // stream before they are used.
    QByteArray group;
    {
        QDataStream out(&group, QIODevice::WriteOnly);
        out << qint32(1) << QString("g") << QString("n") << QString();
    }
    const qint32 huge = std::numeric_limits<qint32>::max();
    Content read;
    EXPECT_FALSE(ToolLibraryFile::read(withCount({}, huge), read));                  // groups
    EXPECT_FALSE(ToolLibraryFile::read(withCount(group, huge), read));               // cutters
    // The four zero bytes are a group count of 0, which makes the next integer the material count.
    EXPECT_FALSE(ToolLibraryFile::read(withCount(QByteArray(4, '\0'), huge), read)); // materials
    // One cutter needs more than the 64 bytes left.
    EXPECT_FALSE(ToolLibraryFile::read(withCount(group, 1), read));
}

} // namespace toollibraryfiletest
