#pragma once
// A screen-wide dimming layer: a frameless window over the primary screen,
// filled with a colour at a set opacity, that stops presses unless told
// to let them through.

#include <QColor>
#include <QWidget>

class OverlayWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OverlayWidget(QWidget* parent = nullptr);

    void showOverlay();
    void hideOverlay();
    // The colour's own alpha is replaced by the opacity when painting.
    void setOverlayColor(const QColor& color);
    // Held between 0 and 1.
    void setOverlayOpacity(float opacity);
    float overlayOpacity() const { return m_opacity; }
    void setBlockMouseEvents(bool block);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    float m_opacity = 0.6f;
    QColor m_color = Qt::black;
    bool m_blockMouse = true;
};
