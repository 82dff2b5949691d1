/*
 * Formats the overlay diagnostics as single log lines without a trailing newline. Each line
 * function starts from a fresh stream in the classic locale, so no format state carries over
 * between lines, and all share one prefix with the sequence number that ties a line to its
 * snapshot request.
 */
#include "workspace/view/OverlayDiagnosticText.h"

#include <locale>
#include <sstream>

namespace OverlayDiagnostic {

namespace {

// Without the imbue a global locale could group digits, printing 12345 as 12,345. The locale
// travels with the returned stream.
std::ostringstream classicStream()
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    return out;
}

} // namespace

// The missing draw data is tested by itself, because the counts are then -1 and would not compare
// equal to 0.
bool frameEmpty(bool hasDrawData, int commandLists, int totalVertices)
{
    return !hasDrawData || commandLists == 0 || totalVertices == 0;
}

std::string skippedNoContextLine(std::uint64_t sequence, const void* glContext,
                                 const void* imguiContext)
{
    std::ostringstream out = classicStream();
    out << "[ImGuiDiagnostic][project=" << sequence << "][snapshot-skipped] glContext=" << glContext
        << " imguiContext=" << imguiContext;
    return out.str();
}

std::string skippedNoFunctionsLine(std::uint64_t sequence)
{
    std::ostringstream out = classicStream();
    out << "[ImGuiDiagnostic][project=" << sequence
        << "][snapshot-skipped] reason=no-context-functions";
    return out.str();
}

std::string frameLine(const FrameFacts& f)
{
    std::ostringstream out = classicStream();
    // The first bracket stays open until after the viewport, so all facts form one group, unlike
    // in the other lines.
    out << "[ImGuiDiagnostic][project=" << f.sequence << " displaySize=" << f.displayWidth << "x"
        << f.displayHeight << " framebufferScale=" << f.framebufferScaleX << "x"
        << f.framebufferScaleY << " cmdLists=" << f.commandLists
        << " totalVertices=" << f.totalVertices << " totalIndices=" << f.totalIndices
        << " context=" << f.context << " drawFramebuffer=" << f.drawFramebuffer
        << " defaultFramebuffer=" << f.defaultFramebuffer << " viewport=[" << f.viewport[0] << ","
        << f.viewport[1] << "," << f.viewport[2] << "," << f.viewport[3] << "]";
    return out.str();
}

std::string glErrorLine(std::uint64_t sequence, unsigned code)
{
    std::ostringstream out = classicStream();
    out << "[ImGuiDiagnostic][project=" << sequence << "][gl-error-after-render] code=" << code;
    return out.str();
}

} // namespace OverlayDiagnostic
