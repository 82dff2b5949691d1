#pragma once
// The room a thread mill needs in a hole, as the families judge it: a mill
// goes down and turns only in a hole wider than itself by more than
// kMillRoom (a measured outline's rounding); in any other it would plunge
// into the wall, and the program must refuse it with the mill's reason.
// The hole is the one the family's generator made; the program measures
// its own, so within `measured` of the margin either verdict is the rule's.

#include <QString>

namespace millroom {

// How much narrower than the hole a thread mill must be.
constexpr double kMillRoom = 0.01;

enum class Verdict {
    Refused, // the mill has no room: a program there is a breach
    Fits,    // the mill has room: refusing it for its width is a breach
    Either   // on the margin, within what the program's measure may differ
};

inline Verdict verdict(double mill, double hole, double measured)
{
    const double room = hole - mill;
    if (room <= kMillRoom - measured)
        return Verdict::Refused;
    if (room > kMillRoom + measured)
        return Verdict::Fits;
    return Verdict::Either;
}

// Whether `said` is the refusal of a mill too wide for its hole: the mill
// named by its size, and what to do.
inline bool millRefusal(const QString& said)
{
    return said.contains(QLatin1String("The thread mill of diameter")) &&
           said.contains(QLatin1String("Choose a thread mill narrower than the hole"));
}

} // namespace millroom
