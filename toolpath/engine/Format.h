#pragma once
// The engine's small placeholder formatter: fills patterns such as
// "G0 X{0} Y{1} Z{2}" from typed arguments. A placeholder is
// {index[,width][:format]}: a positive width right-aligns the value, a
// negative one left-aligns it, and the format text is accepted but ignored.
// "{{" writes "{"; a lone "}" is copied; an index out of range writes
// nothing; an unclosed "{" and the rest of the pattern are copied unchanged.
// Numbers print as a default text stream prints them (six significant
// digits), always with the classic locale, whatever the process locale is.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

namespace Format {

class ArgBase
{
public:
    virtual ~ArgBase() = default;
    // Writes the value with the stream's current settings; every argument
    // kind ignores the placeholder's format text.
    virtual void print(std::ostream& out, const std::string& format) const = 0;
};

template <typename T> class Arg : public ArgBase
{
public:
    explicit Arg(T value) : value(std::move(value)) {}
    void print(std::ostream& out, const std::string&) const override
    {
        if constexpr (std::is_same_v<T, const char*>) {
            if (value == nullptr)
                return; // no text to write
        }
        out << value;
    }

private:
    T value;
};

// The arguments of one call, owned and released with the list.
using ArgList = std::vector<std::unique_ptr<ArgBase>>;

void pushArg(ArgList& list, int32_t value);
void pushArg(ArgList& list, float value);
void pushArg(ArgList& list, double value);
// Only the pointer is kept: the text must outlive the call.
void pushArg(ArgList& list, const char* value);
void pushArg(ArgList& list, const std::string& value);

// Writes one placeholder, given the text between its braces.
void formatArg(std::ostream& out, const std::string& placeholder, const ArgList& list);

// Fills the pattern from an argument list.
std::string formatList(const std::string& pattern, const ArgList& list);

template <typename... Args> std::string format(const std::string& pattern, const Args&... args)
{
    ArgList list;
    list.reserve(sizeof...(args));
    (pushArg(list, args), ...);
    return formatList(pattern, list);
}

} // namespace Format
