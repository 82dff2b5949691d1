/*
 * Turns a prepared frame into triangles, quads and lines for the immediate-mode batches.
 * drawGizmoHandles chooses the handles of each axis from the mode, the locked axis and the drag
 * held in the shared gizmo state, then hands them to small helpers. These build their corners from
 * the frame's position, axes and scale. Strokes go through drawThickLine, which widens them in
 * pixels and falls back to a plain line where that can't be done. Nothing here changes the state
 * or the frame.
 */
#include "render/gizmo/Gizmo3DDrawing.h"

#include "render/gizmo/Gizmo3D.h"
#include "render/gizmo/Gizmo3DState.h"
#include "render/gizmo/ImRender.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

using ImRender::RenderCommand;

namespace {

// Compares the transform by address, so a drag on another object leaves this gizmo's handles fully
// shown.
bool draggingHere(const Gizmo3DFrame& f)
{
    const Gizmo3DState& s = gizmo3DState();
    return s.dragKind != Gizmo3DDragNone && s.dragTarget == f.transform;
}

// Shown while nothing is dragged here, or while the drag of this kind
// includes the axis.
bool shownDuringDrag(const Gizmo3DFrame& f, int kind, int i)
{
    const Gizmo3DState& s = gizmo3DState();
    return !draggingHere(f) || (s.dragKind == kind && (s.dragAxes & (1u << i)));
}

// Fails when w is too close to 0 to divide by; out is then left as it was and drawThickLine draws
// its plain line instead.
bool unproject(const glm::mat4& inv, const glm::vec3& ndc, glm::vec3& out)
{
    const glm::vec4 p = inv * glm::vec4(ndc, 1.0f);
    if (std::fabs(p.w) < 1e-6f)
        return false;
    out = glm::vec3(p) / p.w;
    return true;
}

void drawArrow(const Gizmo3DFrame& f, int i, const glm::vec4& colour)
{
    const Gizmo3DState& s = gizmo3DState();
    const glm::vec3& p = f.position();
    const glm::vec3 &a = f.axes[i], &aj = f.axes[(i + 1) % 3], &ak = f.axes[(i + 2) % 3];
    const glm::vec3 shaftEnd = p + (1.0f - s.headRatio) * f.scale * a;
    // With scaling in the mode the shaft is left to drawScaleHandle, which runs its own along the
    // same axis.
    if (!f.has(Gizmo3DScale))
        drawThickLine(f, p, shaftEnd, colour);
    // The head is a square pyramid. At scale 2 with headRatio 0.2 and boxRatio 0.1 its base lies
    // 1.6 from the position and is 0.2 wide, and the tip is at 2.
    const float h = 0.5f * s.boxRatio * f.scale;
    const glm::vec3 tip = p + f.scale * a;
    const glm::vec3 c0 = shaftEnd - h * aj - h * ak, c1 = shaftEnd + h * aj - h * ak,
                    c2 = shaftEnd + h * aj + h * ak, c3 = shaftEnd - h * aj + h * ak;
    RenderCommand::DrawTriangle(c0, c1, c2, colour);
    RenderCommand::DrawTriangle(c0, c2, c3, colour);
    RenderCommand::DrawTriangle(c0, tip, c1, colour);
    RenderCommand::DrawTriangle(c1, tip, c2, colour);
    RenderCommand::DrawTriangle(c2, tip, c3, colour);
    RenderCommand::DrawTriangle(c3, tip, c0, colour);
}

void drawScaleHandle(const Gizmo3DFrame& f, int i, const glm::vec4& colour)
{
    const Gizmo3DState& s = gizmo3DState();
    const glm::vec3& p = f.position();
    const glm::vec3 &a = f.axes[i], &aj = f.axes[(i + 1) % 3], &ak = f.axes[(i + 2) % 3];
    const float length = scaleHandleLength(f);
    const glm::vec3 shaftEnd = p + (1.0f - s.boxRatio) * length * a;
    drawThickLine(f, p, shaftEnd, colour);
    // The cube is sized from the full scale, not the handle length, so it stays the same when the
    // handle is halved beside the arrows. With boxRatio 0.1 and scale 1 the halved shaft ends at
    // 0.45 and the cube reaches 0.55.
    const float edge = s.boxRatio * f.scale, h = 0.5f * edge;
    glm::vec3 v[8];
    // Bit 0 of n picks the far face along the axis, bits 1 and 2 the side along aj and ak; the
    // face table below relies on this numbering. Corner 5 is far, at -h on aj and +h on ak.
    for (int n = 0; n < 8; ++n)
        v[n] = shaftEnd + ((n & 1) ? edge : 0.0f) * a + ((n & 2) ? h : -h) * aj +
               ((n & 4) ? h : -h) * ak;
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& q : faces)
        RenderCommand::DrawQuad(v[q[0]], v[q[1]], v[q[2]], v[q[3]], colour);
}

