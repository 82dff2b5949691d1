/*
 * Runs the external gerbv program on a layer file, turns its picture into a grid of lit and unlit
 * pixels and answers distance questions from that grid. A successful render fills the pixels, the
 * origin and the pixel size, and then indexes the copper's edge pixels into square cells; the
 * queries read what that render left behind. Picture rows run downward while file coordinates run
 * upward, so the conversions between the two flip the row.
 */
#include "tests/pcb/GerbvCopper.h"

#include <QImage>

#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <limits>

namespace pcbtest {

namespace {

constexpr double kMmPerInch = 25.4;

// Packs a cell's two indices into one map key. Keys stay distinct while the y indices in use span
// fewer than 1000003 cells; a clash would merely put two cells' points in one bucket, and the
// search measures real distances anyway.
long long cellKey(long long x, long long y)
{
    return x * 1000003LL + y;
}

QString inches(double value)
{
    return QString::number(value, 'f', 6);
}

} // namespace

bool GerbvCopper::render(const QString& file, const glm::dvec2& lowMm, const glm::dvec2& highMm,
                         int dpi, QString* error)
{
    // The folder and the picture in it are deleted on return, so the image has to be loaded before
    // then.
    QTemporaryDir folder;
    const QString png = folder.filePath(QStringLiteral("copper.png"));
    // gerbv puts the origin on whole pixels: a window that starts on one
    // keeps the picture where its coordinates say.
    const double lowX = std::floor(lowMm.x / kMmPerInch * dpi) / dpi;
    // At 1000 dpi a low edge of 1 mm is 39.37 pixels, which floors to 39 and gives 0.039 inch.
    const double lowY = std::floor(lowMm.y / kMmPerInch * dpi) / dpi;
    const double width = std::ceil((highMm.x - lowMm.x) / kMmPerInch * dpi) / dpi;
    const double height = std::ceil((highMm.y - lowMm.y) / kMmPerInch * dpi) / dpi;
    // No display is needed for an export; antialiasing stays off, so a
    // pixel is copper or not.
    const QStringList arguments{
        QStringLiteral("--export=png"),
        QStringLiteral("--dpi=%1").arg(dpi),
        QStringLiteral("--border=0"),
        QStringLiteral("--origin=%1x%2").arg(inches(lowX), inches(lowY)),
        QStringLiteral("--window_inch=%1x%2").arg(inches(width), inches(height)),
        QStringLiteral("--foreground=#FFFFFFFF"),
        QStringLiteral("--background=#000000"),
        QStringLiteral("--output=%1").arg(png),
        file};
    QProcess gerbv;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    // gerbv reads its decimal options through the C library's locale: under
    // a comma-decimal one "--origin=0.5x0.2" falls outside every window.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    gerbv.setProcessEnvironment(environment);
    gerbv.start(QStringLiteral("gerbv"), arguments);
    // A program that cannot be started also ends up here, since the wait then returns false. The
    // exit code is looked at last because it means something only after a normal exit.
    if (!gerbv.waitForFinished(120000) || gerbv.exitStatus() != QProcess::NormalExit ||
        gerbv.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("gerbv failed on %1: %2 %3")
                         .arg(file, gerbv.errorString(),
                              QString::fromLocal8Bit(gerbv.readAllStandardError()));
        return false;
    }
    // A missing or unreadable picture loads as a null image, and converting that gives null again,
    // so the one check below covers both steps.
    const QImage image = QImage(png).convertToFormat(QImage::Format_Grayscale8);
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("gerbv wrote no picture for %1").arg(file);
        return false;
    }
    // Members change only from here on, so a failed render leaves the previous picture in place.
    // The size is taken from the picture itself, not from the window asked for.
    m_width = image.width();
    m_height = image.height();
    m_lit.assign(static_cast<std::size_t>(m_width) * m_height, 0);
    for (int row = 0; row < m_height; ++row) {
        const uchar* line = image.constScanLine(row);
        for (int column = 0; column < m_width; ++column)
            m_lit[static_cast<std::size_t>(row) * m_width + column] = line[column] > 127 ? 1 : 0;
    }
    m_low = glm::dvec2(lowX, lowY) * kMmPerInch;
    m_pixelMm = kMmPerInch / dpi;
    // Has to come last: the index is built from the pixels, the origin and the pixel size set
    // above.
    indexBoundary();
    return true;
}

