#pragma once
// Helpers shared by the block transfer engine's source files.

#include <cstdint>
#include <string>
#include <vector>

namespace xmodem_detail {

// What a step of an upload or download returns while the transfer goes on;
// any other value ends it.
constexpr int kContinue = -1;

inline int32_t readBe32(const std::vector<uint8_t>& bytes)
{
    const uint32_t value = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 |
                           uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
    return static_cast<int32_t>(value);
}

inline std::vector<uint8_t> be32(int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

// Fixed notation with six decimals, independent of the locale.
inline std::string fixed6(double seconds)
{
    const auto micros = static_cast<long long>(seconds * 1e6 + (seconds < 0 ? -0.5 : 0.5));
    const long long whole = micros / 1000000, fraction = micros % 1000000;
    std::string digits = std::to_string(fraction < 0 ? -fraction : fraction);
    return std::to_string(whole) + "." + std::string(6 - digits.size(), '0') + digits;
}

} // namespace xmodem_detail
