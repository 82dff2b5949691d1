#pragma once

#include <QContextMenuEvent>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "workspace/view/ViewInputState.h"

// A view without a window: a millisecond clock the test moves, single-shot
// callbacks queued by due time, and counters for everything the input state
// asks of the widget and the workspace.
class FakeViewInputHost : public ViewInputHost
{
public:
    struct Menu
    {
        QPoint pos;
        QPoint globalPos;
    };
    struct MouseCall
    {
        int x, y, button, action;
    };

    ViewInputState* state = nullptr;
    qint64 now = 1000;
    bool application = true;
    bool camera = true;
    bool qtPopup = false;
    Qt::KeyboardModifiers held = Qt::NoModifier;
    int mode = 0;
    int pixelRatio = 1;

    std::vector<Menu> menus; // what reached customContextMenuRequested
    std::vector<MouseCall> mouseCalls;
    std::vector<std::pair<int, int>> keyCalls;
    std::vector<int> scrollCalls;
    std::vector<int> zoomCursor;
    int selectAxisUpdates = 0;
    int homeCalls = 0;
    int renderRateUpdates = 0;
    int repaints = 0;
    bool appShift = false, appControl = false, appAlt = false;
    std::vector<float> zooms;
    std::vector<std::pair<float, float>> rotations, pans;

    // Moves the clock to `t`, running every callback that falls due on the
    // way, in due order (queued order among equal times).
    void advanceTo(qint64 t)
    {
        while (!queue.empty() && queue.begin()->first.first <= t) {
            auto it = queue.begin();
            now = std::max(now, it->first.first);
            auto callback = std::move(it->second);
            queue.erase(it);
            callback();
        }
        now = t;
    }
    void advanceBy(qint64 ms) { advanceTo(now + ms); }
    // Runs what is due now (the 0 ms callbacks of the event loop).
    void processEvents() { advanceTo(now); }
    size_t pendingCallbacks() const { return queue.size(); }

    // A native context-menu event as the system sends it; it reaches the page
    // when the view passes it on.
    void nativeContextMenu(const QPoint& pos, const QPoint& globalPos)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, globalPos, held);
        if (state->contextMenuEvent(&event) == InputRoute::PassOn)
            menus.push_back({pos, globalPos});
    }

    qint64 nowMs() const override { return now; }
    bool clockStarted() const override { return true; }
    void singleShot(int ms, std::function<void()> callback) override
    {
        queue.emplace(std::make_pair(now + ms, sequence++), std::move(callback));
    }
    Qt::KeyboardModifiers keyboardModifiers() const override { return held; }
    bool popupShowing() const override { return qtPopup; }
    void sendContextMenuEvent(const QPoint& pos, const QPoint& globalPos,
                              Qt::KeyboardModifiers modifiers) override
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, globalPos, modifiers);
        if (state->contextMenuEvent(&event) == InputRoute::PassOn)
            menus.push_back({pos, globalPos});
    }
    void updateRenderRate() override { ++renderRateUpdates; }
    void requestRepaint() override { ++repaints; }
    int devicePixelRatio() const override { return pixelRatio; }
    QPoint mapToGlobal(const QPoint& pos) const override { return pos + QPoint(100, 200); }
    void emitUpdateSelectAxisId() override { ++selectAxisUpdates; }
    void emitUpdateZoomCursor(int value) override { zoomCursor.push_back(value); }
    bool hasApplication() const override { return application; }
    bool hasCamera() const override { return application && camera; }
    void inputMouse(int x, int y, int button, int action) override
    {
        mouseCalls.push_back({x, y, button, action});
    }
    void inputMouseScroll(int delta) override { scrollCalls.push_back(delta); }
    void inputKeyboard(int key, int action) override { keyCalls.emplace_back(key, action); }
    void setApplicationModifiers(bool shift, bool control, bool alt) override
    {
        appShift = shift;
        appControl = control;
        appAlt = alt;
    }
    void setApplicationShift(bool shift) override { appShift = shift; }
    int leftButtonMode() const override { return mode; }
    void toHomeForCoordinate() override { ++homeCalls; }
    void touchedZoomAt(float factor) override { zooms.push_back(factor); }
    void touchedRotate(float dx, float dy) override { rotations.emplace_back(dx, dy); }
    void touchedPan(float dx, float dy) override { pans.emplace_back(dx, dy); }

private:
    std::map<std::pair<qint64, int>, std::function<void()>> queue;
    int sequence = 0;
};

// The host and the state it feeds, wired both ways.
struct FakeView
{
    FakeViewInputHost host;
    ViewInputState input{host};
    FakeView() { host.state = &input; }
};