// Call only after a successful render, as the clamps need at least one column and one row. In a
// picture 100 pixels high, a point half a pixel above the low edge falls in row 99, the bottom
// one.
void GerbvCopper::pixelOf(const glm::dvec2& mm, int& column, int& row) const
{
    column = std::clamp(static_cast<int>(std::floor((mm.x - m_low.x) / m_pixelMm)), 0, m_width - 1);
    row = std::clamp(m_height - 1 - static_cast<int>(std::floor((mm.y - m_low.y) / m_pixelMm)), 0,
                     m_height - 1);
}

bool GerbvCopper::isCopper(const glm::dvec2& mm) const
{
    int column = 0;
    int row = 0;
    pixelOf(mm, column, row);
    return copperPixel(column, row);
}

void GerbvCopper::indexBoundary()
{
    m_boundary.clear();
    m_copperPixels = 0;
    // An inverted box that the first copper pixel replaces; with no copper at all it stays
    // inverted and infinite.
    m_copperLow = glm::dvec2(std::numeric_limits<double>::infinity());
    m_copperHigh = -m_copperLow;
    for (int row = 0; row < m_height; ++row)
        for (int column = 0; column < m_width; ++column) {
            if (!copperPixel(column, row))
                continue;
            ++m_copperPixels;
            const glm::dvec2 c = pixelCentre(column, row);
            m_copperLow = glm::min(m_copperLow, c);
            m_copperHigh = glm::max(m_copperHigh, c);
            // Pixels off the picture count as bare, so copper cut by the window's border is
            // indexed as an edge there too.
            const bool edge = !copperPixel(column - 1, row) || !copperPixel(column + 1, row) ||
                              !copperPixel(column, row - 1) || !copperPixel(column, row + 1);
            if (!edge)
                continue;
            // Floor, not truncation: -0.1 mm belongs to cell -1, and truncating would fold it into
            // cell 0.
            const auto x = static_cast<long long>(std::floor(c.x / m_cellMm));
            const auto y = static_cast<long long>(std::floor(c.y / m_cellMm));
            m_boundary[cellKey(x, y)].push_back(c);
        }
}

double GerbvCopper::distanceToCopper(const glm::dvec2& mm, double limit) const
{
    if (isCopper(mm))
        return 0.0;
    const auto cx = static_cast<long long>(std::floor(mm.x / m_cellMm));
    const auto cy = static_cast<long long>(std::floor(mm.y / m_cellMm));
    // The squared distances are compared, one root taken: the judge asks
    // this for every sample of every cut, against every boundary point near.
    double best = limit;
    double best2 = limit * limit;
    // Rings of cells outward until the ring's nearest possible point lies
    // beyond the best distance found.
    const auto span = static_cast<long long>(std::ceil(limit / m_cellMm)) + 1;
    for (long long ring = 0; ring <= span; ++ring) {
        // A cell in ring n is at least n - 1 whole cells away. With 0.25 mm cells and a best of
        // 0.4 mm, ring 3 starts at 0.5 mm and the search ends.
        if ((ring - 1) * m_cellMm > best)
            break;
        for (long long dx = -ring; dx <= ring; ++dx)
            for (long long dy = -ring; dy <= ring; ++dy) {
                // Only the square's rim is visited, since earlier rings covered its inside.
                if (std::max(std::llabs(dx), std::llabs(dy)) != ring)
                    continue;
                const auto found = m_boundary.find(cellKey(cx + dx, cy + dy));
                if (found == m_boundary.end())
                    continue;
                for (const glm::dvec2& p : found->second) {
                    const double dx = p.x - mm.x, dy = p.y - mm.y;
                    const double d2 = dx * dx + dy * dy;
                    if (d2 < best2) {
                        best2 = d2;
                        best = std::sqrt(d2);
                    }
                }
            }
    }
    return best;
}

} // namespace pcbtest
