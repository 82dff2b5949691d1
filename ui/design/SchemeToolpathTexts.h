#pragma once
// The texts a scheme generation shows about its operations.

#include "model/PathType.h"

#include <QString>

// The translated display name of an operation kind; "Toolpath" for a kind
// without one.
QString schemePathTypeDisplayName(PathType type);

// "Generate Toolpath Failed!" without a usable item, else the message
// naming item index + 1 of `total` and its name.
QString schemeToolpathFailureMessage(int index, int total, const QString& name);

// Why a run made nothing when no card of any page gave an operation, and
// what to do: `addButton` is the text of the shown page's add button
// (empty on the set-up page).
QString schemeNothingToGenerateMessage(const QString& addButton);
