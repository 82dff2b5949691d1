#include "widgets/ImagePulseHighlighter.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QWidget>

namespace {

QGraphicsOpacityEffect* opacityOf(QWidget* overlay)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(overlay->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(overlay);
        overlay->setGraphicsEffect(effect);
    }
    return effect;
}

QWidget* makePulseOverlay(QWidget* parent, const char* style)
{
    auto* overlay = new QWidget(parent);
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay->setAttribute(Qt::WA_StyledBackground);
    overlay->setStyleSheet(QLatin1String(style));
    opacityOf(overlay)->setOpacity(0.0);
    overlay->hide();
    return overlay;
}

} // namespace

ImagePulseHighlighter::ImagePulseHighlighter(QObject* parent) : QObject(parent)
{
}

ImagePulseHighlighter::~ImagePulseHighlighter()
{
    stop();
}

void ImagePulseHighlighter::play(QWidget* target, QWidget* container)
{
    if (!target || !container)
        return;
    stop();
    m_target = target;
    m_container = container;
    ensureOverlays();
    updateOverlayGeometry();
    startAnimation();
}

void ImagePulseHighlighter::stop()
{
    if (m_animation) {
        m_animation->stop();
        m_animation->deleteLater();
        m_animation = nullptr;
    }
    hideOverlays();
}

void ImagePulseHighlighter::hideOverlays()
{
    if (m_inner)
        m_inner->hide();
    if (m_outer)
        m_outer->hide();
}

void ImagePulseHighlighter::ensureOverlays()
{
    if (!m_target || !m_container)
        return;
    if (!m_outer)
        m_outer = makePulseOverlay(m_container, "background: transparent;border: 3px solid "
                                                "rgba(23, 119, 252, 255);border-radius: 10px;");
    if (!m_inner)
        m_inner = makePulseOverlay(m_target, "background: rgba(23, 119, 252, 16);border: 4px "
                                             "solid rgba(23, 119, 252, 210);border-radius: 8px;");
}

void ImagePulseHighlighter::updateOverlayGeometry()
{
    if (!m_target || !m_container || !m_outer || !m_inner)
        return;
    m_inner->setGeometry(0, 0, m_target->width(), m_target->height());
    m_inner->raise();
    m_inner->show();
    const QPoint corner = m_target->mapTo(m_container, QPoint(0, 0));
    m_outer->setGeometry(corner.x() - 4, corner.y() - 4, m_target->width() + 8,
                         m_target->height() + 8);
    m_outer->raise();
    m_outer->show();
}

void ImagePulseHighlighter::startAnimation()
{
    if (!m_outer || !m_inner)
        return;
    QGraphicsOpacityEffect* outerEffect = opacityOf(m_outer);
    QPointer<QGraphicsOpacityEffect> innerEffect = opacityOf(m_inner);
    outerEffect->setOpacity(0.0);
    innerEffect->setOpacity(0.0);

    auto* animation = new QPropertyAnimation(outerEffect, "opacity", this);
    m_animation = animation;
    animation->setDuration(1600);
    animation->setEasingCurve(QEasingCurve::InOutSine);
    animation->setKeyValueAt(0.0, 0.0);
    animation->setKeyValueAt(0.25, 0.85);
    animation->setKeyValueAt(0.40, 1.0);
    animation->setKeyValueAt(0.52, 0.95);
    animation->setKeyValueAt(0.68, 0.85);
    animation->setKeyValueAt(0.84, 0.35);
    animation->setKeyValueAt(1.0, 0.0);
    animation->setLoopCount(1);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [innerEffect](const QVariant& value) {
                if (innerEffect)
                    innerEffect->setOpacity(value.toDouble());
            });
    connect(animation, &QAbstractAnimation::finished, this, [this, animation]() {
        hideOverlays();
        if (m_animation == animation)
            m_animation = nullptr;
        animation->deleteLater();
    });
    animation->start(QAbstractAnimation::KeepWhenStopped);
}
