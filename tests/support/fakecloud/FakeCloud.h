#pragma once
// An in-process cloud for library sync tests: the official rows with their
// times and version, the user rows and deletion queue of one account, each
// stored row stamped with the cloud's own time. Requests filter by "since"
// (rows stamped later), a push stores every row it carries and answers its
// stamp. A fault plan makes requests fail, refuses a push, or stores a push
// and loses the answer. Every answer comes back inside the call, on the
// calling thread.

#include "library/CloudLibraryTransport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

namespace fakecloud {

class FakeCloud : public CloudLibraryTransport
{
public:
    struct Faults
    {
        int failRequests = 0;            // the next N requests of any kind fail
        bool refuseNextPush = false;     // answered not ok, nothing stored
        bool loseNextPushAnswer = false; // stored, but answered as failed
    };

    // Official rows of one table, stamped `time`; the version and time
    // answered from now on.
    void publishOfficial(const QString& table, const QJsonArray& rows, const QString& time,
                         const QString& version);

    void requestOfficial(const QString& since, Answer answer) override;
    void pullUser(const QString& since, Answer answer) override;
    void pushUser(const QString& since, const QJsonObject& data, Answer answer) override;

    Faults faults;
    int pushesStored = 0;

    // The stored user rows of a table by key (for checks).
    QMap<QString, QJsonObject> userRows(const QString& table) const;

private:
    struct Stamped
    {
        QJsonObject row;
        QString time;
    };
    bool failing(const Answer& answer);
    QString nextStamp();
    static QString keyOf(const QString& table);

    QMap<QString, QMap<QString, Stamped>> official; // table -> key -> row
    QMap<QString, QMap<QString, Stamped>> user;
    QString officialTime;
    QString officialVersion;
    int stamps = 0;
};

} // namespace fakecloud
