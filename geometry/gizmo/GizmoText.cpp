/*
 * Builds the gizmo's text label from a small printf-like format and draws it with a shadow. The
 * formatter understands only %f with optional width and precision.
 */
#include "geometry/gizmo/GizmoText.h"

#include "geometry/gizmo/GizmoColors.h"
#include "geometry/gizmo/GizmoContext.h"

#include <charconv>
#include <cstring>

namespace ImGuizmo {

namespace {

// Reads the digits at `p` into `value`; returns the first other character.
const char* readNumber(const char* p, int& value)
{
    value = 0;
    while (*p >= '0' && *p <= '9')
        value = value * 10 + (*p++ - '0');
    return p;
}

} // namespace

// `buffer` must hold kInfoTextSize characters; longer text is cut and still terminated. "%6.2f"
// with 3.14159 gives two spaces and "3.14". A placeholder without a value prints zero.
void FormatInfoText(char* buffer, const char* format, const double* values, int count)
{
    std::size_t used = 0;
    const std::size_t last = kInfoTextSize - 1;
    int next = 0;
    for (const char* p = format; *p && used < last;) {
        if (p[0] != '%' || p[1] == '\0') {
            buffer[used++] = *p++;
            continue;
        }
        int width = 0;
        int precision = 6;
        const char* q = readNumber(p + 1, width);
        if (*q == '.')
            q = readNumber(q + 1, precision);
        // For anything but f only the percent sign is copied, and the characters after it follow
        // as plain text.
        if (*q != 'f') {
            buffer[used++] = *p++;
            continue;
        }
        p = q + 1;
        const double value = next < count ? values[next] : 0.0;
        ++next;
        char digits[64];
        const std::to_chars_result r = std::to_chars(digits, digits + sizeof(digits), value,
                                                     std::chars_format::fixed, precision);
        // A number too long for `digits` counts as empty, leaving just the padding.
        const std::size_t length = r.ec == std::errc() ? std::size_t(r.ptr - digits) : 0;
        for (std::size_t pad = length; pad < std::size_t(width) && used < last; ++pad)
            buffer[used++] = ' ';
        for (std::size_t i = 0; i < length && used < last; ++i)
            buffer[used++] = digits[i];
    }
    buffer[used] = '\0';
}

void DrawInfoText(ScreenPoint position, const char* text)
{
    DrawSink* sink = Context().DrawList;
    if (!sink)
        return;
    // The shadow goes first, one pixel further right and down, so the text covers it.
    sink->AddText({position.x + 15.0f, position.y + 15.0f}, StyleColorPacked(COLOR_TEXT_SHADOW),
                  text);
    sink->AddText({position.x + 14.0f, position.y + 14.0f}, StyleColorPacked(COLOR_TEXT), text);
}

} // namespace ImGuizmo
