#pragma once
// The main window's project commands: new (through the machining-mode
// selector), open, save, save as, files handed over from outside, models
// from the upload bridge, the save question before quitting, recovery of the
// auto-save, G-code handed to the Device page and the removal of temporary
// files. It owns the mode selector and the model file that waits for a mode
// choice; the window's project slots forward here.

#include "app/window/MachiningModes.h"

#include <QPointer>
#include <QString>

#include <functional>

class CutterPathDesignArea;
class MainWindow;
class ModeSelectorWidget;
class QWidget;

namespace Ui {
class MainWindow;
}

class WindowProjects
{
public:
    using SelectorFactory = std::function<ModeSelectorWidget*(QWidget* window)>;

    WindowProjects(MainWindow* window, Ui::MainWindow* form, SelectorFactory makeSelector)
        : m_window(window), m_form(form), m_makeSelector(std::move(makeSelector))
    {
    }

    // Clears the way for another project, offering to save a changed one;
    // false means the caller must stop.
    bool prepareNew();
    // prepareNew in two steps: the question whether to save changes (false
    // when cancelled), then closing the project.
    bool settleChanges();
    void closeCurrent();
    // closeCurrent for a project another one replaces, inside its open:
    // the scene and the record, already the new project's, stay.
    void closeForReplacement();
    void startNew();
    // Asks for a project file and opens it.
    void openChosen();
    void open(const QString& path);
    // A file handed over from outside: a project, a model or a G-code program.
    void openHandedOver(const QString& path);
    // The Device page's request goes through the save question like every
    // other open, so a changed project is never replaced unasked.
    void openFromDevicePage(const QString& path);
    void openUploadedModel(const QString& path, int axisCount);
    // Saves to the project's path, or to a chosen one when it has none or
    // `askPath` is set. False when cancelled or when the save failed (the
    // failure is shown).
    bool save(bool askPath, const char* logLabel);
    // Before quitting: true when the project is unchanged, saved, or the user
    // chose not to save it.
    bool saveBeforeQuit();
    void showSchemeSelect(const QString& path, SchemeAxisFilter filter);
    void createProjectForScheme(int mode);
    // Offers the auto-saved project of a run that did not end normally.
    void checkRecovery();
    void clearTempFiles();
    void sendToMachine(const QString& path);

    ModeSelectorWidget* modeSelector() const { return m_modeSelector; }
    QString pendingModelPath() const { return m_pendingModelPath; }
    bool isSchemeBusy() const { return m_schemeBusy; }

private:
    CutterPathDesignArea* designArea() const;
    QString askSavePath();
    void setTitle(const QString& name);
    void warn(const QString& title, const QString& text);

    MainWindow* m_window;
    Ui::MainWindow* m_form;
    SelectorFactory m_makeSelector;
    QPointer<ModeSelectorWidget> m_modeSelector;
    QString m_pendingModelPath;
    bool m_schemeBusy = false;
};
