#pragma once
// The program's only top-level window: a title bar of page and command
// buttons above the page stack (Home, Design, an empty preview placeholder,
// Device). It carries the project commands (new through the machining-mode
// selector, open, save, save as, recovery, files handed over from outside,
// G-code to the Device page), the title-bar menus with their notices and
// library dialogs, pauses the 3D views while it is dragged and follows the
// screen it is moved to.
//
// The frame lives in MainWindow.cpp; the window is a facade over the
// collaborators it owns: the project commands in WindowProjects.h, its
// screen, the view paused while it is dragged and the stored placement in
// WindowPlacement.h, the title-bar menus in TitleBarMenus.h (what their
// entries do in MainWindowMenus.cpp), the notices in WindowNotices.h and the
// library dialogs in WindowLibraries.h. Every modal box and file dialog goes
// through ModalSeam. It deletes itself when closed.

#include "app/window/MachiningModes.h"
#include "app/window/MainWindowPages.h"
#include "app/window/TitleBarMenus.h"
#include "app/window/WindowLibraries.h"
#include "app/window/WindowNotices.h"
#include "app/window/WindowPlacement.h"
#include "app/window/WindowProjects.h"
#include "ui/schemes/ModeSelectorWidget.h"
#include "widgets/MessageType.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <memory>

class ControlWidget;
class CutterPathDesignArea;
class HomeWidget;
class MessageDrawer;
class MessageDrawerBox;
class MessageItem;
class QAction;
class QJsonObject;
class QMenu;
class QScreen;
class Translator;
class UpdateManager;

namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int kResumeDelayMs = 150;

    MainWindow(Translator* translator, QWidget* parent = nullptr,
               const MainWindowPages& pages = MainWindowPages::standard());
    ~MainWindow() override;

    Ui::MainWindow* form() const { return ui; }
    CutterPathDesignArea* designArea() const { return m_pDesignArea; }
    ControlWidget* controlWidget() const;
    HomeWidget* homeWidget() const;
    MessageDrawerBox* messageCentre() const { return m_notices->messageCentre(); }
    MessageDrawer* messageDrawer() const { return m_pMessageDrawer; }
    ModeSelectorWidget* modeSelector() const { return m_projects->modeSelector(); }
    QMenu* projectMenu() const { return m_titleMenus->project(); }
    QMenu* settingsMenu() const { return m_titleMenus->settings(); }
    QMenu* languageMenu() const { return m_titleMenus->language(); }
    QMenu* helpMenu() const { return m_titleMenus->help(); }
    const QTimer& resumeTimer() const { return m_placement->resumeTimer(); }
    int pausedView() const { return m_placement->pausedView(); }
    QScreen* currentScreen() const { return m_placement->screen(); }
    QString pendingModelPath() const { return m_projects->pendingModelPath(); }
    bool isSchemeBusy() const { return m_projects->isSchemeBusy(); }
    UpdateManager* updateManager() const { return m_notices->updateManager(); }

    // Shows the Design page; always true.
    bool __enterDesignTab();
    void __initDatabase();

    void OpenProject(const QString& path);
    // Sets up the update check once.
    void CheckUpdate();
    QString __getFileVersionInfo();
    void __showMessageTip(const MessageType& type, const QString& text, const QString& link,
                          const QString& linkText);
    void __checkBrenwickUpdate(const QJsonObject& reply);

signals:
    void windowShown();

public slots:
    void on_btnHome_clicked();
    void on_btnDesign_clicked();
    void on_btnPriview_clicked();
    void on_btnControl_clicked();

    void on_actionNew_triggered();
    void on_actionOpen_triggered();
    void on_actionSave_triggered();
    void on_actionSaveAs_triggered();
    void on_actionGuide_triggered();
    void on_actionWiki_triggered();
    void on_actionDiscord_triggered();
    void on_actionFB_triggered();
    void on_actionAbout_triggered();
    void on_actionMaterialLib_triggered();
    void on_actionCutterLib_triggered();

    void sltOpenProject(QString strPrjPath);
    void sltOpenUploadedModel(QString strFilePath, int nAxisCount);
    void sltSendToMachine(QString strNCPath);
    void sltMaterialLibDataChanged();
    void sltSyncCustomerDataBase();

    void __sltLanguageChanged(QAction* action);
    void __sltbtnMsgDrawerClicked();
    void __sltHandleMessageLinkClicked(const QString& link);
    void __sltHandleMessageBoxLinkClicked(const MessageItem& item, const QString& link);
    void __sltControlFirmwareUpdate();

protected:
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void __initUI();
    void __initConnect();
    void __showPage(QWidget* page);

    // The project commands (WindowProjects).
    bool __prepareNewProject();
    void __showSchemeSelectWidget(const QString& path, SchemeAxisFilter filter);
    void __createProjectForScheme(int mode);
    void __clearTempFile();

    Ui::MainWindow* ui = nullptr;
    CutterPathDesignArea* m_pDesignArea = nullptr;
    MessageDrawer* m_pMessageDrawer = nullptr;
    bool m_bFirstShow = true;

    MainWindowPages m_pages;
    std::unique_ptr<TitleBarMenus> m_titleMenus;
    std::unique_ptr<WindowNotices> m_notices;
    std::unique_ptr<WindowProjects> m_projects;
    std::unique_ptr<WindowLibraries> m_libraries;
    std::unique_ptr<WindowPlacement> m_placement;
};
