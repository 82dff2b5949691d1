#pragma once

#include <cstdint>
#include <string>

// The lines of the view's overlay diagnostic snapshot, written to the log
// stream by the view. Numbers print as a default C++ stream prints them in
// the C locale (six significant digits, pointers as addresses), whatever the
// user's locale.
namespace OverlayDiagnostic {

struct FrameFacts
{
    std::uint64_t sequence = 0; // snapshot requests so far
    float displayWidth = 0, displayHeight = 0;
    float framebufferScaleX = 0, framebufferScaleY = 0;
    // -1 for each count when the overlay produced no draw data.
    int commandLists = -1;
    int totalVertices = -1;
    int totalIndices = -1;
    const void* context = nullptr;
    int drawFramebuffer = 0;
    unsigned defaultFramebuffer = 0;
    int viewport[4] = {0, 0, 0, 0};
};

// An overlay frame is empty without draw data, command lists or vertices.
bool frameEmpty(bool hasDrawData, int commandLists, int totalVertices);

std::string skippedNoContextLine(std::uint64_t sequence, const void* glContext,
                                 const void* imguiContext);
std::string skippedNoFunctionsLine(std::uint64_t sequence);
std::string frameLine(const FrameFacts& facts);
std::string glErrorLine(std::uint64_t sequence, unsigned code);

} // namespace OverlayDiagnostic
