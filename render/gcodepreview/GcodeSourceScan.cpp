#include "render/gcodepreview/GcodeSourceScan.h"

#include "render/gcodepreview/GcodeNumberText.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace Controller {

namespace {

std::string trimmed(const std::string& line)
{
    std::size_t end = line.size();
    while (end > 0) {
        const char c = line[end - 1];
        if (c != '\0' && c != '\t' && c != '\n' && c != '\r' && c != ' ')
            break;
        --end;
    }
    std::size_t start = 0;
    while (start < end && (line[start] == ' ' || line[start] == '\t'))
        ++start;
    return line.substr(start, end - start);
}

// The line without "(...)" spans, cut at the first ';' outside them, in
// upper case and trimmed.
std::string codeText(const std::string& line)
{
    std::string code;
    code.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '(') {
            const std::size_t close = line.find(')', i + 1);
            if (close == std::string::npos)
                break;
            i = close;
            continue;
        }
        if (c == ';')
            break;
        code += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return trimmed(code);
}

bool isNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The first occurrence of the letter directly followed by a number
// character; its number is the run of such characters.
bool word(const std::string& code, char letter, float& value)
{
    for (std::size_t at = code.find(letter); at != std::string::npos;
         at = code.find(letter, at + 1)) {
        if (at + 1 >= code.size() || !isNumberChar(code[at + 1]))
            continue;
        std::size_t end = at + 1;
        while (end < code.size() && isNumberChar(code[end]))
            ++end;
        value = GcodeNumberText::toFloat(std::string_view(code).substr(at + 1, end - at - 1));
        return true;
    }
    return false;
}

// The first G word whose digits read 0 to 3; -1 when there is none.
int motionWord(const std::string& code)
{
    for (std::size_t at = code.find('G'); at != std::string::npos; at = code.find('G', at + 1)) {
        std::size_t end = at + 1;
        while (end < code.size() && code[end] >= '0' && code[end] <= '9')
            ++end;
        if (end == at + 1)
            continue;
        const std::int32_t number =
            GcodeNumberText::leadingInt(std::string_view(code).substr(at + 1, end - at - 1));
        if (number >= 0 && number <= 3)
            return number;
    }
    return -1;
}

// G90 and G91 on the line set whether axis words are distances from where
// the tool stands; G90.1 and G91.1 are the arc centre modes and change
// nothing here.
void readDistanceMode(const std::string& code, bool& relative)
{
    for (std::size_t at = code.find('G'); at != std::string::npos; at = code.find('G', at + 1)) {
        std::size_t end = at + 1;
        while (end < code.size() && code[end] >= '0' && code[end] <= '9')
            ++end;
        if (end == at + 1 || (end + 1 < code.size() && code[end] == '.' && code[end + 1] >= '0' &&
                              code[end + 1] <= '9'))
            continue;
        const std::int32_t number =
            GcodeNumberText::leadingInt(std::string_view(code).substr(at + 1, end - at - 1));
        if (number == 90 || number == 91)
            relative = number == 91;
    }
}

void readMaxFeed(const std::string& line, float& maxFeedRate)
{
    const std::string prefix = ";@KSW|MAXFEEDRATE|";
    if (line.rfind(prefix, 0) != 0)
        return;
    std::size_t start = prefix.size();
    while (start <= line.size()) {
        std::size_t end = line.find('|', start);
        if (end == std::string::npos)
            end = line.size();
        const std::string field = line.substr(start, end - start);
        start = end + 1;
        if (field.rfind("value=", 0) != 0)
            continue;
        float value = 0.0f;
        try {
            value = GcodeNumberText::toFloat(std::string_view(field).substr(6));
        } catch (const std::exception&) {
            return; // not a number: the search ends without a rate
        }
        if (value > 0.0f) {
            maxFeedRate = value;
            return;
        }
    }
}

// The value of `key` in a header line's fields ("|key=value|"), empty when
// it has none.
std::string headerValue(const std::string& line, const std::string& key)
{
    const std::string wanted = "|" + key + "=";
    const std::size_t at = line.find(wanted);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + wanted.size();
    return line.substr(from, line.find('|', from) - from);
}

float headerNumber(const std::string& line, const char* key)
{
    try {
        return GcodeNumberText::toFloat(headerValue(line, key));
    } catch (const std::exception&) {
        return 0.0f; // no number: no size
    }
}

