#pragma once
// The one question both roads ask before a thread mill is told the thread
// that fits its hole: what does not fit, then "Use M5 x 0.8 with a pilot
// hole of 4.20 mm instead?" on a button named for the thread, beside Keep.
// Through the modal seam.

#include <QString>

class QWidget;

namespace fittingthread {

// "M5 x 0.8".
QString threadName(double nominal, double pitch);

// Asks over `parent`, after `said`, whether to use the thread of `nominal`
// x `pitch` (its pilot hole `pilot`, 0 when the question names none). True
// only when the user takes it: Keep and a closed box keep what there was.
bool taken(QWidget* parent, const QString& said, double nominal, double pitch, double pilot);

} // namespace fittingthread
