#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QSettings;

// The process-wide store of the machine side's tunable limits and defaults,
// kept as key and value pairs in "cnc_controller.ini" in the application's
// configuration folder. Readers pass a default at every use, so the file need
// not exist. One listener per key may watch it for changes.
class ConfigManager : public QObject
{
    Q_OBJECT

public:
    using Listener = std::function<void(const QVariant&)>;

    static ConfigManager& instance();
    // Destroys the store so that the next instance() builds a new one from
    // the paths then in force. For tests only.
    static void resetInstanceForTests();

    ~ConfigManager() override;

    QVariant getValue(const QString& key, const QVariant& defaultValue = QVariant()) const;
    // Typed reads: a stored value that does not convert reads as 0, 0.0 or
    // false, not as the default.
    int getInt(const QString& key, int defaultValue) const;
    double getDouble(const QString& key, double defaultValue) const;
    bool getBool(const QString& key, bool defaultValue) const;

    void setValue(const QString& key, const QVariant& value);
    void addListener(const QString& key, Listener listener);

    void beginGroup(const QString& prefix);
    void endGroup();

    bool loadFromFile(const QString& path);
    // Writes the store to its own file.
    bool saveToFile(const QString& path);

    QString filePath() const;
    static QString defaultFilePath();

signals:
    void configChanged(QString key, QVariant value);

private:
    ConfigManager();

    std::unique_ptr<QSettings> m_settings;
    QHash<QByteArray, Listener> m_listeners;
};
