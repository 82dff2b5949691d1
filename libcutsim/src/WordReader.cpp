/*
 * Splits one line of G-code into letter and number words under a set of WordRules.
 * WordReader::read first has stripComments build a reduced copy of the line in code_, then walks
 * that copy letter by letter, with readNumber converting what follows each letter. Since the copy
 * is shorter than the line, shifts_ records how far its positions have moved and columnOf turns
 * them back into columns of the original. The first breach of a rule ends the read and is kept in
 * error_, which wordErrorText puts into words. Both code_ and shifts_ are rebuilt on each read.
 */
#include "cutsim/WordReader.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <system_error>

namespace cutsim {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Where a comment stood, when blanks join numbers: it parts the words
// around it as a blank does, but no number is joined across it ("X1(c)0"
// is no X10).
constexpr char kCommentMark = '\x01';

bool isBlankOrMark(char c)
{
    return isBlank(c) || c == kCommentMark;
}

// The value the C library gives a number that does not fit: infinite when
// too large, 0 or a subnormal when too small. Only on this rare path, so the
// locale object is made once.
double cLibraryValue(const char* first, const char* last)
{
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    // strtod_l needs a terminated string, and the text handed in is a slice of a longer line.
    const std::string text(first, last);
    return strtod_l(text.c_str(), nullptr, cLocale);
}

struct NumberRead
{
    std::size_t used = 0; // 0 when nothing converts
    double value = 0.0;
    bool inRange = true;
};

// Converts the longest number at the start of the range; used counts from first and so includes
// the sign. "+2.5X" gives 2.5 with 4 characters used. Nothing converted is told by used being 0,
// not by the value.
NumberRead readNumber(const char* first, const char* last, const WordRules& rules)
{
    NumberRead read;
    const char* at = first;
    bool negative = false;
    if (at != last && (*at == '+' || *at == '-')) {
        negative = *at == '-';
        ++at;
    }
    // One sign: from_chars would take the "-" of "+-2" as the number's own.
    if (at != last && (*at == '+' || *at == '-'))
        return read;
    // from_chars does not take the "0x" prefix in hex format, so it is checked and stepped over
    // here. A hex digit must follow; otherwise "0x" falls through to the decimal path and reads as
    // 0 with the "x" left over.
    if (rules.specialNumbers && rules.hexadecimal && last - at > 2 && at[0] == '0' &&
        (at[1] == 'x' || at[1] == 'X') &&
        (isHexDigit(at[2]) || (at[2] == '.' && last - at > 3 && isHexDigit(at[3])))) {
        const auto result = std::from_chars(at + 2, last, read.value, std::chars_format::hex);
        if (result.ec == std::errc::result_out_of_range) {
            // The text from first still holds the sign, so the C library applies it; only the
            // in-range branch has to negate.
            read.value = cLibraryValue(first, result.ptr);
            read.inRange = false;
        } else if (negative) {
            read.value = -read.value;
        }
        read.used = static_cast<std::size_t>(result.ptr - first);
        return read;
    }
    if (!rules.specialNumbers && (at == last || (!isDigit(*at) && *at != '.')))
        return read;
    // A "-" is from_chars' own; the "+" is not, so the conversion starts
    // after it and the sign is put back.
    const char* start = negative ? at - 1 : at;
    // Fixed still reads "inf" and "nan" where the special numbers are on.
    const auto format = rules.exponent ? std::chars_format::general : std::chars_format::fixed;
    const auto result = std::from_chars(start, last, read.value, format);
    if (result.ptr == start ||
        (result.ec != std::errc() && result.ec != std::errc::result_out_of_range))
        return read;
    // from_chars leaves the value untouched when it is out of range, so it is fetched again from
    // the same characters, sign included.
    if (result.ec == std::errc::result_out_of_range) {
        read.value = cLibraryValue(first, result.ptr);
        read.inRange = false;
    }
    read.used = static_cast<std::size_t>(result.ptr - first);
    return read;
}

// Also true for a lone sign or point, which read uses to tell a malformed number from a missing
// one.
bool startsNumber(char c)
{
    return isDigit(c) || c == '+' || c == '-' || c == '.';
}

} // namespace

// Settings not named here keep the defaults of WordRules. With folding off, a lower-case letter
// starts no word and is handled as stray text.
WordRules ownWriterRules()
{
    WordRules rules;
    rules.foldCase = false;
    rules.blanksAfterLetter = false;
    rules.exponent = true;
    rules.bareLetter = WordRules::Problem::Error;
    rules.malformedNumber = WordRules::Problem::Error;
    rules.wordsStandApart = true;
    return rules;
}

