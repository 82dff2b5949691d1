#pragma once
// How a program is loaded into the tri-dexel simulation. The reader uses the
// first four flags; the last three choose what the simulation publishes.

namespace tridexel {

struct LoadOptions
{
    bool centreForDisplay = false; // place the stock so its centre is the display origin
    bool flipAboutY = false;       // a three-axis stock machined from its bottom side
    bool fourAxis = false;         // the job turns the stock about X
    bool cylinderStock = false;    // the stock is a cylinder about X
    bool incrementalSurface = false;
    bool pcb = false;
    bool collisionTracking = false;
};

} // namespace tridexel
