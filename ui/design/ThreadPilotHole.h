#pragma once
// The 2D thread against what the project makes of its holes and what the
// refusal of a misfitting thread proposes: a thread mill only cuts the
// wall of a hole drilled before it, so a thread deeper than the full
// diameter of the hole a 2D drill operation makes on the same circles
// would cut solid material; and the metric thread a refusal names can be
// taken onto the operation's cutter in one step.

#include <QList>
#include <QString>

class Paths;
class QWidget;

namespace SpecialPaths {
class ThreadMisfit;
}

namespace ThreadPilotHole {

// How deep a drill's hole has its full diameter: its depth less its
// point, or the stock's bottom (`stockBottom`, infinity when unknown) when
// it drills through.
double fullDiameterDepth(double drillDepth, double diameter, double halfAngleDegrees,
                         double stockBottom);

// Empty when the thread's end depth stays within the full diameter of
// every 2D drill operation of `operations` that drills any of its circles;
// otherwise the sentence saying which hole and how deep each reaches.
QString deeperThanItsHole(const Paths& thread, const QList<Paths*>& operations, double stockBottom);

// Asks over `parent` whether to take the fitting thread the refusal names
// and, when the user takes it, sets it (size, pitch and pilot hole) on the
// operation's cutters. False when there is none to take or it was not
// taken; the refusal is shown either way.
bool offerFittingThread(QWidget* parent, Paths& thread, const SpecialPaths::ThreadMisfit& misfit);

} // namespace ThreadPilotHole
