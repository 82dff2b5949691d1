#pragma once
// The developer panel as the workspace sees it: a record of callables that
// the panel's library (above the workspace) fills at program start, and
// tests fill themselves. An empty entry does nothing (isHover answers
// false), so a workspace without a panel runs as before.
//
// The frame calls runDeveloperPanel inside the view's ImGui frame while the
// developer switch is on, handing the panel the workspace it draws over;
// mouse events ask isHover first; the workspace's teardown calls release.

#include <functional>

class Application;
class PathGenerator;

struct DeveloperPanelHooks
{
    std::function<void(Application&)> display;
    std::function<void()> statusBar;
    std::function<void()> postProcess;
    std::function<bool()> isHover;
    std::function<void()> release;
    // Once a workspace has made its path generator: the panel gives it the
    // slicer and detectors its developer probes run, over that workspace.
    std::function<void(Application&, PathGenerator&)> generatorBuilt;
};

// The process's record (main thread only).
DeveloperPanelHooks& developerPanelHooks();

// One frame of the panel over `workspace`: display, status bar, then the
// queued actions. An exception from an item or an action is logged and the
// ImGui window stack is closed again, so the next frame starts balanced.
void runDeveloperPanel(Application& workspace);
bool developerPanelHovered();
void releaseDeveloperPanel();
