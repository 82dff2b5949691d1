/*
 * Shows and hides the cards' information icons from the mouse events a window passes to filter.
 * Movement over a card shows its icon through show, which first hides the previous one; leaving
 * the card or icon starts a timer through scheduleHide, and onHideTimer checks the pointer again
 * before hiding. Timer id and target travel as properties on the icon, while m_pending and m_shown
 * are guarded pointers that turn null when an icon is deleted.
 */
#include "widgets/CardInfoIcons.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QVariant>

namespace {

constexpr int kIconSide = 20;
constexpr int kIconInset = 11;

QLabel* iconOf(QObject* button)
{
    return qobject_cast<QLabel*>(button->property("infoButton").value<QObject*>());
}

bool isIcon(QObject* object)
{
    return qobject_cast<QLabel*>(object) && object->property("isInfoButton").toBool();
}

int hideTimerOf(const QLabel* icon)
{
    // An icon that never had a timer lacks the property and yields 0, which cancelHide takes as no
    // timer.
    return icon->property("hideTimerId").toInt();
}

} // namespace

CardInfoIcons::CardInfoIcons(std::shared_ptr<UiClock> clock) : m_clock(std::move(clock))
{
}

CardInfoIcons::~CardInfoIcons()
{
    // The timer's callback holds this object's address, so it must be stopped before the object
    // goes.
    if (m_pending)
        cancelHide(m_pending);
}

void CardInfoIcons::setClock(std::shared_ptr<UiClock> clock)
{
    // The id belongs to the old clock, so the timer is stopped there before the clock is replaced.
    if (m_pending)
        cancelHide(m_pending);
    m_clock = std::move(clock);
}

QLabel* CardInfoIcons::addIcon(QAbstractButton* button, const QString& description,
                               QObject* watcher)
{
    auto* icon = new QLabel(button);
    icon->setObjectName(QStringLiteral("btnInfoIcon"));
    icon->setFixedSize(kIconSide, kIconSide);
    icon->setCursor(Qt::PointingHandCursor);
    icon->setToolTip(QStringLiteral("<div style='width: 260px;'>%1</div>").arg(description));
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(
        QPixmap(QStringLiteral(":/images/Basic/info.svg"))
            .scaled(kIconSide, kIconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Placed once, from the button's width at this moment: a 200 pixel button puts the icon at x =
    // 200 - 20 - 11 = 169. Size the button before adding the icon.
    icon->move(button->width() - kIconSide - kIconInset, kIconInset);
    icon->setProperty("isInfoButton", true);
    icon->hide();
    button->setProperty("infoButton", QVariant::fromValue<QObject*>(icon));
    button->installEventFilter(watcher);
    icon->installEventFilter(watcher);
    return icon;
}

void CardInfoIcons::filter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return;
    const QEvent::Type type = event->type();
    if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
        QLabel* icon = iconOf(button);
        if (!icon)
            return;
        if (type == QEvent::MouseMove && button->isEnabled()) {
            cancelHide(icon);
            if (icon->isHidden())
                show(icon);
        } else if (type == QEvent::Leave && icon->isVisible()) {
            // The icon lies inside the card, so leaving the card for the icon must not start a
            // hide.
            if (pointerInside(icon))
                cancelHide(icon);
            else
                scheduleHide(button, icon);
        }
        return;
    }
    if (!isIcon(watched))
        return;
    auto* icon = static_cast<QLabel*>(watched);
    if (type == QEvent::Enter) {
        cancelHide(icon);
        if (icon->isHidden())
            show(icon);
    } else if (type == QEvent::Leave) {
        auto* target =
            qobject_cast<QAbstractButton*>(icon->property("hideTargetBtn").value<QObject*>());
        if (target && pointerInside(target))
            cancelHide(icon);
        else
            scheduleHide(target, icon);
    }
}

void CardInfoIcons::cancelHide(QLabel* icon)
{
    const int id = hideTimerOf(icon);
    if (id > 0) {
        m_clock->stopTimer(id);
        icon->setProperty("hideTimerId", 0);
    }
    if (m_pending == icon)
        m_pending = nullptr;
}

void CardInfoIcons::scheduleHide(QAbstractButton* target, QLabel* icon)
{
    // Drops the icon's earlier timer, so that a repeated leave restarts the delay instead of
    // leaving two timers running.
    cancelHide(icon);
    // The id is known only once the timer exists; the callback looks it up.
    auto id = std::make_shared<int>(0);
    *id = m_clock->startTimer(kHideDelayMs, [this, id] { onHideTimer(*id); });
    icon->setProperty("hideTimerId", *id);
    icon->setProperty("hideTargetBtn", QVariant::fromValue<QObject*>(target));
    m_pending = icon;
}

void CardInfoIcons::show(QLabel* icon)
{
    // Hiding the previous icon first also cancels its pending hide and keeps at most one icon up.
    hideShown();
    icon->show();
    icon->raise();
    m_shown = icon;
}

void CardInfoIcons::hideShown()
{
    if (!m_shown)
        return;
    QLabel* shown = m_shown;
    cancelHide(shown);
    shown->hide();
    m_shown = nullptr;
}

void CardInfoIcons::onHideTimer(int id)
{
    QLabel* icon = m_pending;
    if (!icon || hideTimerOf(icon) != id) {
        // A stray timer of an icon that is gone or rescheduled.
        m_clock->stopTimer(id);
        return;
    }
    m_clock->stopTimer(id);
    icon->setProperty("hideTimerId", 0);
    auto* target = qobject_cast<QWidget*>(icon->property("hideTargetBtn").value<QObject*>());
    // The pointer may have come back during the delay without an event that cancelled the hide, so
    // both areas are tested again. A missing target counts as left.
    if ((!target || !pointerInside(target)) && !pointerInside(icon)) {
        icon->hide();
        if (m_shown == icon)
            m_shown = nullptr;
    }
    m_pending = nullptr;
}

bool CardInfoIcons::pointerInside(const QWidget* widget) const
{
    // A plain rectangle test in global coordinates; a window lying over the widget does not change
    // the answer.
    const QRect global(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    return global.contains(m_clock->cursorPos());
}
