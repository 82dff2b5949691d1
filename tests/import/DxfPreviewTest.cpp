// The guard against numbers too long for dime's buffer looks at numeric
// groups only: a current drawing's preview image (group 310 chunks of hex)
// and long strings of digits are read as they stand.
#include "tests/import/DxfFiles.h"

#include <stdexcept>

namespace importtest {
namespace {

using DxfPreviewChunks = DxfReaderFixture;

std::string header()
{
    return section("HEADER", codes({{9, "$ACADVER"}, {1, "AC1027"}}));
}

// A preview as current CAD writes it: a black bitmap is long runs of zeros.
std::string preview()
{
    const std::string zeros(254, '0');
    return section("THUMBNAILIMAGE", codes({{90, "508"}, {310, zeros}, {310, zeros}}));
}

TEST_F(DxfPreviewChunks, BinaryAndStringGroupsAreReadAsTheyStand)
{
    const std::string digits(300, '7');
    const struct
    {
        const char* name;
        std::string before; // sections ahead of ENTITIES
        std::string onLine; // groups after the LINE's own
    } cases[] = {
        {"a preview image", header() + preview(), ""},
        {"a digit string in a header variable",
         section("HEADER",
                 codes({{9, "$ACADVER"}, {1, "AC1027"}, {9, "$PROJECTNAME"}, {1, digits}})),
         ""},
        {"binary extended data", header(), codes({{1001, "BRENWICK"}, {1004, digits}})},
    };
    for (const auto& c : cases) {
        const std::string entities = lineEntity("cut", "0", "0", "10", "0") + c.onLine;
        const auto reader = read(drawing(c.before + section("ENTITIES", entities)));
        const auto records = live(*reader);
        ASSERT_EQ(records.size(), 1u) << c.name;
        expectPoints(static_cast<const dxfwrap::LineList&>(*records[0]).points,
                     {{0.0f, 0.0f}, {10.0f, 0.0f}});
    }
}

TEST_F(DxfPreviewChunks, ANumberTooLongIsStillRefused)
{
    const std::string digits(300, '1');
    const std::string body = header() + preview() +
                             section("ENTITIES", lineEntity("cut", "0", "0", digits.c_str(), "0"));
    try {
        read(drawing(body));
        ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "DXF file holds a number too long to read");
    }
}

} // namespace
} // namespace importtest
