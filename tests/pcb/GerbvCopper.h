#pragma once
// A layer file as an independent reader draws it: gerbv renders the file
// into a PNG over a window given in the file's own millimetres, and the
// picture answers which points are copper and how far a point lies from
// the nearest copper pixel. Nothing of the program's own Gerber reader is
// used, so the picture can judge what the program made of the file.
// Links: Qt5::Gui.

#include <glm/vec2.hpp>

#include <QString>

#include <unordered_map>
#include <vector>

namespace pcbtest {

class GerbvCopper
{
public:
    // The copper of `file` over the window from `lowMm` to `highMm` (file
    // coordinates, millimetres) at `dpi`; false with the reason on a
    // failed render.
    bool render(const QString& file, const glm::dvec2& lowMm, const glm::dvec2& highMm, int dpi,
                QString* error);

    bool isCopper(const glm::dvec2& mm) const;
    // Distance (mm) from `mm` to the centre of the nearest copper pixel,
    // at most `limit`; 0 inside the copper.
    double distanceToCopper(const glm::dvec2& mm, double limit) const;
    int copperPixels() const { return m_copperPixels; }
    double pixelMm() const { return m_pixelMm; }
    // How far past the file's copper a lit pixel's centre may lie: gerbv
    // lights a pixel its shape covers in part, and draws a flash up to
    // about half a pixel off its place. Measured on seeded round pads: up
    // to 1.02 pixels past at 1000 dpi and 1.36 at 2000; a pixel and a half
    // is taken.
    double reachPastCopperMm() const { return 1.5 * m_pixelMm; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Asked for every pixel near every cut: kept inline over a plain copy
    // of the picture.
    bool copperPixel(int column, int row) const
    {
        if (column < 0 || row < 0 || column >= m_width || row >= m_height)
            return false;
        return m_lit[static_cast<std::size_t>(row) * m_width + column] != 0;
    }
    glm::dvec2 pixelCentre(int column, int row) const
    {
        return {m_low.x + (column + 0.5) * m_pixelMm, m_low.y + (m_height - row - 0.5) * m_pixelMm};
    }
    // The pixel holding `mm`, clamped to the picture.
    void pixelOf(const glm::dvec2& mm, int& column, int& row) const;
    // The bounding box of the copper pixels' centres.
    glm::dvec2 copperLow() const { return m_copperLow; }
    glm::dvec2 copperHigh() const { return m_copperHigh; }

private:
    void indexBoundary();

    int m_width = 0;
    int m_height = 0;
    // 1 where the picture is copper, row by row.
    std::vector<unsigned char> m_lit;
    glm::dvec2 m_low{0.0};
    double m_pixelMm = 0.0;
    int m_copperPixels = 0;
    glm::dvec2 m_copperLow{0.0};
    glm::dvec2 m_copperHigh{0.0};
    double m_cellMm = 0.25;
    // Copper pixels with a non-copper neighbour, bucketed by cell: the
    // nearest copper pixel of a point outside the copper is one of them.
    std::unordered_map<long long, std::vector<glm::dvec2>> m_boundary;
};

} // namespace pcbtest
