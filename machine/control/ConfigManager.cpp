#include "machine/control/ConfigManager.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cmath>
#include <limits>

namespace {

std::unique_ptr<ConfigManager>& storeSlot()
{
    static std::unique_ptr<ConfigManager> store;
    return store;
}

} // namespace

ConfigManager& ConfigManager::instance()
{
    std::unique_ptr<ConfigManager>& store = storeSlot();
    if (!store)
        store.reset(new ConfigManager());
    return *store;
}

void ConfigManager::resetInstanceForTests()
{
    storeSlot().reset();
}

QString ConfigManager::defaultFilePath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder + QStringLiteral("/cnc_controller.ini");
}

ConfigManager::ConfigManager()
{
    const QString path = defaultFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

ConfigManager::~ConfigManager() = default;

QVariant ConfigManager::getValue(const QString& key, const QVariant& defaultValue) const
{
    return m_settings->value(key, defaultValue);
}

int ConfigManager::getInt(const QString& key, int defaultValue) const
{
    const QVariant value = getValue(key, defaultValue);
    bool ok = false;
    const int whole = value.toInt(&ok);
    if (ok)
        return whole;
    // "2.0" is a number too; it reads as its whole part.
    const double real = value.toDouble(&ok);
    if (!ok || !std::isfinite(real) || real < std::numeric_limits<int>::min() ||
        real > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(real);
}

double ConfigManager::getDouble(const QString& key, double defaultValue) const
{
    bool ok = false;
    const double value = getValue(key, defaultValue).toDouble(&ok);
    return ok ? value : 0.0;
}

bool ConfigManager::getBool(const QString& key, bool defaultValue) const
{
    const QVariant value = getValue(key, defaultValue);
    if (value.type() == QVariant::Bool)
        return value.toBool();
    // The INI file holds text; QVariant would take any other text as true.
    const QString text = value.toString().trimmed().toLower();
    return text == QLatin1String("true") || text == QLatin1String("1");
}

void ConfigManager::setValue(const QString& key, const QVariant& value)
{
    m_settings->setValue(key, value);
    m_settings->sync();
    emit configChanged(key, value);
    // A copy: the listener may replace itself while it runs.
    const Listener listener = m_listeners.value(key.toUtf8());
    if (listener)
        listener(value);
}

void ConfigManager::addListener(const QString& key, Listener listener)
{
    m_listeners.insert(key.toUtf8(), std::move(listener));
}

void ConfigManager::beginGroup(const QString& prefix)
{
    m_settings->beginGroup(prefix);
}
void ConfigManager::endGroup()
{
    m_settings->endGroup();
}

bool ConfigManager::loadFromFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    return true;
}

bool ConfigManager::saveToFile(const QString& path)
{
    Q_UNUSED(path)
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

QString ConfigManager::filePath() const
{
    return m_settings->fileName();
}
