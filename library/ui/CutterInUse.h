#pragma once
// The open project's operations that cut with a library cutter, and what
// becomes of them when that cutter is deleted from the library. A deleted
// cutter leaves "None" in its place in every operation that listed it,
// keeping its group, so the operation's card offers the group's other
// cutters; the operation loses its toolpath state and remembers the name
// of the cutter it lost until one is chosen for it. The cards hear of it
// through cutterForgotten. Main thread only.

#include "model/Tool.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <string>

class CutterInUse : public QObject
{
    Q_OBJECT
public:
    static CutterInUse& instance();

    // The names of the open project's operations that list the cutter, in
    // the project's order, each once.
    static QStringList operationsUsing(const QString& cutterId);

    // Every operation that listed the cutter gets "None" for it; then
    // cutterForgotten.
    void forget(const Tool& cutter);
    // The name of the deleted cutter the operation lost, or empty.
    QString missingFrom(const std::string& pathId) const { return missing.value(pathId); }
    // A cutter was chosen for the operation: it misses nothing any more.
    void chosenFor(const std::string& pathId) { missing.remove(pathId); }

signals:
    void cutterForgotten(const QString& cutterId);

private:
    QMap<std::string, QString> missing;
};
