/*
 * Strips the axis letters from the format word and reads the rest by position, so FSLAX24Y24
 * becomes LA2424: leading zeros omitted, absolute, 2 integer and 4 decimal digits.
 */
#include "import/gerber/GerberFormatStatement.h"

#include "import/gerber/GerberModel.h"
#include "import/gerber/GerberScan.h"

#include <stdexcept>

void readFormatStatement(GStruct& g, const std::string& word, const char* incrementalRefusal)
{
    std::string s;
    for (std::size_t k = 2; k < word.size(); ++k)
        if (word[k] != 'X' && word[k] != 'Y')
            s.push_back(word[k]);
    if (s.size() < 2)
        throw std::runtime_error("The format statement is incomplete");
    // Any first letter other than L counts as leading zeros kept.
    g.leadingZerosOmitted = s[0] == 'L';
    g.absoluteNotation = s[1] == 'A';
    // Notation is checked before the digits, so an incremental word gets the caller's text even
    // when it has no digit counts.
    if (!g.absoluteNotation)
        throw std::runtime_error(incrementalRefusal);
    if (s.size() < 4 || !gerber::isAsciiDigit(s[2]) || !gerber::isAsciiDigit(s[3]))
        throw std::runtime_error("The format statement gives no digit counts");
    g.integerDigits = s[2] - '0';
    g.decimalDigits = s[3] - '0';
    g.totalDigits = g.integerDigits + g.decimalDigits;
    // One format serves both axes. Y written to another would be read
    // wrong: its decimals always, its integer digits where trailing zeros
    // are left out.
    if (s.size() >= 6 && gerber::isAsciiDigit(s[4]) && gerber::isAsciiDigit(s[5]) &&
        (s[5] != s[3] || (!g.leadingZerosOmitted && s[4] != s[2])))
        throw std::runtime_error("A format statement with other digit counts for Y than for X (\"" +
                                 word + "\") is not supported");
}
