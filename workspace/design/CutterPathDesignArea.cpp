/*
 * Keeps the page's pixel ratio and the state of its event filter, and takes the window's calls;
 * those with empty bodies change nothing.
 */
#include "CutterPathDesignArea.h"

CutterPathDesignArea::CutterPathDesignArea(float devicePixelRatio, QWidget* parent)
    : QWidget(parent), pixelRatio(devicePixelRatio)
{
}

void CutterPathDesignArea::setOpenGLRenderingPaused(bool)
{
    // No 3D view on the page yet: nothing to pause.
}

void CutterPathDesignArea::setDevicePixelRatio(const float& ratio)
{
    pixelRatio = ratio;
}

void CutterPathDesignArea::manageEventFilter(bool install)
{
    // Repeating the current state is a no-op, so a second removal does not close the choosing
    // session again.
    if (install == filterInstalled)
        return;
    // Runs while the filter still counts as installed; the flag changes only afterwards.
    if (!install)
        closeCurrentChooseDlg();
    filterInstalled = install;
}

void CutterPathDesignArea::setIsLoadProjecting(const bool& loading)
{
    loadingProject = loading;
}

void CutterPathDesignArea::updateProject()
{
}

void CutterPathDesignArea::closeProject()
{
}

void CutterPathDesignArea::closeCurrentChooseDlg()
{
}

void CutterPathDesignArea::saveProject()
{
}

void CutterPathDesignArea::refreshProjectMaterialWidgets()
{
}

void CutterPathDesignArea::sltExitPreview()
{
}

void CutterPathDesignArea::sltModeSelectorType(const ModeSelectorType&)
{
}

void CutterPathDesignArea::sltSelectScheme(const SchemeType&, QList<QString>)
{
}
