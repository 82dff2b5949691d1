/*
 * Clips a styled panel to a rounded rectangle by redrawing a one-bit mask whenever its size
 * changes.
 */
#include "widgets/BaseRoundedWgt.h"

#include <QBitmap>
#include <QPainter>

BaseRoundedWgt::BaseRoundedWgt(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground, false);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_StyledBackground);
}

void BaseRoundedWgt::__updateMask()
{
    if (width() <= 0 || height() <= 0)
        return;
    QBitmap bitmap(size());
    // A new bitmap holds undefined pixels; uncleared, stray ones could stay visible outside the
    // corners.
    bitmap.clear();
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawRoundedRect(QRect(0, 0, width(), height()), 8, 8, Qt::AbsoluteSize);
    // Painting must end before the bitmap is used as mask.
    painter.end();
    setMask(bitmap);
}

void BaseRoundedWgt::resizeEvent(QResizeEvent* event)
{
    __updateMask();
    QWidget::resizeEvent(event);
}

void BaseRoundedWgt::showEvent(QShowEvent* event)
{
    // Covers a panel shown before any resize gave it a mask.
    if (mask().isEmpty())
        __updateMask();
    QWidget::showEvent(event);
}
