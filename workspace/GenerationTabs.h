#pragma once
// The holding-tab work a toolpath run asks for: the facade's own members
// (the automatic tab placement and the removal of an operation's tab
// markers), handed in so that the generation needs nothing else of it.

#include <functional>

class Contour2DBasePath;
class Paths;

struct GenerationTabs
{
    // Places the contour's automatic tabs when its settings ask for them
    // and it has none yet.
    std::function<void(Contour2DBasePath* path)> ensureDefaults;
    // The operation's tab markers leave the scene.
    std::function<void(Paths* path)> clearMarkers;
};
