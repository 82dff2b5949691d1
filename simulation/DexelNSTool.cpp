/*
 * Turns a tool into a map of vertical intervals and cuts that map out of a volume's columns.
 * SetPose stores the place and tilt, Update in each tool shape lays a string of spheres along the
 * axis, and buildMap casts a vertical ray per cell through them to fill the cells. IntersectPos
 * then walks the cells in the order buildMap stored them and hands each matching column to
 * subtractColumn. It does not rebuild the map itself, so Update has to run after SetPose and
 * before cutting. Two dump methods write the low ends of the map to disk.
 */
#include "geometry/MathConstants.h"
#include "simulation/DexelNS.h"

#include "geometry/SafeFileWrite.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace DexelNS {

namespace {

// The model's grid step: the single-precision 0.1, widened where doubles meet it.
constexpr float kStepF = 0.1f;
// Slightly more than 0.1, which shows after truncation: 3.0 / kStep is just under 30 and becomes
// 29.
constexpr double kStep = static_cast<double>(kStepF);

// The last tilt any tool was posed at; the first pose always differs.
std::atomic<float> lastAngle{-10000.0f};

// Drops the fraction towards zero and clamps to the 32-bit range, since casting a double outside
// it is undefined. NaN fails the first comparison and gives the minimum.
std::int32_t truncToInt(double v)
{
    if (!(v > -2147483648.0)) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (!(v < 2147483647.0)) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(std::trunc(v));
}

// Subtracts the tool intervals from one column, in place; at most 12
// intervals survive (a split past that loses the topmost one).
void subtractColumn(DexelCell& column, const DexelCell& tool, float raise)
{
    // k walks the tool's intervals and l the column's. Both lists have to be sorted upwards,
    // because the one that ends lower is passed over for good.
    int k = 0;
    int l = 0;
    while (k < tool.count && l < column.count) {
        const float lowT = tool.intervals[k].low + raise;
        const float highT = tool.intervals[k].high + raise;
        DexelCell::Interval& c = column.intervals[l];
        if (lowT > c.high) {
            ++l;
        } else if (c.low > highT) {
            ++k;
        } else if (c.low >= lowT && highT >= c.high) {
            // The column interval is wholly covered, so the ones above close the gap. l stays put,
            // as the next interval now sits at that index and may be reached by the same tool
            // interval.
            std::memmove(&column.intervals[l], &column.intervals[l + 1],
                         sizeof(DexelCell::Interval) *
                             static_cast<std::size_t>(column.count - l - 1));
            --column.count;
        } else if (highT > c.high) {
            // The tool covers the top of this interval and reaches past it, so k is kept for the
            // next one up.
            c.high = lowT;
            ++l;
        } else if (c.low > lowT) {
            c.low = highT;
            ++l;
        } else {
            // The tool lies inside the interval and splits it: 0 to 100 cut by 40 to 60 leaves 0
            // to 40 and 60 to 100. The upper piece is copied before c.high is overwritten, since
            // it needs the old top.
            const DexelCell::Interval upper{highT, c.high};
            c.high = lowT;
            const int keep = std::min(column.count + 1, 12);
            // Shift the intervals above up by one; the topmost falls off at 12.
            for (int m = keep - 1; m > l + 1; --m) {
                column.intervals[m] = column.intervals[m - 1];
            }
            // A split of the interval at index 11 has no slot left for its upper piece.
            if (l + 1 < 12) {
                column.intervals[l + 1] = upper;
            }
            column.count = keep;
            l += 2;
        }
    }
}

} // namespace

// The axis points straight up at 0 degrees and leans towards negative Y as the tilt grows. Only
// the tilt decides poseChanged: the map is built around the tip at zero, and the position is added
// when cutting.
void Tool::SetPose(const glm::vec4& pose)
{
    position = glm::dvec3(pose.x, pose.y, pose.z);
    const float a = pose.w * Math::kRadPerDegF;
    axis = glm::dvec3(0.0, -std::sin(a), std::cos(a));
    const float previous = lastAngle.exchange(pose.w);
    poseChanged = pose.w != previous || std::isnan(pose.w) || std::isnan(previous);
}

// The range is inclusive, hence the + 1; the initial bounds 0 and -1 give a width of 0.
std::uint32_t Tool::Width() const
{
    return static_cast<std::uint32_t>(maxCellX - minCellX + 1);
}

std::uint32_t Tool::Height() const
{
    return static_cast<std::uint32_t>(maxCellY - minCellY + 1);
}

