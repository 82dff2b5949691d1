#pragma once
// Which operations of a work system a job about to be written leaves out,
// each with why: a job that reaches the machine is the whole job, or the
// user is told what is missing and asked. One line per operation, in the
// system's order: its name and the reason (not computed, failed, its
// cutter deleted, not chosen); empty when the job holds them all.

#include <QList>
#include <QStringList>

class Paths;

QStringList leftOutOperations(const QList<Paths*>& whole, const QList<Paths*>& chosen);
