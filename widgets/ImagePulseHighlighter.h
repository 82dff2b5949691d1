#pragma once
// Draws the eye to one widget: a blue frame around it and a light blue tint
// over it fade in and out together once (1.6 s). The overlays are made at
// the first play and reused, so one highlighter serves one target and
// container pair. Every widget is held through a guarded pointer: the
// target or container may be destroyed mid-pulse.

#include <QObject>
#include <QPointer>

class QPropertyAnimation;
class QWidget;

// A QObject of its own kind (Q_OBJECT), so that its owners can find it
// among their children by type.
class ImagePulseHighlighter : public QObject
{
    Q_OBJECT

public:
    explicit ImagePulseHighlighter(QObject* parent = nullptr);
    ~ImagePulseHighlighter() override;

    void play(QWidget* target, QWidget* container);
    void stop();
    void hideOverlays();

private:
    void ensureOverlays();
    void updateOverlayGeometry();
    void startAnimation();

    QPointer<QWidget> m_target;
    QPointer<QWidget> m_container;
    QPointer<QWidget> m_outer;
    QPointer<QWidget> m_inner;
    QPointer<QPropertyAnimation> m_animation;
};
