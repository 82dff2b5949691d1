// Reading a drawing gives back all the memory the DXF library took. dime
// loses some on several paths (the string of a TEXT, the block name of an
// INSERT, the records of a section it does not know), so a program that
// reads many drawings would keep a little of each.

#include "tests/import/DxfFiles.h"

#include "import/dxf/DxfRecordStream.h"
#include "import/dxf/DxfTextFont.h"

#include <malloc.h>

namespace {

using importtest::codes;
using importtest::drawing;
using importtest::lineEntity;
using importtest::section;

class DxfReaderMemory : public importtest::DxfReaderFixture
{
};

TEST_F(DxfReaderMemory, RepeatedReadsKeepNothing)
{
    std::string entities = lineEntity("0", "0", "0", "10", "0");
    for (int k = 0; k < 20; ++k)
        entities += codes({{0, "TEXT"},
                           {8, "T"},
                           {10, "2"},
                           {20, "3"},
                           {30, "0"},
                           {40, "5"},
                           {1, "Brenwick"}}) +
                    importtest::insert("MISSING", "0", "5", "5", "0");
    const std::string file = write(
        "memory.dxf", drawing(section("OBJECTS", codes({{0, "DICTIONARY"}, {5, "C"}, {330, "0"}})) +
                              section("ENTITIES", entities)));
    const std::wstring path = Utility::utf8ToWstring(file);
    // The font named outright, so that no read asks fontconfig, whose
    // caches grow when it looks at the system's fonts again.
    dxfwrap::setTextFontFile(dxfwrap::resolveTextFontFile());
    // The first read sets up what stays for good (the font, the locale's
    // objects); every later one must give back all it took.
    ASSERT_FALSE(dimeDXFReader(path).geometries.empty());
    const std::size_t before = mallinfo2().uordblks;
    for (int k = 0; k < 200; ++k) {
        const dimeDXFReader reader(path);
        ASSERT_FALSE(reader.geometries.empty());
    }
    // A few kilobytes for the allocator's own per-size caches.
    EXPECT_LE(mallinfo2().uordblks, before + 4096);
    dxfwrap::setTextFontFile("");
}

// The records come back from the reading process field for field, a
// mirrored arc and a merged record too; cut or damaged bytes are refused.
TEST_F(DxfReaderMemory, RecordsTravelWholeAndDamageIsRefused)
{
    using namespace dxfwrap;
    std::vector<std::unique_ptr<Geometry2D>> records;
    records.push_back(std::make_unique<LineList>(
        std::vector<glm::vec2>{{0, 0}, {1, 0}, {1, 1}, {1, 1}}, "outline"));
    Circle circle;
    circle.center = {2, 3};
    circle.radius = 4;
    records.push_back(std::make_unique<Circle>(circle));
    auto arc = std::make_unique<Arc>(circle, glm::vec2(6, 3), glm::vec2(2, 7), "arcs", 0.0f, 1.5f);
    arc->transform(glm::mat2(-1, 0, 0, 1), glm::vec2(10, 0));
    records.push_back(std::move(arc));
    records.back()->type = MergedType;

    const std::string bytes = packRecords(records);
    const std::vector<std::unique_ptr<Geometry2D>> back = unpackRecords(bytes);
    ASSERT_EQ(back.size(), 3u);
    const auto& list = dynamic_cast<const LineList&>(*back[0]);
    EXPECT_EQ(list.points, dynamic_cast<const LineList&>(*records[0]).points);
    EXPECT_EQ(list.layerName, "outline");
    const auto& round = dynamic_cast<const Circle&>(*back[1]);
    EXPECT_EQ(round.center, circle.center);
    EXPECT_EQ(round.radius, circle.radius);
    EXPECT_EQ(round.type, CircleType);
    const auto& sent = dynamic_cast<const Arc&>(*records[2]);
    const auto& got = dynamic_cast<const Arc&>(*back[2]);
    EXPECT_EQ(got.points, sent.points);
    EXPECT_EQ(got.center, sent.center);
    EXPECT_EQ(got.startPoint, sent.startPoint);
    EXPECT_EQ(got.endPoint, sent.endPoint);
    EXPECT_EQ(got.startAngle, sent.startAngle);
    EXPECT_EQ(got.endAngle, sent.endAngle);
    EXPECT_EQ(got.sweep, sent.sweep);
    EXPECT_EQ(got.counterClockwise, sent.counterClockwise);
    EXPECT_EQ(got.type, MergedType);
    EXPECT_EQ(got.layerName, "arcs");

    for (std::size_t cut = 0; cut < bytes.size(); cut += 7)
        EXPECT_THROW(unpackRecords(std::string_view(bytes).substr(0, cut)), std::runtime_error)
            << cut;
    EXPECT_THROW(unpackRecords(bytes + "x"), std::runtime_error);
}

} // namespace
