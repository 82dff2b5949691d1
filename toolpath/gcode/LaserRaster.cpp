#include "toolpath/gcode/LaserRaster.h"

#include "scene/PlaneGeometry.h"
#include "toolpath/gcode/FiniteInput.h"
#include "toolpath/gcode/GCodeGenerator.h"
#include "toolpath/gcode/GCodeNumbers.h"
#include "toolpath/gcode/MillingPath.h"

#include <QImage>

#include <fmt/format.h>

#include <stdexcept>

namespace gcode {

namespace {

struct RasterPixel
{
    float x = 0.0f;
    float y = 0.0f;
    bool dark = false;
};

// The pixels of one picture in raster order: line k is image row k (moves
// along X) or image column k (moves along Y), walked forward or backward.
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

    RasterPixel pixel(int line, int index, bool forward) const
    {
        const int along = forward ? index : lineLength() - 1 - index;
        const int column = rows_ ? along : line;
        const int row = rows_ ? line : along;
        RasterPixel p;
        // Pixel centres in single precision; row 0 lies at y0, rows go
        // towards smaller Y.
        p.x = x0_ + static_cast<float>(column) * pitch_;
        p.y = y0_ - static_cast<float>(row) * pitch_;
        const QRgb rgb = reinterpret_cast<const QRgb*>(image_.constScanLine(row))[column];
        p.dark = !(qRed(rgb) == 255 && qGreen(rgb) == 255 && qBlue(rgb) == 255);
        return p;
    }

private:
    QImage image_;
    float x0_;
    float y0_;
    float pitch_;
    bool rows_;
};

class RasterWriter
{
public:
    RasterWriter(GCodeGenerator& state, const ContourParam& param, float z0, bool rows,
                 std::string& out)
        : state_(state), feed_(param.feedRate), power_(numberText(gridValue(param.spindleSpeed))),
          z0_(z0), rows_(rows), out_(out)
    {
    }

    void oneDirection(const RasterImage& image)
    {
        for (int line = 0; line < image.lineCount(); ++line) {
            const RasterPixel first = image.pixel(line, 0, true);
            out_ += fmt::format("G0 X{} Y{}\n", text(first.x), text(first.y));
            state_.lastFeed = 0.0f;
            bool inDark = false;
            bool inWhite = false;
            RasterPixel lastDark;
            RasterPixel lastWhite;
            for (int i = 0; i < image.lineLength(); ++i) {
                const RasterPixel p = image.pixel(line, i, true);
                if (p.dark) {
                    lastDark = p;
                    inDark = true;
                    if (inWhite)
                        scanMove(lastWhite, "S0.0");
                    inWhite = false;
                } else {
                    if (inDark)
                        scanMove(lastDark, "S" + power_);
                    inDark = false;
                    inWhite = true;
                    lastWhite = p;
                }
            }
            // A dark run reaching the line's end is burned to its last pixel;
            // the rapid to the next line leaves a white one behind.
            if (inDark)
                scanMove(lastDark, "S" + power_);
        }
    }

    void bidirectional(const RasterImage& image)
    {
        const int count = image.lineCount();
        if (count == 0 || image.lineLength() == 0)
            return;
        const RasterPixel origin = image.pixel(0, 0, true);
        out_ += fmt::format("G0 X{} Y{}\n", text(origin.x), text(origin.y));
        state_.lastFeed = 0.0f;
        // The laser stands on the first line now: a dark pixel (0, 0) starts
        // its run where it is, with no step onto the line at power.
        rememberPixel(origin);
        RasterPixel lastDark;
        RasterPixel lastWhite;
        for (int line = 0; line < count; ++line) {
            const bool forward = line % 2 == 0;
            bool inDark = false;
            bool inWhite = false;
            RasterPixel p;
            for (int i = 0; i < image.lineLength(); ++i) {
                p = image.pixel(line, i, forward);
                if (p.dark) {
                    if (inWhite) {
                        laserOffMove(lastWhite, p);
                    } else if (i == 0 && !onLineOf(p)) {
                        // Onto a new line with the laser on: the old line
                        // ended at this pixel's scan position, so across.
                        stepOntoLine(p);
                    }
                    inDark = true;
                    inWhite = false;
                    lastDark = p;
                } else {
                    inWhite = true;
                    if (inDark)
                        powerMove(lastDark, p);
                    inDark = false;
                    lastWhite = p;
                }
            }
            // Runs still open at the line's end: a dark one is burned to its
            // last pixel; a white one is crossed with the laser off when the
            // next line starts dark, so the step onto it, made at power,
            // never burns along white pixels.
            if (inDark)
                powerMove(lastDark, p);
            else if (inWhite && line + 1 < count && image.pixel(line + 1, 0, !forward).dark)
                laserOffMove(lastWhite, p);
        }
    }

private:
    static std::string text(float v) { return numberText(gridValue(v)); }
    std::string feedText() const { return floatText(feed_); }
    char scanAxis() const { return rows_ ? 'X' : 'Y'; }
    char crossAxis() const { return rows_ ? 'Y' : 'X'; }
    float scanOf(const RasterPixel& p) const { return rows_ ? p.x : p.y; }
    float crossOf(const RasterPixel& p) const { return rows_ ? p.y : p.x; }
    bool onLineOf(const RasterPixel& p) const
    {
        return rows_ ? state_.lastY == p.y : state_.lastX == p.x;
    }
    void rememberPixel(const RasterPixel& p)
    {
        state_.lastX = p.x;
        state_.lastY = p.y;
        state_.lastZ = z0_;
    }

    // One-direction moves name the scan axis only.
    void scanMove(const RasterPixel& target, const std::string& power)
    {
        if (state_.lastFeed != feed_) {
            out_ += fmt::format("G1 {}{} {} F{}\n", scanAxis(), text(scanOf(target)), power,
                                feedText());
            state_.lastFeed = feed_;
        } else {
            out_ += fmt::format("G1 {}{} {}\n", scanAxis(), text(scanOf(target)), power);
        }
    }

    void laserOffMove(const RasterPixel& target, const RasterPixel& current)
    {
        if (state_.lastFeed != feed_) {
            out_ +=
                fmt::format("G1 X{} Y{} S0.0 F{}\n", text(target.x), text(target.y), feedText());
            state_.lastFeed = feed_;
        } else if (onLineOf(current)) {
            out_ += fmt::format("G1 {}{} S0.0\n", scanAxis(), text(scanOf(target)));
            return;
        } else {
            out_ += fmt::format("G1 X{} Y{} S0.0\n", text(target.x), text(target.y));
        }
        rememberPixel(current);
    }

    void powerMove(const RasterPixel& target, const RasterPixel& current)
    {
        if (state_.lastFeed != feed_) {
            out_ += fmt::format("G1 X{} Y{} S{} F{}\n", text(target.x), text(target.y), power_,
                                feedText());
            state_.lastFeed = feed_;
        } else if (onLineOf(current)) {
            out_ += fmt::format("G1 {}{} S{}\n", scanAxis(), text(scanOf(target)), power_);
            return;
        } else {
            out_ += fmt::format("G1 {}{} S{}\n", crossAxis(), text(crossOf(target)), power_);
        }
        rememberPixel(current);
    }

    // A move along the old line first would stand still at power over its
    // last pixel, which may be white.
    void stepOntoLine(const RasterPixel& p)
    {
        out_ += fmt::format("G1 {}{} S{}\n", crossAxis(), text(crossOf(p)), power_);
        rememberPixel(p);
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
