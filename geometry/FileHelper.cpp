/*
 * Reads whole files as text, lines or bytes, writes float arrays, and converts between UTF-8 and
 * wide strings. The readers share openForReading, which turns an unopenable path into an
 * exception, and they test the stream's bad state once the reading has stopped. WriteFloatRaw
 * reports its own failures through the return value instead, and Exist uses the UTF-8 decoder
 * purely as a validity check.
 */
#include "geometry/FileHelper.h"

#include "geometry/SafeFileWrite.h"

#include <pystring/pystring.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace Utility {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void throwDecodeError()
{
    throw std::range_error("wstring_convert: from_bytes error");
}

} // namespace

// A surrogate or a value above 0x10FFFF has no encoding.
std::string wideToUtf8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        // Where wchar_t is signed, a negative value becomes a huge one here, and the range check
        // below rejects it.
        const auto cp = static_cast<std::uint32_t>(wc);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            throw std::range_error("wstring_convert: to_bytes error");
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            // Each following byte carries six bits, highest first: 0x20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

namespace {

// Opens a file for reading; a directory counts as unopenable, since it opens
// as a stream on Linux but has no bytes to give.
std::ifstream openForReading(const std::string& path, std::ios::openmode mode,
                             const std::string& failure)
{
    // With an error code is_directory does not throw for a missing path; the stream then fails to
    // open and the caller's message is used.
    std::error_code ec;
    std::ifstream in;
    if (!fs::is_directory(path, ec))
        in.open(path, mode);
    if (!in.is_open())
        throw std::runtime_error(failure + path);
    return in;
}

std::string readWholeText(const std::string& path)
{
    std::ifstream in = openForReading(path, std::ios::in, "Could not open file: ");
    std::ostringstream text;
    // Inserting a buffer that yields no characters sets failbit on the output stream, so an empty
    // file skips the insertion and gives an empty string.
    if (in.peek() != std::ifstream::traits_type::eof())
        text << in.rdbuf();
    if (in.bad() || text.bad())
        throw std::runtime_error("Could not read file: " + path);
    return text.str();
}

} // namespace

// The lead byte fixes the sequence length and the range allowed for the second byte. That range
// already excludes overlong forms, surrogates and values above 0x10FFFF, so the finished code
// point needs no check of its own.
std::wstring utf8ToWstring(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += static_cast<wchar_t>(lead);
            ++i;
            continue;
        }
        size_t length = 0;
        std::uint32_t cp = 0;
        unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
        // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so they end in the error branch
        // together with stray continuation bytes.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0; // overlong
            if (lead == 0xED)
                high = 0x9F; // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90; // overlong
            if (lead == 0xF4)
                high = 0x8F; // above 0x10FFFF
        } else {
            throwDecodeError();
        }
        // Tested before the loop so that text[i + k] stays inside the string.
        if (i + length > n)
            throwDecodeError();
        for (size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            const unsigned char min = k == 1 ? low : 0x80;
            const unsigned char max = k == 1 ? high : 0xBF;
            if (byte < min || byte > max)
                throwDecodeError();
            // For E2 82 AC the value grows from 0x2 to 0x82 and then to 0x20AC.
            cp = (cp << 6) | (byte & 0x3F);
        }
        out += static_cast<wchar_t>(cp);
        i += length;
    }
    return out;
}

std::string FileHelper::readText(const std::string& path)
{
    return readWholeText(path);
}

std::string FileHelper::readTextW(const std::wstring& path)
{
    // A path that cannot be encoded throws std::range_error here, before any file is opened.
    return readWholeText(wideToUtf8(path));
}

std::vector<std::string> FileHelper::readLines(const std::string& path)
{
    std::ifstream in = openForReading(path, std::ios::in, "Could not open file:");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // Stripping also removes the carriage return that a CRLF file leaves at the end of a line.
        std::string stripped = pystring::strip(line);
        if (!stripped.empty())
            lines.push_back(std::move(stripped));
    }
    if (in.bad())
        throw std::runtime_error("Could not read file: " + path);
    return lines;
}

std::vector<char> FileHelper::readBinary(const std::string& path)
{
    std::ifstream in =
        openForReading(path, std::ios::in | std::ios::binary, "Could not open file: ");

    // Read to the end rather than trusting a size taken up front: a file
    // that shrinks (or a special file) yields what was really read.
    std::vector<char> bytes;
    char chunk[1 << 16];
    // A short last chunk makes read fail although bytes arrived, so gcount is tested too: a file
    // of 70000 bytes is appended as 65536 and then 4464.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
        if (in.eof())
            break;
    }
    if (in.bad())
        throw std::runtime_error("Could not read file: " + path);
    return bytes;
}

bool FileHelper::Exist(const std::string& path)
{
    try {
        utf8ToWstring(path);
    } catch (const std::range_error&) {
        return false;
    }
    std::error_code ec;
    // status follows symbolic links, so a link whose target is gone counts as absent.
    return fs::exists(fs::status(path, ec));
}

bool FileHelper::WriteFloatRaw(const std::string& path, const std::vector<float>& data, int width,
                               int height, int channels)
{
    // Widening the first factor makes the products 64-bit; 50000 x 50000 alone would overflow an
    // int.
    const std::int64_t expected = static_cast<std::int64_t>(width) * height * channels;
    // The signs are tested separately because two negative factors give a positive product: -2 x
    // -3 x 1 would match six floats.
    if (width < 0 || height < 0 || channels < 0 ||
        static_cast<std::uint64_t>(expected) != data.size()) {
        std::cerr << "Error: Image size does not match the dimensions provided!" << std::endl;
        return false;
    }
    std::string error;
    if (!writeFileReplacing(path, reinterpret_cast<const char*>(data.data()),
                            data.size() * sizeof(float), error)) {
        std::cerr << "Error: " << error << std::endl;
        return false;
    }
    std::cout << "Image data written to " << path << std::endl;
    return true;
}

} // namespace Utility
