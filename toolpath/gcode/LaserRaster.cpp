#include "toolpath/gcode/LaserRaster.h"

#include "scene/PlaneGeometry.h"
#include "toolpath/gcode/FiniteInput.h"
#include "toolpath/gcode/GCodeGenerator.h"
#include "toolpath/gcode/GCodeNumbers.h"
#include "toolpath/gcode/MillingPath.h"

#include <QImage>

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace gcode {

namespace {

// A picture's pixels as burn runs. Pixel (column c, row r) covers
// [x0 + c p, x0 + (c + 1) p] x [y0 - (r + 1) p, y0 - r p]: the plane's
// second corner is the picture's top-left corner. A raster line runs
// through the middle of its row (or column), and a dark run is burnt from
// the edge where its first pixel begins to the edge where its last pixel
// ends, so the picture's first and last rows and columns are burnt as
// wide as any other.
class RasterImage
{
public:
    RasterImage(const QImage& image, float x0, float y0, float pitch, bool rows)
        : image_(image.convertToFormat(QImage::Format_RGB32)), x0_(x0), y0_(y0), pitch_(pitch),
          rows_(rows)
    {
    }

    int lineCount() const { return rows_ ? image_.height() : image_.width(); }
    int lineLength() const { return rows_ ? image_.width() : image_.height(); }

    // The runs of dark pixels of line k as [first, last] indices along it.
    std::vector<std::pair<int, int>> darkRuns(int line) const
    {
        std::vector<std::pair<int, int>> runs;
        for (int i = 0; i < lineLength(); ++i) {
            if (!dark(line, i))
                continue;
            if (!runs.empty() && runs.back().second == i - 1)
                runs.back().second = i;
            else
                runs.emplace_back(i, i);
        }
        return runs;
    }

    // The scan coordinate of the edge before pixel `index` of a line (the
    // edge after the last pixel for index lineLength()).
    float edge(int index) const
    {
        const float offset = static_cast<float>(index) * pitch_;
        return rows_ ? x0_ + offset : y0_ - offset;
    }

    // The cross coordinate of line k: the middle of its row or column.
    float middle(int line) const
    {
        const float offset = (static_cast<float>(line) + 0.5f) * pitch_;
        return rows_ ? y0_ - offset : x0_ + offset;
    }

private:
    bool dark(int line, int index) const
    {
        const int column = rows_ ? index : line;
        const int row = rows_ ? line : index;
        const QRgb rgb = reinterpret_cast<const QRgb*>(image_.constScanLine(row))[column];
        return !(qRed(rgb) == 255 && qGreen(rgb) == 255 && qBlue(rgb) == 255);
    }

    QImage image_;
    float x0_;
    float y0_;
    float pitch_;
    bool rows_;
};

// Writes the runs. Every move between runs, along a line or onto the
// next one, is made with the laser off (S0.0); only a run's own length is
// burnt.
class RasterWriter
{
public:
    RasterWriter(GCodeGenerator& state, const ContourParam& param, float z0, bool rows,
                 std::string& out)
        : state_(state), feed_(param.feedRate), power_(numberText(gridValue(param.spindleSpeed))),
          z0_(z0), rows_(rows), out_(out)
    {
    }

    // Every line from its start edge, reached by a rapid.
    void oneDirection(const RasterImage& image)
    {
        for (int line = 0; line < image.lineCount(); ++line) {
            rapidTo(image.edge(0), image.middle(line));
            for (const auto& run : image.darkRuns(line))
                burn(image.edge(run.first), image.edge(run.second + 1));
        }
    }

    // Lines walked forward and backward in turn, from one rapid to the
    // first line's start edge.
    void bidirectional(const RasterImage& image)
    {
        const int count = image.lineCount();
        if (count == 0 || image.lineLength() == 0)
            return;
        rapidTo(image.edge(0), image.middle(0));
        for (int line = 0; line < count; ++line) {
            std::vector<std::pair<int, int>> runs = image.darkRuns(line);
            const bool forward = line % 2 == 0;
            if (!forward)
                std::reverse(runs.begin(), runs.end());
            for (const auto& run : runs) {
                const float first = image.edge(forward ? run.first : run.second + 1);
                const float last = image.edge(forward ? run.second + 1 : run.first);
                if (crossOf() != image.middle(line))
                    offTo(scanOf(), image.middle(line));
                burn(first, last);
            }
        }
    }

private:
    static std::string text(float v) { return numberText(gridValue(v)); }
    float scanOf() const { return rows_ ? state_.lastX : state_.lastY; }
    float crossOf() const { return rows_ ? state_.lastY : state_.lastX; }

    void moveTo(float scan, float cross)
    {
        state_.lastX = rows_ ? scan : cross;
        state_.lastY = rows_ ? cross : scan;
        state_.lastZ = z0_;
    }

    void rapidTo(float scan, float cross)
    {
        moveTo(scan, cross);
        out_ += fmt::format("G0 X{} Y{}\n", text(state_.lastX), text(state_.lastY));
        state_.lastFeed = 0.0f;
    }

    // One feed move naming the axes that change (the scan axis when none
    // does), with the feed after a rapid.
    void feedTo(float scan, float cross, const std::string& power)
    {
        const bool across = cross != crossOf();
        const bool along = scan != scanOf() || !across;
        std::string words;
        if (rows_ ? along : across)
            words += fmt::format(" X{}", text(rows_ ? scan : cross));
        if (rows_ ? across : along)
            words += fmt::format(" Y{}", text(rows_ ? cross : scan));
        out_ += "G1" + words + " S" + power;
        if (state_.lastFeed != feed_) {
            out_ += " F" + floatText(feed_);
            state_.lastFeed = feed_;
        }
        out_ += "\n";
        moveTo(scan, cross);
    }

    // Onto the line, laser off.
    void offTo(float scan, float cross) { feedTo(scan, cross, "0.0"); }

    // From the run's first edge to its last at power, reaching the first
    // edge with the laser off.
    void burn(float first, float last)
    {
        if (scanOf() != first)
            feedTo(first, crossOf(), "0.0");
        feedTo(last, crossOf(), power_);
    }

    GCodeGenerator& state_;
    float feed_;
    std::string power_;
    float z0_;
    bool rows_;
    std::string& out_;
};

} // namespace

std::string writeLaserImage(GCodeGenerator& state, const PlaneGeometry* plane,
                            const ContourParam& param, const QImage& image)
{
    if (param.toolType != -1)
        return "G1 S0\n";
    if (plane == nullptr || plane->position.data.size() < 3)
        throw std::invalid_argument("The laser image's plane has fewer than three corners.");
    // The second corner is the picture's origin: pixel (0, 0).
    const glm::vec3 origin = plane->position.data[1];
    const float pitch = param.toolRadius;
    requireFiniteSettings(param);
    requireFinite(pitch, "pixel pitch");
    requireFinite(origin.x, "picture corner X");
    requireFinite(origin.y, "picture corner Y");
    requireFinite(origin.z, "picture corner Z");
    const bool rows = param.parallelAngle == -180.0f || param.parallelAngle == 0.0f ||
                      param.parallelAngle == 180.0f;

    std::string out;
    writeLaserOpening(state, param, out);
    const RasterImage raster(image, origin.x, origin.y, pitch, rows);
    RasterWriter writer(state, param, origin.z, rows, out);
    if (param.contourType == 2)
        writer.oneDirection(raster);
    else
        writer.bidirectional(raster);
    out += "G1 S0\n";
    return out;
}

} // namespace gcode
