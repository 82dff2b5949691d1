#pragma once
// How a manual tool change names the tool it asks for: the probe and the
// special modules by kind, other tools by number, with the job's own tool
// name where its header gives one ("T5(Flat)").

#include <QMap>
#include <QString>

QString toolChangeLabel(int target, const QMap<int, QString>& toolNames);
