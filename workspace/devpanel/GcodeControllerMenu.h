#pragma once
// The panel's "GCODEController" menu: the workspace's G-code preview player
// (load a developer test program, play, reset, show all, speed, display
// origin) and the machining preview's control window. Every item acts
// inline, inside the panel's drawing pass.
#include "workspace/devpanel/DevMenu.h"

#include <QString>

DevMenu gcodeControllerMenu();

// The speeds the two "increase movespeed" items give: twice the speed, and
// half of it (integer division) but never below 100.
int doubledMoveSpeed(int speed);
int halvedMoveSpeed(int speed);

// The developer test file under the settings key "Developer/<name>"; empty
// (and "No developer test file set" logged) when none is set.
QString developerTestFile(const QString& name);
