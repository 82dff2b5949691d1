#pragma once
// Makes the strategy of a machining mode: the custom modes', the board
// mode's PCBStrategy, and for a value outside the modes the default strategy
// (kind -1, nothing). Guided modes whose own strategies are not built yet
// get the base strategy (no pages). The board's strategy is made over the
// project it is handed. Tests may install a maker of their own.

#include "project/SchemeType.h"

#include <functional>

class ProjectRecord;
class SchemeStrategy;

namespace SchemeStrategyFactory {

// A new strategy, owned by the caller; never null.
SchemeStrategy* createStrategy(SchemeType type, const ProjectRecord& project);

// Replaces the maker (an empty function restores the built-in one) and
// returns the one it replaces. A maker that returns null gets the built-in
// one. User-interface thread only.
using Maker = std::function<SchemeStrategy*(SchemeType)>;
Maker setMaker(Maker maker);

} // namespace SchemeStrategyFactory
