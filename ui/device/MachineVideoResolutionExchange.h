#pragma once
// One "VStreamResolution <code>" exchange with the machine's camera: the
// command goes out and the console is read until the machine confirms
// ("VSTREAM resolution set <label>", any letter case) or refuses ("VSTREAM
// resolution failed:..."), or until the limit (10 s) passes. An answer that
// comes while the command is being sent counts. The wait is a step on the
// panel's clock, not a nested event loop; a controller that goes away or
// disconnects meanwhile ends it as not connected.

#include "base/TimerClock.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

class MachineController;

class MachineVideoResolutionExchange : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPollMs = 50;
    static constexpr int kDefaultLimitMs = 10000;

    MachineVideoResolutionExchange(MachineController* controller, std::shared_ptr<TimerClock> clock,
                                   QObject* parent = nullptr);
    ~MachineVideoResolutionExchange() override;

    void setLimitMs(int milliseconds) { m_limitMs = milliseconds; }
    // Sends the command; `finished` follows, at once when the exchange
    // cannot start or the answer came during the send.
    void start(int code, const QString& label);
    bool running() const { return m_running; }

    static QString commandText(int code);

signals:
    void finished(bool confirmed, QString error);

private:
    void onConsoleLine(const QString& line);
    void poll();
    void end(bool confirmed, const QString& error);

    QPointer<MachineController> m_controller;
    std::shared_ptr<TimerClock> m_clock;
    std::unique_ptr<TimerClock::Timer> m_timer;
    QMetaObject::Connection m_listener;
    QString m_expected;
    bool m_running = false;
    bool m_answered = false;
    bool m_confirmed = false;
    QString m_answerError;
    std::int64_t m_startMs = 0;
    int m_limitMs = kDefaultLimitMs;
};
