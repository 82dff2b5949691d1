#pragma once
// Whole-file helpers used outside Qt's file classes. Narrow paths are UTF-8
// and go to the file system unchanged; wide paths (one wchar_t per code
// point) are encoded to UTF-8 by hand, never through the locale, so
// non-ASCII names work under any LANG.

#include <string>
#include <vector>

namespace Utility {

// Decodes UTF-8 into one wide character per code point. Throws
// std::range_error("wstring_convert: from_bytes error") on bytes that are not
// UTF-8 (overlong forms, surrogates, truncated sequences, values above 0x10FFFF).
std::wstring utf8ToWstring(const std::string& text);

// Encodes one wide character per code point as UTF-8, never through the
// locale. Throws std::range_error("wstring_convert: to_bytes error") on a
// surrogate or a value above 0x10FFFF.
std::string wideToUtf8(const std::wstring& text);

class FileHelper
{
public:
    // The file's bytes unchanged. Throws std::runtime_error
    // "Could not open file: <path>" when it cannot be opened (a directory
    // included), "Could not read file: <path>" when reading fails part way.
    static std::string readText(const std::string& path);
    static std::string readTextW(const std::wstring& path);

    // The lines (split at line feeds) with surrounding whitespace stripped,
    // empty ones left out. Throws "Could not open file:<path>" (no space).
    static std::vector<std::string> readLines(const std::string& path);

    // The whole file as it was read. Throws "Could not open file: <path>"
    // for a missing file or a directory, "Could not read file: <path>" when
    // reading fails part way.
    static std::vector<char> readBinary(const std::string& path);

    // True when the path names an existing file-system object; false also
    // when the path is not UTF-8 or its status cannot be determined.
    static bool Exist(const std::string& path);

    // Writes width x height x channels floats as raw native-order bytes with
    // no header, through a temporary file renamed into place. Returns false
    // (with one line on stderr naming the path) on a size mismatch or when
    // the file cannot be written.
    static bool WriteFloatRaw(const std::string& path, const std::vector<float>& data, int width,
                              int height, int channels);
};

} // namespace Utility
