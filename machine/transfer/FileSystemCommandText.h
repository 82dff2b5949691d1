#pragma once

#include <string>

// The text commands of the machine's file system, Wi-Fi link and stored
// configuration, and the checks their arguments pass before they leave.
// Path, name, SSID and password arguments travel escaped
// (escapeMachineArgument); configuration keys and values as given.
namespace fs_command {

// "ls [-l] -e -s <path>"
std::string list(const std::string& path, bool detailed);
// "<command> <path> -e"
std::string file(const std::string& command, const std::string& path);
// "<command> <path>", without the trailing "-e".
std::string bare(const std::string& command, const std::string& path);
// "mv <source> <destination> -e"
std::string move(const std::string& source, const std::string& destination);
// "wlan [<action>] [<ssid>] [<password>] -e", empty parts left out.
std::string wifi(const std::string& action, const std::string& ssid, const std::string& password);
// "wlan <ssid> <password> -e": the password is placed even when empty.
std::string join(const std::string& ssid, const std::string& password);
// "config-<action> [<key>] [<value>] -e", empty parts left out.
std::string config(const std::string& action, const std::string& key, const std::string& value);

// Backslashes become slashes; a relative path without a drive gets a
// leading slash.
std::string normalizePath(const std::string& path);

// A byte below 0x20 other than the escape bytes 0x01 to 0x05 (a line feed,
// a carriage return, 0x18, ...) could end the command line or start another
// machine command.
bool breaksCommandLine(const std::string& argument);

// Configuration keys and values travel unescaped: a key is one word, and
// neither may end the command line. Blanks inside a value are sent as given.
bool configArgumentsSendable(const std::string& key, const std::string& value);

} // namespace fs_command
