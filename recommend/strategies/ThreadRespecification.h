#pragma once
// Where no thread mill the project holds has the hole's own thread, one
// that turns in the hole and reaches its depth can cut it all the same: a
// thread mill climbs a helix, one pitch a turn, so the thread it makes is
// the one it is told. The custom road's thread operation offers this on
// its refusal (the mill given the thread that fits the hole); the guided
// card offers the same mill the same way, by the same rules.

#include "model/Tool.h"
#include "recommend/strategies/Thread2DRecommendParams.h"

#include <QString>

struct ThreadRespecification
{
    Tool mill;            // as the library holds it
    double nominal = 0.0; // the metric coarse thread that fits the hole; 0: none offered
    double pitch = 0.0;
    double pilot = 0.0; // its pilot hole: the hole itself
    QString said;       // why the mill's own thread does not fit, and what does

    bool offered() const { return nominal > 0.0; }
    // The mill told the thread that fits.
    Tool respecifiedMill() const;

    // For the card's one hole size: among the thread mills the project's
    // collets hold that reach the thread's depth (cutterreach) and are
    // narrower than the hole, the one whose own thread lies nearest the
    // hole's; none when the request has several sizes, no depth, or a mill
    // whose own thread fits already.
    static ThreadRespecification heldMillFor(const Thread2DRecommendParams& params);
};
