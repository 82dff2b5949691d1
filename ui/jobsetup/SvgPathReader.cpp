/*
 * Walks the text once with a cursor and turns each command and its group of numbers into a
 * QPainterPath call. The loop carries the current point, the subpath's start, the last cubic
 * control point and whether a subpath is open, since relative commands, S and Z depend on what
 * came before. There is no error result: the loop simply stops and returns the path built so far,
 * with an open subpath closed.
 */
#include "ui/jobsetup/SvgPathReader.h"

#include <charconv>
#include <string>

namespace svg_path_reader {
namespace {

class PathTextCursor
{
public:
    explicit PathTextCursor(std::string text) : data(std::move(text)) {}

    // A comma counts as blank space, so "10,20" and "10 20" read alike.
    void skipSeparators()
    {
        while (at < data.size() && isSeparator(data[at]))
            ++at;
    }

    bool atEnd() const { return at >= data.size(); }
    // Reads without a bounds check; call it only after atEnd() has returned false.
    char peek() const { return data[at]; }
    void advance() { ++at; }

    // On failure the value is left alone and the cursor stays at the unread text. Numbers need no
    // separator when the next one starts with a sign: "10-10" gives 10, then -10, because
    // from_chars stops at the second minus.
    bool readNumber(double& value)
    {
        skipSeparators();
        if (atEnd())
            return false;
        std::size_t start = at;
        // from_chars takes no leading plus; the path syntax allows one.
        if (data[start] == '+')
            ++start;
        const char* first = data.data() + start;
        const char* last = data.data() + data.size();
        const auto result = std::from_chars(first, last, value);
        if (result.ec != std::errc() || result.ptr == first)
            return false;
        at = static_cast<std::size_t>(result.ptr - data.data());
        return true;
    }

private:
    static bool isSeparator(char c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',';
    }

    std::string data;
    std::size_t at = 0;
};

bool isCommandLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Zero is a valid count, for Z; -1 marks a letter the reader does not support and ends the
// reading.
int argumentCount(char upper)
{
    switch (upper) {
    case 'M':
    case 'L':
        return 2;
    case 'H':
    case 'V':
        return 1;
    case 'C':
        return 6;
    case 'S':
        return 4;
    case 'Z':
        return 0;
    default:
        return -1;
    }
}

} // namespace

QPainterPath parsePathData(const QString& text)
{
    QPainterPath path;
    if (text.isEmpty())
        return path;
    PathTextCursor cursor(text.toStdString());
    char command = 0;
    QPointF current;
    QPointF subpathStart;
    QPointF lastControl;
    bool lastWasCubic = false;
    bool subpathOpen = false;

    for (;;) {
        cursor.skipSeparators();
        if (cursor.atEnd())
            break;
        const char c = cursor.peek();
        if (isCommandLetter(c)) {
            if (argumentCount(static_cast<char>(std::toupper(c))) < 0)
                break;
            command = c;
            // Without a new letter the old command stays in force, so "H10 20" draws two lines.
            cursor.advance();
        } else if (command == 0 || command == 'Z' || command == 'z') {
            // Numbers with no command, or after a close, end the outline.
            break;
        }
        const char upper = static_cast<char>(std::toupper(command));
        const bool relative = command != upper;
        double v[6] = {};
        bool complete = true;
        for (int i = 0; i < argumentCount(upper); ++i) {
            if (!cursor.readNumber(v[i])) {
                complete = false;
                break;
            }
        }
        // A partly read group is dropped whole: "L10 20 30" draws the line to (10, 20) and stops.
        if (!complete)
            break;
        const QPointF base = relative ? current : QPointF();
        bool cubic = false;
        switch (upper) {
        case 'M':
            // Fills need closed outlines, so a move closes the subpath it leaves.
            if (subpathOpen)
                path.closeSubpath();
            current = base + QPointF(v[0], v[1]);
            path.moveTo(current);
            subpathStart = current;
            subpathOpen = true;
            // Further pairs draw lines.
            command = relative ? 'l' : 'L';
            break;
        case 'L':
            current = base + QPointF(v[0], v[1]);
            path.lineTo(current);
            break;
        case 'H':
            current.setX(relative ? current.x() + v[0] : v[0]);
            path.lineTo(current);
            break;
        case 'V':
            current.setY(relative ? current.y() + v[0] : v[0]);
            path.lineTo(current);
            break;
        case 'C': {
            const QPointF c1 = base + QPointF(v[0], v[1]);
            const QPointF c2 = base + QPointF(v[2], v[3]);
            const QPointF end = base + QPointF(v[4], v[5]);
            path.cubicTo(c1, c2, end);
            lastControl = c2;
            current = end;
            cubic = true;
            break;
        }
        case 'S': {
            // The first control point mirrors the previous one about the current point: at (10,
            // 10) with a last control of (8, 6) it is (12, 14). After anything but a curve, it is
            // the current point itself.
            const QPointF c1 = lastWasCubic ? 2 * current - lastControl : current;
            const QPointF c2 = base + QPointF(v[0], v[1]);
            const QPointF end = base + QPointF(v[2], v[3]);
            path.cubicTo(c1, c2, end);
            lastControl = c2;
            current = end;
            cubic = true;
            break;
        }
        case 'Z':
            path.closeSubpath();
            // A relative move after Z counts from here: an outline begun at (30.02, 160) and
            // followed by "m10 15" continues at (40.02, 175).
            current = subpathStart;
            subpathOpen = false;
            break;
        default:
            break;
        }
        lastWasCubic = cubic;
        // A segment after a close starts a new open subpath.
        if (upper != 'Z')
            subpathOpen = true;
    }
    if (subpathOpen)
        path.closeSubpath();
    return path;
}

} // namespace svg_path_reader
