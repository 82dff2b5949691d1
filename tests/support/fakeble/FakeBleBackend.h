#pragma once
// The fake Bluetooth stack: adapters, the switch, and the thread every
// callback runs on. A test installs it with FakeBleBackend::Install; the
// previous backend returns when the guard goes, after the stack's thread
// has run everything posted.

#include "machine/ble/simpleble/Backend.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FakeBleAdapter;
class FakeBleDispatcher;
class FakeBlePeripheral;

class FakeBleBackend : public SimpleBLE::Backend
{
public:
    FakeBleBackend();
    ~FakeBleBackend() override;

    std::shared_ptr<FakeBleAdapter> addAdapter(std::string identifier = "hci0");
    std::shared_ptr<FakeBlePeripheral> makePeripheral(std::string address, std::string name,
                                                      int16_t rssi = -50);
    void setEnabled(bool value);
    void setAdaptersThrow(bool value);
    // Runs everything the stack's thread has been given so far.
    void settle();
    const std::shared_ptr<FakeBleDispatcher>& dispatcher() const { return stack; }

    std::vector<std::shared_ptr<SimpleBLE::AdapterBackend>> get_adapters() override;
    bool bluetooth_enabled() override;

    struct Install
    {
        explicit Install(std::shared_ptr<FakeBleBackend> backend);
        ~Install();
        std::shared_ptr<FakeBleBackend> backend;
        std::shared_ptr<SimpleBLE::Backend> previous;
    };

private:
    std::shared_ptr<FakeBleDispatcher> stack;
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<FakeBleAdapter>> adapters;
    bool enabled = true;
    bool adaptersThrow = false;
};
