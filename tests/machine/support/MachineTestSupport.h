#pragma once

#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/ModuleBase.h"

#include <QCoreApplication>

#include <clocale>
#include <string>
#include <utility>
#include <vector>

namespace machine_test {

// The state manager's monitor timer wants an application object.
inline void ensureCoreApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "MachineTest";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// A fresh manager per test, its coded messages collected.
struct StateFixture
{
    StateFixture()
    {
        manager.setMessageCallback(
            [this](int32_t code, const std::string& text) { messages.emplace_back(code, text); });
    }

    struct AppFirst
    {
        AppFirst() { ensureCoreApplication(); }
    } appFirst; // before the manager, whose timer needs the application
    std::vector<std::pair<int32_t, std::string>> messages;
    CNCStateManager manager;
};

// Runs a block under a comma-decimal locale when the system has one.
class CommaLocale
{
public:
    CommaLocale() : m_previous(std::setlocale(LC_ALL, nullptr))
    {
        m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~CommaLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    bool active() const { return m_active; }

private:
    std::string m_previous;
    bool m_active = false;
};

} // namespace machine_test
