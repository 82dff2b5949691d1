#pragma once
// How a V-bit carving ended: held at a depth limit where its shapes' width
// and the bit's angle ask for more (the stock's bottom, the Max Depth, or
// the shortest flute of its cutters, below which a shank would go into the
// material). The wide regions are then carved shallower than the cone
// would carve them, which the user is told.

#include <QString>

struct CarveDepthStop
{
    bool stopped = false;
    // The cutter whose flute held the carving (empty: the stock's bottom or
    // the Max Depth did) and that flute, in mm below the stock's top.
    QString fluteCutter;
    double flute = 0.0;
    // That flute as the carving's depth below Z 0, where its depths start.
    double depthBelowZero = 0.0;
};
