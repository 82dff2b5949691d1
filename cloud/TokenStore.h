#pragma once
// The login's tokens across runs. The three token texts live in the
// credential store only (never in "config.ini" or a log); the access
// token's expiry, already a minute before the provider's, is
// "OAuth2/expires_at" in "config.ini" (milliseconds since the epoch, UTC).
//
// The store is read once, at construction (within the credential store's
// bounded wait), and written through on every change. Token texts an older
// program left in "config.ini" are moved into the credential store and
// removed from the file, also when the credential store refuses them. When
// the credential store cannot be reached, the tokens live in memory for
// the run only.
//
// Owned by the login manager, which alone writes to it; user-interface
// thread only.

#include "cloud/CredentialStore.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TokenStore : public QObject
{
    Q_OBJECT

public:
    static const QString ACCESS_TOKEN_KEY;
    static const QString ID_TOKEN_KEY;
    static const QString REFRESH_TOKEN_KEY;
    static const QString EXPIRES_AT_KEY;

    using Clock = std::function<QDateTime()>;

    // `store` null: the program's default; `clock` empty: the system's.
    explicit TokenStore(QObject* parent, std::unique_ptr<CredentialStore> store = nullptr,
                        Clock clock = Clock());
    ~TokenStore() override;

    // A fresh set: access, ID and refresh token and the validity in seconds
    // as the provider reported it.
    void saveTokens(const QString& accessToken, const QString& idToken, const QString& refreshToken,
                    int expiresIn);
    // The access token while the set is complete and not expired; may emit
    // tokenExpired.
    QString getValidAccessToken();
    // The access token as issued, expired or not ("" when absent).
    QString issuedAccessToken() const;
    QDateTime getExpiryTime() const;
    bool hasRefreshToken() const;
    QString getRefreshToken() const;
    QString getIdToken() const;
    void clearTokens();

    // Whether the credential store answered at construction.
    bool isPersistent() const { return persistent; }
    QDateTime now() const { return clock(); }

signals:
    void tokenExpired();

private:
    void load();
    void migrateFromConfig();
    void writeSecret(const QString& name, const std::optional<QString>& value);

    std::unique_ptr<CredentialStore> store;
    Clock clock;
    bool persistent = false;
    std::optional<QString> access;
    std::optional<QString> id;
    std::optional<QString> refresh;
    std::optional<qint64> expiresAtMs;
};
