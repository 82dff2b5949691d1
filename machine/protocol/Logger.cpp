#include "machine/protocol/Logger.h"

#include <QDebug>
#include <QMessageLogger>
#include <QString>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace {

std::atomic<LogLevel> g_level{LogLevel::Info};

// The last line written and how often it came again since, across every
// thread that logs: a loop that says the same thing over and over (a read
// on a link that has gone) fills no disk, and the log still says how often.
struct Repeats
{
    std::mutex mutex;
    bool any = false;
    LogLevel level = LogLevel::Info;
    std::string text;
    uint64_t written = 0; // lines of the run written so far
    uint64_t again = 0;   // lines of the run held back
    std::chrono::system_clock::time_point lastTime;
};

// A line may come a few times in a row for good reasons (two refusals of
// two commands); past that, the rest of the run is only counted.
constexpr uint64_t kWrittenInARow = 3;

Repeats& repeats()
{
    static Repeats state;
    return state;
}

void write(const std::string& line)
{
    // Category "default", no file, line or function: the log handler shows the
    // quoted text the debug stream gives.
    QMessageLogger(nullptr, 0, nullptr).debug() << QString::fromStdString(line);
}

// Under the lock: the count of the run that ends, if it had one.
void endRun(Repeats& state)
{
    if (state.again == 0)
        return;
    write(Logger::formatLine(state.level,
                             state.text + " [repeated " + std::to_string(state.again) +
                                 (state.again == 1 ? " more time]" : " more times]"),
                             state.lastTime));
    state.again = 0;
}

} // namespace

void Logger::log(LogLevel level, const std::string& text)
{
    const auto time = std::chrono::system_clock::now();
    Repeats& state = repeats();
    // Written under the lock, so the lines keep the order of the calls.
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.any && level == state.level && text == state.text) {
        state.lastTime = time;
        if (state.written >= kWrittenInARow) {
            ++state.again;
            return;
        }
    } else {
        endRun(state);
        state.any = true;
        state.level = level;
        state.text = text;
        state.lastTime = time;
        state.written = 0;
    }
    ++state.written;
    write(formatLine(level, text, time));
}

void Logger::flushRepeats()
{
    Repeats& state = repeats();
    std::lock_guard<std::mutex> lock(state.mutex);
    endRun(state);
    state.any = false;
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
