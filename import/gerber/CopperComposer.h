#pragma once
// The copper of one layer built up one object at a time, in drawing order,
// by the rules of composeCopper (CopperImage.h). Only the objects of the
// current run of one polarity are held, on the union grid, until the
// polarity changes or the layer ends: a layer of a million stroked track
// pieces need not be held in millimetres as well, and the united copper is
// handed out ring by ring.

#include "geometry/ClipperHelper.h"
#include "geometry/clipper2/Clipper2Core.h"

#include <functional>

namespace gerber {

class CopperComposer
{
public:
    CopperComposer();

    // The next object of the drawing (millimetres, either orientation):
    // drawn under clear polarity, or a hole cut out of the object before
    // it. Rings of fewer than 3 points add nothing, but still end a run of
    // the other polarity.
    void add(const Utility::Ring& ring, bool clear, bool hole);

    // The copper of everything added, simplified within `tolerance`: closed
    // rings with outer boundaries positive and holes negative, each handed
    // to `take` in turn. The composer is empty afterwards.
    void finish(double tolerance, const std::function<void(const Utility::Ring&)>& take);
    Utility::RingList finish(double tolerance);

private:
    void applyRun();

    double m_scale;
    Clipper2Lib::Paths64 m_image;
    Clipper2Lib::Paths64 m_run;
    bool m_runClear = false;
    bool m_running = false;
};

} // namespace gerber
