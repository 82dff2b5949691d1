// An LWPOLYLINE's stated vertex count (group 90) sizes dime's arrays before
// any vertex is read: a count the file could not hold is refused before
// dime reads the file, so a few hundred bytes never cost gigabytes.
#include "tests/import/DxfBinaryFiles.h"
#include "tests/import/DxfFiles.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace {

// The largest single allocation since the last reset, from every library.
std::atomic<std::size_t> largestAllocation{0};

void* allocate(std::size_t size)
{
    std::size_t seen = largestAllocation.load();
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
    }
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace importtest {
namespace {

using DxfStatedCounts = DxfReaderFixture;

// An LWPOLYLINE on layer "cut" through (0,0), (10,0), (10,5) ... stating
// `stated` vertices and holding `held`.
std::string textPolyline(const std::string& stated, int held)
{
    std::string body = codes({{0, "LWPOLYLINE"}, {8, "cut"}, {90, stated}, {70, "0"}});
    for (int i = 0; i < held; ++i)
        body += codes({{10, std::to_string(i * 10)}, {20, std::to_string((i % 2) * 5)}});
    return drawing(section("ENTITIES", body));
}

std::string binaryPolyline(std::int32_t stated, int held)
{
    BinaryDxf dxf;
    dxf.text(0, "SECTION").text(2, "ENTITIES");
    dxf.text(0, "LWPOLYLINE").text(8, "cut").integer32(90, stated).integer(70, 0);
    for (int i = 0; i < held; ++i)
        dxf.real(10, i * 10.0).real(20, (i % 2) * 5.0);
    dxf.text(0, "ENDSEC").text(0, "EOF");
    return dxf.bytes();
}

TEST_F(DxfStatedCounts, ACountTheFileCannotHoldIsRefusedBeforeDimeAllocates)
{
    const struct
    {
        const char* name;
        std::string bytes;
        const char* refusal; // null: read as before
    } cases[] = {
        {"text, a count met", textPolyline("3", 3), nullptr},
        {"binary, a count met", binaryPolyline(3, 3), nullptr},
        {"text, a huge count", textPolyline("50000000", 2),
         "DXF file states 50000000 vertices for a polyline that holds 2"},
        {"binary, a huge count", binaryPolyline(50000000, 2),
         "DXF file states 50000000 vertices for a polyline that holds 2"},
        {"text, a count past 64 bits", textPolyline("99999999999999999999", 2),
         "DXF file states 9223372036854775807 vertices for a polyline that holds 2"},
        {"text, a negative count", textPolyline("-4", 2),
         "DXF file states -4 vertices for a polyline that holds 2"},
        {"binary, a negative count", binaryPolyline(-4, 2),
         "DXF file states -4 vertices for a polyline that holds 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write("drawing.dxf", c.bytes);
        largestAllocation = 0;
        if (c.refusal) {
            try {
                dimeDXFReader reader(Utility::utf8ToWstring(path));
                ADD_FAILURE() << "read";
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), c.refusal);
            }
        } else {
            dimeDXFReader reader(Utility::utf8ToWstring(path));
            const auto records = live(reader);
            ASSERT_EQ(records.size(), 1u);
            ASSERT_EQ(records[0]->type, dxfwrap::LineListType);
            const auto& line = static_cast<const dxfwrap::LineList&>(*records[0]);
            EXPECT_EQ(line.layerName, "cut");
            // Each straight segment brings both its ends.
            expectPoints(line.points, {{0, 0}, {10, 5}, {10, 5}, {20, 0}});
        }
        // The whole file is read into memory once; nothing near the stated
        // count's size is asked for.
        EXPECT_LT(largestAllocation.load(), std::size_t(1) << 20);
    }
}

} // namespace
} // namespace importtest
