// The cutter kinds: each kind's stored number, its label, and a stored
// cutter record that still reads as the same kind.
#include "model/ToolType.h"
#include "model/Tool.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

struct KindCase
{
    ToolType kind;
    std::int32_t stored;
    const char* label;
};

const KindCase kKinds[] = {
    {ToolType::BallNose, 0, "Ball Nose"}, {ToolType::FlatEnd, 1, "Flat End"},
    {ToolType::VBit, 2, "V-Bit"},         {ToolType::Engraving, 3, "Engraving"},
    {ToolType::BullNose, 4, "Bull Nose"}, {ToolType::Drill, 5, "Drill"},
    {ToolType::Thread, 6, "Thread"},      {ToolType::TaperedBallNose, 7, "Tapered Ball Nose"},
};

TEST(ToolType, KindStoredNumberAndLabel)
{
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(toolTypeCode(c.kind), c.stored);
        EXPECT_EQ(toolTypeOf(c.stored), c.kind);
        EXPECT_EQ(Tool::typeLabel(c.stored), QString(c.label));
        for (const KindCase& other : kKinds)
            EXPECT_EQ(isToolType(c.stored, other.kind), other.kind == c.kind);

        // A cutter as the project and library files store it.
        const QByteArray stored =
            QString(R"({"toolType": %1, "toolName": "T"})").arg(c.stored).toUtf8();
        Tool tool;
        tool.fromJson(QJsonDocument::fromJson(stored).object());
        EXPECT_TRUE(isToolType(tool.getToolType(), c.kind));
        EXPECT_EQ(tool.toJson().value("toolType").toInt(), c.stored);
    }
    // Numbers outside the list name no kind and have no label.
    for (const std::int32_t outside : {-1, 8}) {
        EXPECT_TRUE(Tool::typeLabel(outside).isEmpty());
        for (const KindCase& c : kKinds)
            EXPECT_FALSE(isToolType(outside, c.kind));
    }
}

} // namespace
