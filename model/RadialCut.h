#pragma once
// How deep one cutter of a rotary operation cuts into the bar about the
// rotary axis, as the part and the bar give it: plain data for the reach
// rule (model/RotaryReachRule.h).

struct RadialCut
{
    // From the bar's surface down to the part's smallest outer radius:
    // what the cutter's length below its holder must clear.
    double radial = 0.0;
    // The tallest wall the cutter's side meets there: the part's own relief
    // about the axis (never more than the radial depth) once an earlier or
    // the same pass cleared the bar round the part in radial layers, the
    // whole radial depth when the cutter goes down to the part in one pass.
    double wall = 0.0;
};
