#pragma once
// The two settings files of the program. Both are INI files in UTF-8 and are
// opened for each use (a QSettings per call site), never held open:
// - "config.ini" in the application data folder: the user's settings;
// - "setting.ini" beside the executable: server addresses, version, remark.

#include <QSettings>
#include <QString>

#include <memory>

namespace AppSettings {

// The application data folder as the toolkit gives it for this program
// (empty when the platform knows none).
QString appDataDir();

// The user settings file: appDataDir() + "/config.ini".
QString configFile();

// "setting.ini" in the server settings folder: the executable's folder
// unless a test has pointed it elsewhere.
QString serverSettingsFile();
// Points the server settings folder elsewhere; an empty text restores the
// executable's folder.
void setServerSettingsDir(const QString& dir);

// Opens a settings file as INI with the UTF-8 codec.
std::unique_ptr<QSettings> openIni(const QString& path);
inline std::unique_ptr<QSettings> openConfig()
{
    return openIni(configFile());
}
inline std::unique_ptr<QSettings> openServerSettings()
{
    return openIni(serverSettingsFile());
}

} // namespace AppSettings
