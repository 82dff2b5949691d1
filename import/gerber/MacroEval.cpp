/*
 * Turns the lines of an aperture macro into an aperture by evaluating their arithmetic. Lines are
 * taken in order: a definition changes the variables that later lines see, and other lines except
 * comments become a list of values for addApertureItem. Each field gets its own short-lived
 * parser, in which sum calls product, product calls signedFactor and that calls primary, all
 * moving one shared position forward. Errors leave as exceptions, so no partly built aperture is
 * returned.
 */
#include "import/gerber/MacroEval.h"

#include "import/gerber/GerberLimits.h"
#include "import/gerber/GerberScan.h"

#include <fmt/format.h>

#include <stdexcept>

namespace gerber {

namespace {

// Recursive descent over one field; only parentheses recurse, and their
// depth is bounded.
class MacroExpression
{
public:
    // Keeps references only, so the text and the variables must outlive the parser.
    MacroExpression(const std::string& text, const MacroVariables& variables)
        : m_text(text), m_variables(variables)
    {
    }

    double evaluate()
    {
        const double value = sum(0);
        // Text left over after a complete sum is an error: "2(3)" stops at the parenthesis and
        // fails. The position is not reset, so one object evaluates once.
        if (m_at != m_text.size())
            fail();
        return value;
    }

private:
    [[noreturn]] void fail() const
    {
        throw std::invalid_argument(
            fmt::format("Aperture macro field \"{}\" is not a valid expression", m_text));
    }

    bool peek(char c) const { return m_at < m_text.size() && m_text[m_at] == c; }

    // The loop applies operators from left to right: "8-2-1" is 5. With $1 = 4, "$1x0.75+2" takes
    // the product 3 first and then gives 5.
    double sum(int depth)
    {
        double value = product(depth);
        while (peek('+') || peek('-')) {
            const char op = m_text[m_at++];
            const double rhs = product(depth);
            value = op == '+' ? value + rhs : value - rhs;
        }
        return value;
    }

    double product(int depth)
    {
        double value = signedFactor(depth);
        while (peek('x') || peek('X') || peek('/')) {
            const char op = m_text[m_at++];
            const double rhs = signedFactor(depth);
            value = op == '/' ? value / rhs : value * rhs;
        }
        return value;
    }

    // Signs are read before each factor, not only at the start, so "2x-3" is -6 and "--3" is 3.
    double signedFactor(int depth)
    {
        double sign = 1.0;
        while (peek('+') || peek('-'))
            if (m_text[m_at++] == '-')
                sign = -sign;
        return sign * primary(depth);
    }

    double primary(int depth)
    {
        if (peek('(')) {
            // Depth starts at 0 and grows by one per open parenthesis, so exactly kMaxMacroNesting
            // levels are accepted. The test comes before the recursion and so bounds the stack.
            if (depth >= kMaxMacroNesting)
                throw std::runtime_error(fmt::format(
                    "Aperture macro field nests parentheses deeper than the limit of {}",
                    kMaxMacroNesting));
            ++m_at;
            const double value = sum(depth + 1);
            if (!peek(')'))
                fail();
            ++m_at;
            return value;
        }
        if (peek('$')) {
            ++m_at;
            const std::size_t from = m_at;
            while (m_at < m_text.size() && isAsciiDigit(m_text[m_at]))
                ++m_at;
            if (m_at == from)
                fail();
            const int n = toInt(m_text.substr(from, m_at - from));
            const auto found = m_variables.find(n);
            return found == m_variables.end() ? 0.0 : found->second;
        }
        const std::size_t from = m_at;
        while (m_at < m_text.size() && (isAsciiDigit(m_text[m_at]) || m_text[m_at] == '.'))
            ++m_at;
        if (m_at == from)
            fail();
        const std::string number = m_text.substr(from, m_at - from);
        const double value = toDouble(number);
        // "1.2.3" reads as 1.2 through the conversion: refuse the leftover.
        if (number.find('.') != number.rfind('.'))
            fail();
        return value;
    }

    const std::string& m_text;
    const MacroVariables& m_variables;
    std::size_t m_at = 0;
};

// "$n=expression" applied to the variables; false when the line is no
// definition.
bool applyDefinition(const std::string& line, MacroVariables& variables)
{
    if (line.empty() || line[0] != '$')
        return false;
    std::size_t p = 1;
    while (p < line.size() && isAsciiDigit(line[p]))
        ++p;
    if (p == 1 || p >= line.size() || line[p] != '=')
        return false;
    const int n = toInt(line.substr(1, p - 1));
    // The right side sees the old value: with $1 = 3, "$1=$1x2" stores 6.
    variables[n] = evaluateMacroField(line.substr(p + 1), variables);
    return true;
}

} // namespace

double evaluateMacroField(const std::string& field, const MacroVariables& variables)
{
    if (field.empty())
        throw std::invalid_argument("stod");
    // Division is not tested while parsing; the finished result is checked once here, so "1/0"
    // arrives as an infinity.
    return checkedValue(MacroExpression(field, variables).evaluate(), "macro value");
}

// The variables are taken by value, so definitions made for one instance do not reach the caller's
// map.
GAperture instantiateMacro(const std::vector<std::string>& lines, MacroVariables variables)
{
    GAperture aperture;
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] == '0')
            continue;
        if (applyDefinition(line, variables))
            continue;
        std::vector<double> values;
        std::size_t from = 0;
        while (true) {
            const std::size_t comma = line.find(',', from);
            // With $1 = 1.5, "1,1,$1,0,0" gives 1, 1, 1.5, 0, 0. An empty field, also one after a
            // trailing comma, throws.
            values.push_back(evaluateMacroField(line.substr(from, comma - from), variables));
            if (comma == std::string::npos)
                break;
            from = comma + 1;
        }
        addApertureItem(aperture, "M", values);
    }
    return aperture;
}

} // namespace gerber
