/*
 * Turns the bytes after a binary DXF's header into text, one line for the group code and one for
 * its value. A cursor walks the bytes: each code is read first, dime's record type for that code
 * picks the width of the value, and the value is appended in decimal or as the string itself. The
 * first read that fails ends the work with false and leaves the records written so far in the
 * output, so the result must be looked at before the text.
 */
#include "import/dxf/DxfBinaryText.h"

#include <dime/Base.h>
#include <dime/records/Record.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace dxfwrap {

namespace {

// Reads little-endian values of a binary DXF; false past the end.
class BinaryCursor
{
public:
    BinaryCursor(const std::string& bytes, std::size_t pos) : bytes_(bytes), pos_(pos) {}
    bool more() const { return pos_ < bytes_.size(); }
    bool skip(std::size_t n)
    {
        if (bytes_.size() - pos_ < n)
            return false;
        pos_ += n;
        return true;
    }
    // Puts n bytes together, lowest first: 2C 01 gives 0x2C + (1 << 8) = 300. n may be at most 4,
    // the width of value. Going through unsigned char keeps bytes from 0x80 up from spreading
    // their sign bit.
    bool unsignedLe(std::size_t n, std::uint32_t& value)
    {
        if (bytes_.size() - pos_ < n)
            return false;
        value = 0;
        for (std::size_t i = 0; i < n; ++i)
            value |= std::uint32_t(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
        pos_ += n;
        return true;
    }
    // The view points into the cursor's bytes and holds only as long as they do. The position
    // moves past the NUL, which is left out of the value.
    bool string(std::string_view& value)
    {
        const std::size_t end = bytes_.find('\0', pos_);
        if (end == std::string::npos)
            return false;
        value = std::string_view(bytes_).substr(pos_, end - pos_);
        pos_ = end + 1;
        return true;
    }

private:
    const std::string& bytes_;
    // Must not pass the size when a number is read, as the checks subtract it from the size and
    // would wrap round. A start beyond the end is caught by more() first.
    std::size_t pos_;
};

constexpr std::size_t kBinaryHeaderBytes = 22;

} // namespace

bool binaryDxfAsText(const std::string& bytes, std::string& text)
{
    text.clear();
    // Group codes take two bytes when the first one (0) does; else one
    // byte, with 255 announcing a two-byte code.
    const bool wideCodes =
        bytes.size() > kBinaryHeaderBytes + 1 && bytes[kBinaryHeaderBytes + 1] == '\0';
    BinaryCursor in(bytes, kBinaryHeaderBytes);
    // The shortest form of a double needs at most 24 characters, so putNumber has no error to
    // check.
    char number[64];
    const auto put = [&](int code, std::string_view value) {
        text += std::to_string(code);
        text += '\n';
        text += value;
        text += '\n';
    };
    const auto putNumber = [&](int code, auto value) {
        const auto result = std::to_chars(number, number + sizeof number, value);
        put(code, std::string_view(number, static_cast<std::size_t>(result.ptr - number)));
    };
    while (in.more()) {
        std::uint32_t raw = 0;
        if (!in.unsignedLe(wideCodes ? 2 : 1, raw))
            return false;
        // In one-byte mode FF E8 03 is code 1000: the 255 is dropped and the next two bytes
        // replace it.
        if (!wideCodes && raw == 255 && !in.unsignedLe(2, raw))
            return false;
        // Codes are signed: FF FF in two-byte mode is -1.
        const int code = static_cast<int>(static_cast<std::int16_t>(raw & 0xffff));
        std::uint32_t value = 0;
        std::string_view string;
        switch (dimeRecord::getRecordType(code)) {
        case dimeBase::dimeDoubleRecordType:
        case dimeBase::dimeFloatRecordType: {
            const bool wide = dimeRecord::getRecordType(code) == dimeBase::dimeDoubleRecordType;
            std::uint32_t low = 0, high = 0;
            if (!in.unsignedLe(4, low) || (wide && !in.unsignedLe(4, high)))
                return false;
            if (wide) {
                const std::uint64_t bits = (std::uint64_t(high) << 32) | low;
                double d = 0.0;
                std::memcpy(&d, &bits, sizeof d);
                putNumber(code, d);
            } else {
                float f = 0.0f;
                std::memcpy(&f, &low, sizeof f);
                putNumber(code, f);
            }
            break;
        }
        case dimeBase::dimeInt8RecordType:
            if (!in.unsignedLe(1, value))
                return false;
            putNumber(code, int(static_cast<std::int8_t>(value)));
            break;
        case dimeBase::dimeInt16RecordType:
            if (!in.unsignedLe(2, value))
                return false;
            putNumber(code, int(static_cast<std::int16_t>(value)));
            break;
        case dimeBase::dimeInt32RecordType:
            if (!in.unsignedLe(4, value))
                return false;
            putNumber(code, static_cast<std::int32_t>(value));
            break;
        default: // strings and hex chunks are NUL-ended
            // A line break would spread the value over two lines and put every later code and
            // value out of step.
            if (!in.string(string) || string.find_first_of("\r\n") != std::string_view::npos)
                return false;
            put(code, string);
            break;
        }
    }
    return true;
}

} // namespace dxfwrap
