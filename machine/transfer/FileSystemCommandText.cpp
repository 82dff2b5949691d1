/*
 * Joins command words and arguments into one line and checks arguments for bytes that would break
 * such a line. The builders refuse nothing, so a caller runs breaksCommandLine or
 * configArgumentsSendable first. No state is kept between calls, and no builder adds a line end.
 */
#include "machine/transfer/FileSystemCommandText.h"

#include "machine/protocol/MachineArgumentEscape.h"

#include <algorithm>

namespace fs_command {

namespace {

bool holdsControl(const std::string& text, bool blankToo)
{
    return std::any_of(text.begin(), text.end(), [blankToo](char c) {
        // Without the cast, a signed char would make UTF-8 bytes such as 0xC3 negative, and they
        // would count as below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || (blankToo && byte == 0x20);
    });
}

} // namespace

std::string list(const std::string& path, bool detailed)
{
    return std::string("ls") + (detailed ? " -l" : "") + " -e -s " + escapeMachineArgument(path);
}

std::string file(const std::string& command, const std::string& path)
{
    return command + " " + escapeMachineArgument(path) + " -e";
}

std::string bare(const std::string& command, const std::string& path)
{
    return command + " " + escapeMachineArgument(path);
}

std::string move(const std::string& source, const std::string& destination)
{
    return "mv " + escapeMachineArgument(source) + " " + escapeMachineArgument(destination) + " -e";
}

std::string wifi(const std::string& action, const std::string& ssid, const std::string& password)
{
    std::string command = "wlan";
    if (!action.empty())
        command += " " + action;
    if (!ssid.empty())
        command += " " + escapeMachineArgument(ssid);
    if (!password.empty())
        command += " " + escapeMachineArgument(password);
    return command + " -e";
}

std::string join(const std::string& ssid, const std::string& password)
{
    return "wlan " + escapeMachineArgument(ssid) + " " + escapeMachineArgument(password) + " -e";
}

std::string config(const std::string& action, const std::string& key, const std::string& value)
{
    std::string command = "config-" + action;
    if (!key.empty())
        command += " " + key;
    if (!value.empty())
        command += " " + value;
    return command + " -e";
}

std::string normalizePath(const std::string& path)
{
    std::string result = path;
    std::replace(result.begin(), result.end(), '\\', '/');
    // Tested after the slashes are replaced, so "\sd\a" becomes "/sd/a" without a second slash. A
    // colon anywhere counts as a drive: "C:\a" becomes "C:/a".
    if (result.empty() || result.front() == '/' || result.find(':') != std::string::npos)
        return result;
    return "/" + result;
}

bool breaksCommandLine(const std::string& argument)
{
    return std::any_of(argument.begin(), argument.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Zero is refused separately, since it lies below the allowed range of 0x01 to 0x05.
        return byte < 0x20 && (byte < 0x01 || byte > 0x05);
    });
}

bool configArgumentsSendable(const std::string& key, const std::string& value)
{
    // "a b" is refused as a key and accepted as a value.
    return !holdsControl(key, true) && !holdsControl(value, false);
}

} // namespace fs_command
