/*
 * Runs one command and answer exchange as a small state machine. start() listens to the console,
 * sends the command and, if no answer came meanwhile, starts a repeating timer; onConsoleLine()
 * records the answer and poll() watches the connection and the limit. Once a command was tried,
 * all outcomes leave through end().
 */
#include "ui/device/MachineVideoResolutionExchange.h"

#include "machine/control/MachineController.h"
#include "machine/control/MdiLogType.h"

#include <exception>

namespace {

const char kRefusalPrefix[] = "VSTREAM resolution failed:";

QString exchangeText(const char* source)
{
    return QObject::tr(source);
}

} // namespace

MachineVideoResolutionExchange::MachineVideoResolutionExchange(MachineController* controller,
                                                               std::shared_ptr<TimerClock> clock,
                                                               QObject* parent)
    : QObject(parent), m_controller(controller), m_clock(std::move(clock))
{
    m_timer = m_clock->repeatingTimer(this, [this] { poll(); });
    m_timer->setInterval(kPollMs);
}

MachineVideoResolutionExchange::~MachineVideoResolutionExchange()
{
    disconnect(m_listener);
}

QString MachineVideoResolutionExchange::commandText(int code)
{
    return QStringLiteral("VStreamResolution %1").arg(code);
}

void MachineVideoResolutionExchange::start(int code, const QString& label)
{
    // A start during a running exchange is dropped without a `finished` of its own.
    if (m_running)
        return;
    if (!m_controller || !m_controller->isConnected()) {
        emit finished(false, exchangeText("The machine is not connected."));
        return;
    }
    m_running = true;
    m_answered = false;
    m_confirmed = false;
    m_answerError.clear();
    m_expected = QStringLiteral("VSTREAM resolution set ") + label;
    // Connected before the send, or an answer that arrives during executeCommand() would be
    // missed. The timer is not running yet, so onConsoleLine() only notes the answer and the check
    // after the send ends the exchange.
    m_listener = connect(m_controller, &MachineController::sigAppendMdiLog, this,
                         [this](const QString& line, MdiLogType) { onConsoleLine(line); });
    bool sent = false;
    try {
        sent = m_controller->executeCommand(commandText(code).toStdString(), false);
    } catch (const std::exception&) {
        // A refused send ends the exchange like a failed one.
    }
    if (!sent) {
        end(false, exchangeText("Failed to send the machine video resolution command."));
        return;
    }
    if (m_answered) {
        end(m_confirmed, m_answerError);
        return;
    }
    // The limit counts from the end of the send, so a slow send does not use it up.
    m_startMs = m_clock->now();
    m_timer->start();
}

void MachineVideoResolutionExchange::onConsoleLine(const QString& line)
{
    // The first answer decides; later lines cannot change it.
    if (!m_running || m_answered)
        return;
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(m_expected, Qt::CaseInsensitive)) {
        m_answered = true;
        m_confirmed = true;
    } else if (trimmed.startsWith(QLatin1String(kRefusalPrefix), Qt::CaseInsensitive)) {
        m_answered = true;
        m_answerError = trimmed;
    } else {
        return;
    }
    // During the send the sender finishes the exchange itself.
    if (m_timer->isActive())
        end(m_confirmed, m_answerError);
}

void MachineVideoResolutionExchange::poll()
{
    if (!m_running)
        return;
    if (!m_controller || !m_controller->isConnected()) {
        end(false, exchangeText("The machine is not connected."));
        return;
    }
    // With a start at 1000 ms and the default limit, a poll at 10999 goes on and one at 11000 ends
    // the wait.
    if (m_clock->now() - m_startMs >= m_limitMs)
        end(false, exchangeText("Machine video resolution was not confirmed within 10 seconds."));
}

void MachineVideoResolutionExchange::end(bool confirmed, const QString& error)
{
    // All state is settled before the signal, so a slot may call start() again from it. The error
    // goes out as a copy, which the clearing of m_answerError in that start() cannot touch.
    m_running = false;
    m_timer->stop();
    disconnect(m_listener);
    emit finished(confirmed, confirmed ? QString() : error);
}
