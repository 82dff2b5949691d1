#pragma once
// The small busy ring of the device pages: a ring whose colour fades from
// transparent to solid around the circle, turning counter-clockwise at 120
// degrees a second while it runs. It paints nothing while stopped, and
// stopping hides it. The turn follows elapsed time, not the number of
// ticks, so late timer events do not slow it; tests replace the clock and
// drive the ticks themselves.

#include "base/Clock.h"

#include <QColor>
#include <QElapsedTimer>
#include <QGradientStops>
#include <QWidget>

#include <functional>

class QTimer;

class LoadingSpinner : public QWidget
{
public:
    static constexpr int kRefreshIntervalMs = 16;
    static constexpr double kDegreesPerSecond = 120.0;

    explicit LoadingSpinner(QWidget* parent = nullptr);

    void start();
    void stop();
    void setColor(const QColor& color);
    void setLineWidth(int width);

    bool isRunning() const { return running; }
    double angle() const { return m_angle; }
    QColor color() const { return m_color; }
    int lineWidth() const { return m_lineWidth; }
    QTimer* refreshTimer() const { return timer; }
    // The steady clock unless a test puts in one it moves (none: the
    // steady clock).
    void setClock(std::shared_ptr<Clock> clock);
    // One refresh: turns by the time since the last one and repaints.
    void tick();

    // The ring's gradient stops for a colour: transparent at 0 and 0.15,
    // the colour's hue at alpha 100 at 0.5, the colour itself at 0.7 and 1.
    static QGradientStops gradientStops(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 now() const;

    QColor m_color{QStringLiteral("#2196F3")};
    int m_lineWidth = 2;
    double m_angle = 0.0;
    bool running = false;
    QTimer* timer = nullptr;
    std::shared_ptr<Clock> clock = Clock::steady();
    qint64 lastTickMs = 0;
};
