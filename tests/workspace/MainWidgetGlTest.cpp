// The 3D view in a real window: the workspace appears with the first
// initializeGL and the facade's seam answers from then on, every frame draws
// the workspace and reports the cursor and the frame's end, the overlay's
// diagnostic snapshots come when asked, pausing stops painting, teardown
// frees the workspace with the view's context current, and a context without
// the 4.1 core functions ends the program with status 1.
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/WaitFor.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"
#include "workspace/commands/WorkspaceServices.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using testwait::pumpUntil;

// Captures the log stream while it lives.
class ViewLogCapture
{
public:
    ViewLogCapture() : previous(std::clog.rdbuf(captured.rdbuf())) {}
    ~ViewLogCapture() { std::clog.rdbuf(previous); }
    ViewLogCapture(const ViewLogCapture&) = delete;
    ViewLogCapture& operator=(const ViewLogCapture&) = delete;
    std::string text() const { return captured.str(); }

private:
    std::ostringstream captured;
    std::streambuf* previous;
};

int occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A scene node that notes whether a GL context was current when it went.
class ContextWitnessMesh : public Mesh
{
public:
    ContextWitnessMesh(QOpenGLContext** seen, bool* destroyed)
        : Mesh("witness", nullptr, 0), seen(seen), destroyed(destroyed)
    {
    }
    ~ContextWitnessMesh() override
    {
        *seen = QOpenGLContext::currentContext();
        *destroyed = true;
    }

private:
    QOpenGLContext** seen;
    bool* destroyed;
};

// A window holding one view, as the Design page holds it.
class ViewWindow
{
public:
    ViewWindow()
    {
        window.resize(320, 240);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new MainWidget(&window, 1.0f);
        layout->addWidget(view);
        QObject::connect(view, &MainWidget::updateuistatus, [this] { ++frames; });
        QObject::connect(view, &MainWidget::updatestatusbar,
                         [this](const QString& text) { status = text; });
    }

    testing::AssertionResult showAndWaitForFrames(int count)
    {
        window.show();
        const int target = frames + count;
        return pumpUntil("frames of the view", [&] { return frames >= target; });
    }

    QWidget window;
    MainWidget* view = nullptr;
    int frames = 0;
    QString status;
};

class MainWidgetGl : public ::testing::Test
{
protected:
    void SetUp() override { resetFacadeState(); }
    void TearDown() override { resetFacadeState(); }
};

