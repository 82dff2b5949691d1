#pragma once

#include <chrono>
#include <string>

// Severity of a machine-side log line.
enum class LogLevel : int {
    Debug = 0,
    Info = 1,
    Warn = 2,
    Error = 3,
    Critical = 4,
};

// Static log sink of the machine side. Each line is stamped with the local
// time and handed to Qt's debug channel, whose handler writes the log file.
// A line that comes again and again straight after itself (same level and
// text) is written three times; the rest of the run is counted, and when
// another line follows, one more line gives the count ("<text> [repeated N
// more times]").
class Logger
{
public:
    static void log(LogLevel level, const std::string& text);
    static void debug(const std::string& text);
    static void info(const std::string& text);
    static void warn(const std::string& text);
    static void error(const std::string& text);
    // Writes the count of a run of repeats still open, so a reader sees it
    // before the next line comes.
    static void flushRepeats();

    // "DEBUG", "INFO", "WARN", "ERROR"; "UNKNOWN" for anything else.
    static std::string levelToString(LogLevel level);
    // Local time as HH:MM:SS.mmm.
    static std::string getTimestamp();
    static std::string formatTimestamp(std::chrono::system_clock::time_point time);
    // "[LEVEL]HH:MM:SS.mmm - text"
    static std::string formatLine(LogLevel level, const std::string& text,
                                  std::chrono::system_clock::time_point time);

    // Kept for callers that set a level; every line is written whatever it holds.
    static void setLevel(LogLevel level);
    static LogLevel getLevel();
};
