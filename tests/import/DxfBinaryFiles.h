#pragma once
// Binary DXF drawings for the reader tests: the 22-byte header, then
// two-byte little-endian group codes, NUL-ended strings, little-endian
// doubles and two-byte integers.

#include <cstdint>
#include <cstring>
#include <string>

namespace importtest {

class BinaryDxf
{
public:
    static std::string header() { return std::string("AutoCAD Binary DXF\r\n\x1a\0", 22); }

    BinaryDxf& text(int code, const std::string& value)
    {
        groupCode(code);
        bytes_ += value;
        bytes_.push_back('\0');
        return *this;
    }
    BinaryDxf& real(int code, double value)
    {
        groupCode(code);
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 8; ++i)
            bytes_.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
        return *this;
    }
    BinaryDxf& integer(int code, int value)
    {
        groupCode(code);
        bytes_.push_back(static_cast<char>(value & 0xff));
        bytes_.push_back(static_cast<char>((value >> 8) & 0xff));
        return *this;
    }
    // Groups 90-99: four bytes.
    BinaryDxf& integer32(int code, std::int32_t value)
    {
        groupCode(code);
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<char>((std::uint32_t(value) >> (8 * i)) & 0xff));
        return *this;
    }
    const std::string& bytes() const { return bytes_; }

    // One LINE on layer "cut" from (1.5, 2) to (4, 6) in an ENTITIES section.
    static std::string oneLine()
    {
        BinaryDxf dxf;
        dxf.text(0, "SECTION").text(2, "ENTITIES");
        dxf.text(0, "LINE").text(8, "cut");
        dxf.real(10, 1.5).real(20, 2.0).real(30, 0.0);
        dxf.real(11, 4.0).real(21, 6.0).real(31, 0.0);
        dxf.text(0, "ENDSEC").text(0, "EOF");
        return dxf.bytes();
    }

private:
    void groupCode(int code)
    {
        bytes_.push_back(static_cast<char>(code & 0xff));
        bytes_.push_back(static_cast<char>((code >> 8) & 0xff));
    }
    std::string bytes_ = header();
};

} // namespace importtest
