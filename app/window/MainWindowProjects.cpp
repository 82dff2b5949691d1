// The project commands of the main window: new (through the machining-mode
// selector), open, save, save as, files handed over from outside, models
// from the upload bridge, recovery of the auto-save and G-code jobs handed
// to the Device page.
#include "app/window/MainWindow.h"

#include "app/window/HomeWidget.h"
#include "app/window/MainWindowForm.h"
#include "base/AppSettings.h"
#include "project/ProjectManager.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/device/ControlWidget.h"
#include "ui/schemes/ModeSelectorWidget.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStackedWidget>

namespace {

const char* const kProjectFilter = "bwk File(*.bwk);;All files (*.*)";

QString previousSetting(const char* key)
{
    return AppSettings::openConfig()->value(QString::fromLatin1(key)).toString();
}

QString withProjectSuffix(const QString& path)
{
    return path.endsWith(QLatin1String(".bwk")) ? path : path + QStringLiteral(".bwk");
}

bool isReadableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

void removeFolder(const QString& path)
{
    QDir folder(path);
    if (folder.exists())
        folder.removeRecursively();
}

} // namespace

void MainWindow::__setProjectTitle(const QString& name)
{
    setWindowTitle(QStringLiteral("Brenwick-[") + name + QStringLiteral("]"));
}

void MainWindow::__warn(const QString& title, const QString& text)
{
    MyMessageBox::warning(this, title, text, QMessageBox::Ok);
}

QString MainWindow::__askSavePath()
{
    return ModalSeam::getSaveFileName(this, tr("Save File"),
                                      previousSetting("Project/previousSave"),
                                      QString::fromLatin1(kProjectFilter));
}

bool MainWindow::__prepareNewProject()
{
    ProjectManager& manager = ProjectManager::getInstance();
    if (manager.getIsProjectChanged()) {
        MyMessageBox box(MyMessageBox::Information, tr("Tips"),
                         tr("Do you want to save the current project?"),
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Save);
        box.setButtonText(QMessageBox::Save, tr("Save"));
        box.setButtonText(QMessageBox::Cancel, tr("Cancel"));
        box.setButtonText(QMessageBox::Discard, tr("Do not save"));
        const int answer = ModalSeam::execBox(box, box.modalRecord());
        if (answer == QMessageBox::Save) {
            QString target = manager.getProjectPath();
            if (manager.getIsNewProject() || target.isEmpty())
                target = __askSavePath();
            if (target.isEmpty())
                return false;
            target = withProjectSuffix(target);
            __enterDesignTab();
            QString error;
            if (!manager.saveProjectFile(target, error)) {
                __warn(tr("Save Project Failed"), error);
                return false;
            }
            ui->widgetHome->updateRecentPrj();
        } else if (answer != QMessageBox::Discard) {
            return false;
        }
    }
    if (manager.IsHaveProject()) {
        manager.setIsHaveProject(false);
        m_pDesignArea->closeProject();
        setWindowTitle(QStringLiteral("Brenwick"));
    }
    if (m_pModeSelector) {
        ModeSelectorWidget* selector = m_pModeSelector;
        m_pModeSelector = nullptr;
        selector->close();
        selector->deleteLater();
    }
    m_strPendingModelPath.clear();
    manager.resetProjectInfo();
    manager.setIsProjectChanged(false);
    return true;
}

void MainWindow::on_actionNew_triggered()
{
    __showSchemeSelectWidget(QString(), SchemeAxisFilter::Any);
}

void MainWindow::on_actionOpen_triggered()
{
    qDebug() << "on_actionOpen_triggered";
    m_pDesignArea->closeCurrentChooseDlg();
    if (!__prepareNewProject())
        return;
    QString folder = previousSetting("Project/previousOpen");
    const int slash = folder.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        folder = folder.left(slash);
    const QString path = ModalSeam::getOpenFileName(this, tr("Open File"), folder,
                                                    QStringLiteral("bwk File (*.bwk)"));
    if (!path.isEmpty())
        OpenProject(path);
}

