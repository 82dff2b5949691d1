#pragma once
// The box a circular arc sweeps in its plane, exact: its two ends and each
// axis extreme (0, 90, 180 and 270 degrees about the centre) it passes.
// The machine's travel checks and the programs' reach past the stock read
// an arc's extent by it, each with its own rule for how far the arc turns.

// A box in the arc's plane: u and v are its two axes (X and Y in G17).
struct ArcBox
{
    double minX;
    double minY;
    double maxX;
    double maxY;
};

// The box of an arc from (startX, startY) to (endX, endY) about the centre
// start + (i, j), turning `sweep` radians (negative clockwise; a turn or
// more passes every extreme). The end point is included even where it lies
// off the circle (a controller corrects the radius, not the end).
ArcBox arcBox(double startX, double startY, double endX, double endY, double i, double j,
              double sweep);
