#pragma once
// What one DXF file may make, scaled to the size of what it draws
// (DxfDrawnContent.h): the points its curves and inserted copies ask for,
// its records and its block placements. An arc of
// 10 km drawn within a micrometre asks for 65 536 chords from a hundred
// bytes, and blocks inserting each other multiply a kilobyte into millions
// of copies: each is refused with a clear message before the memory is
// spent, while the drawings people make (tens of points a byte at most,
// survey plans of large arcs included) stay well inside.

#include <cstddef>

namespace dxfwrap {

// The points a file may ask for: at least this many, and this many per
// byte of what it draws.
constexpr std::size_t kMinDxfPoints = 4000000;
constexpr std::size_t kDxfPointsPerByte = 64;
// Records (one a mesh in the program) and block placements, the same way,
// never more than the fixed caps beside them.
constexpr std::size_t kMinDxfRecords = 200000;
constexpr std::size_t kDxfRecordsPerByte = 2;
constexpr std::size_t kMaxDxfRecords = 5000000;
constexpr std::size_t kMinInsertExpansions = 100000;
constexpr std::size_t kInsertExpansionsPerByte = 1;
constexpr std::size_t kMaxInsertExpansions = 1000000;

class DxfBudget
{
public:
    explicit DxfBudget(std::size_t drawnBytes = 0);

    // Each throws std::runtime_error once the file's share is spent.
    void spendPoints(std::size_t points);
    void addRecord();
    void addExpansion();

    std::size_t pointBound() const { return pointBound_; }
    std::size_t recordBound() const { return recordBound_; }
    std::size_t expansionBound() const { return expansionBound_; }

private:
    std::size_t pointBound_, recordBound_, expansionBound_;
    std::size_t points_ = 0, records_ = 0, expansions_ = 0;
};

} // namespace dxfwrap
