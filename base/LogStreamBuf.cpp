#include "base/LogStreamBuf.h"

#include <QDebug>
#include <QMessageLogger>
#include <QString>

LogStreamBuf::LogStreamBuf(std::mutex& mutex) : mutex(mutex)
{
}

LogStreamBuf::~LogStreamBuf()
{
    detach();
    logLines(takePending(true));
}

void LogStreamBuf::attachTo(std::ostream& target)
{
    if (stream == &target)
        return;
    detach();
    stream = &target;
    replaced = target.rdbuf(this);
}

void LogStreamBuf::detach()
{
    if (!stream)
        return;
    logLines(takePending(true));
    if (stream->rdbuf() == this)
        stream->rdbuf(replaced);
    stream = nullptr;
    replaced = nullptr;
}

int LogStreamBuf::sync()
{
    logLines(takePending(false));
    return 0;
}

LogStreamBuf::int_type LogStreamBuf::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return c;
    const char ch = traits_type::to_char_type(c);
    logLines(append(&ch, 1));
    return c;
}

std::streamsize LogStreamBuf::xsputn(const char* text, std::streamsize count)
{
    if (count <= 0)
        return 0;
    logLines(append(text, static_cast<std::size_t>(count)));
    return count;
}

std::vector<std::string> LogStreamBuf::append(const char* text, std::size_t count)
{
    std::vector<std::string> done;
    std::lock_guard lock(mutex);
    std::string& line = lines[std::this_thread::get_id()];
    for (std::size_t i = 0; i < count; ++i) {
        if (text[i] == '\n') {
            if (!line.empty())
                done.push_back(std::move(line));
            line.clear();
        } else {
            line.push_back(text[i]);
        }
    }
    if (line.empty())
        lines.erase(std::this_thread::get_id());
    return done;
}

std::vector<std::string> LogStreamBuf::takePending(bool allThreads)
{
    std::vector<std::string> done;
    std::lock_guard lock(mutex);
    if (allThreads) {
        for (auto& entry : lines) {
            if (!entry.second.empty())
                done.push_back(std::move(entry.second));
        }
        lines.clear();
        return done;
    }
    const auto mine = lines.find(std::this_thread::get_id());
    if (mine == lines.end())
        return done;
    if (!mine->second.empty())
        done.push_back(std::move(mine->second));
    lines.erase(mine);
    return done;
}

void LogStreamBuf::logLines(const std::vector<std::string>& lines)
{
    // A logger without a context: these lines name no source position.
    for (const std::string& text : lines)
        QMessageLogger().debug() << QString::fromUtf8(text.data(), int(text.size()));
}
