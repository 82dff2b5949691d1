// The manager's record, accessors, model and state tables, and state queries.
#include "machine/protocol/CNCStateManager.h"
#include "base/Clock.h"
#include "machine/protocol/MachineModelTable.h"
#include "machine/protocol/MachineStateTable.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>

#include <chrono>

namespace {

// Hands out copies of the one machine record: the accessors and state queries lock m_mutex, copy
// or test a value and let go. The process's manager is built on first use, moved to the
// application's thread and its timer started there through the event queue. This pointer lets the
// post routine reach that manager, and it stays null until keepOnInterfaceThread() has found an
// application object. Names, colours and model codes come from lookup tables and need no lock.
CNCStateManager* g_processManager = nullptr;

// Runs while the application object is destroyed, on its thread: a timer
// still registered when the process exits would be killed from the wrong
// place, after its event dispatcher is gone.
void stopProcessManagerMonitor()
{
    if (g_processManager)
        g_processManager->stopMonitoring();
}

} // namespace

CNCStateManager& CNCStateManager::getInstance()
{
    // The initialiser runs once even if several threads ask first, and finishes before any of them
    // gets the reference, so the move and the post routine are not repeated.
    static CNCStateManager& instance = []() -> CNCStateManager& {
        static CNCStateManager manager;
        manager.keepOnInterfaceThread();
        return manager;
    }();
    return instance;
}

CNCStateManager::CNCStateManager(QObject* parent) : QObject(parent)
{
    registerProtocolMetaTypes();
    m_status.stateText = "Unknown";
    m_status.timestamp = steadyNowNs();
    // As a child, the timer moves along with the manager in moveToThread() and is deleted with it.
    m_monitorTimer = new QTimer(this);
    m_monitorTimer->setInterval(100);
    connect(m_monitorTimer, &QTimer::timeout, this, &CNCStateManager::onUpdateTimeout);
    // A thread without an event loop (the process's manager may first be
    // asked for from any thread) cannot run a timer; it starts once moved.
    if (QAbstractEventDispatcher::instance())
        m_monitorTimer->start();
}

void CNCStateManager::keepOnInterfaceThread()
{
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application object the manager stays on the thread that built it and no post
    // routine is registered.
    if (!application)
        return;
    // An object can only be pushed away from its own thread; this runs right after construction,
    // on the thread that built it.
    if (thread() != application->thread())
        moveToThread(application->thread());
    // A timer must be started on its own thread, so the start is queued and takes effect when that
    // thread's event loop reaches it.
    QMetaObject::invokeMethod(
        m_monitorTimer, [timer = m_monitorTimer] { timer->start(); }, Qt::QueuedConnection);
    g_processManager = this;
    qAddPostRoutine(stopProcessManagerMonitor);
}

void CNCStateManager::stopMonitoring()
{
    m_monitorTimer->stop();
}

bool CNCStateManager::isMonitoring() const
{
    return m_monitorTimer->isActive();
}

CNCStateManager::~CNCStateManager() = default;

// The parts of one copy belong together; separate calls to several getters may straddle a commit
// from the other thread.
CNCStatus CNCStateManager::getCurrentStatus() const
{
    std::lock_guard lock(m_mutex);
    return m_status;
}

CNCState CNCStateManager::getCurrentState() const
{
    std::lock_guard lock(m_mutex);
    return m_status.state;
}

std::string CNCStateManager::getStateString() const
{
    std::lock_guard lock(m_mutex);
    return m_status.stateText;
}

MachineInfo CNCStateManager::getMachineInfo() const
{
    std::lock_guard lock(m_mutex);
    return m_status.info;
}

MachineConfig CNCStateManager::getMachineConfig() const
{
    std::lock_guard lock(m_mutex);
    return m_status.config;
}

SpindleState CNCStateManager::getSpindleState() const
{
    std::lock_guard lock(m_mutex);
    return m_status.spindle;
}

LaserState CNCStateManager::getLaserState() const
{
    std::lock_guard lock(m_mutex);
    return m_status.laser;
}

VacuumState CNCStateManager::getVacuumState() const
{
    std::lock_guard lock(m_mutex);
    return m_status.vacuum;
}

ToolInfo CNCStateManager::getToolInfo() const
{
    std::lock_guard lock(m_mutex);
    return m_status.tool;
}

FeedState CNCStateManager::getFeedState() const
{
    std::lock_guard lock(m_mutex);
    return m_status.feed;
}

AxisPosition CNCStateManager::getWorkOffset() const
{
    std::lock_guard lock(m_mutex);
    return m_status.workOffset;
}

void CNCStateManager::getCoordinates(CoordinateType type, double& x, double& y, double& z,
                                     double& a) const
{
    std::lock_guard lock(m_mutex);
    // Stays null for a value cast from outside the enum, leaving the caller's variables as they
    // were.
    const AxisPosition* position = nullptr;
    if (type == CoordinateType::Machine)
        position = &m_status.machinePos;
    else if (type == CoordinateType::Work)
        position = &m_status.workPos;
    if (!position)
        return;
    x = position->x;
    y = position->y;
    z = position->z;
    a = position->a;
}

