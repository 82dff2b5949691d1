#pragma once
// The quick settings that pick a side with two radio buttons: where a 2D
// chamfer cuts (inside or outside) and whether a 2D thread is internal or
// external.

#include "ui/operations/list/CardQuickPanel.h"

CardQuickPanel* makeChamfer2DPanel(const CardQuickPanel::Hooks& hooks, QWidget* parent);
CardQuickPanel* makeThread2DPanel(const CardQuickPanel::Hooks& hooks, QWidget* parent);
