// Cutting path steps into the height field, and the two test stamps.
#include "simulation/heightfield/CDLOD.h"

#include "geometry/MathConstants.h"
#include "simulation/heightfield/HeightFieldCut.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

using HeightFieldCut::CellBox;
using HeightFieldCut::GridPosition;

namespace {

// The "minz:" line, its number in the C format whatever the locale.
void printLowest(float minz)
{
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, minz, std::chars_format::fixed, 6);
    std::printf("minz:%.*s\n", static_cast<int>(end.ptr - text), text);
}

} // namespace

void CDLOD::changeXYZ(int& x, int& y, float& z) const
{
    if (!is4Axis)
        return;
    const float yMM = 0.1f * static_cast<float>(y);
    float theta = std::atan2(yMM, z);
    if (theta < 0.0f)
        theta += Math::kTwoPiF;
    y = static_cast<int>(static_cast<float>(unrolledHeight) * theta / Math::kTwoPiF);
    z = std::sqrt(yMM * yMM + z * z);
}

float CDLOD::calculateHeight(float distance, float radius, float z, int toolIndex) const
{
    if (toolIndex < 0 || static_cast<std::size_t>(toolIndex) >= tools.size())
        return HeightFieldCut::kNoCut;
    return HeightFieldCut::cutterSurface(tools[static_cast<std::size_t>(toolIndex)], distance,
                                         radius, z);
}

void CDLOD::markPending(int minX, int minY, int maxX, int maxY)
{
    if (!pendingValid) {
        pendingMinX = minX;
        pendingMinY = minY;
        pendingMaxX = maxX;
        pendingMaxY = maxY;
        pendingValid = true;
        return;
    }
    pendingMinX = std::min(pendingMinX, minX);
    pendingMinY = std::min(pendingMinY, minY);
    pendingMaxX = std::max(pendingMaxX, maxX);
    pendingMaxY = std::max(pendingMaxY, maxY);
}

void CDLOD::update01(int x, int y, float z, int toolIndex)
{
    if (!heightMap)
        return;
    changeXYZ(x, y, z);
    GridPosition last{lastx, lasty, lastz};
    if (toolIndex >= 0 && static_cast<std::size_t>(toolIndex) < tools.size()) {
        const auto boxes =
            HeightFieldCut::cutStep(*heightMap, tools[static_cast<std::size_t>(toolIndex)], last,
                                    {x, y, z}, is4Axis, fastForward.load());
        for (const CellBox& box : boxes)
            markPending(box.minX, box.minY, box.maxX, box.maxY);
    } else {
        last = {x, y, z};
    }
    lastx = last.x;
    lasty = last.y;
    lastz = last.z;
}

void CDLOD::update100(int& x, int& y, float& z, int toolIndex, int& lastX, int& lastY, float& lastZ,
                      HeightMap* map) const
{
    changeXYZ(x, y, z);
    GridPosition last{lastX, lastY, lastZ};
    if (map && toolIndex >= 0 && static_cast<std::size_t>(toolIndex) < tools.size())
        HeightFieldCut::cutStep(*map, tools[static_cast<std::size_t>(toolIndex)], last, {x, y, z},
                                is4Axis, fastForward.load());
    else
        last = {x, y, z};
    x = lastX = last.x;
    y = lastY = last.y;
    z = lastZ = last.z;
}

void CDLOD::update00(int x, int y)
{
    if (!heightMap)
        return;
    // The 100 x 100 block clipped to the map: cells outside are not there.
    const int x0 = std::max(0, x);
    const int y0 = std::max(0, y);
    const int x1 = std::min(heightMap->getWidth(), x + 100);
    const int y1 = std::min(heightMap->getHeight(), y + 100);
    if (x1 <= x0 || y1 <= y0)
        return;
    const int cols = x1 - x0;
    std::vector<float> block(static_cast<std::size_t>(cols) * (y1 - y0));
    const float disc = -20.0f / displayScale;
    for (int cy = y0; cy < y1; ++cy)
        for (int cx = x0; cx < x1; ++cx) {
            const int i = cy - y;
            const int j = cx - x;
            const float d =
                std::sqrt(static_cast<float>((50 - j) * (50 - j) + (50 - i) * (50 - i)));
            float& out = block[static_cast<std::size_t>(cy - y0) * cols + (cx - x0)];
            if (d > 50.0f) {
                out = heightMap->getVal(static_cast<float>(cx), static_cast<float>(cy));
            } else {
                out = disc;
                heightMap->setVal(cx, cy, disc);
            }
        }
    upload(x0, y0, cols, y1 - y0, block.data());
}

void CDLOD::moveTo(float x, float y, float z)
{
    const glm::vec3 previous = lastMovePosition;
    float minz = 1000.0f;
    if (heightMap) {
        const float px = previous.x;
        const float py = previous.y;
        const float pz = previous.z;
        const float left = std::max(0.0f, std::min(x, px) - 20.0f);
        const float bottom = std::max(0.0f, std::min(y, py) - 20.0f);
        const float right =
            std::min(static_cast<float>(heightMap->getWidth() - 1), std::max(x, px) + 20.0f);
        const float top =
            std::min(static_cast<float>(heightMap->getHeight() - 1), std::max(y, py) + 20.0f);
        const int cols = std::max(0, static_cast<int>(right - left + 1.0f));
        const int rows = std::max(0, static_cast<int>(top - bottom + 1.0f));
        std::vector<float> block(static_cast<std::size_t>(cols) * rows);
        const float ex = x - left;
        const float ey = y - bottom;
        const float dx = (px - left) - ex;
        const float dy = (py - bottom) - ey;
        const float lengthSq = dx * dx + dy * dy;
        const float length = std::hypot(x - px, y - py);
        const float ux = length > 0.0f ? (x - px) / length : 0.0f;
        const float uy = length > 0.0f ? (y - py) / length : 0.0f;
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) {
                const int cx = static_cast<int>(left) + j;
                const int cy = static_cast<int>(bottom) + i;
                const float v = heightMap->getVal(static_cast<float>(cx), static_cast<float>(cy));
                float sx = ex;
                float sy = ey;
                if (lengthSq >= 1e-6f) {
                    const float s =
                        std::clamp(((j - ex) * dx + (i - ey) * dy) / lengthSq, 0.0f, 1.0f);
                    sx += s * dx;
                    sy += s * dy;
                }
                const float d = std::hypot(j - sx, i - sy);
                float& out = block[static_cast<std::size_t>(i) * cols + j];
                if (d > 20.0f) {
                    out = v;
                    continue;
                }
                // A move of no length has no interpolation: the new height holds.
                double zs = z;
                if (length > 0.0f) {
                    const float s = std::clamp(
                        ((left + j - px) * ux + (bottom + i - py) * uy) / length, 0.0f, 1.0f);
                    zs = static_cast<double>(pz) * (1.0 - s) + static_cast<double>(z) * s;
                }
                const float cone = static_cast<float>(d / 20.0f * 200.0f * displayScale + zs);
                const float value = std::min(v, cone);
                out = value;
                heightMap->setVal(cx, cy, value);
                minz = std::min(minz, value);
            }
        printLowest(minz);
        upload(static_cast<int>(left), static_cast<int>(bottom), cols, rows, block.data());
    } else {
        printLowest(minz);
    }
    lastMovePosition = glm::vec3(x, y, z);
}
