/*
 * Builds the main window, switches its pages and hands most work to helper objects for menus,
 * notices, projects, libraries and placement. The constructor order matters: the form comes first
 * because most helpers take it, then the helpers, then the design page, and only then the set-up
 * and connections that use them. Project commands from menus, the Home page, the design area and
 * the Device page all end in WindowProjects. Closing also runs through it, so that unsaved work is
 * dealt with before anything is cleaned up.
 */
#include "app/window/MainWindow.h"

#include "app/shell/Translator.h"
#include "app/window/HomeWidget.h"
#include "app/window/MainWindowForm.h"
#include "app/window/ScreenPlacement.h"
#include "base/AppSettings.h"
#include "library/MaterialCacheRefresh.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/device/ControlWidget.h"
#include "ui/schemes/ModeSelectorWidget.h"
#include "widgets/MessageDrawer.h"
#include "widgets/MyMessageBox.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>

MainWindowPages MainWindowPages::standard()
{
    MainWindowPages pages;
    pages.designArea = [](float ratio, QWidget* stack) {
        return new CutterPathDesignArea(ratio, stack);
    };
    pages.controlWidget = [](QWidget* stack) { return new ControlWidget(stack); };
    pages.modeSelector = [](QWidget* window) { return new ModeSelectorWidget(window); };
    return pages;
}

MainWindow::MainWindow(Translator* translator, QWidget* parent, const MainWindowPages& pages)
    : QMainWindow(parent), m_pages(pages)
{
    // The factories are replaced as a set: if one of the three is missing, the other two given by
    // the caller are dropped as well.
    if (!m_pages.designArea || !m_pages.controlWidget || !m_pages.modeSelector)
        m_pages = MainWindowPages::standard();
    ui = new Ui::MainWindow;
    // The form creates the control page itself, so it needs that factory here; the other two are
    // used later.
    ui->setupUi(this, m_pages.controlWidget);
    m_titleMenus = std::make_unique<TitleBarMenus>(this, ui, translator);
    m_notices = std::make_unique<WindowNotices>(this, ui);
    m_projects = std::make_unique<WindowProjects>(this, ui, m_pages.modeSelector);
    m_libraries = std::make_unique<WindowLibraries>(this);
    m_placement = std::make_unique<WindowPlacement>(this, ui, kResumeDelayMs);
    // An accepted close deletes the window, so it must be created with new, and its owner must not
    // use the pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    QScreen* screen = m_placement->screen();
    // Without a screen the design area is built for a ratio of 1.0.
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    qDebug() << "m_pScreen->devicePixelRatio():" << ratio;
    m_pDesignArea = m_pages.designArea(static_cast<float>(ratio), ui->stackedWidget);
    m_pDesignArea->setObjectName(QStringLiteral("widgetDesign"));

    // Inserted at index 1, which moves later pages up by one. It has to happen before __initUI,
    // whose loop sets the size policy of each page in the stack.
    ui->stackedWidget->insertWidget(1, m_pDesignArea);
    __initUI();
    // Connects signals of m_pDesignArea, so the page must exist by now.
    __initConnect();

    m_pMessageDrawer = new MessageDrawer(this);
    m_pMessageDrawer->hide();
    __initDatabase();
    ui->btnPriview->hide();
    m_titleMenus->checkStoredLanguage();
}

MainWindow::~MainWindow()
{
    delete ui;
    m_notices.reset();
}

ControlWidget* MainWindow::controlWidget() const
{
    return ui->widgetControl;
}

HomeWidget* MainWindow::homeWidget() const
{
    return ui->widgetHome;
}

void MainWindow::__initUI()
{
    m_titleMenus->build();
    connect(ui->btnMessage, &QPushButton::clicked, this, &MainWindow::__sltbtnMsgDrawerClicked);
    ui->stackedWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // With an ignored policy the pages' size hints no longer count, so a large page does not force
    // a minimum size on the whole window.
    for (int i = 0; i < ui->stackedWidget->count(); ++i)
        ui->stackedWidget->widget(i)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    ui->btnHome->click();
    m_notices->createMessageCentre();
}

void MainWindow::__initConnect()
{
    connect(ui->btnSave, &QPushButton::clicked, this, &MainWindow::on_actionSave_triggered);
    connect(ui->widgetHome, &HomeWidget::sigNewProject, this, &MainWindow::on_actionNew_triggered);
    connect(ui->widgetHome, &HomeWidget::sigOpenProject, this,
            &MainWindow::on_actionOpen_triggered);
    connect(ui->widgetHome, &HomeWidget::sigOpenPrjFilePath, this, &MainWindow::sltOpenProject);
    connect(m_pDesignArea, &CutterPathDesignArea::sigNewProject, this,
            &MainWindow::on_actionNew_triggered);
    connect(m_pDesignArea, &CutterPathDesignArea::sigSendToMachine, this,
            &MainWindow::sltSendToMachine);
    connect(ui->widgetControl, &ControlWidget::sigControlFirmwareUpdate, this,
            &MainWindow::__sltControlFirmwareUpdate);
    // The Device page's request goes through the save question like every
    // other open, so a changed project is never replaced unasked.
    connect(ui->widgetControl, &ControlWidget::sigOpenProject, this,
            [this](const QString& path) { m_projects->openFromDevicePage(path); });
}

