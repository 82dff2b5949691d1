#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QString>

// The stock seen from above, in machine millimetres.
struct MachineDiagramStockInfo
{
    bool valid = false;
    // 1 round (an ellipse in rect), anything else a rectangle.
    int shape = 0;
    QRectF rect;
    // The material's identifier; its texture is looked up by it.
    QString textureKey;
    // Used instead of the lookup when not null.
    QPixmap texture;
    // Repeat the texture at its own size instead of scaling one copy.
    bool tiled = false;
    // Invalid means the palette's stock colour.
    QColor fillColor;
};