// The bounds span the axis from the tip at zero to its far end, widened by margin on every side.
// All hits in a cell merge into one interval from the lowest to the highest.
void Tool::buildMap(const std::vector<Sphere>& spheres, bool flatBottom, double margin)
{
    const double ex = length * axis.x;
    const double ey = length * axis.y;
    minCellX = truncToInt((std::min(ex, 0.0) - margin) / kStep);
    maxCellX = truncToInt((std::max(ex, 0.0) + margin) / kStep);
    minCellY = truncToInt((std::min(ey, 0.0) - margin) / kStep);
    maxCellY = truncToInt((std::max(ey, 0.0) + margin) / kStep);
    cells.clear();
    if (minCellX > maxCellX || minCellY > maxCellY) {
        return;
    }
    cells.reserve(static_cast<std::size_t>(Width()) * Height());
    for (std::int32_t y = minCellY; y <= maxCellY; ++y) {
        for (std::int32_t x = minCellX; x <= maxCellX; ++x) {
            const glm::dvec3 o(static_cast<float>(x) * kStepF, static_cast<float>(y) * kStepF,
                               1000.0);
            const glm::dvec3 d(0.0, 0.0, -1.0);
            double low = 0.0;
            double high = 0.0;
            for (const Sphere& sphere : spheres) {
                const glm::dvec3 oc = o - sphere.s * axis;
                const double b = 2.0 * (d.x * oc.x + d.y * oc.y + d.z * oc.z);
                // The ray has unit length, so the leading coefficient is 1. A sphere of radius 3
                // at the tip, seen from 1000 above, gives b -2000 and disc 36, so the hits are at
                // 997 and 1003, or heights of about 30 and -30 in grid steps.
                const double disc =
                    b * b - 4.0 * (oc.x * oc.x + oc.y * oc.y + oc.z * oc.z - sphere.q * sphere.q);
                if (!(disc > 0.0)) {
                    continue;
                }
                const double tn = (-b - std::sqrt(disc)) / 2.0;
                if (!(tn > 0.0)) {
                    continue;
                }
                const double tf = (std::sqrt(disc) - b) / 2.0;
                const double hitLow = (1000.0 - tf) / kStep;
                const double hitHigh = (1000.0 - tn) / kStep;
                low = low == 0.0 ? hitLow : std::min(low, hitLow);
                high = high == 0.0 ? hitHigh : std::max(high, hitHigh);
            }
            DexelCell cell;
            if (low != 0.0 || high != 0.0) {
                // Raises the low end to the plane through the tip square to the axis. For an
                // upright tool that plane is at height 0, so a low end of -30 becomes 0 and the
                // lower half of the first sphere is cut off.
                if (flatBottom && o.x * o.x + o.y * o.y < radius * radius) {
                    const glm::vec3 a(axis);
                    const glm::vec3 of(o);
                    const float zp = std::fabs(a.z) < 0.000001f
                                         ? 1000.0f
                                         : 1000.0f + (a.x * of.x + a.y * of.y + a.z * of.z) / -a.z;
                    low = std::max(low, static_cast<double>(zp) / kStep);
                }
                cell.count = 1;
                cell.intervals[0] = {static_cast<float>(low), static_cast<float>(high)};
            }
            // Cells without a hit are stored too, with count 0, because IntersectPos finds a cell
            // by its running index alone.
            cells.push_back(cell);
        }
    }
}

void ToolSphere::Update()
{
    if (!poseChanged && !cells.empty()) {
        return;
    }
    std::vector<Sphere> spheres;
    if (radius > 0.0) {
        // Centres lie half a radius apart, starting at the tip: length 20 and radius 4 give ten
        // spheres, at 0 to 18. The radius test above keeps this from dividing by zero.
        const double n = std::trunc(length / (radius / 2.0));
        for (double k = 0; k < n; ++k) {
            spheres.push_back({k * radius / 2.0, radius});
        }
    }
    buildMap(spheres, false, radius);
}

void ToolCylinder::Update()
{
    if (!poseChanged && !cells.empty()) {
        return;
    }
    std::vector<Sphere> spheres;
    if (radius > 0.0) {
        const double n = std::trunc(length / (radius / 2.0));
        for (double k = 0; k < n; ++k) {
            spheres.push_back({k * radius / 2.0, radius});
        }
    }
    // The string is the same as for ToolSphere; the flat bottom makes the difference.
    buildMap(spheres, true, radius);
}

void ToolPyramid::Update()
{
    if (!poseChanged && !cells.empty()) {
        return;
    }
    std::vector<Sphere> spheres;
    double s = 0.0;
    double q = radius;
    const double top = topRadius;
    while (length > 0.0 && s < length) {
        // Each step is half the current radius, so spacing follows the taper. With radius 2,
        // topRadius 4 and length 10, the first sphere sits at 0 with radius 2.2 and the second at
        // 1 with radius 2.42.
        const double next = s + q / 2.0;
        const double nextRadius = (1.0 - next / length) * radius + (next / length) * top;
        spheres.push_back({s, nextRadius});
        // A radius shrinking towards zero would approach the far end without
        // reaching it; a step that no longer advances ends the string.
        if (!(next > s) || !(nextRadius > 1e-6)) {
            break;
        }
        s = next;
        q = nextRadius;
    }
    buildMap(spheres, true, top);
}

