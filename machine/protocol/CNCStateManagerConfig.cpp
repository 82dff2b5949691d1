// The controller configuration file in the current record.
#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/ControllerConfigText.h"

#include <QFile>

// Loads the controller configuration text into the record and reads single entries back.
// loadConfigFile() passes the decoded text to parseContent(), which fills m_status.config under
// m_mutex and emits sigConfigLoaded after the unlock; the lookups take the same mutex.
bool CNCStateManager::loadConfigFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened leaves the record untouched and sends no signal.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    parseContent(text);
    return true;
}

void CNCStateManager::parseContent(const QString& text)
{
    // Written in place, not committed: receivers of sigConfigLoaded read it
    // with getCurrentStatus().
    {
        std::lock_guard lock(m_mutex);
        controller_config::load(m_status.config, text);
    }
    emit sigConfigLoaded();
}

double CNCStateManager::getFloat(const QString& key, double defaultValue) const
{
    std::lock_guard lock(m_mutex);
    return controller_config::readFloat(m_status.config.entries, key, defaultValue);
}

bool CNCStateManager::getBool(const QString& key, bool defaultValue) const
{
    std::lock_guard lock(m_mutex);
    return controller_config::readBool(m_status.config.entries, key, defaultValue);
}

QString CNCStateManager::getValue(const QString& key, const QString& defaultValue) const
{
    // The default comes back only for a missing key; an entry that is present but empty is
    // returned as it is.
    std::lock_guard lock(m_mutex);
    return m_status.config.entries.value(key, defaultValue);
}
