#pragma once
// Wires the machine-side managers' signals to the MachineController's
// slots and signals: the connection's events and transfers, the machine
// state, the receive parser's reports (some straight to the dispatcher from
// the reading thread), the file system's replies and the dispatcher's
// command log. A manager that is absent is skipped.

class CommandDispatcher;
class ConnectionManager;
class FileSystemNetworkManager;
class MachineController;
class StateMachineManager;

class ControllerSignalWiring
{
public:
    struct Managers
    {
        ConnectionManager* connection = nullptr;
        StateMachineManager* parser = nullptr;
        FileSystemNetworkManager* fileSystem = nullptr;
        CommandDispatcher* dispatcher = nullptr;
    };

    // The connections live as long as the controller and the managers; the
    // wiring object itself may go once wireAll returns.
    ControllerSignalWiring(MachineController& controller, const Managers& managers)
        : m_controller(controller), m_managers(managers)
    {
    }

    void wireAll();

private:
    void wireConnectionManager();
    void wireStateManager();
    void wireReceiveParser();
    void wireFileSystemManager();
    void wireDispatcher();

    MachineController& m_controller;
    Managers m_managers;
};
