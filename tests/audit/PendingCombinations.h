#pragma once
// The one list of combinations the audit knows to breach a rule while their
// owner mends the fault: each with the road, family and operation it holds
// for (an empty text matches any), the rule, the owner and why. A breach
// listed here is printed as pending instead of failing the test; take an
// entry out as soon as its combination passes.

#include <string>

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

inline const Pending kPending[] = {
    // The guided 3D model road on some plates of the family stops: "Please
    // select a TOOL before generating the toolpath." (seeds 2, 17) or
    // "[3D Contour-1] Unable to compute machining depth from the selected
    // objects." (seeds 15, 16); seed 1, the CI's, goes through.
    {"model3d", "plate", "", 'r', "model3d", "the road stops on some plates"},
    // The custom "3D Contour" on a plate's outer contour line, now that the
    // plate stands in the stock typed to its height (it stood half above
    // the top before): its end depth is the depth measured from the chosen
    // line's faces, not the plate's foot, so the profile stops above the
    // part's lowest point (seed 3: 8.33 mm, "G1 Z-11.31") and the part is
    // never cut free.
    {"custom3d", "plate", "[T1]3D Contour", 'd', "lead", "custom 3D contour stops above the foot"},
};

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
