#pragma once
// A capture of the program's log channel for the machine tests.

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace machine_test {

// Collects every line written through Qt's message channel while it lives,
// from whichever thread writes it: one lock guards the capture in force and
// its lines, so a line written on another thread while the capture ends
// either lands before or finds none.
class MessageCapture
{
public:
    MessageCapture()
    {
        {
            std::lock_guard<std::mutex> lock(mutex());
            instance() = this;
        }
        m_previous = qInstallMessageHandler(&MessageCapture::handler);
    }
    ~MessageCapture()
    {
        qInstallMessageHandler(m_previous);
        std::lock_guard<std::mutex> lock(mutex());
        instance() = nullptr;
    }
    std::vector<std::string> lines() const
    {
        std::lock_guard<std::mutex> lock(mutex());
        return m_lines;
    }
    size_t count(const std::string& part) const
    {
        size_t n = 0;
        for (const std::string& line : lines())
            n += line.find(part) != std::string::npos;
        return n;
    }
    bool contains(const std::string& part) const { return count(part) > 0; }

private:
    static std::mutex& mutex()
    {
        static std::mutex lock;
        return lock;
    }
    static MessageCapture*& instance()
    {
        static MessageCapture* current = nullptr;
        return current;
    }
    static void handler(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        std::lock_guard<std::mutex> lock(mutex());
        if (MessageCapture* capture = instance())
            capture->m_lines.push_back(text.toStdString());
    }

    std::vector<std::string> m_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace machine_test
