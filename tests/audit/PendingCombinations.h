#pragma once
// The one list of combinations the audit knows to breach a rule while their
// owner mends the fault: each with the road, family and operation it holds
// for (an empty text matches any), the rule, the owner and why. A breach
// listed here is printed as pending instead of failing the test; take an
// entry out as soon as its combination passes.

#include <string>
#include <vector>

namespace audit {

struct Pending
{
    const char* road;
    const char* family;
    const char* operation; // the start of the operation's name
    char rule;
    const char* owner;
    const char* why;
};

// A vector, since an array cannot be empty. The help findings (h) hold
// for every road and family: the operation field names the help.
inline const std::vector<Pending> kPending = {
    {"", "", "finishing cutter by hand", 'h', "h203",
     "a part cut deeper than the shipped small ball noses reach (10 mm for the 2 mm ball, 8 "
     "for the 1.5 mm) finds no finishing cutter for metal, truly: the road says which flutes "
     "fall short, and the user chooses one on the row; a longer small ball is the user's to "
     "add"},
};

// The stops of a road its owner mends: a piece of what the road says, for
// any road and family, the owner and why.
struct PendingStop
{
    const char* said;
    const char* owner;
    const char* why;
};

inline const std::vector<PendingStop> kPendingStops = {
    {"no cutter in the library that meets the other rules has a flute that long", "h201a",
     "the roughing's recommendation asks one cutter to mill the narrowest hole and reach the "
     "part's whole height, though the hole is only as deep as its floor (one reach rule)"},
};

inline const PendingStop* pendingStopFor(const std::string& said)
{
    for (const PendingStop& p : kPendingStops)
        if (said.find(p.said) != std::string::npos)
            return &p;
    return nullptr;
}

inline const Pending* pendingFor(const std::string& road, const std::string& family,
                                 const std::string& operation, char rule)
{
    for (const Pending& p : kPending) {
        if (p.rule != rule)
            continue;
        if (*p.road && road != p.road)
            continue;
        if (*p.family && family != p.family)
            continue;
        if (operation.rfind(p.operation, 0) != 0)
            continue;
        return &p;
    }
    return nullptr;
}

} // namespace audit
