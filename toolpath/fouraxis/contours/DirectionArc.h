#pragma once
// A run of reachable tool directions of one atom: the contour engine tests 72
// directions in the layer plane, 5 degrees apart, and keeps the consecutive
// reachable ones as circular arcs. Shared by every stage.

#include <cstdint>

namespace FourAxisContours {

constexpr int kToolDirectionCount = 72;

// A set of direction indices 0..71, as two words so that overlaps cost one
// AND and one bit count per word.
class DirectionSet
{
public:
    // Throws std::out_of_range "bitset set argument out of range" outside 0..71.
    void Set(int index);
    bool Test(int index) const;
    int Count() const;
    // Number of directions both sets hold.
    int Overlap(const DirectionSet& other) const;
    // The lowest index held, -1 for an empty set.
    int Lowest() const;
    bool Empty() const { return low_ == 0 && high_ == 0; }
    DirectionSet& operator|=(const DirectionSet& other);
    bool operator==(const DirectionSet& other) const
    {
        return low_ == other.low_ && high_ == other.high_;
    }

private:
    std::uint64_t low_ = 0;  // directions 0-63
    std::uint64_t high_ = 0; // directions 64-71 in the low byte
};

struct DirectionArc
{
    DirectionSet directions;
    float start = 0.0f; // radians in [0, 2 pi): the first direction less half a step
    float width = 0.0f; // radians: directions times one step
};

} // namespace FourAxisContours
