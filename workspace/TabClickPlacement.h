#pragma once
// Holding tabs placed by clicking: the placement mode, the click handlers
// that add a tab to the operation's list, the clean-up of markers a click
// removed, and the rebuild of tabs when the tab settings change. The
// facade's tab members forward here.

#include "model/Support.h"

#include <QList>

#include <boost/signals2/connection.hpp>

#include <string>

class Paths;

class TabClickPlacement
{
public:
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

    // The operation whose tabs the clicks place, by id; empty when none.
    std::string pathId;
    boost::signals2::scoped_connection removedConnection;
};
