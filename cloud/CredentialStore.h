#pragma once
// Where the login's secrets live between runs: the desktop's credential
// store in the product, memory in tests. Every call returns within a
// bounded wait; "unreachable" means no store answered (no secret service,
// a locked or refused store), never that an entry is missing.
//
// Used on the user-interface thread only.

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CredentialStore
{
public:
    enum class Result { Done, Unreachable };

    virtual ~CredentialStore() = default;

    // Fills `found` with the names of `names` that have an entry (an empty
    // text is an entry too).
    virtual Result readAll(const QStringList& names, QMap<QString, QString>& found) = 0;
    virtual Result write(const QString& name, const QString& secret) = 0;
    // Removing a missing entry is done, not an error.
    virtual Result remove(const QString& name) = 0;

    // The program's store: the desktop's secret service unless a test
    // installed a factory.
    static std::unique_ptr<CredentialStore> makeDefault();
    using Factory = std::function<std::unique_ptr<CredentialStore>()>;
    // Replaces the factory (an empty one restores the desktop's); returns
    // the previous one.
    static Factory setFactory(Factory factory);
};
