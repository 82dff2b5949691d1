/*
 * Scans whole file texts for the board readers: tells Excellon from Gerber, finds the file
 * function, and strips, measures or splits the commands. The functions share no state and leave
 * the text they are given unchanged. The header tests hop over leading blanks and "%" with one
 * helper and then compare three characters, so they agree on what a drill header is. The content
 * counts and the block splitter expect text that a stripping function has already gone over.
 */
#include "import/gerber/GerberTextPasses.h"

#include "import/gerber/GerberScan.h"

#include <algorithm>
#include <vector>

namespace gerber {

namespace {

bool isSpaceOrPercent(char c)
{
    return isAsciiSpace(c) || c == '%';
}

// The index after the run of white space and "%" starting at `from`.
std::size_t skipSpaceAndPercent(const std::string& text, std::size_t from)
{
    while (from < text.size() && isSpaceOrPercent(text[from]))
        ++from;
    return from;
}

// `at` may equal the size of the text, where nothing matches, but must not exceed it, since
// compare then throws std::out_of_range.
bool hasM48At(const std::string& text, std::size_t at)
{
    return text.compare(at, 3, "M48") == 0;
}

char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Running off the end of the text counts as a mismatch, so a word cut short by the end is not
// found.
bool equalsNoCase(const std::string& text, std::size_t at, const char* word)
{
    for (std::size_t k = 0; word[k] != '\0'; ++k) {
        if (at + k >= text.size() || upper(text[at + k]) != upper(word[k]))
            return false;
    }
    return true;
}

std::string trimLower(const std::string& token)
{
    std::size_t b = 0;
    std::size_t e = token.size();
    while (b < e && isAsciiSpace(token[b]))
        ++b;
    while (e > b && isAsciiSpace(token[e - 1]))
        --e;
    std::string out = token.substr(b, e - b);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Whether "G04\s+#@!\s*" ends exactly at `end` (exclusive).
bool attributeCommentEndsAt(const std::string& text, std::size_t end)
{
    // The match is read backwards from `end`; each step back is guarded by a length test because
    // the unsigned index would wrap below zero.
    std::size_t p = end;
    while (p > 0 && isAsciiSpace(text[p - 1]))
        --p;
    if (p < 3 || text.compare(p - 3, 3, "#@!") != 0)
        return false;
    p -= 3;
    // At least one blank must stand between G04 and the marker: "G04 #@!" is accepted, "G04#@!" is
    // not.
    std::size_t spaces = 0;
    while (p > 0 && isAsciiSpace(text[p - 1])) {
        --p;
        ++spaces;
    }
    return spaces > 0 && p >= 3 && equalsNoCase(text, p - 3, "G04");
}

} // namespace

std::string removeWhitespace(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (!isAsciiSpace(c))
            out.push_back(c);
    return out;
}

bool hasDrillHeader(const std::string& text)
{
    // In "abc\n %M48" the first pass stops at 0 and finds the line feed at 3; the second starts at
    // 4, skips to 6 and matches. After a final line feed lineStart equals the size, still a valid
    // position to compare at.
    std::size_t lineStart = 0;
    while (lineStart <= text.size()) {
        const std::size_t at = skipSpaceAndPercent(text, lineStart);
        if (hasM48At(text, at))
            return true;
        // Every line start inside the skipped run reaches the same place.
        const std::size_t newline = text.find('\n', at);
        if (newline == std::string::npos)
            return false;
        lineStart = newline + 1;
    }
    return false;
}

bool beginsWithDrillHeader(const std::string& text)
{
    return hasM48At(text, skipSpaceAndPercent(text, 0));
}

bool txtLooksLikeBoardFile(const std::string& text)
{
    // The byte-order mark is neither a blank nor "%", so it has to be stepped over before the
    // skip.
    std::size_t p = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    p = skipSpaceAndPercent(text, p);
    if (hasM48At(text, p))
        return true;
    std::string head = text.substr(0, kHeadBytes);
    for (char& c : head)
        c = upper(c);
    return head.find("%FS") != std::string::npos &&
           (head.find("%MO") != std::string::npos || head.find("G70*") != std::string::npos ||
            head.find("G71*") != std::string::npos);
}

std::optional<std::string> findFileFunction(const std::string& text)
{
    const std::string head = text.substr(0, kHeadBytes);
    static const char kName[] = "TF.FILEFUNCTION";
    // The terminating zero is left out, which gives 15. The loop below adds this length instead of
    // subtracting it, so a head shorter than the name runs no pass.
    const std::size_t nameLength = sizeof kName - 1;
    for (std::size_t at = 0; at + nameLength <= head.size(); ++at) {
        if (!equalsNoCase(head, at, kName))
            continue;
        const bool prefixed = (at > 0 && head[at - 1] == '%') || attributeCommentEndsAt(head, at);
        if (!prefixed)
            continue;
        std::size_t p = at + nameLength;
        while (p < head.size() && isAsciiSpace(head[p]))
            ++p;
        if (p >= head.size() || head[p] != ',')
            continue;
        const std::size_t close = head.find('*', p + 1);
        // No "*" after this one means none after any later one either.
        if (close == std::string::npos)
            break;
        // "%TF.FileFunction,Plated,1,2,PTH,Drill*%" yields "Plated,1,2,PTH,Drill", neither the
        // first comma nor the "*" included.
        return head.substr(p + 1, close - p - 1);
    }
    return std::nullopt;
}

bool fileFunctionIsDrill(const std::string& function)
{
    std::vector<std::string> tokens;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = function.find(',', from);
        // After the last comma the count is npos - from, which substr cuts to the rest of the
        // text.
        tokens.push_back(trimLower(function.substr(from, comma - from)));
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    if (tokens.empty() || (tokens.front() != "plated" && tokens.front() != "nonplated"))
        return false;
    // "Plated,1,2,PTH,Drill" passes; "NonPlated,1,2,NPTH,Rout" gets past the first test but fails
    // here.
    return std::find(tokens.begin(), tokens.end(), "drill") != tokens.end();
}

std::string prepareExcellonText(const std::string& text)
{
    std::size_t from = 0;
    const std::size_t at = skipSpaceAndPercent(text, 0);
    if (hasM48At(text, at))
        from = at + 3;
    std::string out;
    out.reserve(text.size() - from);
    // Line feeds stay because they end the commands; the carriage return of a CRLF pair goes. "
    // %M48\r\nT01 C0.8\r\n" becomes "\nT01C0.8\n".
    for (std::size_t k = from; k < text.size(); ++k)
        if (text[k] == '\n' || !isAsciiSpace(text[k]))
            out.push_back(text[k]);
    return out;
}

std::size_t excellonContentBytes(const std::string& prepared)
{
    std::size_t bytes = 0;
    std::size_t from = 0;
    while (from < prepared.size()) {
        std::size_t end = prepared.find('\n', from);
        if (end == std::string::npos)
            end = prepared.size();
        // ";c\nT1\n\nM30" counts 3 for T1 and 4 for M30, 7 in all: a last line without a line feed
        // is counted as if it had one.
        if (end > from && prepared[from] != ';')
            bytes += end - from + 1;
        from = end + 1;
    }
    return bytes;
}

std::size_t gerberContentBytes(const std::string& compact)
{
    std::size_t bytes = 0;
    std::size_t from = 0;
    while (from < compact.size()) {
        while (from < compact.size() && compact[from] == '%')
            ++from;
        std::size_t end = compact.find('*', from);
        if (end == std::string::npos)
            end = compact.size();
        // "%MOMM*%G04a*D10*" counts 5 for MOMM* and 4 for D10*, 9 in all.
        if (compact.compare(from, 3, "G04") != 0)
            bytes += end - from + 1;
        from = end + 1;
    }
    return bytes;
}

void forEachCommandBlock(const std::string& text,
                         const std::function<void(const std::vector<std::string>&)>& each)
{
    std::vector<std::string> commands;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t end = text.find('%', from);
        if (end == std::string::npos)
            end = text.size();
        if (end > from) {
            // One vector serves every block, so a callback that wants to keep the commands has to
            // copy them.
            commands.clear();
            if (text[end - 1] == '*') {
                std::size_t at = from;
                while (true) {
                    const std::size_t star = text.find('*', at);
                    // The block ends in "*", so the search cannot run past end - 1. "a*b*" gives
                    // "a" and "b"; "**" gives two empty texts.
                    if (star >= end - 1) {
                        commands.push_back(text.substr(at, end - 1 - at));
                        break;
                    }
                    commands.push_back(text.substr(at, star - at));
                    at = star + 1;
                }
            }
            each(commands);
        }
        from = end + 1;
    }
}

} // namespace gerber
