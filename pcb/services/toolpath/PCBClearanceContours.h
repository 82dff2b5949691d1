#pragma once
// The closed rings of the line meshes a copper analysis reads, welded on a
// 0.005 mm grid. Unlike the outline filter it fails on open or branched
// geometry: an analysis must not guess at what it cannot close.

#include "geometry/clipper2/Clipper2.h"

#include <QString>
#include <QStringList>

class Scene;

// Appends the rings of every mesh named; `kind` is "copper" or "outline"
// (copper specks are skipped). False with an English sentence on the
// first failure; what was appended then is to be discarded.
bool extractClearanceContours(Scene* scene, const QStringList& meshIds, Clipper2Lib::PathsD& out,
                              QString& error, const QString& kind);
