/*
 * Stops a read at commands whose effect would be lost, by throwing an error that quotes the
 * command. Each command family is recognised by its prefix and its value compared with the neutral
 * one; a neutral command simply returns to the caller. No state is kept between calls.
 */
#include "import/gerber/GerberUnapplied.h"

#include "import/gerber/GerberScan.h"

#include <fmt/format.h>

#include <stdexcept>
#include <vector>

namespace gerber {

namespace {

bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

[[noreturn]] void refuse(const char* what, const std::string& command)
{
    throw std::runtime_error(fmt::format(
        "{} (\"{}\") is not supported: the file cannot be drawn as it means", what, command));
}

// The numbers after the letters of "A<n>B<n>" (either may be missing).
std::vector<double> letteredValues(const std::string& text)
{
    // "A1B0" gives 1 and 0. A letter closes the number before it, and the last number is closed
    // after the loop; a letter without digits adds no value.
    std::vector<double> values;
    std::string number;
    const auto flush = [&] {
        if (!number.empty())
            values.push_back(toDouble(number));
        number.clear();
    };
    for (char c : text) {
        if (isAsciiLetter(c))
            flush();
        else
            number.push_back(c);
    }
    flush();
    return values;
}

// An empty list counts as neutral, so "MI", "SF" or "OF" without values is let through.
bool allEqual(const std::vector<double>& values, double neutral)
{
    for (double v : values)
        if (v != neutral)
            return false;
    return true;
}

} // namespace

void refuseUnappliedCommand(const std::string& c)
{
    // Aperture blocks and incremental coordinates have no neutral form here, so the prefix alone
    // refuses them.
    if (startsWith(c, "AB"))
        refuse("An aperture block", c);
    if (startsWith(c, "G91"))
        refuse("Incremental coordinates", c);
    if (startsWith(c, "AS") && c != "ASAXBY")
        refuse("Swapping the axes", c);
    if (startsWith(c, "LM") && c != "LMN")
        refuse("Mirroring objects", c);
    // Values are compared as numbers, not as text: "LR0" and "LR0.0" both pass, "LR45" is refused.
    if (startsWith(c, "LR") && toDouble(c.substr(2)) != 0.0)
        refuse("Rotating objects", c);
    if (startsWith(c, "LS") && toDouble(c.substr(2)) != 1.0)
        refuse("Scaling objects", c);
    // A bare "IR" passes: the size test keeps an empty text from the conversion.
    if (startsWith(c, "IR") && c.size() > 2 && toDouble(c.substr(2)) != 0.0)
        refuse("Rotating the image", c);
    if (startsWith(c, "MI") && !allEqual(letteredValues(c.substr(2)), 0.0))
        refuse("Mirroring the image", c);
    if (startsWith(c, "SF") && !allEqual(letteredValues(c.substr(2)), 1.0))
        refuse("Scaling the image", c);
    if (startsWith(c, "OF") && !allEqual(letteredValues(c.substr(2)), 0.0))
        refuse("Offsetting the image", c);
}

// Tests nothing itself and throws on every call; the caller has to establish that the draw is one
// to refuse.
void refuseMacroDraw(int dCode)
{
    throw std::runtime_error(fmt::format(
        "A draw with the macro aperture D{} is not supported: tracks are drawn with circle, "
        "rectangle, obround or polygon apertures",
        dCode));
}

} // namespace gerber
