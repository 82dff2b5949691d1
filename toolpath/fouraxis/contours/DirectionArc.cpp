/*
 * Keeps the direction set in two 64-bit words with the seam at index 64; counts and overlaps work
 * on whole words, while Lowest probes index by index through Test.
 */
#include "toolpath/fouraxis/contours/DirectionArc.h"

#include <bitset>
#include <stdexcept>

namespace FourAxisContours {

namespace {

int bitCount(std::uint64_t word)
{
    return int(std::bitset<64>(word).count());
}

} // namespace

void DirectionSet::Set(int index)
{
    // Our own check, with a fixed text, instead of one library's wording.
    if (index < 0 || index >= kToolDirectionCount)
        throw std::out_of_range("bitset set argument out of range");
    // Index 70 becomes bit 6 of high_. The split keeps each shift below 64, beyond which shifting
    // a 64-bit word is undefined.
    if (index < 64)
        low_ |= std::uint64_t(1) << index;
    else
        high_ |= std::uint64_t(1) << (index - 64);
}

bool DirectionSet::Test(int index) const
{
    // Unlike Set, an index out of range is simply not held, so the -1 Lowest gives for an empty
    // set can be tested too.
    if (index < 0 || index >= kToolDirectionCount)
        return false;
    return index < 64 ? ((low_ >> index) & 1u) != 0 : ((high_ >> (index - 64)) & 1u) != 0;
}

int DirectionSet::Count() const
{
    return bitCount(low_) + bitCount(high_);
}

int DirectionSet::Overlap(const DirectionSet& other) const
{
    return bitCount(low_ & other.low_) + bitCount(high_ & other.high_);
}

int DirectionSet::Lowest() const
{
    for (int i = 0; i < kToolDirectionCount; ++i)
        if (Test(i))
            return i;
    return -1;
}

DirectionSet& DirectionSet::operator|=(const DirectionSet& other)
{
    low_ |= other.low_;
    high_ |= other.high_;
    return *this;
}

} // namespace FourAxisContours
