#pragma once
// The measured world box of a selection of meshes.

struct SelectionBounds
{
    // The merged box is not empty and has extent along both X and Y (a flat
    // drawing of height 0 is valid, a straight line is not).
    bool valid = false;
    double extentX = 0.0; // mm
    double extentY = 0.0; // mm
    double extentZ = 0.0; // mm
};
