#pragma once
// The buffer std::cout writes through once the log is running: it collects
// bytes up to a line break and logs each line as one debug message (decoded
// as UTF-8, in the toolkit's quoted form). A line without a break waits for
// the next break, a flush of the stream or the buffer's destruction.
//
// Each thread collects its own line, so a line built by several insertions
// stays whole while other threads write too. The lines are guarded by the
// log's mutex; a finished line is taken out under it and logged after it is
// released (the handler takes the mutex again).

#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

class LogStreamBuf : public std::streambuf
{
public:
    explicit LogStreamBuf(std::mutex& mutex);
    ~LogStreamBuf() override;

    // Makes this the buffer of `stream`, remembering the one it replaces.
    void attachTo(std::ostream& stream);
    // Logs a pending partial line and gives the stream its buffer back.
    void detach();

protected:
    int sync() override;
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;

private:
    // Appends under the lock and returns the lines it finished.
    std::vector<std::string> append(const char* text, std::size_t count);
    // This thread's partial line, or every thread's.
    std::vector<std::string> takePending(bool allThreads);
    static void logLines(const std::vector<std::string>& lines);

    std::mutex& mutex;
    std::unordered_map<std::thread::id, std::string> lines;
    std::ostream* stream = nullptr;
    std::streambuf* replaced = nullptr;
};
