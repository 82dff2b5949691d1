#pragma once
// The passes of the board readers that run over a whole file text. They are
// plain scans with the exact meaning of the patterns they stand for (noted
// beside each): the standard regex engine recurses once per character and
// would overflow the stack on a long file.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gerber {

// Bytes the ".txt" gate and the file-function search look at.
constexpr std::size_t kHeadBytes = 65536;

// The text with every white-space character removed ("\s+" by nothing).
std::string removeWhitespace(const std::string& text);

// "(^|\n)[\s%]*M48": an Excellon header at the start of some line.
bool hasDrillHeader(const std::string& text);
// "^[\s%]*M48": the text itself begins with an Excellon header.
bool beginsWithDrillHeader(const std::string& text);

// The ".txt" gate: Excellon-like (after an optional byte-order mark and any
// "%" and white space, "M48") or Gerber-like ("%FS" and one of "%MO",
// "G70*", "G71*" in the first kHeadBytes, upper-cased).
bool txtLooksLikeBoardFile(const std::string& text);

// The first group of "(?:%|G04\s+#@!\s*)TF\.FileFunction\s*,([^*]*)\*"
// (case-insensitive) within the first kHeadBytes, or nothing.
std::optional<std::string> findFileFunction(const std::string& text);
// True when the file function's comma-separated tokens (trimmed, lower-cased)
// start with "plated" or "nonplated" and one of them is "drill".
bool fileFunctionIsDrill(const std::string& function);

// The Excellon text made ready for line reading: a leading "^[\s%]*M48"
// removed, then every white space but the line feed ("[^\S\n]+").
std::string prepareExcellonText(const std::string& text);

// The bytes of the commands that mean something, comments left out: the
// bounds that grow with a file follow these, so that a file padded with
// comments is allowed no more than its commands alone. Of a prepared
// Excellon text, every line but empty ones and ";" comments, each with its
// line feed; of a Gerber text without white space, every "*"-ended
// command but "G04" comments, each with its "*".
std::size_t excellonContentBytes(const std::string& prepared);
std::size_t gerberContentBytes(const std::string& compact);

// Calls `each` with the command texts of every "%" block of a text without
// white space: empty blocks are dropped, a block ending in "*" is cut at
// every "*" (empty texts kept), any other block has no commands.
void forEachCommandBlock(const std::string& text,
                         const std::function<void(const std::vector<std::string>&)>& each);

} // namespace gerber
