#pragma once
// The gizmo moves of the selection that the stock fit and the import ask
// for: the facade's transform members, each one undo step as typed, handed
// in so that those collaborators need nothing else of the facade.

#include <functional>

struct SelectionMoves
{
    // Moves the selection by (x, y, z) in the active coordinate system.
    std::function<void(float x, float y, float z)> translate;
    // Scales the selection by 1 + change on every axis.
    std::function<void(float change)> scale;
    // Moves the selection's anchor to the stock's point `originPoint` names.
    std::function<void(int originPoint)> moveToOrigin;
    // Moves the selection's anchor to the stock's centre for its origin point.
    std::function<void()> alignToStockCentre;
    // The gizmo's anchor mode (0: the selection's box).
    std::function<void(int mode)> setAnchorMode;
};
