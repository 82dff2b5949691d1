#pragma once
// The one line the folded strategy panel shows: the current choices spelt
// out per kind, from fixed fragments translated in the panel's context
// ("PathStrategyWidget") and the texts the widgets show.

#include "ui/operations/rules/StrategyChoices.h"

#include <QString>

// `fallback` stands for a 2D pocket without a strategy choice.
QString strategySummary(const StrategyChoices& choices, const QString& fallback);

// The texts the panel's widgets show for a choice, translated in the same
// context as the form.
QString offsetDirectionText(int index);
QString parallelDirectionText(int index);
QString cuttingOrderText(int index);
QString boundaryText(int boundary);
QString containmentText(int containment);
