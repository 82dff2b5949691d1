#pragma once
// New operations of the operation list: one per kind (0 to 17) with the
// kind's default parameters, named by its tool-number prefix and kind text,
// and on the rotary axis placed around the stock's axis.

#include "model/PathType.h"
#include "project/RotaryPlacement.h"

#include <QString>

#include <memory>

class Paths;

// The kind's name in the list (translated), for example "2D Pocket"; an
// empty text outside 0 to 17.
QString operationKindText(int type);

// An operation of the kind with its defaults loaded (the project's file
// first, else the shipped one) and its kind-specific set-up, named
// "<tool-number prefix><kind text>"; null outside 0 to 17. Defaults that
// cannot be read leave the constructor's values and the requested kind.
std::unique_ptr<Paths> createOperationOfKind(int type);
