// Binary DXF: a whole header is read by dime, a damaged one (or one not
// followed by the first group code) is refused before dime sees it: dime
// asserts on it and aborts the program.
#include "tests/import/DxfBinaryFiles.h"
#include "tests/import/DxfFiles.h"

#include <stdexcept>

namespace importtest {
namespace {

using BinaryDxfHeader = DxfReaderFixture;

TEST_F(BinaryDxfHeader, AWholeHeaderIsReadAsBinary)
{
    const auto reader = read(BinaryDxf::oneLine());
    const auto records = live(*reader);
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0]->type, dxfwrap::LineListType);
    const auto& line = static_cast<const dxfwrap::LineList&>(*records[0]);
    EXPECT_EQ(line.layerName, "cut");
    expectPoints(line.points, {{1.5f, 2.0f}, {4.0f, 6.0f}});
}

TEST_F(BinaryDxfHeader, ADamagedHeaderIsRefusedWithAClearMessage)
{
    const std::string whole = BinaryDxf::oneLine();
    const std::string body = whole.substr(22);
    const std::string sentinel = "AutoCAD Binary DXF";
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"the sentinel alone", sentinel},
        {"the sentinel and CR LF", sentinel + "\r\n"},
        {"the header less its NUL", whole.substr(0, 21)},
        {"LF for CR LF", sentinel + std::string("\n\x1a\0", 3) + body},
        {"no 0x1A", sentinel + std::string("\r\n\0", 3) + body},
        {"a letter for the NUL", sentinel + "\r\n\x1a" + "X" + body},
        {"text after the sentinel", sentinel + "\n0\nEOF\n"},
        {"the header alone", BinaryDxf::header()},
        {"a first group code not 0", BinaryDxf::header() + "\x05" + body.substr(1)},
    };
    for (const auto& c : cases) {
        try {
            read(c.bytes);
            ADD_FAILURE() << c.name << ": read";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "DXF file has a damaged binary header") << c.name;
        }
    }
}

} // namespace
} // namespace importtest
