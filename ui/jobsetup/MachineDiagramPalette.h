/*
 * Holds the renderer's default colours as red, green, blue and alpha; where alpha is below 255,
 * whatever was painted earlier shows through.
 */
#pragma once

#include <QColor>

// The diagram's colours and its two drawing numbers.
struct MachineDiagramPalette
{
    QColor backgroundColor{255, 255, 255, 255};
    QColor panelColor{35, 37, 38, 255};
    // Pixels.
    double panelRadius = 8;
    QColor tableColor{51, 52, 54, 255};
    QColor tableBorderColor{0, 0, 0, 255};
    QColor tableHoleColor{255, 255, 255, 28};
    QColor anchorColor{65, 65, 67, 255};
    QColor screwColor{80, 80, 82, 255};
    double inactiveAnchorOpacity = 0.36;
    QColor rotaryBedColor{50, 50, 50, 255};
    // Used when the stock has neither a texture nor a valid fill colour of its own.
    QColor stockFillColor{200, 200, 200, 110};
    QColor stockBorderColor{180, 180, 180, 140};
    QColor toolpathColor{76, 175, 80, 255};
    QColor workOriginColor{33, 150, 243, 255};
    QColor zProbeColor{244, 67, 54, 255};
    QColor levelingColor{255, 235, 59, 255};
    // One red at three strengths: a faint fill under the toolpath, a stronger outline painted
    // last, and an opaque legend swatch.
    QColor warningFillColor{255, 51, 75, 32};
    QColor warningBorderColor{255, 51, 75, 128};
    QColor warningLegendColor{255, 51, 75, 255};
    QColor legendFillColor{255, 255, 255, 51};
    // Drawn only when its alpha is above 0.
    QColor legendBorderColor{0, 0, 0, 0};
    QColor textColor{255, 255, 255, 178};
    QColor readoutColor{255, 255, 255, 178};
};
