#pragma once
// The quick settings of the kinds that cut in stages: "Multiple Depths"
// and the allowances of a 3D relief, a 3D pocket and a rotary relief, with
// the rotary relief's direction and tailstock. They show the first stage's
// entry and replace the whole per-stage list by one entry when written.

#include "ui/operations/list/CardQuickPanel.h"

CardQuickPanel* makeRelief3DPanel(const CardQuickPanel::Hooks& hooks, QWidget* parent);
CardQuickPanel* makePocket3DPanel(const CardQuickPanel::Hooks& hooks, QWidget* parent);
CardQuickPanel* makeRotationReliefPanel(const CardQuickPanel::Hooks& hooks, QWidget* parent);
