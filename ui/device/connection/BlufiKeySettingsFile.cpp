/*
 * Reads the Blufi prime and salt from the server settings, with a built-in default for the prime.
 */
#include "ui/device/connection/BlufiKeySettingsFile.h"

#include "base/AppSettings.h"
#include "machine/ble/BlufiSecurity.h"

#include <QSettings>

BlufiKeySettings readBlufiKeySettings()
{
    const auto settings = AppSettings::openServerSettings();
    BlufiKeySettings keys;
    keys.dhPrimeHex = settings
                          ->value(QString::fromLatin1(BlufiKeySettings::kPrimeKey),
                                  QString::fromLatin1(BlufiSecurity::kDefaultPrimeHex))
                          .toString();
    // No default is given here, so a missing entry is read as an empty string.
    keys.keySaltHex = settings->value(QString::fromLatin1(BlufiKeySettings::kSaltKey)).toString();
    return keys;
}
