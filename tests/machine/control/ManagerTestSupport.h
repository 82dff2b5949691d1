#pragma once
// Shared pieces of the command-layer tests: a private home for the settings
// and limits files, the managers' log lines and commands recorded, and a
// recording port in place of the machine controller.

#include "machine/control/ConfigManager.h"
#include "machine/control/MotionCommandPort.h"
#include "machine/protocol/Logger.h"
#include "machine/protocol/ModuleBase.h"
#include "tests/machine/support/MachineTestSupport.h"

#include <QByteArray>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace manager_test {

// HOME points into a fresh folder with the standard paths in test mode, and
// the settings store starts anew, while it lives.
class TempHome
{
public:
    TempHome() : m_oldHome(qgetenv("HOME"))
    {
        machine_test::ensureCoreApplication();
        qputenv("HOME", m_home.path().toUtf8());
        if (depth()++ == 0)
            QStandardPaths::setTestModeEnabled(true);
        ConfigManager::resetInstanceForTests();
    }
    ~TempHome()
    {
        ConfigManager::resetInstanceForTests();
        qputenv("HOME", m_oldHome);
        if (--depth() == 0)
            QStandardPaths::setTestModeEnabled(false);
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const { return m_home.path(); }

private:
    // Homes may nest; the outermost one owns the test mode.
    static int& depth()
    {
        static int count = 0;
        return count;
    }

    QByteArray m_oldHome;
    QTemporaryDir m_home;
};

// The log lines and commands of one manager.
struct Recorder
{
    std::vector<std::pair<LogLevel, std::string>> logs;
    std::vector<std::string> commands;

    Recorder() = default;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    // Managers that outlive the recorder log to Logger again.
    ~Recorder()
    {
        for (const QPointer<ModuleBase>& manager : m_attached) {
            if (manager) {
                manager->setLogCallback(nullptr);
                manager->setCommandExecutor(nullptr);
            }
        }
    }

    void attach(ModuleBase& manager, bool withExecutor = true)
    {
        m_attached.emplace_back(&manager);
        manager.setLogCallback(
            [this](LogLevel level, const std::string& text) { logs.emplace_back(level, text); });
        if (withExecutor)
            manager.setCommandExecutor(
                [this](const std::string& command) { commands.push_back(command); });
    }
    bool logged(LogLevel level, const std::string& text) const
    {
        return std::find(logs.begin(), logs.end(), std::make_pair(level, text)) != logs.end();
    }
    bool loggedAt(LogLevel level) const
    {
        return std::any_of(logs.begin(), logs.end(),
                           [level](const auto& line) { return line.first == level; });
    }
    void clear()
    {
        logs.clear();
        commands.clear();
    }

private:
    std::vector<QPointer<ModuleBase>> m_attached;
};

// Stands where the machine controller does for the motion controller.
class RecordingPort : public MotionCommandPort
{
public:
    bool sendLine(const std::string& line) override
    {
        lines.push_back(line);
        return connected;
    }
    bool hasDispatcher() const override { return dispatcher; }
    void sendEmergencyStop() override { ++emergencyStops; }
    void clearCommandQueue() override { ++queueClears; }

    std::vector<std::string> lines;
    bool connected = true;
    bool dispatcher = true;
    int emergencyStops = 0;
    int queueClears = 0;
};

} // namespace manager_test
