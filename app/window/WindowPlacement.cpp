#include "app/window/WindowPlacement.h"

#include "app/window/MainWindow.h"
#include "app/window/MainWindowForm.h"
#include "app/window/ScreenPlacement.h"
#include "base/AppSettings.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/device/ControlWidget.h"

#include <QApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QScreen>

WindowPlacement::WindowPlacement(MainWindow* window, Ui::MainWindow* form, int resumeDelayMs)
    : m_window(window), m_form(form), m_resumeTimer(window)
{
    m_screen = QGuiApplication::primaryScreen();
    m_resumeTimer.setSingleShot(true);
    m_resumeTimer.setInterval(resumeDelayMs);
    QObject::connect(&m_resumeTimer, &QTimer::timeout, window, [this] { resumePausedView(); });
}

void WindowPlacement::onMoved()
{
    CutterPathDesignArea* design = m_window->designArea();
    if (m_pausedView != 0) {
        m_resumeTimer.start();
    } else if (design && design->isVisible()) {
        design->setOpenGLRenderingPaused(true);
        m_pausedView = 1;
        m_resumeTimer.start();
    } else if (m_form->widgetControl && m_form->widgetControl->isVisible()) {
        m_form->widgetControl->setOpenGLRenderingPaused(true);
        m_pausedView = 2;
        m_resumeTimer.start();
    }
    followScreen();
}

void WindowPlacement::followScreen()
{
    const QRect geometry = m_window->geometry();
    QScreen* screen = QGuiApplication::screenAt(ScreenPlacement::windowCentre(geometry));
    if (!screen || screen == m_screen)
        return;
    qDebug() << "窗口已移动到屏幕:" << screen->name();
    m_screen = screen;
    const QRect placed = ScreenPlacement::fitToScreen(geometry, screen->availableGeometry());
    m_window->resize(placed.size());
    if (placed.topLeft() != m_window->geometry().topLeft())
        m_window->move(placed.topLeft());
    m_window->designArea()->setDevicePixelRatio(static_cast<float>(screen->devicePixelRatio()));
}

void WindowPlacement::resumePausedView()
{
    if (QApplication::mouseButtons() & Qt::LeftButton) {
        m_resumeTimer.start();
        return;
    }
    if (m_pausedView == 2)
        m_form->widgetControl->setOpenGLRenderingPaused(false);
    else if (m_pausedView == 1)
        m_window->designArea()->setOpenGLRenderingPaused(false);
    m_pausedView = 0;
}

void WindowPlacement::store() const
{
    auto settings = AppSettings::openConfig();
    settings->setValue(QStringLiteral("windowGeometry"), m_window->saveGeometry());
    settings->setValue(QStringLiteral("lastScreenName"), m_screen ? m_screen->name() : QString());
    settings->setValue(QStringLiteral("lastScreenIndex"),
                       QGuiApplication::screens().indexOf(m_screen));
    const QRect screenRect = m_screen ? m_screen->geometry() : QRect();
    settings->setValue(QStringLiteral("screenwidth"), screenRect.width());
    settings->setValue(QStringLiteral("screenheight"), screenRect.height());
    settings->setValue(
        QStringLiteral("scalelevel"),
        static_cast<double>(static_cast<float>(m_screen ? m_screen->devicePixelRatio() : 1.0)));
}
