#pragma once
// Where the main window is: the screen it is on, which it follows when moved
// (fitting the window to the new screen and giving the Design page that
// screen's pixel ratio), the 3D view it pauses while it is dragged (resumed
// once the move has rested and the left button is up), and the placement
// stored at close for the next start. The window's move handling and its
// placement accessors forward here.

#include <QTimer>

class MainWindow;
class QScreen;

namespace Ui {
class MainWindow;
}

class WindowPlacement
{
public:
    // `resumeDelayMs` is how long a move must rest before the view resumes.
    WindowPlacement(MainWindow* window, Ui::MainWindow* form, int resumeDelayMs);

    // Pauses the visible 3D view (or keeps it paused) and follows the screen.
    void onMoved();
    // Stores the window's geometry and screen in the settings.
    void store() const;

    const QTimer& resumeTimer() const { return m_resumeTimer; }
    // 0 none, 1 the Design page's view, 2 the Device page's view.
    int pausedView() const { return m_pausedView; }
    QScreen* screen() const { return m_screen; }

private:
    void followScreen();
    void resumePausedView();

    MainWindow* m_window;
    Ui::MainWindow* m_form;
    QTimer m_resumeTimer;
    int m_pausedView = 0;
    QScreen* m_screen = nullptr;
};
