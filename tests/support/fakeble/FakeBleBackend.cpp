/*
 * Ties the fake adapters and peripherals to one dispatcher, so their callbacks share a single
 * thread and order. Install swaps this backend in for the current one and puts that one back at
 * the end. The mutex covers only the adapter list and the two switches.
 */
#include "tests/support/fakeble/FakeBleBackend.h"

#include "machine/ble/simpleble/Exceptions.h"
#include "tests/support/fakeble/FakeBleAdapter.h"
#include "tests/support/fakeble/FakeBleDispatcher.h"
#include "tests/support/fakeble/FakeBlePeripheral.h"

FakeBleBackend::FakeBleBackend() : stack(std::make_shared<FakeBleDispatcher>())
{
}

// Must not run on the dispatcher's thread: waitIdle() would wait for the very work that called it.
// The same holds for settle().
FakeBleBackend::~FakeBleBackend()
{
    stack->waitIdle();
}

std::shared_ptr<FakeBleAdapter> FakeBleBackend::addAdapter(std::string identifier)
{
    auto adapter = std::make_shared<FakeBleAdapter>(stack, identifier, "00:1A:7D:DA:71:13");
    std::lock_guard<std::mutex> lock(mutex);
    adapters.push_back(adapter);
    return adapter;
}

// The device is in range of no adapter until advertise() is called with it.
std::shared_ptr<FakeBlePeripheral> FakeBleBackend::makePeripheral(std::string address,
                                                                  std::string name, int16_t rssi)
{
    return std::make_shared<FakeBlePeripheral>(stack, std::move(address), std::move(name), rssi);
}

// Changes only what bluetooth_enabled() answers; get_adapters() still lists the adapters.
void FakeBleBackend::setEnabled(bool value)
{
    std::lock_guard<std::mutex> lock(mutex);
    enabled = value;
}

void FakeBleBackend::setAdaptersThrow(bool value)
{
    std::lock_guard<std::mutex> lock(mutex);
    adaptersThrow = value;
}

void FakeBleBackend::settle()
{
    stack->waitIdle();
}

std::vector<std::shared_ptr<SimpleBLE::AdapterBackend>> FakeBleBackend::get_adapters()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (adaptersThrow)
        throw SimpleBLE::Exception::OperationFailed("The Bluetooth service is not running.");
    return {adapters.begin(), adapters.end()};
}

bool FakeBleBackend::bluetooth_enabled()
{
    std::lock_guard<std::mutex> lock(mutex);
    return enabled;
}

// The second initializer reads backend, so backend must stay declared before previous.
FakeBleBackend::Install::Install(std::shared_ptr<FakeBleBackend> installed)
    : backend(std::move(installed)), previous(SimpleBLE::Backend::install(backend))
{
}

FakeBleBackend::Install::~Install()
{
    // Drains the queue first, so pending callbacks still find this backend installed.
    backend->settle();
    SimpleBLE::Backend::install(previous);
}
