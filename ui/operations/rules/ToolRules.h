#pragma once
// The cutter rules of the tool panel that need no widget: the effective
// diameter, the two step-over forms kept in step, which cutter types a kind
// accepts, and the state of the list's move buttons.

#include "model/PathType.h"

#include <QList>
#include <QString>

class Tool;

// The diameter the step-over is a share of: the tip for V-Bit and
// Engraving, twice the corner radius for Tapered Ball Nose, else the
// diameter.
double effectiveDiameter(const Tool& tool);

// On loading: the percentage wins over a missing or stale millimetre value
// (one more than 0.001 mm off).
void syncStepOverMM(Tool& tool);

// On editing: stores the typed millimetres and recomputes the percentage of
// `shownDiameter`, or of the effective diameter when that reads 0; without
// a diameter only the millimetres change.
void setStepOverFromMM(Tool& tool, double mm, double shownDiameter);

// The refusal text for a cutter the kind does not take (`held`: the
// panel's cutters before it arrives), or an empty text when it is taken.
QString toolTypeRefusal(PathType kind, const Tool& incoming, const QList<Tool>& held);

// Kinds that keep a list of cutters: the 2D pocket, the rotary four-axis
// operation and the V-tool.
bool isToolListKind(PathType kind);

struct MoveButtons
{
    bool upEnabled = false;
    bool downEnabled = false;
    // The keyboard runs from move down to move up (on the last of several
    // rows), else from move up to move down.
    bool tabDownFirst = false;
};

// With `rows` rows and row `current` current (-1: none).
MoveButtons moveButtonsFor(int rows, int current);
