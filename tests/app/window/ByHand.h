#pragma once
// Driving the real window as a user does: widgets are found by object name
// or by the text they show, and reached only through input events (QTest
// clicks and keys). A hidden or disabled widget is never clicked or typed
// into: the user could not either, so the test fails there instead. The 3D
// view is clicked at the pixel where its own camera shows a world point, so
// the click goes through the view's mouse handlers. The window's picture is
// saved into the test's own output folder, to be looked at.

#include "render/core/Camera.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/Application.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <glm/glm.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace byhand {

// The text a widget shows a user, where it has one.
inline QString shownText(const QWidget* widget)
{
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    return QString();
}

// Visible to the user: shown itself and in every ancestor, in a shown window.
inline bool onScreen(const QWidget* widget)
{
    return widget && widget->isVisible() && !widget->visibleRegion().isEmpty();
}

// Every widget under `root` (every top-level window when null) whose object
// name or shown text is `key`, the ones on screen first.
inline QList<QWidget*> findAll(QWidget* root, const QString& key)
{
    QList<QWidget*> all;
    if (root) {
        all << root << root->findChildren<QWidget*>();
    } else {
        for (QWidget* top : QApplication::topLevelWidgets())
            all << top << top->findChildren<QWidget*>();
    }
    // A window that has a parent is both a top-level widget and a child.
    QList<QWidget*> shown, hidden;
    for (QWidget* widget : all)
        if ((widget->objectName() == key || shownText(widget) == key) && !shown.contains(widget) &&
            !hidden.contains(widget))
            (onScreen(widget) ? shown : hidden) << widget;
    return shown + hidden;
}

// The one widget on screen named or labelled `key`; the test fails (and
// null returns) when there is none or more than one is on screen.
inline QWidget* find(QWidget* root, const QString& key)
{
    const QList<QWidget*> found = findAll(root, key);
    if (found.isEmpty() || !onScreen(found.first())) {
        ADD_FAILURE() << "no widget on screen named or showing \"" << key.toStdString() << '"'
                      << (found.isEmpty() ? "" : " (only hidden ones)");
        return nullptr;
    }
    if (found.size() > 1 && onScreen(found[1])) {
        ADD_FAILURE() << "more than one widget on screen named or showing \"" << key.toStdString()
                      << '"';
        return nullptr;
    }
    return found.first();
}

template <class W> W* findAs(QWidget* root, const QString& key)
{
    QWidget* widget = find(root, key);
    W* typed = qobject_cast<W*>(widget);
    if (widget && !typed)
        ADD_FAILURE() << '"' << key.toStdString() << "\" is a "
                      << widget->metaObject()->className();
    return typed;
}

// Whether a user could act on the widget now; the test fails if not.
inline bool reachable(const QWidget* widget)
{
    if (!widget)
        return false;
    if (!onScreen(widget)) {
        ADD_FAILURE() << "\"" << widget->objectName().toStdString() << "\" is not on screen";
        return false;
    }
    if (!widget->isEnabled()) {
        ADD_FAILURE() << "\"" << widget->objectName().toStdString() << "\" is disabled";
        return false;
    }
    return true;
}

// The pointer moved onto `at` of the widget, as the window system reports a
// move to the widget's window. Not by moving the display's own pointer:
// every test on the display shares that one, so a move made with it can
// land in another test's window and never reach this one.
inline bool movePointer(QWidget* widget, const QPoint& at)
{
    QWidget* top = widget ? widget->window() : nullptr;
    QWindow* window = top ? top->windowHandle() : nullptr;
    if (!window) {
        ADD_FAILURE() << "the widget has no window";
        return false;
    }
    QTest::mouseMove(window, widget->mapTo(top, at));
    return true;
}

