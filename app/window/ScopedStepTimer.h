#pragma once
// Logs how long a start-up step took when it goes out of scope: the step's
// name (quoted), "耗时:", whole milliseconds and "ms".

#include <QDebug>
#include <QString>

#include <chrono>

class ScopedStepTimer
{
public:
    explicit ScopedStepTimer(const QString& step)
        : name(step), start(std::chrono::steady_clock::now())
    {
    }
    ~ScopedStepTimer()
    {
        const auto elapsed = std::chrono::steady_clock::now() - start;
        const long long ms =
            std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count() / 1000000;
        qDebug() << name << "耗时:" << ms << "ms";
    }
    ScopedStepTimer(const ScopedStepTimer&) = delete;
    ScopedStepTimer& operator=(const ScopedStepTimer&) = delete;

private:
    QString name;
    std::chrono::steady_clock::time_point start;
};
