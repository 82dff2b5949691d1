#pragma once
// Where the main window gets its Design and Device pages and its mode
// selector from. The program uses the real pages; window tests hand in
// subclasses that record what the window asks of them.

#include <QWidget>

#include <functional>

class ControlWidget;
class CutterPathDesignArea;
class ModeSelectorWidget;

struct MainWindowPages
{
    // The Design page for the primary screen's device pixel ratio. Both
    // pages are made as children of the window's page stack: a page built
    // whole and then moved under the styled window has every widget in it
    // polished by the style sheet a second time.
    std::function<CutterPathDesignArea*(float devicePixelRatio, QWidget* stack)> designArea;
    std::function<ControlWidget*(QWidget* stack)> controlWidget;
    // The selector, a child of the window.
    std::function<ModeSelectorWidget*(QWidget* window)> modeSelector;

    // The program's own pages.
    static MainWindowPages standard();
};