void drawPlaneSquare(const Gizmo3DFrame& f, int i, const glm::vec4& colour)
{
    glm::vec3 q[4];
    planeSquareCorners(f, i, q);
    RenderCommand::DrawQuad(q[0], q[1], q[2], q[3],
                            glm::vec4(colour.r, colour.g, colour.b, colour.a * 0.5f));
    for (int e = 0; e < 4; ++e)
        drawThickLine(f, q[e], q[(e + 1) % 4], colour);
}

void drawRing(const Gizmo3DFrame& f, int i, const glm::vec4& colour)
{
    // 36 chords of 10 degrees, the same ones hitRing measures against. Change both together, or
    // the pick area leaves the drawn ring.
    const float step = glm::radians(10.0f);
    for (int k = 0; k < 36; ++k)
        drawThickLine(f, ringPoint(f, i, k * step), ringPoint(f, i, (k + 1) * step), colour);
}

void drawCentre(const Gizmo3DFrame& f)
{
    const Gizmo3DState& s = gizmo3DState();
    const float r = s.centreRatio * f.scale;
    const float step = glm::radians(15.0f);
    // Built on the camera's right and up, so the circle faces the viewer however the gizmo's axes
    // are turned.
    for (int k = 0; k < 24; ++k) {
        const glm::vec3 a =
            f.position() + r * (std::cos(k * step) * f.right + std::sin(k * step) * f.up);
        const glm::vec3 b = f.position() + r * (std::cos((k + 1) * step) * f.right +
                                                std::sin((k + 1) * step) * f.up);
        drawThickLine(f, a, b, s.centreColour);
    }
}

} // namespace

void drawThickLine(const Gizmo3DFrame& f, const glm::vec3& a, const glm::vec3& b,
                   const glm::vec4& colour)
{
    const Gizmo3DState& s = gizmo3DState();
    const float w = static_cast<float>(s.viewportWidth), h = static_cast<float>(s.viewportHeight);
    auto fallback = [&] { RenderCommand::DrawLine(a, b, colour); };
    if (!(w > 0.0f && h > 0.0f && s.lineWidth > 1.0f))
        return fallback();
    const glm::vec4 ca = f.viewProj * glm::vec4(a, 1.0f);
    const glm::vec4 cb = f.viewProj * glm::vec4(b, 1.0f);
    if (std::fabs(ca.w) < 1e-6f || std::fabs(cb.w) < 1e-6f)
        return fallback();
    const glm::vec3 na = glm::vec3(ca) / ca.w, nb = glm::vec3(cb) / cb.w;
    // The sideways offset is worked out in pixels, since a perpendicular taken in device
    // coordinates would be skewed in a viewport that isn't square. Half the width goes to each
    // side: width 4 in a viewport 800 pixels wide is 2 pixels, or 0.005 in device x for a vertical
    // line.
    const glm::vec2 pa = (glm::vec2(na) + 1.0f) * 0.5f * glm::vec2(w, h);
    const glm::vec2 pb = (glm::vec2(nb) + 1.0f) * 0.5f * glm::vec2(w, h);
    const glm::vec2 d = pb - pa;
    const float len = glm::length(d);
    // A line seen end on lands on one pixel and leaves no direction to offset from.
    if (len < 0.001f)
        return fallback();
    const glm::vec2 offsetPixels = (s.lineWidth * 0.5f) * glm::vec2(-d.y, d.x) / len;
    const glm::vec2 o = offsetPixels * 2.0f / glm::vec2(w, h);
    glm::vec3 a0, a1, b0, b1;
    // Each end keeps its own depth, so the ribbon follows the line through the world instead of
    // lying flat on the screen.
    if (!unproject(f.invViewProj, glm::vec3(glm::vec2(na) + o, na.z), a0) ||
        !unproject(f.invViewProj, glm::vec3(glm::vec2(na) - o, na.z), a1) ||
        !unproject(f.invViewProj, glm::vec3(glm::vec2(nb) + o, nb.z), b0) ||
        !unproject(f.invViewProj, glm::vec3(glm::vec2(nb) - o, nb.z), b1))
        return fallback();
    RenderCommand::DrawQuad(a0, b0, b1, a1, colour);
    RenderCommand::DrawQuad(a1, b1, b0, a0, colour);
}

