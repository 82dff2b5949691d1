#include "base/AppSettings.h"

#include "base/AppPaths.h"
#include "base/StaleSettingsLock.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

namespace AppSettings {

namespace {

QMutex& serverDirMutex()
{
    static QMutex mutex;
    return mutex;
}

QString& serverDirOverride()
{
    static QString dir;
    return dir;
}

} // namespace

QString appDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString configFile()
{
    return appDataDir() + QStringLiteral("/config.ini");
}

QString serverSettingsFile()
{
    QString dir;
    {
        QMutexLocker lock(&serverDirMutex());
        dir = serverDirOverride();
    }
    if (dir.isEmpty())
        dir = QString::fromUtf8(getAppDir());
    if (!dir.endsWith('/'))
        dir += '/';
    return dir + QStringLiteral("setting.ini");
}

void setServerSettingsDir(const QString& dir)
{
    QMutexLocker lock(&serverDirMutex());
    serverDirOverride() = dir;
}

std::unique_ptr<QSettings> openIni(const QString& path)
{
    // A lock left by a killed writer would make this one's first write wait.
    StaleSettingsLock::takeOver(path);
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    settings->setIniCodec("UTF-8");
    return settings;
}

} // namespace AppSettings
