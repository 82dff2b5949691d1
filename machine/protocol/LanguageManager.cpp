/*
 * Keeps a phrase table that is replaced as a whole and looked up under a mutex. Loading reads the
 * file and builds the new table outside the lock, so a lookup waits just for the short clear or
 * swap.
 */
#include "machine/protocol/LanguageManager.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

LanguageManager& LanguageManager::instance()
{
    static LanguageManager manager;
    return manager;
}

void LanguageManager::loadLanguage(const QString& path)
{
    QHash<QString, QString> table;
    {
        // Cleared before the file is opened, so a failed load does not keep the previous language.
        std::lock_guard lock(m_mutex);
        m_table.clear();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "Language file not found or not needed:" << path;
        return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return;
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        table.insert(it.key(), it.value().toString());
    // Counted before the move, which leaves the local table's contents unspecified.
    const int count = table.size();
    {
        std::lock_guard lock(m_mutex);
        m_table = std::move(table);
    }
    qDebug() << "Language entries loaded:" << count;
}

QString LanguageManager::translate(const QString& text) const
{
    std::lock_guard lock(m_mutex);
    return m_table.value(text, text);
}
