/*
 * Replaces calls of the design and control pages with overrides that write a short text into the
 * page's calls list, which tests search or compare as a whole. The window makes its pages through
 * the factories from pages(), and these also store each new page in RecordingPages, where the test
 * finds it. Most overrides stop at the note; the pixel ratio, G-code loading and page switching go
 * on to the real class as well.
 */
#pragma once
// Pages for main-window tests that record, in order, what the window asks
// of them, plus a sandbox that resets the project manager between tests.

#include "app/window/MainWindowPages.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/device/ControlWidget.h"
#include "ui/schemes/ModeSelectorWidget.h"

#include <QStringList>

class RecordingDesignArea : public CutterPathDesignArea
{
public:
    using CutterPathDesignArea::CutterPathDesignArea;

    void setOpenGLRenderingPaused(bool paused) override
    {
        calls << QStringLiteral("pause %1").arg(paused ? 1 : 0);
    }
    void setDevicePixelRatio(const float& ratio) override
    {
        calls << QStringLiteral("ratio");
        CutterPathDesignArea::setDevicePixelRatio(ratio);
    }
    // Kept as a flag and not in calls, so it cannot disturb tests that compare the whole list.
    void manageEventFilter(bool install) override { filterInstalled = install; }
    void setIsLoadProjecting(const bool& loading) override
    {
        calls << QStringLiteral("loading %1").arg(loading ? 1 : 0);
    }
    void updateProject() override { calls << QStringLiteral("updateProject"); }
    void closeProject() override { calls << QStringLiteral("closeProject"); }
    // Writes the same text as closeProject(), so a test looking for "closeProject" catches both
    // ways of closing.
    void closeProjectForReplacement() override { calls << QStringLiteral("closeProject"); }
    void closeCurrentChooseDlg() override {}
    void saveProject() override { calls << QStringLiteral("saveProject"); }
    void refreshProjectMaterialWidgets() override { calls << QStringLiteral("refreshMaterials"); }
    bool isPreviewActive() const override { return previewActive; }
    void sltExitPreview() override { calls << QStringLiteral("exitPreview"); }
    void sltModeSelectorType(const ModeSelectorType& mode) override
    {
        calls << QStringLiteral("mode %1").arg(static_cast<int>(mode));
    }
    void sltSelectScheme(const SchemeType& scheme, QList<QString> files) override
    {
        // The scheme's number, then the file count: scheme 2 with one file gives "scheme 2 1".
        // Noted before the hook runs.
        calls << QStringLiteral("scheme %1 %2").arg(static_cast<int>(scheme)).arg(files.size());
        if (onSelectScheme)
            onSelectScheme(files);
    }

    QStringList calls;
    bool filterInstalled = false;
    bool previewActive = false;
    // Optional; lets a test play an import's effect on the project.
    std::function<void(const QList<QString>&)> onSelectScheme;
};

class RecordingControlWidget : public ControlWidget
{
public:
    using ControlWidget::ControlWidget;

    void setOpenGLRenderingPaused(bool paused) override
    {
        calls << QStringLiteral("pause %1").arg(paused ? 1 : 0);
    }
    void loadGCode(const QString& path) override
    {
        calls << QStringLiteral("load ") + path;
        ControlWidget::loadGCode(path);
    }
    void sendToMachine(const QString& path) override { calls << QStringLiteral("send ") + path; }
    void setControllerVersion(const QString& version) override
    {
        calls << QStringLiteral("version ") + version;
    }
    void setCurrentPage(int index) override
    {
        calls << QStringLiteral("page %1").arg(index);
        ControlWidget::setCurrentPage(index);
    }

    QStringList calls;
};

// Pages whose last-made instances the test can reach.
struct RecordingPages
{
    // Null until a factory has run, and overwritten when another window is built. The pointers own
    // nothing, so they must not be used after their window is deleted.
    RecordingDesignArea* design = nullptr;
    RecordingControlWidget* control = nullptr;

    // The factories capture this, so the struct must outlive their use.
    MainWindowPages pages()
    {
        MainWindowPages made;
        made.designArea = [this](float ratio, QWidget* stack) {
            return design = new RecordingDesignArea(ratio, stack);
        };
        made.controlWidget = [this](QWidget* stack) {
            return control = new RecordingControlWidget(stack);
        };
        // The real selector; tests reach it through the window.
        made.modeSelector = [](QWidget* window) { return new ModeSelectorWidget(window); };
        return made;
    }
};
