#include "ui/device/connection/LoadingSpinner.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPen>
#include <QTimer>

#include <algorithm>
#include <cmath>

LoadingSpinner::LoadingSpinner(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(40, 40);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, &LoadingSpinner::tick);
}

void LoadingSpinner::setClock(std::shared_ptr<Clock> next)
{
    clock = next ? std::move(next) : Clock::steady();
    lastTickMs = now();
}

qint64 LoadingSpinner::now() const
{
    return clock->now();
}

void LoadingSpinner::start()
{
    if (running)
        return;
    running = true;
    lastTickMs = now();
    timer->start(kRefreshIntervalMs);
    show();
}

void LoadingSpinner::stop()
{
    if (!running)
        return;
    running = false;
    timer->stop();
    hide();
}

void LoadingSpinner::setColor(const QColor& next)
{
    m_color = next;
    update();
}

void LoadingSpinner::setLineWidth(int width)
{
    m_lineWidth = width;
    update();
}

void LoadingSpinner::tick()
{
    if (!running)
        return;
    const qint64 current = now();
    const qint64 step = current - lastTickMs;
    lastTickMs = current;
    m_angle = std::fmod(m_angle + double(step) * kDegreesPerSecond / 1000.0, 360.0);
    if (m_angle < 0)
        m_angle += 360.0;
    update();
}

QGradientStops LoadingSpinner::gradientStops(const QColor& color)
{
    QColor clear = color;
    clear.setAlpha(0);
    QColor half = color;
    half.setAlpha(100);
    return {{0.0, clear}, {0.15, clear}, {0.5, half}, {0.7, color}, {1.0, color}};
}

void LoadingSpinner::paintEvent(QPaintEvent*)
{
    if (!running)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int side = std::min(width(), height());
    QConicalGradient gradient(side / 2.0, side / 2.0, m_angle - 270.0);
    gradient.setStops(gradientStops(m_color));
    QPen pen(QBrush(gradient), m_lineWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const int inset = m_lineWidth / 2;
    painter.drawArc(QRect(inset, inset, side - m_lineWidth, side - m_lineWidth), 0, 5760);
}
