#pragma once

#include <QHash>
#include <QString>

#include <mutex>

// Translates the machine's English phrases (alarm texts, page labels) through
// a table loaded from a JSON file of the chosen language. The table is read
// on the machine input/output thread while the user may switch language on
// the user-interface thread, so a mutex guards it.
class LanguageManager
{
public:
    static LanguageManager& instance();

    LanguageManager() = default;
    LanguageManager(const LanguageManager&) = delete;
    LanguageManager& operator=(const LanguageManager&) = delete;

    // Empties the table, then fills it from a JSON object of
    // "English": "translation" members. A missing file or a document that is
    // not an object leaves it empty.
    void loadLanguage(const QString& path);
    // The table's entry, or the text itself.
    QString translate(const QString& text) const;

private:
    mutable std::mutex m_mutex;
    QHash<QString, QString> m_table;
};