void MainWindow::OpenProject(const QString& path)
{
    m_pDesignArea->setIsLoadProjecting(true);
    __enterDesignTab();
    QCoreApplication::processEvents();
    ProjectManager& manager = ProjectManager::getInstance();
    QString error;
    if (manager.openProject(path, error)) {
        m_pDesignArea->updateProject();
        __setProjectTitle(manager.getProjectInfo().strProjectName);
        AppSettings::openConfig()->setValue(QStringLiteral("Project/previousOpen"), path);
        manager.saveRecentProject(path);
        manager.setIsProjectChanged(false);
        ui->widgetHome->updateRecentPrj();
        m_pDesignArea->setIsLoadProjecting(false);
        return;
    }
    m_pDesignArea->setIsLoadProjecting(false);
    __warn(tr("Open Project Failed"), error);
    m_pDesignArea->manageEventFilter(false);
    ui->stackedWidget->setCurrentWidget(ui->widgetHome);
    ui->btnHome->setChecked(true);
}

void MainWindow::__sltOpenFromDevicePage(QString path)
{
    if (__prepareNewProject())
        OpenProject(path);
}

bool MainWindow::__saveProject(bool askPath, const char* logLabel)
{
    m_pDesignArea->closeCurrentChooseDlg();
    ProjectManager& manager = ProjectManager::getInstance();
    QString target = manager.getProjectPath();
    if (askPath || manager.getIsNewProject() || target.isEmpty())
        target = __askSavePath();
    qDebug() << logLabel << target;
    if (target.isEmpty())
        return false;
    target = withProjectSuffix(target);
    m_pDesignArea->saveProject();
    __enterDesignTab();
    QString error;
    if (!manager.saveProjectFile(target, error)) {
        __warn(tr("Save Project Failed"), error);
        return false;
    }
    ui->widgetHome->updateRecentPrj();
    __setProjectTitle(manager.getProjectInfo().strProjectName);
    manager.setIsProjectChanged(false);
    return true;
}

void MainWindow::on_actionSave_triggered()
{
    __saveProject(false, "save_fileName:");
}

void MainWindow::on_actionSaveAs_triggered()
{
    __saveProject(true, "save_as_fileName:");
}

void MainWindow::sltOpenProject(QString path)
{
    if (m_bSchemeBusy || path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("bwk")) {
        if (__prepareNewProject())
            OpenProject(path);
        return;
    }
    if (MachiningModes::anyModeAccepts(suffix)) {
        if (__prepareNewProject())
            __showSchemeSelectWidget(path, SchemeAxisFilter::Any);
        return;
    }
    ui->btnControl->click();
    ui->stackedWidget->setCurrentWidget(ui->widgetControl);
    ui->widgetControl->loadGCode(path);
}

void MainWindow::sltOpenUploadedModel(QString path, int axisCount)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    if (!__prepareNewProject())
        return;
    ProjectManager::getInstance().newProjectFile();
    __setProjectTitle(tr("Undefined"));
    SchemeAxisFilter filter = SchemeAxisFilter::Any;
    if (axisCount == 0)
        filter = SchemeAxisFilter::ThreeAxis;
    else if (axisCount == 1)
        filter = SchemeAxisFilter::FourAxis;
    __showSchemeSelectWidget(path, filter);
}

