#pragma once
// Copies between the strategy panel's choices and an operation. Both
// dispatch on the operation's own kind; an operation of another kind, or of
// a class the kind does not name, passes through unchanged. Numbers cross
// as text, so the operation stores what the panel shows: a value is loaded
// through its field's rounding and stored from the field's fixed text.

#include "ui/operations/rules/StrategyChoices.h"

#include <vector>

class Paths;

// Operation to choices. Returns the values of sigBtnParallelClicked the
// load emits, in order (the 3D pocket and the relief announce their
// strategy; the other kinds load silently).
std::vector<bool> loadStrategy(StrategyChoices& choices, const Paths& operation);

// Choices to operation. A radio group with nothing checked leaves its field.
void storeStrategy(const StrategyChoices& choices, Paths& operation);