void drawGizmoHandles(const Gizmo3DFrame& f)
{
    const Gizmo3DState& s = gizmo3DState();
    const int kinds = f.mode & (Gizmo3DTranslate | Gizmo3DRotate | Gizmo3DScale);
    for (int i = 0; i < 3; ++i) {
        const glm::vec4& colour = s.axis[i].colour;
        // A lock hides the arrow and scale handle of its own axis and leaves only that axis's
        // square and ring. With lock 3 the first two axes keep their arrows, and the square and
        // ring across the third remain. hitAxisHandles applies the same rule, so the two must
        // change together.
        if (f.lockAxis != i + 1) {
            // Rotation alone still gets arrows, which have no pick box without translation. They
            // stay during a rotation drag, whereas with translation in the mode they go once
            // another kind of drag starts here.
            const bool arrowMode =
                f.has(Gizmo3DTranslate) || (f.has(Gizmo3DRotate) && !f.has(Gizmo3DScale));
            if (arrowMode &&
                (kinds == Gizmo3DRotate || shownDuringDrag(f, Gizmo3DDragTranslate, i)))
                drawArrow(f, i, colour);
            if (f.has(Gizmo3DScale) && shownDuringDrag(f, Gizmo3DDragScale, i))
                drawScaleHandle(f, i, colour);
        }
        if (f.lockAxis == 0 || f.lockAxis == i + 1) {
            if (f.has(Gizmo3DTranslate) && !draggingHere(f))
                drawPlaneSquare(f, i, colour);
            if (f.has(Gizmo3DRotate) && shownDuringDrag(f, Gizmo3DDragRotate, i))
                drawRing(f, i, colour);
        }
    }
    if (f.lockAxis == 0) {
        if (f.has(Gizmo3DTranslate) || f.has(Gizmo3DScale))
            drawCentre(f);
        if (kinds != 0)
            drawAxisLabels(f);
    }
}

void drawAxisLabels(const Gizmo3DFrame& f)
{
    const Gizmo3DState& s = gizmo3DState();
    if (s.showLabels == 0)
        return;
    // Half the letter size; with headRatio 0.2 it is 0.05 of the scale.
    const float h = (0.2f + 1.0f - s.headRatio) * 0.05f * f.scale;
    const glm::vec3 R = h * f.right, U = h * f.up;
    glm::vec3 L[3];
    // The letters sit just past the arrow tips, which end at 1.0 of the scale. Their strokes use
    // the camera's right and up, so they read upright from any side.
    for (int i = 0; i < 3; ++i)
        L[i] = f.position() + 1.1f * f.scale * f.axes[i];
    const glm::vec4 red(1.0f, 0.0f, 0.0f, 1.0f), green(0.0f, 1.0f, 0.0f, 1.0f);
    const glm::vec4 blue = glm::vec4(69.0f, 138.0f, 242.0f, 255.0f) / 255.0f;
    drawThickLine(f, L[0] - R - U, L[0] + R + U, red);
    drawThickLine(f, L[0] + R - U, L[0] - R + U, red);
    drawThickLine(f, L[1] - R + U, L[1], green);
    drawThickLine(f, L[1], L[1] + R + U, green);
    drawThickLine(f, L[1], L[1] - U, green);
    drawThickLine(f, L[2] - R - U, L[2] + R - U, blue);
    drawThickLine(f, L[2] - R + U, L[2] + R + U, blue);
    drawThickLine(f, L[2] - R - U, L[2] + R + U, blue);
}
