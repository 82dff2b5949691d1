#pragma once
// The four-axis window's stages in the project: the id that finds a stage's
// operation again in a coordinate system, and switching a stage's mesh and
// operation on or off. Main thread only.
#include <string>

class Application;
class Coordinates;
class Paths;

// "Rough", "Middle", "Finish"; empty for another index.
std::string toolpath4dStageName(int stage);
// "toolpath4d:" + the system's uuid (its decimal id when the uuid is empty)
// + ":" + the stage name; empty for a stage above 2.
std::string toolpath4dPathId(const Coordinates* system, int stage);
// The first operation of the system whose id is the stage's; null when none
// or without a system. The system keeps ownership.
Paths* findToolpath4dPath(const Coordinates* system, int stage);
// Shows or hides the stage's mesh in the scene of `app` and its operation
// in the current coordinate system, whichever exists.
void setToolpath4dStageVisible(Application& app, int stage, bool visible);