// Turns the mouse wheel over the scroll area that holds `widget`, a notch
// at a time, until the user sees it; true when it is on screen then. The
// wheel goes down the page, then back up, as a user looks for a button; it
// reaches the area's viewport itself, as over an empty spot of it (over a
// number field it would change the number instead).
inline bool scrollTo(QWidget* widget)
{
    if (!widget)
        return false;
    QAbstractScrollArea* area = nullptr;
    for (QWidget* up = widget->parentWidget(); up && !area; up = up->parentWidget())
        area = qobject_cast<QAbstractScrollArea*>(up);
    // A page may rebuild its rows while the wheel turns: a widget gone (or
    // its scroll area) is no widget to scroll to.
    const QPointer<QWidget> kept(widget);
    const QPointer<QAbstractScrollArea> keptArea(area);
    for (int notch = 0; keptArea && kept && notch < 60 && !onScreen(kept); ++notch) {
        QWidget* viewport = keptArea->viewport();
        const QPoint at = viewport->rect().center();
        const QPoint angle(0, notch < 30 ? -120 : 120);
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), angle, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        QApplication::processEvents();
    }
    return kept && onScreen(kept);
}

// A left click in the middle of the widget.
inline bool click(QWidget* widget)
{
    if (!reachable(widget))
        return false;
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    return true;
}

inline bool click(QWidget* root, const QString& key)
{
    return click(find(root, key));
}

// A left click on the mark of a radio button or check box, which takes the
// click wherever its text ends.
inline bool clickMark(QWidget* widget)
{
    if (!reachable(widget))
        return false;
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(8, widget->height() / 2));
    return true;
}

// The part of a number or text input that takes the keys.
inline QWidget* keyTarget(QWidget* widget)
{
    if (qobject_cast<QLineEdit*>(widget))
        return widget;
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
        return spin->findChild<QLineEdit*>();
    for (QLineEdit* edit : widget->findChildren<QLineEdit*>())
        if (onScreen(edit) && edit->isEnabled())
            return edit;
    return widget;
}

// Clicks into the input, replaces its text by typing `text`, and leaves it
// with Tab, as a user ends an entry (Return would also press a dialog's
// default button); `end` Qt::Key_Return ends it with Enter and leaves the
// focus in the input.
inline bool type(QWidget* widget, const QString& text, Qt::Key end = Qt::Key_Tab)
{
    if (!reachable(widget))
        return false;
    QWidget* target = keyTarget(widget);
    if (!reachable(target))
        return false;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Delete);
    QTest::keyClicks(target, text);
    QTest::keyClick(target, end);
    return true;
}

inline bool type(QWidget* root, const QString& key, const QString& text)
{
    return type(find(root, key), text);
}

// Clicks into the input and presses Return, as a user sends what a field
// holds without its button.
inline bool pressReturn(QWidget* root, const QString& key)
{
    QWidget* target = keyTarget(find(root, key));
    if (!reachable(target))
        return false;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
    QTest::keyClick(target, Qt::Key_Return);
    return true;
}

// The view's pixel (top-left origin) where its camera shows `world`.
inline QPoint viewPixel(MainWidget& view, const glm::vec3& world)
{
    const Camera& camera = *view.application()->camera;
    const glm::vec4 clip = camera.projectionMatrix() * camera.viewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return QPoint(static_cast<int>(std::lround((ndc.x + 1.0) * 0.5 * view.width())),
                  static_cast<int>(std::lround((1.0 - ndc.y) * 0.5 * view.height())));
}

// A left click on the view where it shows `world`, through the view's own
// mouse handlers.
inline bool clickView(MainWidget& view, const glm::vec3& world)
{
    if (!reachable(&view) || !view.application())
        return false;
    const QPoint at = viewPixel(view, world);
    if (!view.rect().contains(at)) {
        ADD_FAILURE() << "the point is outside the view";
        return false;
    }
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

// Waits until the view has painted `count` more frames.
inline testing::AssertionResult framesPainted(MainWidget& view, int count = 2)
{
    int frames = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&view, &QOpenGLWidget::frameSwapped, [&frames] { ++frames; });
    const testing::AssertionResult painted = testwait::pumpUntil("frames of the view", [&] {
        view.update();
        return frames >= count;
    });
    QObject::disconnect(counting);
    return painted;
}