void Tool::Intersect(CompressedVolume& volume)
{
    IntersectPos(volume, glm::vec3(position));
}

void Tool::IntersectPos(CompressedVolume& volume, const glm::vec3& p)
{
    if (!volume.cells) {
        return;
    }
    const std::size_t built = cells.size();
    std::size_t index = 0;
    for (std::int32_t y = minCellY; y <= maxCellY; ++y) {
        // index moves on in the loop header, so cells skipped by continue still keep it in step
        // with the map.
        for (std::int32_t x = minCellX; x <= maxCellX; ++x, ++index) {
            if (index >= built) {
                return;
            }
            const float fx = static_cast<float>(x) + p.x;
            const float fy = static_cast<float>(y) + p.y;
            // Tested as floats before the casts, since converting NaN or a value beyond the
            // integer range is undefined. The tests are negated so that NaN is skipped as well.
            if (!(fx > -1.0f) || !(fy > -1.0f) || !(fx < static_cast<float>(volume.width)) ||
                !(fy < static_cast<float>(volume.height))) {
                continue;
            }
            const std::int32_t cx = static_cast<std::int32_t>(fx);
            const std::int32_t cy = static_cast<std::int32_t>(fy);
            // Needed besides the float test, because a very large width or height can round up
            // when converted to float.
            if (cx < 0 || cy < 0 || cx >= volume.width || cy >= volume.height) {
                continue;
            }
            DexelCell& column = volume.cells[cx + cy * volume.width];
            if (column.count <= 0) {
                continue;
            }
            subtractColumn(column, cells[index], p.z);
        }
    }
}

bool Tool::dumpToImage(const std::string& name) const
{
    float smallest = 10000.0f;
    float largest = -10000.0f;
    for (const DexelCell& cell : cells) {
        if (cell.count > 0) {
            smallest = std::min(smallest, cell.intervals[0].low);
            largest = std::max(largest, cell.intervals[0].low);
        }
    }
    // A level map would give a range of zero to divide by further down, so it is widened.
    if (smallest == largest) {
        smallest -= 100.0f;
        largest += 100.0f;
    }
    const std::uint32_t w = cells.empty() ? 0 : Width();
    const std::uint32_t h = cells.empty() ? 0 : Height();
    // The 18-byte TGA header: uncompressed true colour, 16-bit sizes with the low byte first, 32
    // bits per pixel, rows from the top.
    std::vector<unsigned char> data(18, 0);
    data[2] = 2;
    data[12] = static_cast<unsigned char>(w & 0xff);
    data[13] = static_cast<unsigned char>((w >> 8) & 0xff);
    data[14] = static_cast<unsigned char>(h & 0xff);
    data[15] = static_cast<unsigned char>((h >> 8) & 0xff);
    data[16] = 32;
    data[17] = 0x28;
    for (const DexelCell& cell : cells) {
        const float t = cell.count >= 1 ? cell.intervals[0].low : 0.0f;
        const double wrapped = std::fmod(std::trunc(static_cast<double>(t) - smallest), 256.0);
        // Scales to the range of low ends: with 20 to 70, a low end of 45 gives 255 * 25 / 50, cut
        // to 127.
        const double grey = std::trunc(255.0 * wrapped / (static_cast<double>(largest) - smallest));
        const auto g = static_cast<unsigned char>(
            static_cast<int>(std::isfinite(grey) ? std::fmod(grey, 256.0) : 0.0) & 0xff);
        data.insert(data.end(), {g, g, g, 255});
    }
    std::string error;
    return Utility::writeFileReplacing(name + ".tga", reinterpret_cast<const char*>(data.data()),
                                       data.size(), error);
}

bool Tool::dumpToRaw(const std::string& name) const
{
    const std::uint32_t w = cells.empty() ? 0 : Width();
    const std::uint32_t h = cells.empty() ? 0 : Height();
    // The raw file holds values only, so its size has to be read from this output.
    std::printf("%s.raw\nwidth:%d,height:%d\n", "debuglow", static_cast<int>(w),
                static_cast<int>(h));
    std::fflush(stdout);
    std::vector<char> data;
    data.reserve(cells.size() * 4);
    for (const DexelCell& cell : cells) {
        // An empty column is written as 0, the same as one whose low end is 0.
        const float value = cell.count > 0 ? cell.intervals[0].low : 0.0f;
        char bytes[4];
        std::memcpy(bytes, &value, 4);
        data.insert(data.end(), bytes, bytes + 4);
    }
    std::string error;
    return Utility::writeFileReplacing(name + ".raw", data.data(), data.size(), error);
}

} // namespace DexelNS
