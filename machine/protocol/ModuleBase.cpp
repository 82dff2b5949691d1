#include "machine/protocol/ModuleBase.h"

#include <stdexcept>
#include <utility>

ModuleBase::ModuleBase(QObject* parent) : QObject(parent)
{
}

ModuleBase::~ModuleBase() = default;

void ModuleBase::setCommandExecutor(CommandExecutor fn)
{
    m_commandExecutor = std::move(fn);
}
void ModuleBase::setMessageCallback(MessageCallback fn)
{
    m_messageCallback = std::move(fn);
}
void ModuleBase::setLogCallback(LogCallback fn)
{
    m_logCallback = std::move(fn);
}

void ModuleBase::executeCommand(const std::string& command)
{
    if (!m_commandExecutor)
        throw std::runtime_error(std::string("Command executor not set in ") +
                                 metaObject()->className());
    m_commandExecutor(command);
}

void ModuleBase::sendMessage(int code, const std::string& text)
{
    if (m_messageCallback)
        m_messageCallback(code, text);
}

void ModuleBase::log(LogLevel level, const std::string& text)
{
    if (m_logCallback)
        m_logCallback(level, text);
    else
        Logger::log(level, text);
}

void ModuleBase::logDebug(const std::string& text)
{
    log(LogLevel::Debug, text);
}
void ModuleBase::logInfo(const std::string& text)
{
    log(LogLevel::Info, text);
}
void ModuleBase::logWarn(const std::string& text)
{
    log(LogLevel::Warn, text);
}
void ModuleBase::logError(const std::string& text)
{
    log(LogLevel::Error, text);
}
void ModuleBase::logCritical(const std::string& text)
{
    log(LogLevel::Critical, text);
}
