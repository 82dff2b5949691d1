#pragma once
// Collects the toolkit messages of one scope (the previous handler returns
// when it goes), so tests can wait on what a component logged. Messages
// may come from any thread (a pool's, a worker's): one lock guards the list.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

class LogCollector
{
public:
    LogCollector()
    {
        clear();
        previous = qInstallMessageHandler(&LogCollector::collect);
    }
    ~LogCollector() { qInstallMessageHandler(previous); }
    LogCollector(const LogCollector&) = delete;
    LogCollector& operator=(const LogCollector&) = delete;

    // A copy of what was collected so far.
    static QStringList lines()
    {
        std::lock_guard<std::mutex> hold(lock());
        return collected();
    }
    static void clear()
    {
        std::lock_guard<std::mutex> hold(lock());
        collected().clear();
    }
    bool contains(const QString& part) const { return !lines().filter(part).isEmpty(); }
    int count(const QString& part) const { return lines().filter(part).size(); }
    QString text() const { return lines().join('\n'); }

private:
    static QStringList& collected()
    {
        static QStringList list;
        return list;
    }
    static std::mutex& lock()
    {
        static std::mutex mutex;
        return mutex;
    }
    static void collect(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        std::lock_guard<std::mutex> hold(lock());
        collected() << message;
    }
    QtMessageHandler previous = nullptr;
};
