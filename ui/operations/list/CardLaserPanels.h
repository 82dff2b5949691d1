#pragma once
// The quick settings of the laser kinds: speed and power of a laser image,
// and of a laser vector with its output mode. The operation stores floats;
// a value is compared widened and stored narrowed.

#include "ui/operations/list/CardQuickPanel.h"

CardQuickPanel* makeLaserImagePanel(const CardQuickPanel::Hooks& hooks, QWidget* parent);
CardQuickPanel* makeLaserVectorPanel(const CardQuickPanel::Hooks& hooks, QWidget* parent);
