#pragma once
// Keeps the operation cards honest about what their toolpaths were made
// on: after anything that may move the origin, the stock or a machined
// mesh (a move by hand or by a card, an undo, a new stock size, a new work
// origin), every made toolpath whose basis no longer holds turns stale
// (workspace/StaleCards.h) and its card is shown again. The page owns one;
// main thread only.

#include <boost/signals2/connection.hpp>

#include <functional>
#include <vector>

class Interaction;
class Paths;

class StaleCardWatch
{
public:
    // `facade` is read at each check (null: nothing is checked); `shown`
    // shows a card whose operation turned stale.
    StaleCardWatch(Interaction* const& facade, std::function<void(Paths*)> shown);

    // Compares every made toolpath with the present basis now.
    void check();
    // Follows the hub no longer and shows no card again: the page calls it
    // first as it goes, since the hub outlives it.
    void stop();

private:
    Interaction* const& m_facade;
    std::function<void(Paths*)> m_shown;
    std::vector<boost::signals2::scoped_connection> m_connections;
};