// The header's block and origin corner, read as the Device page's header
// reader reads them.
struct HeaderStock
{
    bool inHeader = false;
    bool block = false;
    float length = 0.0f;
    float width = 0.0f;
    std::int32_t originId = 0;

    void read(const std::string& line, std::int64_t lineIndex)
    {
        if (lineIndex == 0)
            inHeader = line == ";@KSW|BEGIN";
        if (!inHeader)
            return;
        if (line.rfind(";@KSW|END", 0) == 0) {
            inHeader = false;
        } else if (line.rfind(";@KSW|STOCK|", 0) == 0) {
            block = headerValue(line, "id") != "cylinder";
            length = headerNumber(line, "length");
            width = headerNumber(line, "width");
        } else if (line.rfind(";@KSW|ORIGIN|", 0) == 0) {
            originId = GcodeNumberText::leadingInt(headerValue(line, "id"));
        }
    }
};

} // namespace

SourceScan scanSource(std::istream& in)
{
    SourceScan scan;
    std::int64_t lineCount = 0;
    std::int64_t offset = 0;
    int motion = -1;
    bool relative = false;
    float feed = 0.0f;
    float pos[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::int64_t thumbnailStart = -1, confirmedStart = -1, endMarker = 0;
    const std::string beginMarker = ";(thumbnail_image_begin)";
    const std::string endMarkerText = ";(thumbnail_image_end)";
    HeaderStock header;

    for (std::string line; std::getline(in, line);) {
        if (lineCount < 50 && scan.maxFeedRate == 0.0f)
            readMaxFeed(trimmed(line), scan.maxFeedRate);
        if (lineCount == 0 || header.inHeader)
            header.read(trimmed(line), lineCount);
        if (line.find(endMarkerText) != std::string::npos) {
            confirmedStart = trimmed(line) == endMarkerText ? thumbnailStart : -1;
            endMarker = offset;
        }
        if (const std::size_t at = line.find(beginMarker); at != std::string::npos)
            thumbnailStart = offset + static_cast<std::int64_t>(at) + 24;
        const std::string code = codeText(line);
        ++lineCount;
        if (!code.empty()) {
            float value = 0.0f;
            if (word(code, 'F', value) && value > 0.0f)
                feed = value;
            int lineMotion = motionWord(code);
            readDistanceMode(code, relative);
            float next[4] = {pos[0], pos[1], pos[2], pos[3]};
            const char letters[4] = {'X', 'Y', 'Z', 'A'};
            bool hasAxis = false;
            for (int k = 0; k < 4; ++k) {
                if (word(code, letters[k], value)) {
                    next[k] = relative ? pos[k] + value : value;
                    hasAxis = true;
                }
            }
            if (lineMotion >= 0)
                motion = lineMotion;
            else if (motion >= 0 && hasAxis)
                lineMotion = motion;
            if (lineMotion >= 0) {
                const float dx = next[0] - pos[0], dy = next[1] - pos[1], dz = next[2] - pos[2];
                const float straight = std::sqrt(dx * dx + dy * dy + dz * dz);
                const float distance = lineMotion == 0 || feed > 0.0f ? straight : 0.0f;
                const float rotary = std::fabs(next[3] - pos[3]);
                if (distance > 0.0f || next[3] != pos[3])
                    scan.timeSegments.push_back({static_cast<std::int32_t>(lineCount), distance,
                                                 rotary, lineMotion == 0 ? 0.0f : feed});
                for (int k = 0; k < 4; ++k)
                    pos[k] = next[k];
            }
        }
        offset += static_cast<std::int64_t>(line.size()) + 1;
    }
    if (in.bad() || !in.eof())
        throw std::runtime_error("failed to scan GCode source");
    if (header.block)
        scan.stock = stockPlace(header.length, header.width, header.originId);
    if (confirmedStart < 0)
        return scan;

    in.clear();
    in.seekg(confirmedStart);
    std::int64_t at = confirmedStart;
    std::string text;
    while (at < endMarker) {
        std::string line;
        if (!std::getline(in, line))
            throw std::runtime_error("failed to read GCode thumbnail");
        const std::string t = trimmed(line);
        const std::size_t from = t.find_first_not_of("\t ;");
        if (from != std::string::npos)
            text += t.substr(from);
        at += static_cast<std::int64_t>(line.size()) + 1;
    }
    if (at != endMarker || !in)
        throw std::runtime_error("failed to read GCode thumbnail");
    scan.thumbnailBase64 = std::move(text);
    return scan;
}

} // namespace Controller
