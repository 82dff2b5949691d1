#pragma once
// Waiting for a shown window to reach the screen, on the window's own state
// like every other wait of the suite (WaitFor.h). Qt's own window waits give
// up after five seconds, which a display server busy with a loaded machine's
// other windows can take; these wait as long as the suite's other waits.

#include "tests/support/WaitFor.h"

#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>

namespace testwait {

namespace detail {

inline std::string windowName(const QWidget* widget)
{
    const QWidget* top = widget ? widget->window() : nullptr;
    const QString name = top ? top->objectName() : QString();
    return name.isEmpty() ? std::string("the window") : "the window " + name.toStdString();
}

} // namespace detail

// Until the window that holds `widget` is exposed: the display shows it and
// it can be drawn and grabbed.
inline testing::AssertionResult windowExposed(const QWidget* widget)
{
    return pumpUntil(detail::windowName(widget) + " exposed", [widget] {
        const QWindow* window = widget ? widget->window()->windowHandle() : nullptr;
        return window && window->isExposed();
    });
}

// Until the window that holds `widget` is the active window: it takes the
// keys (and the focus a test gives a widget in it).
inline testing::AssertionResult windowActive(const QWidget* widget)
{
    return pumpUntil(detail::windowName(widget) + " active", [widget] {
        const QWindow* window = widget ? widget->window()->windowHandle() : nullptr;
        return window && window->isActive();
    });
}

} // namespace testwait
