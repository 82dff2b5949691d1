#pragma once
// Which machining modes a new project may start in for a given file and
// axis configuration, and the guided scheme each mode leads to. Pure
// functions over a fixed table, so the mode choice is tested without a
// window.

#include "project/SchemeType.h"
#include "ui/schemes/ModeSelectorType.h"

#include <QSet>
#include <QString>

// The axis configuration a mode choice is limited to. Any value other than
// ThreeAxis and FourAxis acts as Any.
enum class SchemeAxisFilter : int { Any = -1, ThreeAxis = 0, FourAxis = 1 };

namespace MachiningModes {

// The scheme of mode 0 to 7; SchemeType::None for any other value.
SchemeType schemeFor(int mode);

// Whether the mode takes files with this lower-case suffix.
bool acceptsSuffix(ModeSelectorType mode, const QString& suffix);

// Whether some mode takes files with this lower-case suffix.
bool anyModeAccepts(const QString& suffix);

struct Offer
{
    QSet<ModeSelectorType> offered;
    QSet<ModeSelectorType> hidden;
};

// The cards to enable and to hide: `suffix` is the lower-case suffix of the
// file given, or empty when none is (the New command).
Offer offerFor(SchemeAxisFilter filter, bool fileGiven, const QString& suffix);

} // namespace MachiningModes
