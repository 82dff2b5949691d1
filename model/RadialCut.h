#pragma once
// How deep one cutter of a rotary operation cuts into the bar, measured on
// its made toolpath about the rotary axis: plain data for the reach rule.

struct RadialCut
{
    // From the bar's surface down to the smallest radius the toolpath
    // reaches: what the cutter's length below its holder must clear.
    double radial = 0.0;
    // The tallest wall the cutter's side meets there: the part's own relief
    // about the axis (never more than the radial depth) once an earlier or
    // the same pass cleared the bar round the part in radial layers, the
    // whole radial depth when the cutter goes down to the part in one pass.
    double wall = 0.0;
};
