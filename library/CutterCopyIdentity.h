#pragma once
// The name and tool number a duplicated cutter takes: a copy that kept
// both would be told apart from its source by nobody, and two cutters of
// one tool number load the wrong one at a tool change.

#include "model/Tool.h"
#include "model/Tools.h"

#include <QList>
#include <QString>

struct CutterCopyIdentity
{
    QString name;
    int toolNumber = 1;
};

// "<name> (copy)", then "(copy 2)" and on, the first no cutter of the
// groups or the loose ones has; the first tool number above the source's
// that none uses.
CutterCopyIdentity cutterCopyIdentity(const Tool& source, const QList<Tools>& groups,
                                      const QList<Tool>& loose);
