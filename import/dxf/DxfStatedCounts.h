#pragma once
// The vertex counts a DXF file states (group 90 of an LWPOLYLINE), checked
// before dime reads the file: dime allocates arrays of the stated size
// before it sees a single vertex, so a count no file of this size could
// hold would cost gigabytes for a few bytes of input.

#include <cstddef>
#include <string_view>

namespace dxfwrap {

// The fewest bytes a vertex takes: codes 10 and 20 with one-digit values
// in a text file ("10\n0\n20\n0\n"); a binary vertex takes more.
constexpr std::size_t kMinVertexRecordBytes = 10;

// The most vertices a file of this size could hold.
constexpr std::size_t maxVerticesHeld(std::size_t fileBytes)
{
    return fileBytes / kMinVertexRecordBytes;
}

// Follows one file's records in order. Throws std::runtime_error naming the
// entity when an LWPOLYLINE states more vertices than the file could hold.
class StatedVertexCounts
{
public:
    explicit StatedVertexCounts(std::size_t fileBytes) : limit_(maxVerticesHeld(fileBytes)) {}
    // A code 0 record: ends the entity before it, starts this one.
    void entity(std::string_view name);
    // Any other record, its value as text (a number for group 90).
    void record(int code, std::string_view value);
    void integer(int code, long long value);
    // Ends the last entity.
    void finish() { entity({}); }

private:
    long long limit_;
    bool open_ = false;
    bool stated_ = false;
    long long statedCount_ = 0;
    long long held_ = 0;
};

} // namespace dxfwrap
