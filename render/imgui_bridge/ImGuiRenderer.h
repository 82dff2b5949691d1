#pragma once
// One overlay renderer: an ImGui context of its own, the widget whose input
// and size it follows, and the GL objects (program, buffers, vertex array,
// font texture) it makes on first draw in the context that draws.
//
// The GL objects belong to that context: the view calls releaseGL() with it
// current before the context goes away. A draw in another context forgets
// objects it cannot delete there and makes new ones. User-interface thread
// only.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

struct ImDrawData;
struct ImGuiContext;
class QOpenGLContext;

namespace QtImGui {

struct ImGuiGlObjects;

class ImGuiRenderer : public QObject
{
    Q_OBJECT

public:
    ImGuiRenderer();
    ~ImGuiRenderer() override;

    // The bridge's default renderer, made on first use.
    static ImGuiRenderer* instance();

    // Follows `widget` from now on (its events are watched, not consumed).
    void initialize(QWidget* widget);
    void newFrame();
    void render();
    // Deletes the GL objects when their context is current; otherwise only
    // forgets them (their context frees them with itself).
    void releaseGL();

    // Writes the renderer's GL state as "[ImGuiDiagnostic][backend-state]
    // stage=..." lines to the log stream.
    void logDiagnosticState(const char* stage);

    ImGuiContext* context() const { return imguiContext; }
    QWidget* widget() const { return watched; }
    // Whether the GL objects exist (in their context).
    bool hasGlObjects() const;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void renderDrawData(ImDrawData* data);

    ImGuiContext* imguiContext = nullptr;
    QPointer<QWidget> watched;
    QElapsedTimer frameTimer;
    std::unique_ptr<ImGuiGlObjects> gl;
    QPointer<QOpenGLContext> glOwner;
};

} // namespace QtImGui
