#pragma once
// Lets each distinct line of noise through once. The engines write their
// warnings to standard error and the library's steps log through Qt's
// debug channel at every call, so a timed loop repeats them at every
// iteration (the arc fitter's direction warning some 900 times a run);
// a benchmark installs this in its main and reads each message once, with
// the number of repeats it held back at the end.

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <iostream>
#include <mutex>
#include <set>
#include <streambuf>
#include <string>

class OnceOnlyNoise
{
public:
    OnceOnlyNoise() : m_errors(std::cerr.rdbuf(), *this)
    {
        instance() = this;
        std::cerr.rdbuf(&m_errors);
        m_previousHandler = qInstallMessageHandler(&OnceOnlyNoise::onQtMessage);
    }
    ~OnceOnlyNoise()
    {
        m_errors.passRest();
        std::cerr.rdbuf(m_errors.target());
        qInstallMessageHandler(m_previousHandler);
        instance() = nullptr;
        if (m_repeats > 0)
            std::fprintf(stderr, "(%ld repeated log lines not shown)\n", m_repeats);
    }
    OnceOnlyNoise(const OnceOnlyNoise&) = delete;
    OnceOnlyNoise& operator=(const OnceOnlyNoise&) = delete;

    // True the first time `line` is offered; later offers count as repeats.
    bool firstTime(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_seen.insert(line).second)
            return true;
        ++m_repeats;
        return false;
    }
    long repeats() const { return m_repeats; }

private:
    // Collects standard error line by line and passes each line on once.
    class LineFilter : public std::streambuf
    {
    public:
        LineFilter(std::streambuf* target, OnceOnlyNoise& owner) : m_target(target), m_owner(owner)
        {
        }
        std::streambuf* target() const { return m_target; }

    protected:
        int_type overflow(int_type c) override
        {
            if (traits_type::eq_int_type(c, traits_type::eof()))
                return traits_type::not_eof(c);
            std::lock_guard<std::mutex> lock(m_lineMutex);
            m_line.push_back(traits_type::to_char_type(c));
            if (m_line.back() == '\n')
                passLine();
            return c;
        }
        // Standard error flushes after every insertion: a line is judged
        // only once it is whole.
        int sync() override { return m_target->pubsync(); }

    public:
        void passRest()
        {
            std::lock_guard<std::mutex> lock(m_lineMutex);
            if (!m_line.empty())
                passLine();
        }

    private:
        void passLine()
        {
            if (m_owner.firstTime(m_line))
                m_target->sputn(m_line.data(), std::streamsize(m_line.size()));
            m_line.clear();
        }

        std::streambuf* m_target;
        OnceOnlyNoise& m_owner;
        std::mutex m_lineMutex;
        std::string m_line;
    };

    static OnceOnlyNoise*& instance()
    {
        static OnceOnlyNoise* current = nullptr;
        return current;
    }
    static void onQtMessage(QtMsgType type, const QMessageLogContext& context,
                            const QString& message)
    {
        OnceOnlyNoise* self = instance();
        if (self && !self->firstTime(message.toStdString()))
            return;
        if (self && self->m_previousHandler)
            self->m_previousHandler(type, context, message);
        else
            std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }

    LineFilter m_errors;
    QtMessageHandler m_previousHandler = nullptr;
    std::mutex m_mutex;
    std::set<std::string> m_seen;
    long m_repeats = 0;
};