std::string wordErrorText(const WordError& error)
{
    // Columns are held from 0 and shown from 1.
    const std::string where = "column " + std::to_string(error.column + 1) + ": ";
    const std::string letter(1, error.letter);
    switch (error.kind) {
    case WordError::Kind::BareLetter:
        return where + "the word " + letter + " has no number";
    case WordError::Kind::MalformedNumber:
        return where + "the number after " + letter + " does not read";
    case WordError::Kind::NotApart:
        return where + "the word " + letter + " runs into the next one";
    case WordError::Kind::StrayNumber:
        return where + "a number that belongs to no word (does a number before it hold two "
                       "points or signs?)";
    case WordError::Kind::StrayText: {
        // A plain char may be signed, which would make bytes from 128 up negative and send them
        // past both range tests.
        const unsigned char c = static_cast<unsigned char>(error.letter);
        if (c > ' ' && c < 127)
            return where + "the character '" + letter + "' belongs to no word";
        if (c >= 128)
            return where + "a character outside ASCII (a no-break space?) belongs to no word";
        return where + "text that belongs to no word";
    }
    case WordError::Kind::Exponent:
        return where + "the number after " + letter +
               " has an exponent, which G-code does not write; write the number out";
    case WordError::Kind::RepeatedLetter:
        return where + "a second " + letter + " word on the line";
    case WordError::Kind::None:
        break;
    }
    return where + "no error";
}

// Fills code_ with the characters read will look at. Comments and ignored blanks leave gaps, and
// each change in the distance between column and position is noted once in shifts_.
void WordReader::stripComments(std::string_view line)
{
    code_.clear();
    shifts_.clear();
    std::size_t shift = 0;
    int depth = 0;
    const auto keep = [&](char c, std::size_t column) {
        // With words standing apart, "G1(c)X2" becomes "G1 X2": the blank at position 2 comes from
        // column 4, so {2, 2} is stored, and X at position 3 has the same shift and needs no
        // entry.
        if (column - code_.size() != shift) {
            shift = column - code_.size();
            shifts_.push_back({code_.size(), shift});
        }
        code_.push_back(c);
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (rules_.parentheses != WordRules::Parentheses::None) {
            if (c == '(') {
                // Without nesting, a second "(" leaves the depth at 1, so the first ")" closes the
                // comment: "(a(b)c)" leaves "c)" as code. With nesting the whole text is comment.
                depth = rules_.parentheses == WordRules::Parentheses::Nested ? depth + 1 : 1;
                continue;
            }
            // Outside a comment, a ")" is swallowed when comments nest and stays in the code as
            // text when they do not.
            if (c == ')' && (depth > 0 || rules_.parentheses == WordRules::Parentheses::Nested)) {
                depth = depth > 0 ? depth - 1 : 0;
                if (depth == 0 && rules_.wordsStandApart)
                    keep(' ', i); // the comment parts the words around it
                else if (depth == 0 && rules_.blanksInNumbers)
                    keep(kCommentMark, i);
                continue;
            }
            if (depth > 0)
                continue;
        }
        if (c == ';' && rules_.semicolonComments)
            break;
        if (c == ' ' && rules_.spacesIgnored)
            continue;
        // Blanks between the parts of one number are dropped: "X1 0" becomes "X10". A sign after
        // the blanks does not join, so "X1 -2" keeps its blank.
        if (isBlank(c) && rules_.blanksInNumbers && !code_.empty() && startsNumber(code_.back())) {
            std::size_t next = i;
            while (next < line.size() && isBlank(line[next]))
                ++next;
            if (next < line.size() && (isDigit(line[next]) || line[next] == '.')) {
                // Stops one short because the loop's own increment moves on to the next character.
                i = next - 1;
                continue;
            }
        }
        keep(c, i);
    }
}

// True for a "*" with at least one digit after it and nothing but blanks or comment marks to the
// end: "*71 " passes, "*" and "*71 X1" do not.
bool WordReader::isChecksum(std::size_t at) const
{
    std::size_t end = at + 1;
    while (end < code_.size() && isDigit(code_[end]))
        ++end;
    if (end == at + 1)
        return false;
    while (end < code_.size() && isBlankOrMark(code_[end]))
        ++end;
    return end == code_.size();
}

