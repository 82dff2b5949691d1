/*
 * Draws the feedback of a running rotation: a filled sector from the first direction to the
 * current one, its outline, and a small panel with the angle. drawRotationReadout reads the drag
 * and rotation record from the shared state and draws nothing unless they belong to this frame's
 * transform. drawPanel lays the text out in pixels, with digits made of seven-segment bars, and
 * ScreenBars carries each quad back into the world.
 */
#include "geometry/MathConstants.h"
#include "render/gizmo/Gizmo3D.h"
#include "render/gizmo/Gizmo3DDrawing.h"
#include "render/gizmo/Gizmo3DState.h"
#include "render/gizmo/ImRender.h"

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

using ImRender::RenderCommand;

namespace {

const glm::vec4 kOutline(1.0f, 0.85f, 0.18f, 1.0f);
const glm::vec4 kFill(1.0f, 0.85f, 0.18f, 0.24f);
const glm::vec4 kPanel(0.06f, 0.07f, 0.09f, 0.85f);

// Seven segments in glyph units (6 wide, 10 high, y down).
const glm::vec2 kSegments[7][2] = {
    {{0, 0}, {6, 0}},  {{6, 0}, {6, 5}}, {{6, 5}, {6, 10}}, {{0, 10}, {6, 10}},
    {{0, 5}, {0, 10}}, {{0, 0}, {0, 5}}, {{0, 5}, {6, 5}},
};
const unsigned char kDigitMasks[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

unsigned segmentsOf(char c)
{
    if (c >= '0' && c <= '9')
        return kDigitMasks[c - '0'];
    // Bit n stands for kSegments[n], so 0x40 is bit 6, the middle bar. Characters without a mask
    // give 0 and draw nothing.
    return c == '-' ? 0x40u : 0u;
}

float advanceOf(char c)
{
    // A digit takes its 6 units of width plus a gap of 3.
    return c == '.' ? 4.0f : 9.0f;
}

// A bar between two pixels, at the anchor's depth, as one quad in the world.
struct ScreenBars
{
    // Held by reference, so the frame must outlive this object.
    const Gizmo3DFrame& frame;
    float depth;
    // Pixels per glyph unit.
    float k;

    glm::vec3 toWorld(glm::vec2 pixel) const
    {
        const Gizmo3DState& s = gizmo3DState();
        // Reverses the pixel mapping of drawPanel, including the y flip, so what is laid out in
        // pixels keeps its size on screen at any distance.
        const glm::vec3 ndc(2.0f * pixel.x / static_cast<float>(s.viewportWidth) - 1.0f,
                            1.0f - 2.0f * pixel.y / static_cast<float>(s.viewportHeight), depth);
        const glm::vec4 p = frame.invViewProj * glm::vec4(ndc, 1.0f);
        return glm::vec3(p) / p.w;
    }

    void quad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, const glm::vec4& colour) const
    {
        RenderCommand::DrawQuad(toWorld(a), toWorld(b), toWorld(c), toWorld(d), colour);
    }

    void bar(glm::vec2 a, glm::vec2 b, const glm::vec4& colour) const
    {
        const glm::vec2 d = b - a;
        const float length = glm::length(d);
        // A bar this short has no direction, and dividing by its length would fail.
        if (length < 1e-6f)
            return;
        // 0.85 units to each side make a bar 1.7 units thick.
        const glm::vec2 o = 0.85f * k * glm::vec2(-d.y, d.x) / length;
        quad(a + o, b + o, b - o, a - o, colour);
    }
};

void drawPanel(const Gizmo3DFrame& f, float angle)
{
    const Gizmo3DState& s = gizmo3DState();
    const glm::vec4 clip = f.viewProj * glm::vec4(s.dragStart.position, 1.0f);
    if (std::fabs(clip.w) <= 1e-5f)
        return;
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    const float width = static_cast<float>(s.viewportWidth);
    const float height = static_cast<float>(s.viewportHeight);
    const glm::vec2 anchor((ndc.x + 1.0f) * 0.5f * width, (1.0f - ndc.y) * 0.5f * height);
    // Text size follows the shorter viewport side within limits: 1280 by 720 gives v 1 and k 1.4,
    // below 612 pixels k stays at 1.19, and above 2160 at 4.2.
    const float v = std::max(0.85f, std::min(width, height) / 720.0f);
    const float k = v > 3.0f ? 4.2f : 1.4f * v;
    const std::string text = rotationReadoutText(angle);
    float advances = 0.0f;
    for (char c : text)
        advances += advanceOf(c);
    // The 16 extra units hold the margins and the degree sign. For 45.0 the advances are 9 + 9 + 4
    // + 9 = 31, so the panel is 47 units wide.
    const float panelWidth = text.empty() ? 16.0f * k : k * (6.0f + advances + 10.0f);
    const float panelHeight = 22.0f * k;
    glm::vec2 topLeft = anchor + k * glm::vec2(13.0f, 15.0f);
    // Keeps the panel inside the viewport. std::clamp needs an upper bound not below the lower
    // one, so the inner max covers a panel larger than the viewport, which then starts at 0.
    topLeft.x = std::clamp(topLeft.x, 0.0f, std::max(0.0f, width - panelWidth));
    topLeft.y = std::clamp(topLeft.y, 0.0f, std::max(0.0f, height - panelHeight));

    const ScreenBars bars{f, ndc.z, k};
    const glm::vec2 size(panelWidth, panelHeight);
    bars.quad(topLeft, topLeft + glm::vec2(size.x, 0.0f), topLeft + size,
              topLeft + glm::vec2(0.0f, size.y), kPanel);
    glm::vec2 cursor = topLeft + k * glm::vec2(5.0f, 6.0f);
    for (char c : text) {
        if (c == '.') {
            bars.bar(cursor + k * glm::vec2(0.0f, 10.0f), cursor + k * glm::vec2(1.0f, 10.0f),
                     kOutline);
        } else {
            const unsigned mask = segmentsOf(c);
            for (int bit = 0; bit < 7; ++bit)
                if (mask & (1u << bit))
                    bars.bar(cursor + k * kSegments[bit][0], cursor + k * kSegments[bit][1],
                             kOutline);
        }
        cursor.x += advanceOf(c) * k;
    }
    // The degree sign: a ring of 12 bars.
    const float r = 2.0f * k;
    const float step = Math::kTwoPiF / 12.0f;
    // The cursor now stands past the last glyph at the height of the digits' tops, so a ring
    // centred there sits raised.
    for (int n = 0; n < 12; ++n)
        bars.bar(cursor + r * glm::vec2(std::cos(n * step), std::sin(n * step)),
                 cursor + r * glm::vec2(std::cos((n + 1) * step), std::sin((n + 1) * step)),
                 kOutline);
}

} // namespace

