#pragma once
// The reach rule as a machinist states it, for the tables that check every
// operation against it: a cutter is taken when one of the project's collets
// holds its shank and its flute (where the library knows one) reaches the
// depth cut below the stock's top.

#include <QList>

namespace reachoracle {

struct Cutter
{
    const char* name;
    double shank;
    double flute;
};

// The shipped flat ends and the user's long copy, on and off the default
// 3.175 mm collet.
inline const Cutter kFlatEnds[] = {
    {"Flat End 3.175 mm", 3.175, 9.52},
    {"Flat End 6 mm", 6.0, 18.0},
    {"Flat End 6 mm long", 6.0, 42.0},
    {"Long 3.175", 3.175, 42.0},
};

enum class Verdict { Takes, NoCollet, ShortFlute };

// A flute of 0 is one the library does not know: only the shank is asked.
inline Verdict expected(const Cutter& c, double depth, const QList<double>& collets)
{
    if (!collets.contains(c.shank))
        return Verdict::NoCollet;
    if (c.flute > 0.0 && c.flute < depth - 0.01)
        return Verdict::ShortFlute;
    return Verdict::Takes;
}

} // namespace reachoracle
