#include "machine/protocol/CommandNumberText.h"

#include <fmt/format.h>

namespace command_number {

std::string trimmedFourDecimals(double value)
{
    std::string text = fixedDecimals(value, 4);
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    return text;
}

std::string fixedDecimals(double value, int decimals)
{
    return fmt::format("{:.{}f}", value, decimals);
}

std::string sixSignificant(double value)
{
    return fmt::format("{:g}", value);
}

} // namespace command_number