std::string rotationReadoutText(float angle)
{
    float degrees = angle * Math::kDegPerRadF;
    // Without this, -0.03 would print as -0.0. From 0.05 on the sign stays: -0.06 prints -0.1.
    if (std::fabs(degrees) < 0.05f)
        degrees = 0.0f;
    // fmt writes the C locale's digits whatever the user's locale is.
    std::string text = fmt::format("{:.1f}", degrees);
    if (text.size() > 47)
        text.resize(47);
    return text;
}

void drawRotationReadout(const Gizmo3DFrame& f)
{
    const Gizmo3DState& s = gizmo3DState();
    const Gizmo3DRotateRecord& r = s.rotate;
    if (!f.has(Gizmo3DRotate) || s.dragKind != Gizmo3DDragRotate || s.dragTarget != f.transform ||
        !r.directionValid)
        return;
    // The sector stops at one full turn while the panel gets the unclamped angle: 450 degrees
    // fills the circle once and reads 450.0.
    const float a = std::clamp(r.angle, -Math::kTwoPiF, Math::kTwoPiF);
    // 32 slices per radian, so a quarter turn of 1.571 gives 51.
    const int n = std::max(1, static_cast<int>(std::ceil(32.0f * std::fabs(a))));
    // Centre, radius, axis and first direction come from stored drag values and not from the
    // frame, so the sector stays put while the object's axes turn.
    const glm::vec3& o = s.dragStart.position;
    const float R = r.scale;
    auto rot = [&](float phi) { return glm::angleAxis(phi, r.axis) * r.firstDirection; };
    if (std::fabs(a) > 1e-6f) {
        for (int k = 0; k < n; ++k) {
            // k * a is a float before the division, and its sign carries through, so a negative
            // angle sweeps the other way.
            const glm::vec3 p0 = o + R * rot(k * a / n);
            const glm::vec3 p1 = o + R * rot((k + 1) * a / n);
            RenderCommand::DrawTriangle(o, p0, p1, kFill);
            drawThickLine(f, p0, p1, kOutline);
        }
    }
    // Both edges are drawn even at angle 0, where they coincide and there is no sector.
    drawThickLine(f, o, o + R * r.firstDirection, kOutline);
    drawThickLine(f, o, o + R * rot(a), kOutline);
    drawPanel(f, r.angle);
}
