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
    // Rotary carving no longer cuts past the axis or through parts over
    // the bar's size, but on some parts of this family the custom "Rotary
    // Carving" (0.4 to 2.2 mm, seeds 2-8) and the guided roughing (0.2 to
    // 1.4 mm, seeds 4-8) still bring the cutter into the part.
    {"custom4d", "", "", 'c', "rotary", "rotary carving cuts into the part"},
    {"rotary", "", "", 'c', "rotary", "rotary roughing cuts into the part"},
    // Custom "3D Relief" on height fields as high as or lower than the
    // stock cuts under the stock's bottom (to 2.8 mm).
    {"custom3d", "heightfield", "", 'c', "relief", "relief cuts under the stock bottom"},
    // A part taller than the default stock in a custom project: with the
    // stock typed to its height it stays placed below the stock's bottom
    // ("reaches 4.250 mm below the stock's bottom face") and the fit
    // question stops the 3D relief; the panel shows no alignment to apply.
    {"custom3d", "", "", 'r', "relief", "a taller part stays below the typed stock"},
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
