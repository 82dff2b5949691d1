#pragma once

#include <string>

// The text of a command as it may be shown or logged. The Wi-Fi join command
// "wlan <ssid> <password> -e" carries a password: its password argument is
// replaced by "******". Every other command comes back unchanged.
std::string commandLogText(const std::string& command);
