#include "import/dxf/DxfStatedCounts.h"

#include <dime/Base.h>
#include <dime/records/Record.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace dxfwrap {

void StatedVertexCounts::entity(std::string_view name)
{
    if (open_ && stated_ && (statedCount_ < 0 || statedCount_ > limit_))
        throw std::runtime_error("DXF file states " + std::to_string(statedCount_) +
                                 " vertices for a polyline that holds " + std::to_string(held_));
    open_ = name == "LWPOLYLINE";
    stated_ = false;
    statedCount_ = 0;
    held_ = 0;
}

void StatedVertexCounts::record(int code, std::string_view value)
{
    if (!open_ || (code != 90 && code != 10))
        return;
    long long n = 0;
    if (code == 90) {
        // dime reads the leading digits of the value, as this does.
        if (std::from_chars(value.data(), value.data() + value.size(), n).ec ==
            std::errc::result_out_of_range)
            n = std::numeric_limits<long long>::max();
    }
    integer(code, n);
}

void StatedVertexCounts::integer(int code, long long value)
{
    if (!open_)
        return;
    if (code == 10) {
        ++held_;
    } else if (code == 90) {
        // A later count replaces an earlier one in dime, but the arrays of
        // each are allocated: the largest is what it costs.
        if (!stated_ || value < 0 || value > statedCount_)
            statedCount_ = value;
        stated_ = true;
    }
}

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
    std::size_t pos_;
};

constexpr std::size_t kBinaryHeaderBytes = 22;

} // namespace

void checkBinaryStatedCounts(const std::string& bytes)
{
    StatedVertexCounts counts(bytes.size());
    // Group codes take two bytes when the first one (0) does; else one
    // byte, with 255 announcing a two-byte code.
    const bool wideCodes =
        bytes.size() > kBinaryHeaderBytes + 1 && bytes[kBinaryHeaderBytes + 1] == '\0';
    BinaryCursor in(bytes, kBinaryHeaderBytes);
    while (in.more()) {
        std::uint32_t raw = 0;
        if (!in.unsignedLe(wideCodes ? 2 : 1, raw))
            break;
        if (!wideCodes && raw == 255 && !in.unsignedLe(2, raw))
            break;
        const int code = static_cast<int>(static_cast<std::int16_t>(raw & 0xffff));
        std::uint32_t value = 0;
        std::string_view text;
        switch (dimeRecord::getRecordType(code)) {
        case dimeBase::dimeDoubleRecordType:
            if (!in.skip(8))
                return counts.finish();
            counts.integer(code, 0);
            break;
        case dimeBase::dimeFloatRecordType:
            if (!in.skip(4))
                return counts.finish();
            break;
        case dimeBase::dimeInt8RecordType:
            if (!in.skip(1))
                return counts.finish();
            break;
        case dimeBase::dimeInt16RecordType:
            if (!in.skip(2))
                return counts.finish();
            break;
        case dimeBase::dimeInt32RecordType:
            if (!in.unsignedLe(4, value))
                return counts.finish();
            counts.integer(code, static_cast<std::int32_t>(value));
            break;
        default: // strings and hex chunks are NUL-ended
            if (!in.string(text))
                return counts.finish();
            if (code == 0)
                counts.entity(text);
            break;
        }
    }
    counts.finish();
}

} // namespace dxfwrap