// The pointer onto the view at `at`, until the view has it and has drawn
// `frames` frames since (and so looked at what lies under it): the view's
// own pointer position says the move arrived.
//
// The window system drops a move to where it last saw the pointer. A new
// window mapped under the display's own pointer reports that pointer's
// place when it comes in, which may be the very place asked (a window
// centred on the screen, its view's middle), and a busy machine may take
// that report after the move or before it. So the pointer comes from a
// pixel beside `at`, and comes again each frame the view draws without it.
inline testing::AssertionResult pointerOnView(MainWidget& view, const QPoint& at, int frames = 2)
{
    if (!reachable(&view) || !view.application())
        return testing::AssertionFailure() << "the view cannot be reached";
    const QPoint beside = at + QPoint(at.x() > 0 ? -1 : 1, 0);
    auto move = [&] { return movePointer(&view, beside) && movePointer(&view, at); };
    if (!move())
        return testing::AssertionFailure() << "the pointer cannot reach the view";
    const Application& app = *view.application();
    const glm::vec2 wanted(static_cast<float>(at.x()), static_cast<float>(at.y()));
    int drawn = 0, movedAt = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&view, &QOpenGLWidget::frameSwapped, [&drawn] { ++drawn; });
    const testing::AssertionResult arrived = testwait::pumpUntil("the pointer in the view", [&] {
        if (app.mousePosition == wanted)
            return true;
        if (drawn > movedAt) {
            movedAt = drawn;
            move();
        }
        view.update();
        return app.mousePosition == wanted;
    });
    QObject::disconnect(counting);
    if (!arrived)
        return arrived;
    return framesPainted(view, frames);
}

// The pointer onto the view where it shows `world`, until the view has
// drawn (and so looked at what lies under the pointer), then a left click
// there: faces are picked where the pointer rests.
inline testing::AssertionResult hoverAndClickView(MainWidget& view, const glm::vec3& world)
{
    if (!reachable(&view) || !view.application())
        return testing::AssertionFailure() << "the view cannot be reached";
    const QPoint at = viewPixel(view, world);
    if (!view.rect().contains(at))
        return testing::AssertionFailure() << "the point is outside the view";
    if (auto rested = pointerOnView(view, at); !rested)
        return rested;
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, at);
    return framesPainted(view);
}

// A right click at `at` of the widget as the window system delivers one:
// the press, the context menu event at the same place, the release.
inline bool rightClick(QWidget* widget, const QPoint& at)
{
    if (!reachable(widget))
        return false;
    QTest::mousePress(widget, Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &menu);
    QTest::mouseRelease(widget, Qt::RightButton, Qt::NoModifier, at);
    return true;
}

// Drags the row `from` of a list with the left button and lets it go at
// `to` (a point of the list's viewport). The press and the first moves go
// to the viewport; they start the list's drag, which runs an event loop
// of its own and follows the pointer of the window, so the rest of the
// gesture (moves towards `to`, then the release) is sent to the window
// from inside that loop. True when the whole gesture was sent.
inline bool dragRow(QAbstractItemView& view, const QModelIndex& from, const QPoint& to)
{
    QWidget* viewport = view.viewport();
    if (!reachable(viewport) || !from.isValid())
        return false;
    view.scrollTo(from);
    const QPoint start = view.visualRect(from).center();
    QWidget* top = viewport->window();
    QWindow* window = top->windowHandle();
    if (!window) {
        ADD_FAILURE() << "the list has no window";
        return false;
    }
    const QPoint begin = viewport->mapTo(top, start);
    const QPoint end = viewport->mapTo(top, to);
    bool released = false;
    QTimer::singleShot(0, viewport, [&] {
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(window, begin + (end - begin) * step / 4);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, end);
        released = true;
    });
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, start);
    // The first move makes the view ready to drag, one past the drag
    // distance starts it.
    // The moves carry the held button, as the window system's do.
    for (const QPoint& at :
         {start + QPoint(0, 1), start + QPoint(0, QApplication::startDragDistance() + 2)}) {
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    // Without a drag the gesture ends in this thread's own loop.
    return testwait::pumpUntil("the drag's release", [&] { return released; });
}

