/*
 * Reports the processor time used by the process between successive calls. All threads share one
 * last reading, so a mutex guards its use and replacement, while printing happens after the lock
 * is released.
 */
#include "geometry/ElapseTime.h"

#include <QDebug>

#include <ctime>
#include <iostream>
#include <locale>
#include <mutex>
#include <sstream>

namespace {

std::mutex clockMutex;
bool started = false;
std::clock_t start = 0;

} // namespace

void elapse_time(const std::string& name)
{
    float seconds = 0.0f;
    {
        std::lock_guard<std::mutex> lock(clockMutex);
        const std::clock_t now = std::clock();
        // On the first call start equals now, so a named one reports 0 s.
        if (!started) {
            started = true;
            start = now;
        }
        if (name.empty()) {
            start = now;
            return;
        }
        seconds = static_cast<float>(now - start) / 1000000.0f;
        start = now;
    }
    std::ostringstream line;
    line.imbue(std::locale::classic());
    line << name << " time:" << seconds << " s\n";
    std::cout << line.str() << std::flush;
    qDebug().noquote() << QString::fromStdString(name) << "time:" << seconds << "s";
}
