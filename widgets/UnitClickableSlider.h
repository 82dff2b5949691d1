#pragma once
// A slider whose handle jumps to the clicked point and which reports a
// user's change once, at the release: a click or a drag moves the handle at
// once but emits no valueChanged; the owner hears userValueChanged when the
// mouse is released. Keyboard and wheel go through the ordinary slider.

#include <QSlider>

class UnitClickableSlider : public QSlider
{
    Q_OBJECT
public:
    UnitClickableSlider(Qt::Orientation orientation, QWidget* parent = nullptr);
    explicit UnitClickableSlider(QWidget* parent = nullptr);

    int valueFromPosition(const QPoint& pos) const;

signals:
    void userValueChanged(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void __setQuietly(int value);

    bool m_pressed = false;
    int m_userValue = 0;
};
