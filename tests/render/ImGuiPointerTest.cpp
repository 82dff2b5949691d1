// Where the overlay sees the pointer: at the place the surface's own mouse
// and enter events give, never where the display's pointer happens to be
// (which may lie in another window, or another program's, at that moment).
#include "render/imgui_bridge/ImGuiRenderer.h"
#include "render/imgui_bridge/WindowWrapper.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QObject>

#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>

namespace {

// An active surface that is only an object receiving events.
class ActiveSurface : public QtImGui::WindowWrapper
{
public:
    explicit ActiveSurface(QObject* events) : events(events) {}
    void installEventFilter(QObject* filter) override { events->installEventFilter(filter); }
    QSize size() const override { return QSize(300, 200); }
    double devicePixelRatio() const override { return 1.0; }
    bool isActive() const override { return true; }
    QObject* object() override { return events; }
    void setCursorShape(Qt::CursorShape) override {}
    void setCursorPos(const QPoint&) override {}

private:
    QObject* events;
};

class OverlayPointer : public ::testing::Test
{
protected:
    void SetUp() override { renderer->initialize(new ActiveSurface(&surface)); }

    // The pointer the overlay's next frame sees.
    ImVec2 framePointer()
    {
        renderer->newFrame();
        const ImVec2 at = ImGui::GetIO().MousePos;
        ImGui::EndFrame();
        return at;
    }

    void send(QEvent& event) { QCoreApplication::sendEvent(&surface, &event); }

    void mouse(QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, at, at + QPointF(5000, 5000), button, held, Qt::NoModifier);
        send(event);
    }

    QObject surface;
    std::unique_ptr<QtImGui::ImGuiRenderer> renderer = std::make_unique<QtImGui::ImGuiRenderer>();
};

TEST_F(OverlayPointer, FollowsTheSurfacesEventsAndNotTheDisplaysPointer)
{
    // Before any event the overlay knows of no pointer on the surface.
    EXPECT_FLOAT_EQ(framePointer().x, -1.0f);

    QEnterEvent enter(QPointF(40, 30), QPointF(40, 30), QPointF(4040, 4030));
    send(enter);
    ImVec2 at = framePointer();
    EXPECT_FLOAT_EQ(at.x, 40.0f);
    EXPECT_FLOAT_EQ(at.y, 30.0f);

    mouse(QEvent::MouseMove, QPointF(120, 80), Qt::NoButton, Qt::NoButton);
    at = framePointer();
    EXPECT_FLOAT_EQ(at.x, 120.0f);
    EXPECT_FLOAT_EQ(at.y, 80.0f);

    // A press and a release put the pointer where they happen, as the
    // button goes down and up there.
    mouse(QEvent::MouseButtonPress, QPointF(121, 81), Qt::LeftButton, Qt::LeftButton);
    renderer->newFrame();
    EXPECT_FLOAT_EQ(ImGui::GetIO().MousePos.x, 121.0f);
    EXPECT_TRUE(ImGui::GetIO().MouseDown[0]);
    ImGui::EndFrame();
    mouse(QEvent::MouseButtonRelease, QPointF(122, 82), Qt::LeftButton, Qt::NoButton);
    at = framePointer();
    EXPECT_FLOAT_EQ(at.x, 122.0f);
    EXPECT_FLOAT_EQ(at.y, 82.0f);
}

TEST_F(OverlayPointer, LeavingTakesThePointerAwayUnlessADragGoesOn)
{
    mouse(QEvent::MouseMove, QPointF(10, 20), Qt::NoButton, Qt::NoButton);
    QEvent leave(QEvent::Leave);
    send(leave);
    EXPECT_FLOAT_EQ(framePointer().x, -1.0f);

    // With the button held the surface keeps the moves coming, outside it
    // too: the overlay follows the drag.
    mouse(QEvent::MouseButtonPress, QPointF(10, 20), Qt::LeftButton, Qt::LeftButton);
    send(leave);
    EXPECT_FLOAT_EQ(framePointer().x, 10.0f);
    mouse(QEvent::MouseMove, QPointF(-30, 25), Qt::NoButton, Qt::LeftButton);
    const ImVec2 at = framePointer();
    EXPECT_FLOAT_EQ(at.x, -30.0f);
    EXPECT_FLOAT_EQ(at.y, 25.0f);

    // A bare enter (as code sends one) says nothing of where the pointer is.
    mouse(QEvent::MouseButtonRelease, QPointF(-30, 25), Qt::LeftButton, Qt::NoButton);
    send(leave);
    QEvent bareEnter(QEvent::Enter);
    send(bareEnter);
    EXPECT_FLOAT_EQ(framePointer().x, -1.0f);
}

} // namespace
