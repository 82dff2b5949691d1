#pragma once
// Failures of the Bluetooth LE layer. Every call that can fail throws one of
// these; callers catch std::exception (or BaseException) and turn the text
// into a log line.

#include <stdexcept>
#include <string>

namespace SimpleBLE::Exception {

class BaseException : public std::runtime_error
{
public:
    explicit BaseException(const std::string& what) : std::runtime_error(what) {}
};

// A call on an empty Adapter or Peripheral handle.
class NotInitialized : public BaseException
{
public:
    NotInitialized() : BaseException("Object has not been initialized.") {}
};

// A GATT call on a peripheral that has no link.
class NotConnected : public BaseException
{
public:
    NotConnected() : BaseException("Peripheral is not connected.") {}
};

class ServiceNotFound : public BaseException
{
public:
    explicit ServiceNotFound(const std::string& uuid)
        : BaseException("Service " + uuid + " not found.")
    {
    }
};

class CharacteristicNotFound : public BaseException
{
public:
    explicit CharacteristicNotFound(const std::string& uuid)
        : BaseException("Characteristic " + uuid + " not found.")
    {
    }
};

// The platform refused or did not finish the operation (a time-out, an
// aborted wait, a stack error).
class OperationFailed : public BaseException
{
public:
    explicit OperationFailed(const std::string& what) : BaseException(what) {}
};

} // namespace SimpleBLE::Exception
