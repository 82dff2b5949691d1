/*
 * Swaps five characters for control bytes and back, one byte for one, so the length stays the
 * same.
 */
#include "machine/protocol/MachineArgumentEscape.h"

namespace {

// The order fixes the codes: index i travels as byte i + 1, so "*" at index 2 becomes 0x03.
constexpr char kPlain[] = {' ', '?', '*', '!', '~'};

} // namespace

std::string escapeMachineArgument(const std::string& text)
{
    std::string escaped = text;
    for (char& c : escaped)
        for (int i = 0; i < 5; ++i)
            if (c == kPlain[i]) {
                c = char(i + 1);
                break;
            }
    return escaped;
}

std::string unescapeMachineArgument(const std::string& text)
{
    std::string plain = text;
    for (char& c : plain)
        if (c >= 0x01 && c <= 0x05)
            c = kPlain[c - 1];
    return plain;
}
