#pragma once
// The cloud's addresses and keys in "setting.ini": the identity provider
// ("ServerUrl/identity"), the cloud API ("ServerUrl/api"), the API's
// resource identifier ("ServerUrl/resource") and its key
// ("ServerUrl/apiKey"). All empty by default; an address that is not https
// reads as empty, so nothing is ever sent in the clear.

#include <QString>

namespace CloudSettings {

QString identityProviderAddress();
QString apiAddress();
QString resource();
QString apiKey();

} // namespace CloudSettings
