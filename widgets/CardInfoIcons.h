#pragma once
// The small information icon in the corner of a picture card, shared by the
// choosers that show cards (the machining-mode selector, the toolpath kind
// chooser). At most one icon is up at a time: it appears while the pointer
// is over its card, stays while the pointer moves from the card onto the
// icon (which lies inside the card) and back, and goes 80 ms after the
// pointer has left both, so the icon's tool tip can be reached.
//
// The window owning the cards installs itself as event filter on each card
// button and icon and hands the events to `filter`; the icons' pending hide
// is kept in their properties "hideTimerId" and "hideTargetBtn", the icon of
// a button in its property "infoButton". Time and the pointer position come
// from the UiClock, so tests step both.

#include "widgets/UiClock.h"

#include <QLabel>
#include <QPointer>

#include <memory>

class QAbstractButton;
class QEvent;
class QObject;
class QString;

class CardInfoIcons
{
public:
    static constexpr int kHideDelayMs = 80;

    explicit CardInfoIcons(std::shared_ptr<UiClock> clock = UiClock::system());
    ~CardInfoIcons();
    CardInfoIcons(const CardInfoIcons&) = delete;
    CardInfoIcons& operator=(const CardInfoIcons&) = delete;

    // Later hides are timed on `clock`; a pending hide is dropped.
    void setClock(std::shared_ptr<UiClock> clock);

    // Puts a hidden 20 x 20 information icon with `description` as tool tip
    // into the top right corner of `button`; `watcher` filters the events
    // of both.
    QLabel* addIcon(QAbstractButton* button, const QString& description, QObject* watcher);

    // Follows the pointer over card buttons and icons; never consumes.
    void filter(QObject* watched, QEvent* event);

    QLabel* shownIcon() const { return m_shown; }
    QLabel* pendingIcon() const { return m_pending; }

private:
    void cancelHide(QLabel* icon);
    void scheduleHide(QAbstractButton* target, QLabel* icon);
    void show(QLabel* icon);
    void hideShown();
    void onHideTimer(int id);
    bool pointerInside(const QWidget* widget) const;

    std::shared_ptr<UiClock> m_clock;
    QPointer<QLabel> m_pending;
    QPointer<QLabel> m_shown;
};