bool CNCStateManager::isInchMode() const
{
    std::lock_guard lock(m_mutex);
    return m_status.info.inchMode;
}

bool CNCStateManager::isAbsoluteMode() const
{
    std::lock_guard lock(m_mutex);
    return m_status.info.absoluteMode;
}

double CNCStateManager::getUnitScale() const
{
    std::lock_guard lock(m_mutex);
    return m_unitScale;
}

// With a unit scale of 25.4, 50.8 becomes 2, and toMachineUnits() turns 2 back into 50.8. Both
// lock through getUnitScale(), so neither may be called with m_mutex held.
double CNCStateManager::toDisplayUnits(double value) const
{
    return value / getUnitScale();
}
double CNCStateManager::toMachineUnits(double value) const
{
    return value * getUnitScale();
}

void CNCStateManager::setStrSelectFilePath(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    m_selectedFilePath = path;
}

std::string CNCStateManager::getStrSelectFilePath() const
{
    std::lock_guard lock(m_mutex);
    return m_selectedFilePath;
}

QString CNCStateManager::getFtype() const
{
    std::lock_guard lock(m_mutex);
    return m_ftype;
}

QString CNCStateManager::getMachingSN() const
{
    std::lock_guard lock(m_mutex);
    return m_serialNumber;
}

void CNCStateManager::setMachingSN(const QString& serialNumber)
{
    std::lock_guard lock(m_mutex);
    m_serialNumber = serialNumber;
}

QStringList CNCStateManager::getSystime() const
{
    std::lock_guard lock(m_mutex);
    return m_sysTime;
}

void CNCStateManager::setSystime(const QStringList& parts)
{
    std::lock_guard lock(m_mutex);
    m_sysTime = parts;
}

QString CNCStateManager::stateToString(CNCState state)
{
    return machine_state::name(state);
}

StateColor CNCStateManager::getStateColor(CNCState state)
{
    return machine_state::color(state);
}

QString CNCStateManager::getModelNameFromCode(int code)
{
    return machine_model::name(code);
}

int CNCStateManager::getMachineModelCode(int modelNumber, int flags)
{
    return machine_model::code(modelNumber, flags);
}

// Runs the predicate under the lock, so it sees one consistent record and must not call a locking
// method of the manager: the mutex is not recursive.
template <typename Fn> bool CNCStateManager::readStatus(Fn&& predicate) const
{
    std::lock_guard lock(m_mutex);
    return predicate(m_status);
}

bool CNCStateManager::isHomed() const
{
    return readStatus([](const CNCStatus& s) { return s.homed && s.state != CNCState::Alarm; });
}

bool CNCStateManager::isPaused() const
{
    return readStatus([](const CNCStatus& s) { return s.state == CNCState::Hold; });
}

bool CNCStateManager::isPlayingFile() const
{
    return readStatus([](const CNCStatus& s) { return s.playing; });
}

bool CNCStateManager::isInAlarm() const
{
    return readStatus([](const CNCStatus& s) { return s.state == CNCState::Alarm; });
}

// A file being played counts whatever the state: playing during Hold still answers true.
bool CNCStateManager::isRunning() const
{
    return readStatus([](const CNCStatus& s) { return s.state == CNCState::Run || s.playing; });
}

bool CNCStateManager::canJog() const
{
    return readStatus([](const CNCStatus& s) { return s.state == CNCState::Idle && !s.diagI1; });
}

bool CNCStateManager::isMachineReady() const
{
    return canJog();
}
bool CNCStateManager::canRunProgram() const
{
    return canJog();
}

// Stricter than canJog(): Idle with a file still playing allows jogging but no start.
bool CNCStateManager::canStart() const
{
    return readStatus(
        [](const CNCStatus& s) { return s.state == CNCState::Idle && !s.diagI1 && !s.playing; });
}

// One set flag of the six, or an alarm, gives false. Idle is not required, so Run with clear flags
// gives true, where canJog() gives false.
bool CNCStateManager::isSafeToMove() const
{
    return readStatus([](const CNCStatus& s) {
        return !(s.diagI1 || s.diagE1 || s.diagE2 || s.diagE3 || s.diagE4 || s.diagE5) &&
               s.state != CNCState::Alarm;
    });
}

void CNCStateManager::setMessageCallback(MessageCallback fn)
{
    std::lock_guard lock(m_mutex);
    m_messageCallback = std::move(fn);
}

void CNCStateManager::sendMessage(int32_t code, const std::string& text)
{
    MessageCallback callback;
    {
        // Copied under the lock and called after it, so the callback may use the manager. It runs
        // on the caller's thread, and a call already under way can still reach a callback that was
        // just replaced.
        std::lock_guard lock(m_mutex);
        callback = m_messageCallback;
    }
    // Without a callback the message is dropped.
    if (callback)
        callback(code, text);
}
