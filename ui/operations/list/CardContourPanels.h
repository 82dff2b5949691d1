#pragma once
// The quick settings of the contour kinds: automatic holding tabs and the
// tool position of a 2D contour, and of a 3D contour with its switch that
// clears the material inside instead (which hides position and tabs and
// shrinks the panel to that one switch).

#include "ui/operations/list/CardQuickPanel.h"

CardQuickPanel* makeContour2DPanel(const CardQuickPanel::Hooks& hooks, QWidget* parent);
CardQuickPanel* makeContour3DPanel(const CardQuickPanel::Hooks& hooks, QWidget* parent);
