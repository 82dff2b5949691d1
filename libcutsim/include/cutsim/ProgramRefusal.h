#pragma once
// A program line a G-code reader refuses: one record for both readers, this
// library's and the simulation's, with the line, the reason and the
// sentence both give ("G-code line N: reason", or "G-code line N, column
// C: ..." where a word does not read). An std::invalid_argument, as this
// library's reader has always thrown for such a line.
#include "cutsim/WordReader.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace cutsim {

class ProgramRefusal : public std::invalid_argument
{
public:
    ProgramRefusal(std::uint64_t line, const std::string& reason)
        : ProgramRefusal(line, reason, "G-code line " + std::to_string(line) + ": " + reason)
    {
    }

    // The line whose words the scanner could not read.
    static ProgramRefusal ofWords(std::uint64_t line, const WordError& error)
    {
        const std::string reason = wordErrorText(error);
        return ProgramRefusal(line, reason, "G-code line " + std::to_string(line) + ", " + reason);
    }

    std::uint64_t line() const noexcept { return m_line; }
    const std::string& reason() const noexcept { return m_reason; }

private:
    ProgramRefusal(std::uint64_t line, const std::string& reason, const std::string& text)
        : std::invalid_argument(text), m_line(line), m_reason(reason)
    {
    }

    std::uint64_t m_line;
    std::string m_reason;
};

} // namespace cutsim
