#pragma once
// The machine's Z-travel finding shown under End Depth while the user edits
// the depth or the clearance height: the operation as the panels would
// store it, against the Z travel of the open project's machine.

#include <QString>

#include <functional>

class Paths;
class PathDepthWidget;
class PathSafePositionWidget;

// The finding for `shown` with the panels' values (the operation itself is
// not changed); empty when the cut fits or the machine's travel is unknown.
QString zTravelFinding(const Paths& shown, PathDepthWidget& depth, PathSafePositionWidget& safe);

// Refreshes the depth panel's finding at every change of either panel;
// `shown` answers the operation the dialog shows (null: none).
void watchZTravel(PathDepthWidget& depth, PathSafePositionWidget& safe,
                  std::function<Paths*()> shown);