// Looks back over blanks for the end of a number. In "X1.2.3" the word takes 1.2, and the ".3"
// left over is found to follow a digit.
bool WordReader::afterNumber(std::size_t at) const
{
    while (at > 0 && isBlankOrMark(code_[at - 1]))
        --at;
    return at > 0 && (isDigit(code_[at - 1]) || code_[at - 1] == '.');
}

std::size_t WordReader::columnOf(std::size_t at) const
{
    std::size_t shift = 0;
    // Entries are stored with rising positions, so the last one not beyond at holds the shift in
    // force there.
    for (const auto& [from, by] : shifts_) {
        if (from > at)
            break;
        shift = by;
    }
    return at + shift;
}

// Returns false whatever the error, so read can record a failure and leave in one statement.
bool WordReader::fail(WordError::Kind kind, char letter, std::size_t at)
{
    error_.kind = kind;
    error_.letter = letter;
    error_.column = columnOf(at);
    return false;
}

bool WordReader::read(std::string_view line, std::vector<Word>& words)
{
    using Kind = WordError::Kind;
    const bool strayIsError = rules_.strayText == WordRules::Problem::Error;
    // Words read before an error stay in the list, so a caller must heed the return value.
    words.clear();
    error_ = WordError();
    stripComments(line);
    const char* text = code_.data();
    const std::size_t size = code_.size();
    std::size_t i = 0;
    while (i < size) {
        char letter = text[i];
        if (rules_.foldCase && letter >= 'a' && letter <= 'z')
            letter = static_cast<char>(letter - 'a' + 'A');
        if (letter < 'A' || letter > 'Z') {
            // Under lenient rules a "*" anywhere takes its digits with it; under strict ones it
            // has to be the closing checksum or it is reported as stray text.
            if (text[i] == '*' && (!strayIsError || isChecksum(i))) {
                // A checksum's digits belong to it.
                while (i + 1 < size && isDigit(text[i + 1]))
                    ++i;
            } else if (rules_.strayNumber == WordRules::Problem::Error && startsNumber(text[i]) &&
                       afterNumber(i)) {
                return fail(Kind::StrayNumber, 0, i);
            } else if (strayIsError && !isBlankOrMark(text[i])) {
                return fail(Kind::StrayText, text[i], i);
            }
            ++i;
            continue;
        }
        const std::size_t at = i;
        ++i;
        while (rules_.blanksAfterLetter && i < size && isBlank(text[i]))
            ++i;
        // Reads from the character after the letter. When nothing converts, i stays there and the
        // outer loop looks at the same text again.
        const NumberRead number = readNumber(text + i, text + size, rules_);
        if (number.used > 0) {
            i += number.used;
            if (rules_.wordsStandApart && i < size && !isBlank(text[i]))
                return fail(Kind::NotApart, letter, at);
            // Catches "X1E+5" when exponents are not read: the number ends at the E, which would
            // otherwise begin a word of its own. The look at the character before the E keeps
            // "inf" and "nan" out.
            if (rules_.exponentAfterNumber == WordRules::Problem::Error && i + 1 < size &&
                (text[i] == 'e' || text[i] == 'E') &&
                (isDigit(text[i - 1]) || text[i - 1] == '.') &&
                (isDigit(text[i + 1]) || text[i + 1] == '+' || text[i + 1] == '-'))
                return fail(Kind::Exponent, letter, at);
            // G and M are exempt because a line may carry several of each.
            if (rules_.oneWordPerLetter && letter != 'G' && letter != 'M') {
                for (const Word& earlier : words) {
                    if (earlier.letter == letter)
                        return fail(Kind::RepeatedLetter, letter, at);
                }
            }
            // The length is counted in the reduced text, so it can be less than the word's span in
            // the line.
            words.push_back({letter, number.value, number.inRange, columnOf(at), i - at});
            continue;
        }
        // "X-" and "X." count as malformed, "X Y1" as a bare letter. strictLetters makes a bare
        // letter an error whatever bareLetter says, but has no effect on malformed numbers.
        const bool malformed = i < size && startsNumber(text[i]);
        const bool strict = rules_.strictLetters.find(letter) != std::string_view::npos;
        const WordRules::Problem rule = malformed ? rules_.malformedNumber
                                        : strict  ? WordRules::Problem::Error
                                                  : rules_.bareLetter;
        if (rule == WordRules::Problem::Error)
            return fail(malformed ? Kind::MalformedNumber : Kind::BareLetter, letter, at);
    }
    return true;
}

} // namespace cutsim
