#pragma once
// Collects the toolkit messages of one scope (the previous handler returns
// when it goes), so tests can wait on what a component logged.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class LogCollector
{
public:
    LogCollector()
    {
        lines().clear();
        previous = qInstallMessageHandler(&LogCollector::collect);
    }
    ~LogCollector() { qInstallMessageHandler(previous); }
    LogCollector(const LogCollector&) = delete;
    LogCollector& operator=(const LogCollector&) = delete;

    static QStringList& lines()
    {
        static QStringList list;
        return list;
    }
    bool contains(const QString& part) const { return !lines().filter(part).isEmpty(); }
    int count(const QString& part) const { return lines().filter(part).size(); }
    QString text() const { return lines().join('\n'); }

private:
    static void collect(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        lines() << message;
    }
    QtMessageHandler previous = nullptr;
};
