#pragma once
// The choices of the strategy panel, held apart from its widgets: the panel
// mirrors this record into its widgets after every rule and reads it back
// before one, so that the rules between the choices (which groups a kind
// shows, Offset or Parallel, the spiral plunge) and the copying to and from
// an operation can be checked without a display.
//
// A radio group is one int: the value of the checked button, -1 while none
// is checked.

#include "model/PathType.h"

#include <QString>

#include <cstdint>

// The variant of the panel a dialog shows: the operation's own strategy, or
// the clearing strategy of the 3D contour dialog's pocket option.
enum StrategyType : int32_t {
    OwnStrategy = 1,
    ClearStrategy = 2,
};

// A number field as the panel shows it: the value rounded to the field's
// decimals. The range is the field's own business (it reports, never clamps).
struct ChoiceNumber
{
    double value = 0.0;
    int decimals = 3;
    bool enabled = true;

    // Takes a C-locale number text as the field does; a text that is no
    // number leaves the value as it was.
    void setText(const QString& text);
    // Fixed notation with the field's decimals, C locale.
    QString text() const;
};

// The groups of the panel, top to bottom.
enum StrategyGroup : unsigned {
    GroupProcessingLimit = 1u << 0,
    GroupBoundaryOffset = 1u << 1,
    GroupPathStrategy = 1u << 2,
    GroupMethod = 1u << 3,
    GroupDirection = 1u << 4,
    GroupAngle = 1u << 5,
    GroupPositionNoVector = 1u << 6,
    GroupPosition = 1u << 7,
    GroupOffset = 1u << 8,
    GroupMultiple = 1u << 9,
    GroupCuttingDirection = 1u << 10,
    GroupCuttingOrder = 1u << 11,
    GroupToolContainment = 1u << 12,
};

struct StrategyChoices
{
    // Set by the dialog once, before anything else; no kind until then.
    PathType kind = static_cast<PathType>(-1);
    int32_t variant = OwnStrategy;

    int boundary = -1; // BoundType: 0 model, 1 material, 2 selected vectors
    ChoiceNumber boundaryOffset{0.0, 3};
    int strategy = -1; // PocketStrategy: 0 Offset, 1 Parallel
    int plunge = -1;   // 0 Directly, 1 Spiral
    bool directlyEnabled = true;
    bool spiralEnabled = true;
    int offsetDirection = 0; // "Inside To Outside", "Outside To Inside"
    bool offsetDirectionEnabled = true;
    int parallelDirection = 0; // "Front To Back", "Back To Front"
    bool parallelDirectionEnabled = true;
    ChoiceNumber angle{0.0, 3};
    int position = 1;        // ContourPosition: 0 outside, 1 inside, 2 on vector
    int chamferPosition = 1; // 0 outside, 1 inside
    ChoiceNumber offset{0.0, 2};
    bool multilayer = false;
    ChoiceNumber layers{0.0, 0};
    bool repeat = false;
    int cuttingDirection = -1; // 0 Conventional, 1 Climb
    int cuttingOrder = 0;      // "Auto", "Selection", "Inside Out", "Outside In"
    int containment = -1;      // 0 inside, 1 outside, 2 on line
    // Whether Spiral was checked when the user chose Parallel.
    bool spiralBeforeParallel = false;
};

// What adapting to a kind asks of the panel besides the record.
struct StrategyLayout
{
    unsigned groups = 0;      // StrategyGroup bits shown
    bool clearTitle = false;  // the title reads "Clear Strategy"
    bool emitsOffset = false; // sigBtnParallelClicked(false) follows
};

// Stores kind and variant and sets the kind's first choices.
StrategyLayout adaptStrategyToKind(StrategyChoices& choices, PathType kind, int32_t variant);

// Offset or Parallel and what depends on it; a 2D pocket cuts Parallel
// passes only with the direct plunge.
void applyParallelChoice(StrategyChoices& choices, bool parallel);

// The user's choices, as the panel's slots apply them.
void chooseOffset(StrategyChoices& choices);
void chooseParallel(StrategyChoices& choices);
void chooseSpiral(StrategyChoices& choices);
void chooseDirectly(StrategyChoices& choices);
void choosePosition(StrategyChoices& choices, int position);
void chooseBoundary(StrategyChoices& choices, int boundary);
void chooseMultilayer(StrategyChoices& choices, bool on);

// The spiral plunge as the 2D pocket dialog steers it around ramping.
// Enabling is refused while Parallel is checked.
void setSpiralEnabled(StrategyChoices& choices, bool on);
void leaveSpiralPlunge(StrategyChoices& choices);
void restoreSpiralPlunge(StrategyChoices& choices);
