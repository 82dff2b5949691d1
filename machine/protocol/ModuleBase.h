#pragma once

#include "machine/protocol/Logger.h"

#include <QObject>

#include <functional>
#include <string>

// Base of every machine-side manager. The owner fills in three hooks: where
// the manager's commands go, where its coded messages go and where its log
// lines go. Without a log hook, lines go to Logger.
class ModuleBase : public QObject
{
    Q_OBJECT

public:
    using CommandExecutor = std::function<void(const std::string&)>;
    using MessageCallback = std::function<void(int, const std::string&)>;
    using LogCallback = std::function<void(LogLevel, const std::string&)>;

    explicit ModuleBase(QObject* parent = nullptr);
    ~ModuleBase() override;

    void setCommandExecutor(CommandExecutor fn);
    void setMessageCallback(MessageCallback fn);
    void setLogCallback(LogCallback fn);

    // Throws std::runtime_error when no executor is set.
    void executeCommand(const std::string& command);
    void sendMessage(int code, const std::string& text);

    void log(LogLevel level, const std::string& text);
    void logDebug(const std::string& text);
    void logInfo(const std::string& text);
    void logWarn(const std::string& text);
    void logError(const std::string& text);
    void logCritical(const std::string& text);

public slots:
    virtual void initialize() = 0;
    virtual void cleanup() = 0;

private:
    CommandExecutor m_commandExecutor;
    MessageCallback m_messageCallback;
    LogCallback m_logCallback;
};
