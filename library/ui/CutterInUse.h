#pragma once
// The open project's operations that cut with a library cutter, and what
// becomes of them when that cutter is deleted from the library. A deleted
// cutter leaves "None" in its place in every operation that listed it,
// keeping its group, so the operation's card offers the group's other
// cutters; the operation loses its toolpath state and remembers the name
// of the cutter it lost until one is chosen for it. The cards hear of it
// through cutterForgotten. A cutter renamed in the library is renamed in
// the operations that list it, and the cards hear of it through
// cutterRenamed. Main thread only.

#include "model/Tool.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class CutterInUse : public QObject
{
    Q_OBJECT
public:
    static CutterInUse& instance();

    // A card of a guided page that holds chosen cutters before it has made
    // an operation: its name, whether it holds a cutter of that id, and
    // how it lets a deleted cutter go.
    struct Holder
    {
        std::function<QString()> name;
        std::function<bool(const QString& cutterId)> holds;
        std::function<void(const Tool& cutter)> lose;
    };
    // The holder counts as a user until `owner` is destroyed.
    void addHolder(QObject* owner, Holder holder);

    // The names of the open project's operations that list the cutter, in
    // the project's order, then the cards that hold it; each once (a card
    // and the operation it made, "[T1,2]" before its name, are one).
    static QStringList operationsUsing(const QString& cutterId);

    // Every operation that listed the cutter gets "None" for it, and every
    // card that held it loses it; then cutterForgotten.
    void forget(const Tool& cutter);
    // The cutter was edited in the library: every operation that lists it
    // shows its new name (the name is how a card and the job's header
    // show the cutter); then cutterRenamed. A name unchanged does nothing.
    void rename(const Tool& cutter);
    // The name of the deleted cutter the operation lost, or empty.
    QString missingFrom(const std::string& pathId) const { return missing.value(pathId); }
    // A cutter was chosen for the operation: it misses nothing any more.
    void chosenFor(const std::string& pathId) { missing.remove(pathId); }

signals:
    void cutterForgotten(const QString& cutterId);
    void cutterRenamed(const QString& cutterId);

private:
    // The holders whose owners still live.
    std::vector<std::pair<QPointer<QObject>, Holder>> liveHolders();

    QMap<std::string, QString> missing;
    std::vector<std::pair<QPointer<QObject>, Holder>> holders;
};
