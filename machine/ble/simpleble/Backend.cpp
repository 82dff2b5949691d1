#include "machine/ble/simpleble/Backend.h"

#include "machine/ble/simpleble/PlatformBackend.h"

#include <mutex>

namespace SimpleBLE {

namespace {

struct InstalledBackend
{
    std::mutex mutex;
    std::shared_ptr<Backend> installed;
    std::shared_ptr<Backend> platform;
};

InstalledBackend& installedBackend()
{
    static InstalledBackend slot;
    return slot;
}

} // namespace

std::shared_ptr<Backend> Backend::current()
{
    InstalledBackend& slot = installedBackend();
    std::lock_guard<std::mutex> lock(slot.mutex);
    if (slot.installed)
        return slot.installed;
    // Made on first use only, so a test that installs its fake first never
    // touches the system's Bluetooth stack.
    if (!slot.platform)
        slot.platform = makePlatformBackend();
    return slot.platform;
}

std::shared_ptr<Backend> Backend::install(std::shared_ptr<Backend> backend)
{
    InstalledBackend& slot = installedBackend();
    std::lock_guard<std::mutex> lock(slot.mutex);
    std::shared_ptr<Backend> previous = std::move(slot.installed);
    slot.installed = std::move(backend);
    return previous;
}

} // namespace SimpleBLE
