// The generators' services table: unbound it answers nothing, a scoped
// table is in force for its lifetime only, and the fake clock of the tests'
// table moves only when the generator pauses.
#include "toolpath/heightmap/HeightMapServices.h"
#include "tests/support/FakeResidualStock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(HeightMapServicesTable, UnboundAnswersNothing)
{
    ScopedHeightMapServices empty{HeightMapServices()};
    const HeightMapServices& table = HeightMapServices::get();
    EXPECT_EQ(table.precedingJobText({}), "");
    EXPECT_EQ(table.makeResidualSimulator(), nullptr);
    // The real clock runs forward.
    const auto before = table.now();
    EXPECT_GE(table.now(), before);
}

TEST(HeightMapServicesTable, ScopedTableIsRestoredAfterwards)
{
    HeightMapServices outer;
    outer.jobText = [](const QList<Paths*>&) { return std::string("outer"); };
    ScopedHeightMapServices first{outer};
    {
        auto record = std::make_shared<brenwick::test::ResidualRecord>();
        ScopedHeightMapServices second{
            brenwick::test::scriptedResidualServices({}, record, "inner")};
        EXPECT_EQ(HeightMapServices::get().precedingJobText({}), "inner");
        EXPECT_NE(HeightMapServices::get().makeResidualSimulator(), nullptr);
        EXPECT_EQ(record->made, 1);
        EXPECT_EQ(record->alive, 0);
    }
    EXPECT_EQ(HeightMapServices::get().precedingJobText({}), "outer");
    EXPECT_EQ(HeightMapServices::get().makeResidualSimulator(), nullptr);
}

TEST(HeightMapServicesTable, FakeClockMovesOnlyByPauses)
{
    auto record = std::make_shared<brenwick::test::ResidualRecord>();
    ScopedHeightMapServices scope{brenwick::test::scriptedResidualServices({}, record)};
    const HeightMapServices& table = HeightMapServices::get();
    const auto start = table.now();
    EXPECT_EQ(table.now(), start);
    table.pause(std::chrono::milliseconds(5));
    EXPECT_EQ(table.now() - start, 5) << "milliseconds";
    EXPECT_EQ(record->paused, std::chrono::milliseconds(5));
}

} // namespace
