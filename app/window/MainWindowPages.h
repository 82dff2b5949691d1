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
    // The Design page for the primary screen's device pixel ratio.
    std::function<CutterPathDesignArea*(float devicePixelRatio)> designArea;
    std::function<ControlWidget*()> controlWidget;
    // The selector, a child of the window.
    std::function<ModeSelectorWidget*(QWidget* window)> modeSelector;

    // The program's own pages.
    static MainWindowPages standard();
};
