#include "project/JsonText.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

namespace JsonText {
namespace {

// Below 2^53 every integral double is exactly its integer, so its shortest
// digits are the integer's own; Qt writes integral values below 2^64 in
// plain decimal and the rest in its shortest 'g' form.
constexpr double kExactIntegers = 9007199254740992.0;
constexpr double kPlainIntegers = 18446744073709551616.0;
constexpr qsizetype kSliceUnits = 4096;

class TextOut
{
public:
    explicit TextOut(int expected) { grow(expected < 64 ? 64 : expected); }

    // Room for `count` more bytes, returned as the write position.
    char* room(qsizetype count)
    {
        if (capacity - used < count)
            grow(used + count);
        return data + used;
    }
    void advance(char* to) { used = to - data; }

    void put(char c)
    {
        *room(1) = c;
        ++used;
    }
    void put(const char* text, qsizetype length)
    {
        std::memcpy(room(length), text, size_t(length));
        used += length;
    }
    template <size_t N> void literal(const char (&text)[N]) { put(text, qsizetype(N - 1)); }
    void spaces(int count)
    {
        std::memset(room(count), ' ', size_t(count));
        used += count;
    }

    QByteArray finish()
    {
        buffer.resize(int(used));
        return std::move(buffer);
    }

private:
    // A text past what a QByteArray holds fails with std::bad_alloc, as a
    // QByteArray that cannot grow does, never with a cut or wrapped buffer.
    void grow(qsizetype needed)
    {
        constexpr qsizetype largest = std::numeric_limits<int>::max() - 64;
        if (needed > largest)
            throw std::bad_alloc();
        qsizetype grown = capacity > 0 ? capacity : needed;
        while (grown < needed)
            grown = std::min(2 * grown, largest);
        buffer.resize(int(grown));
        data = buffer.data();
        capacity = grown;
    }

