#pragma once
// The quick settings that edit an operation's depths: the V-tool's start
// depth, start and end depth of the 2D kinds (the end labelled "Chamfer
// Depth" for chamfers) and the 3D chamfer's depth with its position. The end
// depth fields show the machine's Z-travel finding for what is stored.

#include "ui/operations/list/CardQuickPanel.h"

CardQuickPanel* makeVToolDepthPanel(const CardQuickPanel::Hooks& hooks, QWidget* parent);
CardQuickPanel* makeDepthPanel(const CardQuickPanel::Hooks& hooks, QWidget* parent);
CardQuickPanel* makeChamfer3DPanel(const CardQuickPanel::Hooks& hooks, QWidget* parent);