void MainWindow::__initDatabase()
{
    refreshMaterialCache(QStringLiteral("MainWidgetUI"));
}

// --- Pages

void MainWindow::__showPage(QWidget* page)
{
    // The design area's event filter is switched off before another page is shown. Pages other
    // than the design page must be opened through here, or the filter would stay active behind
    // them.
    m_pDesignArea->manageEventFilter(false);
    ui->stackedWidget->setCurrentWidget(page);
}

void MainWindow::on_btnHome_clicked()
{
    __showPage(ui->widgetHome);
}

void MainWindow::on_btnDesign_clicked()
{
    __enterDesignTab();
}

void MainWindow::on_btnPriview_clicked()
{
    __showPage(ui->widgetPriview);
}

void MainWindow::on_btnControl_clicked()
{
    __showPage(ui->widgetControl);
}

bool MainWindow::__enterDesignTab()
{
    // Keeps the tab button in step when the page is entered without a click. setChecked emits no
    // clicked signal, so on_btnDesign_clicked does not run again.
    ui->btnDesign->setChecked(true);
    m_pDesignArea->manageEventFilter(true);
    ui->stackedWidget->setCurrentWidget(m_pDesignArea);
    return true;
}

// --- Moving

void MainWindow::moveEvent(QMoveEvent* event)
{
    m_placement->onMoved();
    QMainWindow::moveEvent(event);
}

// --- Show and close

void MainWindow::showEvent(QShowEvent* event)
{
    // Show events come again after the window was hidden, so the flag limits the recovery check to
    // the first. windowShown below is emitted at every show.
    if (m_bFirstShow) {
        m_bFirstShow = false;
        m_projects->checkRecovery();
    }
    QMainWindow::showEvent(event);
    emit windowShown();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    const int quit =
        MyMessageBox::question(this, tr("Quit"), tr("Are you sure to quit this application?"),
                               QMessageBox::Yes | QMessageBox::No);
    // The order of the tests matters: saveBeforeQuit runs only after a Yes. If either step
    // declines, the window stays open with its placement not stored and its temporary files
    // untouched.
    if (quit != QMessageBox::Yes || !m_projects->saveBeforeQuit()) {
        event->ignore();
        return;
    }
    m_placement->store();
    // Comes after the save step, because a quit that is called off there must leave the project's
    // temporary files in place.
    __clearTempFile();
    if (m_pDesignArea->isPreviewActive())
        m_pDesignArea->sltExitPreview();
    event->accept();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
}

void MainWindow::timerEvent(QTimerEvent* event)
{
    QMainWindow::timerEvent(event);
}

// --- Project commands (WindowProjects)

void MainWindow::on_actionNew_triggered()
{
    m_projects->startNew();
}

void MainWindow::on_actionOpen_triggered()
{
    m_projects->openChosen();
}

void MainWindow::on_actionSave_triggered()
{
    // Save and Save As call the same WindowProjects method and differ only in the flag and the
    // label text.
    m_projects->save(false, "save_fileName:");
}

void MainWindow::on_actionSaveAs_triggered()
{
    m_projects->save(true, "save_as_fileName:");
}

void MainWindow::OpenProject(const QString& path)
{
    m_projects->open(path);
}

void MainWindow::sltOpenProject(QString path)
{
    // Takes paths that the Home page sends with sigOpenPrjFilePath. The Device page does not come
    // this way: its lambda in __initConnect calls openFromDevicePage.
    m_projects->openHandedOver(path);
}

void MainWindow::sltOpenUploadedModel(QString path, int axisCount)
{
    m_projects->openUploadedModel(path, axisCount);
}

void MainWindow::sltSendToMachine(QString path)
{
    m_projects->sendToMachine(path);
}

bool MainWindow::__prepareNewProject()
{
    // Passes the answer through, so a caller can stop when the new project was not prepared.
    return m_projects->prepareNew();
}

void MainWindow::__showSchemeSelectWidget(const QString& path, SchemeAxisFilter filter)
{
    m_projects->showSchemeSelect(path, filter);
}

void MainWindow::__createProjectForScheme(int mode)
{
    m_projects->createProjectForScheme(mode);
}

void MainWindow::__clearTempFile()
{
    // Also runs from closeEvent, once the quit is certain.
    m_projects->clearTempFiles();
}
