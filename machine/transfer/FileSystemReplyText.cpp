/*
 * Turns the machine's reply texts into listings, networks, file contents, transfer reports and
 * configuration items, and sorts single lines by topic. The functions keep no state between calls,
 * so a result depends on the argument alone. Most whole-text parsers cut the text with splitLines
 * and hand each line to a line parser, which builds on the small readers at the top; the
 * comma-separated scan is split with Qt instead. A number that cannot be read becomes 0, and
 * entries lacking a network name or a configuration key are left out of the collected results.
 */
#include "machine/transfer/FileSystemReplyText.h"
#include "machine/transfer/Utf8QString.h"

#include "machine/protocol/MachineNumberText.h"

#include <QString>
#include <QStringList>

#include <charconv>
#include <limits>
#include <string_view>

namespace fs_reply {

namespace {

constexpr size_t npos = std::string_view::npos;

// Leading and trailing spaces and tabs removed.
std::string trimmed(std::string_view text)
{
    // When this finds nothing the text is empty or all blanks, and returning at once keeps npos
    // out of the length calculation below. For " a b\t" first is 1 and last is 3, which gives the
    // three bytes "a b".
    const size_t first = text.find_first_not_of(" \t");
    if (first == npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != npos;
}

bool startsWith(std::string_view text, std::string_view part)
{
    // substr stops at the end of the text, so a text shorter than the part compares unequal and
    // nothing is read past its end.
    return text.substr(0, part.size()) == part;
}

// Compares against the ASCII range directly, so the result does not depend on the locale and bytes
// of UTF-8 sequences are simply not digits.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isWordByte(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> result;
    size_t at = 0;
    static const char* const blanks = " \t\r\n";
    while ((at = line.find_first_not_of(blanks, at)) != std::string::npos) {
        const size_t end = line.find_first_of(blanks, at);
        // For the last word end may be npos; substr then takes the rest of the line, and the next
        // search from npos finds nothing, which ends the loop. "a  bc" gives "a" and "bc", with no
        // empty word for the double blank.
        result.push_back(line.substr(at, end - at));
        at = end;
    }
    return result;
}

// The decimal integer at the start of `text` (optional sign, then digits),
// after leading white space when `skipBlanks`; false when there is none or
// it does not fit.
template <typename Int> bool leadingInteger(const std::string& text, Int& value, bool skipBlanks)
{
    size_t at = skipBlanks ? text.find_first_not_of(" \t\r\n\f\v") : 0;
    if (at == std::string::npos)
        return false;
    bool negative = false;
    // A plus is stepped over and not copied, because from_chars accepts no leading plus.
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    const char* first = text.data() + at;
    const char* last = text.data() + text.size();
    // A digit must follow the sign directly, so "-", "+-5" and an empty text are refused.
    if (first == last || !isDigit(*first))
        return false;
    // Parse the magnitude with the sign in place, so the most negative value fits.
    std::string digits = negative ? "-" : "";
    // Stops at the first byte that is not a digit: "80mm" yields 80.
    while (first != last && isDigit(*first))
        digits.push_back(*first++);
    Int parsed{};
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    // A number too large for Int ends here with an error code, and value keeps what the caller had
    // put in it.
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size())
        return false;
    value = parsed;
    return true;
}

// The whole of `text` (an optional minus, then digits) as an Int; false
// when it does not fit.
template <typename Int> bool wholeInteger(std::string_view text, Int& value)
{
    Int parsed{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The end pointer has to reach the end of the text, so "12x" is refused here, whereas
    // leadingInteger would accept it as 12. value is written only on success.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return false;
    value = parsed;
    return true;
}

// A number at the start of `text` that a float holds; trailing text ignored.
bool leadingFloat(const std::string& text)
{
    size_t at = text.find_first_not_of(" \t\r\n\f\v");
    if (at == std::string::npos)
        return false;
    // from_chars takes no leading plus, so it is skipped. Before a minus it is left in place, so
    // that "+-1.5" fails instead of being read as -1.5.
    if (text[at] == '+' && at + 1 < text.size() && text[at + 1] != '-')
        ++at;
    float value = 0;
    const auto result = std::from_chars(text.data() + at, text.data() + text.size(), value);
    // Only the error code is tested, not how far the reading got: "1.5mm" counts as a number. A
    // value outside the range of float does not.
    return result.ec == std::errc();
}

size_t skipBlanks(std::string_view line, size_t at)
{
    // Stops at the end of the line, so callers must compare the result with line.size() before
    // reading a byte there.
    while (at < line.size() && machine_text::isCSpace(line[at]))
        ++at;
    return at;
}

// ---- tagged fields "<tag>: value" ---------------------------------------------------

// The value after the first occurrence of "<tag>:" or "<tag>=" for which
// `readValue(line, index past the separator)` finds one.
template <typename ReadValue>
std::optional<std::string_view> taggedValue(std::string_view line, std::string_view tag,
                                            const ReadValue& readValue)
{
    // Goes on to the next occurrence both when no separator follows the tag and when the reader
    // finds no value. In "RSSI: n/a, RSSI: -60" the first occurrence yields no digits and the
    // second gives "-60". The result is a view into line and must not outlive it.
    for (size_t at = line.find(tag); at != npos; at = line.find(tag, at + 1)) {
        const size_t separator = at + tag.size();
        if (separator >= line.size() || (line[separator] != ':' && line[separator] != '='))
            continue;
        if (const auto value = readValue(line, separator + 1))
            return value;
    }
    return std::nullopt;
}

// Text up to the next comma or the end, after blanks. When only blanks
// stand before the comma, the last of them is the value (the SSID's
// trimming empties it); with nothing at all there is no value.
std::optional<std::string_view> textValue(std::string_view line, size_t start)
{
    const size_t at = skipBlanks(line, start);
    if (at < line.size() && line[at] != ',') {
        const size_t comma = line.find(',', at);
        // In "SSID: home, RSSI: -60" the reader starts after the first colon, skips the blank and
        // stops at the comma, giving "home". A value without a comma behind it runs to the end of
        // the line.
        return line.substr(at, comma == npos ? npos : comma - at);
    }
    if (at > start)
        return line.substr(at - 1, 1);
    return std::nullopt;
}

// An optional minus and at least one digit, after blanks.
std::optional<std::string_view> signedDigits(std::string_view line, size_t start)
{
    const size_t first = skipBlanks(line, start);
    size_t at = first;
    if (at < line.size() && line[at] == '-')
        ++at;
    const size_t digits = at;
    while (at < line.size() && isDigit(line[at]))
        ++at;
    // Compared with the position after the minus, so a lone "-" does not pass as a number. "-60
    // dBm" gives "-60".
    if (at == digits)
        return std::nullopt;
    return line.substr(first, at - first);
}

// Letters, digits and underscores, at least one, after blanks.
std::optional<std::string_view> word(std::string_view line, size_t start)
{
    const size_t first = skipBlanks(line, start);
    size_t at = first;
    while (at < line.size() && isWordByte(line[at]))
        ++at;
    // Blanks alone make no word, so taggedValue can go on to a later occurrence of the tag.
    if (at == first)
        return std::nullopt;
    return line.substr(first, at - first);
}

// The digits standing right before the first '%' that has any.
std::optional<std::string_view> digitsBeforePercent(std::string_view line)
{
    for (size_t percent = line.find('%'); percent != npos; percent = line.find('%', percent + 1)) {
        // Walks back from the percent sign over the digits before it. In "a % 45%" the first sign
        // has none, so the search moves on and returns "45".
        size_t first = percent;
        while (first > 0 && isDigit(line[first - 1]))
            --first;
        if (first < percent)
            return line.substr(first, percent - first);
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // A newline at the very end adds no empty line, but empty lines in between are kept:
    // "a\n\nb\n" gives "a", "" and "b". The callers skip the empty ones themselves.
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// ---- directory listings -----------------------------------------------------------

DirectoryListing parseListing(const std::string& text)
{
    DirectoryListing listing;
    bool headerSeen = false;
    for (const std::string& line : splitLines(text)) {
        if (line.empty())
            continue;
        if (contains(line, "total")) {
            headerSeen = true;
            continue;
        }
        // Lines ahead of the "total" line are not entries and are dropped; a text without such a
        // line gives an empty listing.
        if (!headerSeen)
            continue;
        const FileInfo entry = parseFileInfoLine(line);
        if (entry.isDirectory) {
            listing.directories.push_back(entry);
            ++listing.directoryCount;
        } else {
            listing.files.push_back(entry);
            ++listing.fileCount;
        }
        // Sizes come from the machine: a sum past the largest count is held there.
        const int64_t room = std::numeric_limits<int64_t>::max() - listing.totalSize;
        // Entry sizes are never negative, as parseFileInfoLine turns those into 0. The sum
        // therefore stays at 0 or above, and computing the room left cannot overflow.
        listing.totalSize = entry.size > room ? std::numeric_limits<int64_t>::max()
                                              : listing.totalSize + entry.size;
    }
    return listing;
}

FileInfo parseFileInfoLine(const std::string& line)
{
    FileInfo info;
    const std::vector<std::string> w = words(line);
    if (w.empty())
        return info;
    info.name = w.back();
    // At least six words mark the long form. "drwxr-xr-x 2 root root 4096 Jan 1 12:00 logs" gives
    // the directory "logs" with size 4096 and modified "Jan 1 12:00".
    if (w.size() >= 6) {
        info.permissions = w[0];
        info.isDirectory = startsWith(w[0], "d");
        int64_t size = 0;
        // A size that is unreadable, too large or negative becomes 0, which parseListing relies on
        // for its sum.
        info.size = leadingInteger(w[4], size, false) && size >= 0 ? size : 0;
        if (w.size() >= 8)
            info.modified = w[5] + " " + w[6] + " " + w[7];
    } else {
        // The short form has no permission column, so the dot decides: "logs" is taken as a
        // directory and "part.gcode" as a file.
        info.isDirectory = !contains(info.name, ".");
    }
    return info;
}

// ---- Wi-Fi --------------------------------------------------------------------------

QList<WiFiNetwork> parseScanResult(const std::string& text)
{
    QList<WiFiNetwork> networks;
    const QStringList parts = qs(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString trimmedPart = part.trimmed();
        if (trimmedPart.isEmpty() || !trimmedPart.contains(QLatin1Char(',')))
            continue;
        // Empty fields are kept so that the columns do not shift: in "home,,-52" the signal
        // strength is still the third field, and the empty second one reads as 0, not encrypted.
        const QStringList fields = part.split(QLatin1Char(','), Qt::KeepEmptyParts);
        if (fields.size() < 3)
            continue;
        WiFiNetwork network;
        network.ssid = fields[0].trimmed().toStdString();
        network.encrypted = fields[1].toInt() != 0;
        network.rssi = fields[2].toInt();
        // The fourth field is optional, and only the value 1 means connected, whereas any number
        // but 0 in the second means encrypted. "home,1,-52,1" is an encrypted, connected network
        // at -52.
        network.connected = fields.size() >= 4 && fields[3].toInt() == 1;
        if (!network.ssid.empty())
            networks.append(network);
    }
    return networks;
}

WiFiNetwork parseWiFiLine(const std::string& line)
{
    WiFiNetwork network;
    // Each field is looked up by itself over the whole line, so one that is missing keeps its
    // default and does not hinder the others.
    if (const auto ssid = taggedValue(line, "SSID", textValue))
        network.ssid = trimmed(*ssid);
    if (const auto rssi = taggedValue(line, "RSSI", signedDigits)) {
        int32_t value = 0;
        // signedDigits sets no limit on length, so the digits may exceed 32 bits; the strength is
        // then 0.
        network.rssi = wholeInteger(*rssi, value) ? value : 0;
    }
    if (const auto encrypted = taggedValue(line, "Encrypted", word))
        network.encrypted = *encrypted == "Yes" || *encrypted == "True" || *encrypted == "1";
    if (const auto bssid = taggedValue(line, "BSSID", textValue))
        network.bssid = std::string(*bssid);
    return network;
}

std::vector<WiFiNetwork> parseTaggedScan(const std::string& text)
{
    std::vector<WiFiNetwork> kept;
    for (const std::string& line : splitLines(text)) {
        const bool tagged = contains(line, "SSID:") || contains(line, "RSSI:");
        // Lets through lines without a colon tag, since taggedValue also accepts "SSID=".
        // "SSID=home, RSSI=-60" passes by its length. The length test comes first, so line[0]
        // exists when it is read.
        const bool longText = line.size() >= 11 && !isDigit(line[0]);
        if (!tagged && !longText)
            continue;
        WiFiNetwork network = parseWiFiLine(line);
        // The name is what makes a line a network: "RSSI: -60" alone passes the test above but is
        // dropped here.
        if (!network.ssid.empty())
            kept.push_back(network);
    }
    return kept;
}

// ---- file contents and transfer lines -------------------------------------------------

std::optional<FileContent> parseFileContent(const std::string& text)
{
    FileContent file;
    bool haveContent = false;
    for (const std::string& line : splitLines(text)) {
        const size_t cat = line.find("cat");
        if (cat != std::string::npos) {
            // Steps over the three letters of "cat", so "cat notes.txt" gives the name
            // "notes.txt".
            file.name = trimmed(std::string_view(line).substr(cat + 3));
            continue;
        }
        if (line.empty())
            continue;
        // Puts back the newline that splitLines removed, so the content ends in one even if the
        // text did not.
        file.content += line + "\n";
        haveContent = true;
    }
    // Both parts are needed: a name without any content line counts as no file, just as content
    // without a name does.
    if (!haveContent || file.name.empty())
        return std::nullopt;
    return file;
}

TransferLine readTransferLine(const std::string& line)
{
    // The order of the tests matters: outcome words come before the percentage, so "failed at 45%"
    // is a failure and not progress, and "100%" counts as completion.
    if (contains(line, "complete") || contains(line, "finished") || contains(line, "100%"))
        return {TransferLine::Completed, 0};
    if (contains(line, "error") || contains(line, "failed"))
        return {TransferLine::Failed, 0};
    int progress = 0;
    // The digits carry no sign, so only the upper limit needs a test. "45%" reports 45; "250%", or
    // a number too large for int, is not taken as progress.
    if (const auto digits = digitsBeforePercent(line);
        digits && wholeInteger(*digits, progress) && progress <= 100)
        return {TransferLine::Progress, progress};
    return {};
}

// ---- configuration lines ------------------------------------------------------------

ConfigItem parseConfigLine(const std::string& line)
{
    ConfigItem item;
    // The first equals sign separates key and value, so the value may itself hold more of them.
    // Without one the item stays empty, and its empty key is what parseConfigLines filters on.
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
        return item;
    const std::string_view text(line);
    item.key = trimmed(text.substr(0, equals));
    const size_t hash = line.find('#');
    // A '#' starts a comment only behind the equals sign. "speed = 80 # mm" gives key "speed",
    // value "80" and comment "mm".
    if (hash != std::string::npos && hash > equals) {
        item.value = trimmed(text.substr(equals + 1, hash - equals - 1));
        item.comment = trimmed(text.substr(hash + 1));
    } else {
        item.value = trimmed(text.substr(equals + 1));
    }
    const std::string& v = item.value;
    // A dot decides which types are possible: with one the value is "float" or "string", so "1.5"
    // is a float and "a.b" a string; without one it is never a float.
    if (!contains(v, ".")) {
        int32_t number = 0;
        if (v == "true" || v == "false" || v == "True" || v == "False")
            item.type = "bool";
        else if (leadingInteger(v, number, true))
            item.type = "int";
        else
            item.type = "string";
    } else {
        item.type = leadingFloat(v) ? "float" : "string";
    }
    return item;
}

std::vector<ConfigItem> parseConfigLines(const std::string& text)
{
    std::vector<ConfigItem> items;
    for (const std::string& line : splitLines(text)) {
        if (!contains(line, "="))
            continue;
        ConfigItem item = parseConfigLine(line);
        // Drops lines such as "= 5", whose key is empty. The order of the text and repeated keys
        // are kept, so the caller can let the last one win.
        if (!item.key.empty())
            items.push_back(std::move(item));
    }
    return items;
}

// ---- line dispatch ----------------------------------------------------------------------

ReplyTopic replyTopic(const std::string& line)
{
    // The words match anywhere and the first group that matches wins, so the order of the tests is
    // part of the result: "connected, version 2" is a Network line although it also holds a Config
    // word. A new word can draw lines away from the groups below it.
    if (contains(line, "ls") || contains(line, "total") || contains(line, "cat") ||
        contains(line, "upload") || contains(line, "download"))
        return ReplyTopic::FileSystem;
    if (contains(line, "wlan") || contains(line, "SSID") || contains(line, "RSSI") ||
        contains(line, "connected"))
        return ReplyTopic::Network;
    if (contains(line, "config") || contains(line, "version") || contains(line, "model") ||
        contains(line, "ftype"))
        return ReplyTopic::Config;
    // An equals sign alone does not make a line Config: "speed = 80" holds none of the words and
    // ends up here.
    return ReplyTopic::Unrecognized;
}

} // namespace fs_reply
