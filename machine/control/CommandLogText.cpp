#include "machine/control/CommandLogText.h"

#include <vector>

namespace {

std::vector<std::string> splitAtSpaces(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t space = text.find(' ', start);
        parts.push_back(text.substr(start, space - start));
        if (space == std::string::npos)
            return parts;
        start = space + 1;
    }
}

} // namespace

std::string commandLogText(const std::string& command)
{
    // Arguments travel escaped, so a space always separates two arguments.
    const std::vector<std::string> parts = splitAtSpaces(command);
    if (parts.size() < 4 || parts.front() != "wlan" || parts.back() != "-e" || parts[1].empty() ||
        parts[1][0] == '-')
        return command;
    // The argument before "-e" is the password: "wlan <ssid> <password> -e",
    // or with an action word in front of the SSID.
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            text += ' ';
        text += i == parts.size() - 2 ? std::string("******") : parts[i];
    }
    return text;
}
