#include "machine/protocol/Logger.h"

#include <QDebug>
#include <QMessageLogger>
#include <QString>

#include <atomic>
#include <cstdio>
#include <ctime>

namespace {

std::atomic<LogLevel> g_level{LogLevel::Info};

} // namespace

void Logger::log(LogLevel level, const std::string& text)
{
    const std::string line = formatLine(level, text, std::chrono::system_clock::now());
    // Category "default", no file, line or function: the log handler shows the
    // quoted text the debug stream gives.
    QMessageLogger(nullptr, 0, nullptr).debug() << QString::fromStdString(line);
}

void Logger::debug(const std::string& text)
{
    log(LogLevel::Debug, text);
}
void Logger::info(const std::string& text)
{
    log(LogLevel::Info, text);
}
void Logger::warn(const std::string& text)
{
    log(LogLevel::Warn, text);
}
void Logger::error(const std::string& text)
{
    log(LogLevel::Error, text);
}

std::string Logger::levelToString(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug:
        return "DEBUG";
    case LogLevel::Info:
        return "INFO";
    case LogLevel::Warn:
        return "WARN";
    case LogLevel::Error:
        return "ERROR";
    default:
        return "UNKNOWN";
    }
}

std::string Logger::getTimestamp()
{
    return formatTimestamp(std::chrono::system_clock::now());
}

std::string Logger::formatTimestamp(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    const std::time_t seconds = system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char clock[16];
    std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
    auto millis = duration_cast<milliseconds>(time.time_since_epoch()).count() % 1000;
    if (millis < 0)
        millis += 1000;
    char stamp[24];
    std::snprintf(stamp, sizeof stamp, "%s.%03d", clock, static_cast<int>(millis));
    return stamp;
}

std::string Logger::formatLine(LogLevel level, const std::string& text,
                               std::chrono::system_clock::time_point time)
{
    return "[" + levelToString(level) + "]" + formatTimestamp(time) + " - " + text;
}

void Logger::setLevel(LogLevel level)
{
    g_level.store(level);
}
LogLevel Logger::getLevel()
{
    return g_level.load();
}