TEST_F(MainWidgetGl, WorkspaceComesWithTheFirstContextAndEveryFrameDrawsIt)
{
    ViewWindow w;
    Interaction* facade = Interaction::getInstance(w.view);
    EXPECT_EQ(facade->getParentWidget(), w.view);
    EXPECT_EQ(w.view->application(), nullptr);
    EXPECT_FALSE(WorkspaceServices::isBound());

    ViewLogCapture log;
    QSignalSpy made(w.view, &MainWidget::workspaceMade);
    ASSERT_TRUE(w.showAndWaitForFrames(2));
    Application* app = w.view->application();
    ASSERT_NE(app, nullptr);
    // Told once, when the workspace was there to be handed on.
    EXPECT_EQ(made.count(), 1);
    EXPECT_EQ(Application::this_instance, app);
    EXPECT_EQ(WorkspaceServices::get().scene(), app->getScene());
    EXPECT_EQ(w.status.left(4), QStringLiteral(" X: "));
    EXPECT_GT(w.view->renderIntervalMs(), 0);

    // The frame shows the workspace's background.
    app->backgroundColor = glm::vec3(1.0f, 0.0f, 1.0f);
    const QImage frame = w.view->grabFramebuffer();
    int magenta = 0;
    for (int y = 0; y < frame.height(); y += 4)
        for (int x = 0; x < frame.width(); x += 4) {
            const QColor c = frame.pixelColor(x, y);
            magenta += c.red() > 200 && c.green() < 60 && c.blue() > 200;
        }
    EXPECT_GT(magenta, (frame.width() / 4) * (frame.height() / 4) / 4);

    // The first empty overlay frame logged one snapshot with the bridge's
    // state after it, and no GL error was found after any overlay render.
    const std::string text = log.text();
    EXPECT_EQ(occurrences(text, "[ImGuiDiagnostic][project=0 displaySize=320x240"), 1) << text;
    EXPECT_EQ(occurrences(text, "[ImGuiDiagnostic][backend-state] stage=after-render"), 1);
    EXPECT_EQ(occurrences(text, "gl-error-after-render"), 0) << text;
    w.view->makeCurrent();
    EXPECT_EQ(w.view->context()->functions()->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    w.view->doneCurrent();
}

TEST_F(MainWidgetGl, RequestedSnapshotsAreLoggedByTheNextFrameWithTheirSequence)
{
    ViewWindow w;
    ASSERT_TRUE(w.showAndWaitForFrames(1));
    ViewLogCapture log;
    w.view->requestImGuiDiagnosticSnapshot();
    w.view->requestImGuiDiagnosticSnapshot();
    w.view->grabFramebuffer();
    const std::string text = log.text();
    EXPECT_EQ(occurrences(text, "[ImGuiDiagnostic][project=2 displaySize="), 1) << text;
    EXPECT_EQ(occurrences(text, "[ImGuiDiagnostic][project="), 1) << text;
    w.view->grabFramebuffer();
    EXPECT_EQ(occurrences(log.text(), "[ImGuiDiagnostic][project="), 1);
}

TEST_F(MainWidgetGl, AnAskedPictureIsDrawnByAFrameTheRequestSchedules)
{
    ViewWindow w;
    ASSERT_TRUE(w.showAndWaitForFrames(1));
    Application* app = w.view->application();
    ASSERT_NE(app, nullptr);
    bool answered = false;
    app->requestOffscreenScreenshot({}, 64, 48, OffscreenCurrentView, false,
                                    [&](const QImage&) { answered = true; });
    // Timers are left out, the paced frames with them: only a frame the
    // request itself asked for can answer it.
    for (int turn = 0; turn < 200 && !answered; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers);
    EXPECT_TRUE(answered);
}

TEST_F(MainWidgetGl, PausedViewDrawsNothingUntilResumed)
{
    ViewWindow w;
    ASSERT_TRUE(w.showAndWaitForFrames(1));
    w.view->setOpenGLRenderingPaused(true);
    w.view->setOpenGLRenderingPaused(true);
    EXPECT_TRUE(w.view->renderingPaused());
    EXPECT_EQ(w.view->renderIntervalMs(), 0);
    const int before = w.frames;
    w.view->grabFramebuffer();
    EXPECT_EQ(w.frames, before);

    w.view->setOpenGLRenderingPaused(false);
    EXPECT_GT(w.view->renderIntervalMs(), 0);
    EXPECT_TRUE(pumpUntil("a frame after resuming", [&] { return w.frames > before; }));
}

TEST_F(MainWidgetGl, TeardownFreesTheWorkspaceWithTheViewContextCurrent)
{
    auto w = std::make_unique<ViewWindow>();
    Interaction::getInstance(w->view);
    ASSERT_TRUE(w->showAndWaitForFrames(1));
    QOpenGLContext* viewContext = w->view->context();
    QOpenGLContext* seen = nullptr;
    bool destroyed = false;
    ASSERT_TRUE(
        w->view->application()->getScene()->addNoSave(new ContextWitnessMesh(&seen, &destroyed)));

    w.reset();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(seen, viewContext);
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
    EXPECT_EQ(Application::this_instance, nullptr);
    EXPECT_FALSE(WorkspaceServices::isBound());
}

// A view whose context offers no 4.1 core functions.
class LoaderlessView : public MainWidget
{
public:
    using MainWidget::MainWidget;

protected:
    QOpenGLFunctions_4_1_Core* loadGlFunctions() override { return nullptr; }
};

TEST(MainWidgetGlDeathTest, MissingCoreFunctionsEndTheProgramWithStatusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QWidget window;
            window.resize(64, 64);
            auto* view = new LoaderlessView(&window, 1.0f);
            view->resize(64, 64);
            window.show();
            // initializeGL ends the process; a view that painted instead
            // ends with status 2.
            testwait::pumpUntil(
                "the view's first frame", [&] { return false; }, std::chrono::milliseconds(20000));
            std::_Exit(2);
        },
        testing::ExitedWithCode(1), "OpenGL 4.1 core functions could not be loaded");
}

} // namespace
