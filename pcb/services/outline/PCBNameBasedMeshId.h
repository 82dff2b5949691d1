#pragma once
// The id of a hidden mesh the PCB services build from other geometry (an
// outline-filtered copy, an outline representation): a name-based UUID of
// what it was built from, so that building it again after the project is
// reopened gives the id the saved operations select.

#include <QByteArray>
#include <QString>

// Without braces, as the scene's own ids.
QString nameBasedMeshId(const QByteArray& name);
