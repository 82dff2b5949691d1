#include "machine/ble/simpleble/PlatformBackend.h"

#include "machine/ble/simpleble/AdapterBackend.h"
#include "machine/ble/simpleble/Backend.h"

namespace SimpleBLE {

namespace {

// Until the platform's stack is wired in: a host without adapters.
class NoAdapterBackend : public Backend
{
public:
    std::vector<std::shared_ptr<AdapterBackend>> get_adapters() override { return {}; }
    bool bluetooth_enabled() override { return false; }
};

} // namespace

std::shared_ptr<Backend> makePlatformBackend()
{
    return std::make_shared<NoAdapterBackend>();
}

} // namespace SimpleBLE
