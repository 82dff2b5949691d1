#pragma once
// A dark speech-bubble tooltip with its arrow on the left, centred on the
// bubble's height. It takes neither focus nor mouse events.

#include <QWidget>

class QPainterPath;

class BubbleTooltipWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BubbleTooltipWidget(const QString& text, QWidget* parent = nullptr);

    // The filled outline: the rounded body and the arrow, for a given size.
    static QPainterPath bubbleShape(const QSize& size);

protected:
    void paintEvent(QPaintEvent* event) override;
};