void MainWindow::__showSchemeSelectWidget(const QString& path, SchemeAxisFilter filter)
{
    if (m_bSchemeBusy)
        return;
    const bool fileGiven = !path.isEmpty();
    if (fileGiven && !isReadableFile(path)) {
        __warn(tr("Open Model Failed"), tr("Cannot read the model file: %1").arg(path));
        return;
    }
    const QFileInfo file(path);
    const MachiningModes::Offer offer =
        MachiningModes::offerFor(filter, fileGiven, file.suffix().toLower());
    if (offer.offered.isEmpty()) {
        __warn(tr("Open Model Failed"),
               tr("No machining mode supports this file for the requested axis configuration: %1")
                   .arg(file.fileName()));
        return;
    }
    if (!fileGiven) {
        const bool wasBusy = m_bSchemeBusy;
        m_bSchemeBusy = true;
        __enterDesignTab();
        m_pDesignArea->closeCurrentChooseDlg();
        const bool prepared = __prepareNewProject();
        m_bSchemeBusy = wasBusy;
        if (!prepared)
            return;
    }
    if (!m_pModeSelector) {
        m_pModeSelector = m_pages.modeSelector(this);
        connect(m_pModeSelector, &ModeSelectorWidget::sigModeSelector, this,
                [this](const ModeSelectorType& mode) {
                    __createProjectForScheme(static_cast<int>(mode));
                });
        connect(m_pModeSelector, &ModeSelectorWidget::sigCanceled, this,
                [this] { m_strPendingModelPath.clear(); });
    }
    m_strPendingModelPath = fileGiven ? file.absoluteFilePath() : QString();
    m_pModeSelector->setWindowTitle(fileGiven
                                        ? tr("Choose a Machining Mode - %1").arg(file.fileName())
                                        : tr("Choose a Machining Mode"));
    m_pModeSelector->customShow(offer.offered, offer.hidden);
}

void MainWindow::__createProjectForScheme(int mode)
{
    const bool wasBusy = m_bSchemeBusy;
    m_bSchemeBusy = true;
    struct RestoreBusy
    {
        bool& flag;
        bool value;
        ~RestoreBusy() { flag = value; }
    } restore{m_bSchemeBusy, wasBusy};
    const QString path = m_strPendingModelPath;
    m_strPendingModelPath.clear();

    const SchemeType scheme = MachiningModes::schemeFor(mode);
    if (scheme == SchemeType::None)
        return;
    ProjectManager& manager = ProjectManager::getInstance();
    if (!path.isEmpty()) {
        if (!isReadableFile(path)) {
            __warn(tr("Open Model Failed"), tr("Cannot read the model file: %1").arg(path));
            return;
        }
        __enterDesignTab();
        m_pDesignArea->closeCurrentChooseDlg();
        if (!__prepareNewProject())
            return;
    }
    manager.newProjectFile();
    __setProjectTitle(tr("Undefined"));
    m_pDesignArea->sltModeSelectorType(static_cast<ModeSelectorType>(mode));
    QList<QString> files;
    if (!path.isEmpty())
        files.append(path);
    m_pDesignArea->sltSelectScheme(scheme, files);
    if (!files.isEmpty() && scheme != SchemeType::PCB) {
        if (manager.getProjectInfo().nGraphihcessMaxNum <= 0)
            __warn(tr("Open Model Failed"),
                   tr("No model could be imported from: %1").arg(QFileInfo(path).fileName()));
        else
            manager.setIsProjectChanged(true);
    }
}

void MainWindow::__checkRecovery()
{
    ProjectManager& manager = ProjectManager::getInstance();
    if (!manager.getIsTempPrj())
        return;
    const int answer = MyMessageBox::information(
        this, tr("Recovery Notification"),
        tr("The program didn't exit normally last time. Restore the auto-saved file?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer == QMessageBox::Yes) {
        QString error;
        if (manager.openTempProject(error)) {
            __enterDesignTab();
            m_pDesignArea->updateProject();
            manager.setIsProjectChanged(true);
            manager.getProjectInfo().strProjectName.clear();
            __setProjectTitle(tr("Undefined"));
        } else {
            __warn(tr("Recovery Failed"), error);
        }
        return;
    }
    // Only an explicit No gives the auto-save up; a box closed any other way
    // keeps it, so the offer comes again at the next start.
    if (answer == QMessageBox::No)
        removeFolder(AppSettings::appDataDir() + QStringLiteral("/temp/autosave"));
}

void MainWindow::__clearTempFile()
{
    removeFolder(AppSettings::appDataDir() + QStringLiteral("/temp"));
}

void MainWindow::sltSendToMachine(QString path)
{
    ui->btnControl->click();
    ui->widgetControl->sendToMachine(path);
}
