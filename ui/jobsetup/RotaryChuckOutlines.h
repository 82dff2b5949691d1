#pragma once

#include <QColor>
#include <QPainterPath>
#include <QVector>

#include <Qt>

// The drawing of the rotary chuck in its 106 x 233 unit frame (Y down,
// back plate left, jaws pointing right) and the long head housing in its
// 115.28 x 194 unit frame. Parsed once per process from outline text.
namespace rotary_chuck_outlines {

struct ChuckPart
{
    QPainterPath path;
    QColor fill;
    Qt::FillRule fillRule = Qt::WindingFill;
};

// In drawing order; the reverse set's centre jaw is its fourth part.
const QVector<ChuckPart>& standardChuck();
const QVector<ChuckPart>& reverseChuck();
const ChuckPart& longHeadHousing();

} // namespace rotary_chuck_outlines
