#pragma once
// Export and send on the Design page: names the job file, has the facade
// write it and hands a sent job on. A failed write is shown and never
// announced, so the Device page never uploads a missing or stale file; a
// toolpath that takes the tool into the part, a laser's that burns past
// the stock or a cutter's that cuts past it, is written only after the user
// says so; a stale one never is.

#include <QList>
#include <QString>
#include <QTime>

#include <functional>

class Interaction;
class Paths;
class QWidget;

class JobExport
{
public:
    // The time of day that names job files; the wall clock when unset.
    using Clock = std::function<QTime()>;
    // Receives the file of a job written for the machine.
    using Sent = std::function<void(const QString& path)>;

    // Dialogs and messages go over `parent`; `facade` writes the jobs (none:
    // every write fails).
    JobExport(QWidget* parent, Interaction* facade, Sent sent)
        : m_parent(parent), m_facade(facade), m_sent(std::move(sent))
    {
    }

    void setClock(Clock clock) { m_clock = std::move(clock); }
    // Asks where to save the current system's operations and writes them.
    void exportPaths(const QList<Paths*>& paths);
    // Writes the operations into the program's job folder and hands the
    // file on.
    void sendToMachine(const QList<Paths*>& paths);

private:
    QString defaultName() const;
    // A toolpath whose clearance or retract height would take its rapids
    // into the stock (a project stored before the heights were checked) is
    // never written: said, and true when there is one.
    bool refusesSafeHeights(const QList<Paths*>& paths, bool send) const;
    // A job without some of the current system's operations is written
    // only when the user says so, told which and why; true when it holds
    // them all.
    bool confirmWholeJob(const QList<Paths*>& paths, bool send) const;
    // Toolpaths the check after generation found in the part are written
    // only when the user says so; true when none is among them.
    bool confirmPartCollisions(const QList<Paths*>& paths, bool send) const;
    // Laser toolpaths that burn beyond the stock's sides are written only
    // when the user says so, at every export: going on at generation with
    // a drawing off the stock does not stand for the job written later.
    bool confirmBurnsOnStock(const QList<Paths*>& paths, bool send) const;
    // The same for a cutter that runs wholly off the stock while it cuts
    // below its top: it would cut whatever stands beside the stock.
    bool confirmCutsOnStock(const QList<Paths*>& paths, bool send) const;
    // Stale toolpaths (made on an origin, stock or placement that has
    // changed since) are never written: any among `paths` (the export
    // dialog offers none, but a change may come after it) is taken out, and
    // the user is told which and why before the rest is written; true to go
    // on with what is left.
    bool leaveOutStale(QList<Paths*>& paths, bool send) const;
    // The box of a check above: `text`, the anyway button (`goOn` when
    // given) and Cancel, the default; true on the anyway button.
    bool askWriteAnyway(const QString& text, bool send, const QString& goOn = QString()) const;

    QWidget* m_parent;
    Interaction* m_facade;
    Sent m_sent;
    Clock m_clock;
};
