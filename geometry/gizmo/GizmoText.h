#pragma once
// The info texts shown beside a dragged handle.

#include "geometry/gizmo/GizmoDrawSink.h"

#include <cstddef>

namespace ImGuizmo {

constexpr std::size_t kInfoTextSize = 512;

// Formats `format` into `buffer` (kInfoTextSize bytes), with each "%W.Pf"
// taking the next of `values`: fixed notation with P decimals, padded to
// at least W characters. Unlike printf the decimal point does not follow
// the process locale, so the texts read the same in every language.
// Other characters are copied; the text is cut at the buffer's end.
void FormatInfoText(char* buffer, const char* format, const double* values, int count);

// Draws `text` at `position` twice: its shadow offset by (15, 15) pixels,
// then the text itself offset by (14, 14).
void DrawInfoText(ScreenPoint position, const char* text);

} // namespace ImGuizmo
