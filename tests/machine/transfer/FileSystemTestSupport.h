#pragma once
// A FileSystemNetworkManager with its hooks collected: the commands it
// hands on, its log lines (through the module's log hook) and its coded
// messages, and a clock the test moves.

#include "machine/transfer/FileSystemNetworkManager.h"
#include "tests/machine/support/MachineTestSupport.h"
#include "tests/support/ManualClock.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fs_test {

struct Manager
{
    Manager()
    {
        machine_test::ensureCoreApplication();
        fs.setCommandExecutor([this](const std::string& command) { commands.push_back(command); });
        fs.setLogCallback(
            [this](LogLevel level, const std::string& text) { logs.emplace_back(level, text); });
        fs.setMessageCallback(
            [this](int level, const std::string& text) { messages.emplace_back(level, text); });
        fs.setClock(clock);
    }

    bool logged(LogLevel level, const std::string& text) const
    {
        for (const auto& line : logs)
            if (line.first == level && line.second == text)
                return true;
        return false;
    }
    bool loggedAnything(const std::string& part) const
    {
        for (const auto& line : logs)
            if (line.second.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
    std::vector<std::string> commands;
    std::vector<std::pair<LogLevel, std::string>> logs;
    std::vector<std::pair<int, std::string>> messages;
    FileSystemNetworkManager fs;
};

} // namespace fs_test
