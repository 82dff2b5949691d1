/*
 * Looks the server settings up on each call and trims them; the two addresses must also pass an
 * https check.
 */
#include "cloud/CloudSettings.h"

#include "base/AppSettings.h"

#include <QUrl>

namespace CloudSettings {

namespace {

QString valueOf(const char* key)
{
    return AppSettings::openServerSettings()->value(QString::fromLatin1(key)).toString().trimmed();
}

QString httpsAddress(const char* key)
{
    QString text = valueOf(key);
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    const QUrl address(text, QUrl::StrictMode);
    if (!address.isValid() || address.scheme() != QLatin1String("https") ||
        address.host().isEmpty())
        return QString();
    return text;
}

} // namespace

QString identityProviderAddress()
{
    return httpsAddress("ServerUrl/identity");
}

QString apiAddress()
{
    return httpsAddress("ServerUrl/api");
}

QString resource()
{
    return valueOf("ServerUrl/resource");
}

QString apiKey()
{
    return valueOf("ServerUrl/apiKey");
}

} // namespace CloudSettings
