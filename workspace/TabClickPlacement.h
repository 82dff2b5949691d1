#pragma once
// Holding tabs placed by clicking: the placement mode, the click handlers
// that add a tab to the operation's list, the clean-up of markers a click
// removed, and the rebuild of tabs when the tab settings change. The
// facade's tab members forward here.

#include "model/Support.h"
#include "render/ClickSelection.h"
#include "workspace/WorkspaceReach.h"

#include <QList>

#include <boost/signals2/connection.hpp>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class Paths;
class PathGenerator;
class Scene;

class TabClickPlacement
{
public:
    // The view's click state the placement works on; all null without a
    // view. The mode is the view's placement mode (Application's
    // PlacementMode), the sizes its creation sizes (the tab's width and
    // height in the first two), the handlers what a placement click calls.
    struct Clicks
    {
        int* mode = nullptr;
        std::array<float, 8>* sizes = nullptr;
        std::vector<SupportPlacementCallback>* handlers = nullptr;
    };
    using ClickReach = std::function<Clicks()>;

    // The markers go into `mainScene`; `generator` rebuilds the tab list.
    TabClickPlacement(Reach<Scene> mainScene, Reach<PathGenerator> generator, ClickReach clicks)
        : mainScene(std::move(mainScene)), generator(std::move(generator)),
          clicks(std::move(clicks))
    {
    }

    // Mode 2 enters placement for the operation with a handler for the
    // shape; mode 1 only leaves the mode; other modes do nothing.
    void enter(int mode, int shape, float width, float height, Paths* path);
    void clearClickHandlers();
    void resetTabs(int shape, float width, float height, QList<support>& supports);
    void leave();

private:
    // Once per placement: a marker the workspace removes takes its record out
    // of the operation's list and is freed.
    void watchRemovedMarkers();
    Clicks viewClicks() const;

    Reach<Scene> mainScene;
    Reach<PathGenerator> generator;
    ClickReach clicks;

    // The operation whose tabs the clicks place, by id; empty when none.
    std::string pathId;
    boost::signals2::scoped_connection removedConnection;
};
