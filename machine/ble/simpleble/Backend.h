#pragma once
// The platform behind the layer: Qt Bluetooth over BlueZ in the program, a
// scripted fake in tests. One backend is installed per process; the Adapter
// statics ask it.

#include <memory>
#include <vector>

namespace SimpleBLE {

class AdapterBackend;

class Backend
{
public:
    virtual ~Backend() = default;

    virtual std::vector<std::shared_ptr<AdapterBackend>> get_adapters() = 0;
    virtual bool bluetooth_enabled() = 0;

    // The installed backend; the platform's own until a test installs one.
    static std::shared_ptr<Backend> current();
    // Installs a backend (null restores the platform's) and returns the one
    // it replaces. Handles made earlier keep their own backend objects.
    static std::shared_ptr<Backend> install(std::shared_ptr<Backend> backend);
};

} // namespace SimpleBLE
