// The cutter record, its groups and its per-material cutting data.
#include "model/Pocket2DPath.h"
#include "model/Tool.h"
#include "model/Tool_list.h"
#include "model/Tools.h"

#include <QBuffer>
#include <QDataStream>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <gtest/gtest.h>

// Pins down how a cutter record is identified, read from JSON and written back, and how its
// per-material data passes through a binary stream. Equality rests on the id alone, so the
// round-trip tests compare toJson() output or single fields instead of whole records. Reading JSON
// overwrites some absent fields and leaves others as they were, so several tests set values first
// and then check which survive.
TEST(ToolRecord, IdentityIsTheId)
{
    const Tool a;
    const Tool b;
    EXPECT_NE(a.getId(), b.getId());
    // 32 hex digits, 4 hyphens and 2 braces make 38 characters.
    EXPECT_EQ(a.getId().size(), 38);
    EXPECT_FALSE(a == b);

    Tool copy(a);
    copy.setToolName("changed");
    EXPECT_TRUE(copy == a);
    Tool other;
    other.setId(a.getId());
    EXPECT_TRUE(other == a);
    EXPECT_TRUE(Tool(&a) == a);
}

// Cutters and operations are made with random version-4 ids in braced
// lower-case form, no two alike.
TEST(ToolRecord, NewIdsAreDistinctRandomUuids)
{
    const QRegularExpression form(
        "^\\{[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\}$");
    QSet<QString> seen;
    for (int i = 0; i < 4000; ++i) {
        // Odd passes make a cutter and even ones an operation, 2000 of each. They share one set,
        // so an id repeated across the two kinds counts as a clash too.
        const QString id = i % 2 ? Tool().getId() : QString::fromStdString(Pocket2DPath().getId());
        ASSERT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        const QUuid uuid(id);
        EXPECT_EQ(uuid.version(), QUuid::Random);
        EXPECT_EQ(uuid.variant(), QUuid::DCE);
        seen.insert(id);
    }
    // The set drops duplicates, so a single repeated id would leave it at 3999.
    EXPECT_EQ(seen.size(), 4000);
}

TEST(ToolRecord, FromJsonRules)
{
    struct Case
    {
        QJsonValue number;
        int expected;
    };
    // Only a JSON number with a whole value is taken: 3.5 and the string "3" both fall back to 0,
    // with no rounding or parsing.
    for (const Case& c : {Case{3.5, 0}, Case{"3", 0}, Case{3.0, 3}}) {
        Tool tool;
        tool.fromJson(QJsonObject{{"toolNumber", c.number}});
        EXPECT_EQ(tool.getToolNumber(), c.expected);
    }

    Tool tool;
    tool.setPitch(0.8);
    tool.setMetalDuty(7);
    tool.fromJson(QJsonObject{{"diameter", 6}});
    // The id made at construction does not survive a read from an object without one.
    EXPECT_TRUE(tool.getId().isEmpty());
    EXPECT_EQ(tool.getStepDown(), 0.0);
    EXPECT_EQ(tool.getPitch(), 0.8);   // read only when present
    EXPECT_EQ(tool.getMetalDuty(), 7); // neither spelling present
    EXPECT_EQ(tool.getThreadSpecification(), 2.5);

    tool.fromJson(QJsonObject{{"matelDuty", 1}});
    EXPECT_EQ(tool.getMetalDuty(), 1);
    // Presence decides, not value: metalDuty wins over matelDuty even when it holds 0.
    tool.fromJson(QJsonObject{{"matelDuty", 1}, {"metalDuty", 0}});
    EXPECT_EQ(tool.getMetalDuty(), 0);
}

TEST(ToolRecord, RoundTripKeepsWhatJsonDoesNotCarry)
{
    Tool source;
    source.setToolName("Flat 3");
    source.setToolNumber(4);
    source.setStepOverMM(0.7);
    source.setCoolant(1);
    source.setMetalDuty(1);
    source.setDrillDiameter(3.3);
    const QJsonObject json = source.toJson();
    // A key added to or dropped from toJson() must change this count.
    EXPECT_EQ(json.size(), 28);
    EXPECT_FALSE(json.contains("note"));

    // These four fields are filled beforehand because fromJson() must leave them untouched.
    Tool target;
    target.setNote("keep");
    target.setMaterial("Oak");
    target.setImage("png");
    target.setToolProperties({ToolProperties()});
    target.fromJson(json);
    EXPECT_EQ(target.toJson(), json);
    EXPECT_EQ(target.getNote(), "keep");
    EXPECT_EQ(target.getMaterial(), "Oak");
    EXPECT_EQ(target.getImage(), QByteArray("png"));
    EXPECT_EQ(target.getToolProperties().size(), 1);
}

TEST(ToolRecord, GroupsAndLists)
{
    Tools group;
    group.setName("Mills");
    group.setId("g1");
    Tool tool;
    tool.setToolName("T");
    group.setTools({tool, Tool()});
    Tool_list list;
    list.setTool_list({group});

    Tool_list read;
    read.fromJson(list.toJson());
    ASSERT_EQ(read.getTool_list().size(), 1);
    EXPECT_EQ(read.getTool_list()[0].getName(), "Mills");
    EXPECT_TRUE(read.getTool_list()[0].getId().isEmpty()); // not stored
    EXPECT_EQ(read.getTool_list()[0].getTools()[0].getToolName(), "T");
    // Equal output although the group's id was lost, which also covers the second, unnamed cutter.
    EXPECT_EQ(read.toJson(), list.toJson());

    Tools empty = group;
    // A value that is not an array empties the list, replacing the two cutters copied from the
    // group.
    empty.fromJson(QJsonObject{{"tools", "none"}});
    EXPECT_TRUE(empty.getTools().isEmpty());
}

TEST(ToolRecord, PropertiesStreamRoundTrip)
{
    // Fields of the same type get different values, so two swapped in the stream order would show
    // up below.
    ToolProperties p;
    p.propertiesId = "p1";
    p.materialId = "m1";
    p.materialSubcategoryName = QString::fromUtf8("Eiche \xc3\xa4");
    p.spindleSpeed = 18000;
    p.feedRate = 900;
    p.plungeFeedRate = -3;
    p.stepOverPercent = 40.5;
    p.stepOver = 1.25;
    p.stepDown = 0.3;
    p.coolant = 1;
    p.deleted = true;
    p.lastUpdateDate = "2024-05-21";

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << p;
    }
    ToolProperties q;
    QDataStream in(bytes);
    in >> q;
    // The status leaves Ok if the read runs past the bytes written.
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_EQ(q.propertiesId, p.propertiesId);
    EXPECT_EQ(q.materialId, p.materialId);
    EXPECT_EQ(q.materialSubcategoryName, p.materialSubcategoryName);
    EXPECT_EQ(q.spindleSpeed, p.spindleSpeed);
    EXPECT_EQ(q.feedRate, p.feedRate);
    EXPECT_EQ(q.plungeFeedRate, p.plungeFeedRate);
    EXPECT_EQ(q.stepOverPercent, p.stepOverPercent);
    EXPECT_EQ(q.stepOver, p.stepOver);
    EXPECT_EQ(q.stepDown, p.stepDown);
    EXPECT_EQ(q.coolant, p.coolant);
    EXPECT_EQ(q.deleted, p.deleted);
    EXPECT_EQ(q.lastUpdateDate, p.lastUpdateDate);
}
