#pragma once
// The Design page: stock, objects, schemes, operations and toolpaths of the
// open project around the 3D view. For now it holds only what the main window
// drives (pausing the view, loading and closing projects, applying a chosen
// scheme) with harmless defaults: there is no 3D view yet, so pausing has no
// effect and closing has nothing to clear. Every member the window calls is
// virtual, so window tests can record the calls with a subclass.

#include "ModeSelectorType.h"
#include "SchemeType.h"

#include <QList>
#include <QString>
#include <QWidget>

class CutterPathDesignArea : public QWidget
{
    Q_OBJECT

public:
    explicit CutterPathDesignArea(float devicePixelRatio, QWidget* parent = nullptr);

    virtual void setOpenGLRenderingPaused(bool paused);
    virtual void setDevicePixelRatio(const float& ratio);
    // The window installs the page's event filter while the page is current.
    virtual void manageEventFilter(bool install);
    virtual void setIsLoadProjecting(const bool& loading);
    virtual void updateProject();
    virtual void closeProject();
    virtual void closeCurrentChooseDlg();
    // Stores the scheme pages' state into the project record before a save.
    virtual void saveProject();
    virtual void refreshProjectMaterialWidgets();
    // Whether the simulation preview is showing (the window leaves it on close).
    virtual bool isPreviewActive() const { return false; }

    float devicePixelRatioValue() const { return pixelRatio; }
    bool isLoadingProject() const { return loadingProject; }

public slots:
    virtual void sltExitPreview();
    virtual void sltModeSelectorType(const ModeSelectorType& mode);
    virtual void sltSelectScheme(const SchemeType& scheme, QList<QString> files);

signals:
    void sigNewProject();
    void sigSendToMachine(QString ncPath);

private:
    float pixelRatio = 1.0f;
    bool loadingProject = false;
    bool filterInstalled = false;
};