    QByteArray buffer;
    char* data = nullptr;
    qsizetype capacity = 0;
    qsizetype used = 0;
};

char hexDigit(unsigned value)
{
    return char(value < 10 ? '0' + value : 'a' + value - 10);
}

char* escapeUnit(char* to, unsigned unit)
{
    *to++ = '\\';
    *to++ = 'u';
    *to++ = hexDigit((unit >> 12) & 0xf);
    *to++ = hexDigit((unit >> 8) & 0xf);
    *to++ = hexDigit((unit >> 4) & 0xf);
    *to++ = hexDigit(unit & 0xf);
    return to;
}

// One unit of a string, or a surrogate pair, at `unit`; returns the write
// position after it.
char* writeUnit(char* to, const char16_t*& unit, const char16_t* end)
{
    const unsigned u = *unit++;
    if (u < 0x80) {
        if (u >= 0x20 && u != '"' && u != '\\') {
            *to++ = char(u);
            return to;
        }
        *to++ = '\\';
        switch (u) {
        case '"':
            *to++ = '"';
            break;
        case '\\':
            *to++ = '\\';
            break;
        case '\b':
            *to++ = 'b';
            break;
        case '\f':
            *to++ = 'f';
            break;
        case '\n':
            *to++ = 'n';
            break;
        case '\r':
            *to++ = 'r';
            break;
        case '\t':
            *to++ = 't';
            break;
        default:
            *to++ = 'u';
            *to++ = '0';
            *to++ = '0';
            *to++ = hexDigit(u >> 4);
            *to++ = hexDigit(u & 0xf);
        }
    } else if (u < 0x800) {
        *to++ = char(0xc0 | (u >> 6));
        *to++ = char(0x80 | (u & 0x3f));
    } else if (u < 0xd800 || u > 0xdfff) {
        *to++ = char(0xe0 | (u >> 12));
        *to++ = char(0x80 | ((u >> 6) & 0x3f));
        *to++ = char(0x80 | (u & 0x3f));
    } else if (u < 0xdc00 && unit != end && *unit >= 0xdc00 && *unit <= 0xdfff) {
        const unsigned point = 0x10000 + ((u - 0xd800) << 10) + (unsigned(*unit++) - 0xdc00);
        *to++ = char(0xf0 | (point >> 18));
        *to++ = char(0x80 | ((point >> 12) & 0x3f));
        *to++ = char(0x80 | ((point >> 6) & 0x3f));
        *to++ = char(0x80 | (point & 0x3f));
    } else {
        to = escapeUnit(to, u);
    }
    return to;
}

// A quoted JSON string: the two-letter escapes for quote, backslash and
// \b \f \n \r \t, \u00xx for the other controls, a surrogate without its
// partner as \uxxxx, everything else as UTF-8.
void writeString(TextOut& out, const QString& text)
{
    const auto* unit = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = unit + text.size();
    out.put('"');
    while (unit != end) {
        // Six bytes is the most one UTF-16 unit becomes; a long text goes a
        // slice at a time, so the buffer grows only with what is written.
        const char16_t* const slice = end - unit > kSliceUnits ? unit + kSliceUnits : end;
        char* to = out.room(6 * (slice - unit));
        while (unit < slice)
            to = writeUnit(to, unit, end);
        out.advance(to);
    }
    out.put('"');
}

// A finite number with a fraction as Qt's shortest 'g' writes it: the
// shortest digits that read back to the same double, in exponent form
// ("1.5e-05") below 1e-4 and in decimals otherwise (a fraction is never
// above 2^52, where Qt's form would switch to exponents).
void writeFraction(TextOut& out, double number)
{
    char* to = out.room(48);
    char* end = std::to_chars(to, to + 48, number, std::chars_format::scientific).ptr;
    const char* mark = static_cast<const char*>(std::memchr(to, 'e', size_t(end - to)));
    int exponent = 0;
    for (const char* digit = mark + 2; digit < end; ++digit)
        exponent = exponent * 10 + (*digit - '0');
    if (mark[1] == '-' && exponent > 4) {
        out.advance(end);
        return;
    }
    out.advance(std::to_chars(to, to + 48, number, std::chars_format::fixed).ptr);
}

void writeNumber(TextOut& out, double number)
{
    if (!std::isfinite(number)) {
        out.literal("null");
        return;
    }
    const double magnitude = std::fabs(number);
    if (magnitude < kExactIntegers && number == std::trunc(number)) {
        // -0 is written as 0.
        int64_t whole = int64_t(number);
        char digits[24];
        char* first = digits + sizeof digits;
        const bool negative = whole < 0;
        uint64_t rest = negative ? uint64_t(-whole) : uint64_t(whole);
        do {
            *--first = char('0' + rest % 10);
            rest /= 10;
        } while (rest);
        if (negative)
            *--first = '-';
        out.put(first, digits + sizeof digits - first);
        return;
    }
    if (number != std::trunc(number)) {
        writeFraction(out, number);
        return;
    }
    const char form = magnitude < kPlainIntegers ? 'f' : 'g';
    const QByteArray text = QByteArray::number(number, form, QLocale::FloatingPointShortest);
    out.put(text.constData(), text.size());
}

void writeObject(TextOut& out, const QJsonObject& object, int depth);
void writeArray(TextOut& out, const QJsonArray& array, int depth);

void writeValue(TextOut& out, const QJsonValue& value, int depth)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        if (value.toBool())
            out.literal("true");
        else
            out.literal("false");
        break;
    case QJsonValue::Double:
        writeNumber(out, value.toDouble());
        break;
    case QJsonValue::String:
        writeString(out, value.toString());
        break;
    case QJsonValue::Array:
        writeArray(out, value.toArray(), depth);
        break;
    case QJsonValue::Object:
        writeObject(out, value.toObject(), depth);
        break;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out.literal("null");
        break;
    }
}

// `depth` is the indent of the opening line; members sit one deeper, and
// an empty container still takes its own line for the closing bracket.
// `member` writes one member after its indent.
template <typename Container, typename WriteMember>
void writeContainer(TextOut& out, const Container& items, int depth, char open, char close,
                    WriteMember member)
{
    out.put(open);
    out.put('\n');
    const int inner = 4 * (depth + 1);
    for (auto it = items.constBegin(), end = items.constEnd(); it != end;) {
        out.spaces(inner);
        member(it);
        ++it;
        if (it != end)
            out.literal(",\n");
        else
            out.put('\n');
    }
    out.spaces(4 * depth);
    out.put(close);
}

void writeObject(TextOut& out, const QJsonObject& object, int depth)
{
    writeContainer(out, object, depth, '{', '}', [&](QJsonObject::const_iterator it) {
        writeString(out, it.key());
        out.literal(": ");
        writeValue(out, it.value(), depth + 1);
    });
}

void writeArray(TextOut& out, const QJsonArray& array, int depth)
{
    writeContainer(out, array, depth, '[', ']',
                   [&](QJsonArray::const_iterator it) { writeValue(out, *it, depth + 1); });
}

} // namespace

QByteArray indented(const QJsonObject& object)
{
    TextOut out(4096);
    writeObject(out, object, 0);
    out.put('\n');
    return out.finish();
}

} // namespace JsonText
