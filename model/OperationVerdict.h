#pragma once
// The verdict a made operation holds, read one way by every reader: the
// card's tick, the question before a job is exported or sent to the
// machine, and the summary after a run. Red: the job's replay found the
// tool in the part, or a part of it that does not cut in material. Named:
// material is left standing where a cutter of the job would reach. Green
// only when nothing is named.

#include <QList>
#include <QString>
#include <QStringList>

class Paths;

enum class VerdictShown { NotMade, Red, Named, Green };

VerdictShown verdictShown(const Paths& path);

// Red because the board's copper stays joined where its cut should part
// it (whatever else the replay found of its tool).
bool copperStaysJoined(const Paths& path);

// What the reader says of the operation: the red reason, the regions
// named (and why), or the note of a green one; empty when not made.
QString verdictSentence(const Paths& path);

// "Name: sentence" for every made operation that is red or names a
// region, in the given order.
QStringList verdictFindings(const QList<Paths*>& paths);