// A left-button drag on the view through its own mouse handlers: a press at
// `from`, `steps` moves on the way to `to` with the button held, and the
// release at `to`. `settle` runs after the press and after every move (a
// road waits there until the view has drawn the new position); a false
// answer stops the drag before the release.
inline bool dragView(MainWidget& view, QPoint from, QPoint to, int steps,
                     const std::function<bool()>& settle)
{
    if (!reachable(&view) || steps < 1)
        return false;
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, from);
    if (!settle())
        return false;
    for (int i = 1; i <= steps; ++i) {
        const QPoint at = from + (to - from) * i / steps;
        QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
        if (!settle())
            return false;
    }
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, to);
    return true;
}

// Turns the view by a left drag straight down the view cube from its
// middle, through the view's own mouse handlers, as a user tips the model
// towards them to look into it; `pixels` is the length of the drag. True
// when the camera looks another way afterwards.
inline bool tiltView(MainWidget& view, int pixels)
{
    if (!reachable(&view) || !view.application())
        return false;
    const Camera& camera = *view.application()->camera;
    const float* cube = camera.viewCubeRect; // bottom-left origin
    const QPoint middle(static_cast<int>(cube[0] + cube[2] / 2),
                        static_cast<int>(camera.viewportHeight - 1.0f - (cube[1] + cube[3] / 2)));
    const QPoint end = middle + QPoint(0, std::min(pixels, static_cast<int>(cube[3] / 2) - 2));
    const glm::mat4 before = camera.viewMatrix();
    if (!movePointer(&view, middle)) // the hand comes to the cube first
        return false;
    if (!dragView(view, middle, end, 6, [] {
            QApplication::processEvents();
            return true;
        }))
        return false;
    return camera.viewMatrix() != before;
}

// A drag over a view with `button` held (and `modifiers`), from `from` to
// `to` in `steps` moves, as the window system delivers it: the press, the
// moves with the button held, the release. For views that read the mouse
// themselves (the G-code preview), not for item views.
inline bool dragOnView(QWidget* view, const QPoint& from, const QPoint& to, Qt::MouseButton button,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier, int steps = 8)
{
    if (!reachable(view))
        return false;
    auto send = [view, modifiers](QEvent::Type type, const QPoint& at, Qt::MouseButton which,
                                  Qt::MouseButtons held) {
        QMouseEvent event(type, at, view->mapToGlobal(at), which, held, modifiers);
        QApplication::sendEvent(view, &event);
    };
    send(QEvent::MouseButtonPress, from, button, button);
    for (int i = 1; i <= steps; ++i)
        send(QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, button);
    send(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    return true;
}

// Turns a mouse wheel over `at` of the view by `notches` (positive: away
// from the user), a notch an event.
inline bool wheelOnView(QWidget* view, const QPoint& at, int notches)
{
    if (!reachable(view))
        return false;
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent wheel(QPointF(at), QPointF(view->mapToGlobal(at)), QPoint(),
                          QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
    }
    return true;
}

// Saves the window's picture as `name`.png in the test's output folder and
// returns its path (empty when it could not be written).
inline QString saveGrab(QWidget* window, const QString& name)
{
    // A grab paints at once, without the layouts still waiting to run that
    // the window runs before it paints: without them a label just given a
    // longer text shows cut in the picture though never on screen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QString path = QDir(QString::fromStdString(brenwick::test::testOutputDir()))
                             .filePath(name + QStringLiteral(".png"));
    if (!window || !window->grab().save(path)) {
        ADD_FAILURE() << "could not save the picture " << path.toStdString();
        return QString();
    }
    return path;
}

} // namespace byhand
