#pragma once
// The tool numbers of a board's jobs: the library numbers its cutters on
// its own, so an engraving bit and a drill can both come as T1. Every
// cutter of the jobs gets a number of its own, the same one wherever it is
// used, so the export never finds two cutters under one number.

#include <QList>

class Paths;

// In job order: a cutter keeps its library number while no other cutter
// took it, else it gets the smallest free one.
void numberBoardTools(const QList<Paths*>& paths);
