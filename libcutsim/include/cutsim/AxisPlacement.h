#pragma once
// Where G28 and G53 leave the linear axes, and what G92 may set: the rules
// both G-code readers follow. A G28 home or a G53 move puts an axis where
// the machine says, which the program's frame does not place; until the
// program gives it absolutely again, nothing can go from it.
#include <string>

namespace cutsim {

struct AxisPlacement
{
    // X, Y and Z: true while the machine, not the program, placed it.
    bool machinePlaced[3] = {false, false, false};

    // A G53 line named the axis: a machine position.
    void placeOnMachine(int axis) { machinePlaced[axis] = true; }

    // A move named the axis: G28 sends it home, any other move places it.
    void moved(int axis, bool home) { machinePlaced[axis] = home; }

    // A line that goes from where the axes stand: a relative move or a G92
    // from each axis it names, an arc from all of them. The refusal, or ""
    // when every axis it goes from is the program's.
    std::string refusal(const bool named[3], bool arc, bool setOffset, bool absolute) const
    {
        const char letters[] = "XYZ";
        for (int i = 0; i < 3; ++i) {
            const bool fromHere = arc || (named[i] && (setOffset || !absolute));
            if (machinePlaced[i] && fromHere) {
                return std::string("the ") + letters[i] +
                       " position after G28 or G53 is the machine's, not the program's: give "
                       "it absolutely (G90) first";
            }
        }
        return {};
    }
};

// G92 names at least one axis and no rotary one: a G92 without axis words
// is an error in standard G-code, and the machines differ on it, so reading
// it as anything would guess. The refusal, or "".
inline std::string offsetRefusal(bool linear, bool rotary)
{
    if (!linear && !rotary) {
        return "G92 needs an axis word (G92.1 cancels the offset)";
    }
    return rotary ? "G92 on a rotary axis is not supported" : std::string();
}

// G28 and G53 place only the linear axes.
inline std::string machineRotaryRefusal(bool home)
{
    return std::string(home ? "G28" : "G53") + " on a rotary axis is not supported";
}

} // namespace cutsim
