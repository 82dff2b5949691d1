/*
 * Keeps the tokens in memory and mirrors each change to the credential store, with the expiry
 * going to the settings file. Getters answer from memory and do not go back to either store. An
 * unset optional means the value is absent, which differs from an empty text and makes
 * writeSecret() remove the entry.
 */
#include "cloud/TokenStore.h"

#include "base/AppSettings.h"

#include <QDebug>

const QString TokenStore::ACCESS_TOKEN_KEY = QStringLiteral("access_token");
const QString TokenStore::ID_TOKEN_KEY = QStringLiteral("id_token");
const QString TokenStore::REFRESH_TOKEN_KEY = QStringLiteral("refresh_token");
const QString TokenStore::EXPIRES_AT_KEY = QStringLiteral("expires_at");

namespace {

// Taken off the reported validity on saving, so the token counts as expired a minute early.
constexpr int kExpiryLeadSeconds = 60;
// Within this many seconds of expiry getValidAccessToken() logs a hint but still returns the
// token.
constexpr int kEarlyRefreshSeconds = 300;

QString configKey(const QString& name)
{
    return QStringLiteral("OAuth2/") + name;
}

} // namespace

TokenStore::TokenStore(QObject* parent, std::unique_ptr<CredentialStore> store_, Clock clock_)
    : QObject(parent), store(store_ ? std::move(store_) : CredentialStore::makeDefault()),
      clock(clock_ ? std::move(clock_) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
{
    // The order matters: load() sets persistent, which writeSecret() needs during the migration,
    // and tokens found in the settings file then replace those just loaded.
    load();
    migrateFromConfig();
}

TokenStore::~TokenStore() = default;

void TokenStore::load()
{
    QMap<QString, QString> found;
    // Decides for the whole life of the object whether secrets are written; a later failed write
    // does not change it.
    persistent = store->readAll({ACCESS_TOKEN_KEY, ID_TOKEN_KEY, REFRESH_TOKEN_KEY}, found) ==
                 CredentialStore::Result::Done;
    if (!persistent)
        qWarning() << "TokenStore: the credential store cannot be reached; a login lasts for "
                      "this run only";
    auto take = [&found](const QString& name) -> std::optional<QString> {
        if (!found.contains(name))
            return std::nullopt;
        return found.value(name);
    };
    access = take(ACCESS_TOKEN_KEY);
    id = take(ID_TOKEN_KEY);
    refresh = take(REFRESH_TOKEN_KEY);
    auto settings = AppSettings::openConfig();
    const QVariant expiry = settings->value(configKey(EXPIRES_AT_KEY));
    bool ok = false;
    const qint64 ms = expiry.toLongLong(&ok);
    // A missing or non-numeric expiry leaves expiresAtMs unset, and getValidAccessToken() then
    // treats the set as incomplete.
    if (expiry.isValid() && ok)
        expiresAtMs = ms;
}

void TokenStore::migrateFromConfig()
{
    auto settings = AppSettings::openConfig();
    bool moved = false;
    for (const QString& name : {ACCESS_TOKEN_KEY, ID_TOKEN_KEY, REFRESH_TOKEN_KEY}) {
        const QString key = configKey(name);
        if (!settings->contains(key))
            continue;
        const QString text = settings->value(key).toString();
        settings->remove(key);
        moved = true;
        if (name == ACCESS_TOKEN_KEY)
            access = text;
        else if (name == ID_TOKEN_KEY)
            id = text;
        else
            refresh = text;
        // Memory has been updated before this write, so the token is usable in this run even if
        // the store refuses it.
        writeSecret(name, text);
    }
    if (moved) {
        settings->sync();
        qDebug() << "TokenStore: moved the tokens out of the settings file";
    }
}

// Writes a present value and removes an absent one. A refusal is only logged, by name and without
// the value, and memory keeps the change.
void TokenStore::writeSecret(const QString& name, const std::optional<QString>& value)
{
    if (!persistent)
        return;
    const CredentialStore::Result result = value ? store->write(name, *value) : store->remove(name);
    if (result != CredentialStore::Result::Done)
        qWarning() << "TokenStore: the credential store refused" << name;
}

void TokenStore::saveTokens(const QString& accessToken, const QString& idToken,
                            const QString& refreshToken, int expiresIn)
{
    // A validity of 3600 seconds is stored as now plus 3540. A validity of 0 gives an expiry 60
    // seconds in the past, so the token is expired from the start. The sum is made in 64 bits.
    const QDateTime expiry = now().addSecs(qint64(expiresIn) - kExpiryLeadSeconds);
    qDebug() << "保存令牌，有效期至:" << expiry.toString(Qt::ISODate);
    access = accessToken;
    id = idToken;
    refresh = refreshToken;
    expiresAtMs = expiry.toMSecsSinceEpoch();
    writeSecret(ACCESS_TOKEN_KEY, access);
    writeSecret(ID_TOKEN_KEY, id);
    writeSecret(REFRESH_TOKEN_KEY, refresh);
    auto settings = AppSettings::openConfig();
    settings->setValue(configKey(EXPIRES_AT_KEY), *expiresAtMs);
    settings->sync();
}

QString TokenStore::getValidAccessToken()
{
    // The ID token is not needed here, but a missing refresh token makes the set incomplete even
    // if the access token is still good. This case returns an empty text without emitting
    // tokenExpired.
    if (!expiresAtMs || !access || !refresh) {
        qDebug() << "令牌数据不完整";
        return QString();
    }
    const QDateTime expiry = QDateTime::fromMSecsSinceEpoch(*expiresAtMs, Qt::UTC);
    const QDateTime current = now();
    // A token is still returned at the exact moment of its expiry. Once past it, every call emits
    // tokenExpired again, and the tokens are kept until clearTokens() or saveTokens().
    if (expiry < current) {
        qDebug() << "令牌已过期:" << current.toString(Qt::ISODate) << ">"
                 << expiry.toString(Qt::ISODate);
        emit tokenExpired();
        return QString();
    }
    if (expiry < current.addSecs(kEarlyRefreshSeconds))
        qDebug() << "令牌即将过期，建议提前刷新";
    return *access;
}

QString TokenStore::issuedAccessToken() const
{
    return access.value_or(QString());
}

QDateTime TokenStore::getExpiryTime() const
{
    return expiresAtMs ? QDateTime::fromMSecsSinceEpoch(*expiresAtMs, Qt::UTC) : QDateTime();
}

bool TokenStore::hasRefreshToken() const
{
    return refresh && !refresh->isEmpty();
}

QString TokenStore::getRefreshToken() const
{
    return refresh.value_or(QString());
}

QString TokenStore::getIdToken() const
{
    return id.value_or(QString());
}

void TokenStore::clearTokens()
{
    qDebug() << "清除所有令牌数据";
    // The values are reset first, so the writeSecret() calls below see them absent and remove the
    // stored entries.
    access.reset();
    id.reset();
    refresh.reset();
    expiresAtMs.reset();
    writeSecret(ACCESS_TOKEN_KEY, access);
    writeSecret(ID_TOKEN_KEY, id);
    writeSecret(REFRESH_TOKEN_KEY, refresh);
    auto settings = AppSettings::openConfig();
    settings->remove(configKey(EXPIRES_AT_KEY));
    settings->sync();
}
