#pragma once

#include "machine/transfer/FileSystemNetworkTypes.h"

#include <QList>

#include <optional>
#include <string>
#include <vector>

// The machine's file-system, Wi-Fi, transfer and configuration replies read
// into their parsed forms: pure functions over the reply text, which comes
// from outside and is read by hand, every index checked. Reply text is read
// as lines ending at a line feed (a last line without one counts, a carriage
// return stays in its line); comparisons are byte-exact; numbers never
// depend on the locale.
namespace fs_reply {

std::vector<std::string> splitLines(const std::string& text);

// The entries after the first line holding "total" (the command echo before
// it is skipped), whatever letters their names hold. The total size stops at
// the largest int64_t.
DirectoryListing parseListing(const std::string& text);

// One listing line: a long listing's permission, size and date columns when
// it has six words or more (a size that is no count of bytes reads 0), the
// last word as the name. A short line names a directory unless the name
// holds a dot.
FileInfo parseFileInfoLine(const std::string& line);

// The comma-separated scan "ssid,encrypted,rssi[,connected]", one network a
// line; lines without a comma, with fewer than three fields or an empty SSID
// are skipped.
QList<WiFiNetwork> parseScanResult(const std::string& text);

// The tagged form "SSID: x, RSSI: -40, Encrypted: Yes, BSSID: y" (':' or
// '=' after a tag, blanks before a value). A tag counts wherever its letters
// stand, so "SSID" is also found inside "BSSID"; the first occurrence that
// has a value wins. A text value runs to the next comma; RSSI is an optional
// minus and digits (too long to fit reads 0); Encrypted is one word of
// letters, digits and underscores, true only for "Yes", "True" or "1".
WiFiNetwork parseWiFiLine(const std::string& line);

// The networks of a tagged scan reply: lines holding "SSID:" or "RSSI:", or
// eleven bytes or longer without a leading digit, that name an SSID.
std::vector<WiFiNetwork> parseTaggedScan(const std::string& text);

struct FileContent
{
    std::string name;    // what follows "cat" in the last line holding it, trimmed
    std::string content; // the other non-empty lines, each ending in a line feed
};

// The reply to "cat": nothing when there is no name or no content.
std::optional<FileContent> parseFileContent(const std::string& text);

struct TransferLine
{
    enum Kind { Completed, Failed, Progress, Other };
    Kind kind = Other;
    int progress = 0; // for Progress
};

// A transfer line: done on "complete", "finished" or "100%", failed on
// "error" or "failed", else the digits before the first '%' that has any
// (a number past 100 is no progress).
TransferLine readTransferLine(const std::string& line);

// "key = value # comment"; the type is "bool", "int", "float" or "string".
// A line without '=' gives an empty item.
ConfigItem parseConfigLine(const std::string& line);

// The items of the lines holding '=' that name a key, in reply order.
std::vector<ConfigItem> parseConfigLines(const std::string& text);

enum class ReplyTopic { FileSystem, Network, Config, Unrecognized };

// Which part of the manager a single reply line belongs to, by the words it
// holds anywhere ("False" holds "ls" and goes to the file system).
ReplyTopic replyTopic(const std::string& line);

} // namespace fs_reply
