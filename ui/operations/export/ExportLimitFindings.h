#pragma once
// The machine's limits over the toolpaths about to leave for the machine:
// limits may have changed since the toolpaths were computed. One line per
// finding, led by the toolpath's name; empty when all fit.

#include <QList>
#include <QStringList>

class Paths;
struct MachineLimits;

QStringList exportLimitFindings(const QList<Paths*>& paths, const MachineLimits& limits);
