#pragma once

// How the stock is clamped in the rotary chuck; the diagram tells only the
// standard jaws from the two reverse mounts.
enum class MachineDiagramRotaryMount : int {
    Standard = 0,
    ReverseInnerTooth = 1,
    ReverseOuterTooth = 2,
};
